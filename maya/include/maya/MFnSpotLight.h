// Function set of spot lights.
#pragma once
#include <maya/MFnNonExtendedLight.h>

class MFnSpotLight : public MFnNonExtendedLight
{
public:
    MFnSpotLight() = default;
    explicit MFnSpotLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kSpotLight; }
    double coneAngle(MStatus* status = nullptr) const;     // radians, 40 degrees unless set
    double penumbraAngle(MStatus* status = nullptr) const; // radians, 0 unless set
    double dropOff(MStatus* status = nullptr) const;       // 0 unless set
};
