// Function set of the reflective shaders (Blinn, Phong, PhongE, anisotropic).
#pragma once
#include <maya/MFnLambertShader.h>

class MFnReflectShader : public MFnLambertShader
{
public:
    MFnReflectShader() = default;
    explicit MFnReflectShader(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kReflect; }
    MColor specularColor(MStatus* status = nullptr) const;
    float reflectivity(MStatus* status = nullptr) const;
    MColor reflectedColor(MStatus* status = nullptr) const;
};
