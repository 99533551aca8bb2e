// Function set of the lights that shine from somewhere (all but ambient lights).
#pragma once
#include <maya/MFnLight.h>

class MFnNonAmbientLight : public MFnLight
{
public:
    MFnNonAmbientLight() = default;
    explicit MFnNonAmbientLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kNonAmbientLight; }
    short decayRate(MStatus* status = nullptr) const; // 0 (no decay) unless set
};
