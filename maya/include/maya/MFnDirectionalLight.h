// Function set of directional lights.
#pragma once
#include <maya/MFnNonExtendedLight.h>

// Adds no queries of its own: it inherits those of the light classes and overrides type().
class MFnDirectionalLight : public MFnNonExtendedLight
{
public:
    MFnDirectionalLight() = default;
    explicit MFnDirectionalLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDirectionalLight; }
};
