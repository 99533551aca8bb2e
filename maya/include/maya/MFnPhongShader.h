// Function set of Phong shaders.
#pragma once
#include <maya/MFnReflectShader.h>

class MFnPhongShader : public MFnReflectShader
{
public:
    MFnPhongShader() = default;
    explicit MFnPhongShader(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kPhong; }
    float cosPower(MStatus* status = nullptr) const; // 20 unless set
};
