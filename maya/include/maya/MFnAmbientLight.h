// Function set of ambient lights.
#pragma once
#include <maya/MFnLight.h>

class MFnAmbientLight : public MFnLight
{
public:
    MFnAmbientLight() = default;
    explicit MFnAmbientLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kAmbientLight; }
    float ambientShade(MStatus* status = nullptr) const; // 0.45 unless set
};
