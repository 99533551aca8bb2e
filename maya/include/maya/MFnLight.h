// Function set of every light shape: colour and intensity.
#pragma once
#include <maya/MColor.h>
#include <maya/MFnDagNode.h>

class MFnLight : public MFnDagNode
{
public:
    MFnLight() = default;
    explicit MFnLight(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kLight; }
    MColor color(MStatus* status = nullptr) const; // (1, 1, 1) unless set; alpha 1
    float intensity(MStatus* status = nullptr) const; // 1 unless set
};
