// Function set of area lights.
#pragma once
#include <maya/MFnNonExtendedLight.h>

// Overrides type() with the area light code; colour, intensity and decay queries are inherited.
class MFnAreaLight : public MFnNonExtendedLight
{
public:
    MFnAreaLight() = default;
    explicit MFnAreaLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kAreaLight; }
};
