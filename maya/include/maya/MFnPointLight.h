// Function set of point lights.
#pragma once
#include <maya/MFnNonExtendedLight.h>

// Differs from its base in the code type() returns; light values come through inherited queries.
class MFnPointLight : public MFnNonExtendedLight
{
public:
    MFnPointLight() = default;
    explicit MFnPointLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kPointLight; }
};
