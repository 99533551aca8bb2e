// Function set of point, directional, spot and area lights.
#pragma once
#include <maya/MFnNonAmbientLight.h>

class MFnNonExtendedLight : public MFnNonAmbientLight
{
public:
    MFnNonExtendedLight() = default;
    explicit MFnNonExtendedLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kNonExtendedLight; }
};
