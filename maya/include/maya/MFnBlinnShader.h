// Function set of Blinn shaders.
#pragma once
#include <maya/MFnReflectShader.h>

class MFnBlinnShader : public MFnReflectShader
{
public:
    MFnBlinnShader() = default;
    explicit MFnBlinnShader(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kBlinn; }
    float eccentricity(MStatus* status = nullptr) const;    // 0.3 unless set
    float specularRollOff(MStatus* status = nullptr) const; // 0.7 unless set
};
