// Function set of transform nodes (and joints): the parts of the local matrix.
#pragma once
#include <maya/MFnDagNode.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

class MFnTransform : public MFnDagNode
{
public:
    enum RotationOrder // the file's rotateOrder enum
    {
        kXYZ = 0,
        kYZX = 1,
        kZXY = 2,
        kXZY = 3,
        kYXZ = 4,
        kZYX = 5
    };

    MFnTransform() = default;
    explicit MFnTransform(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kTransform; }
    MVector translation(MStatus* status = nullptr) const;      // centimetres
    MVector rotation(MStatus* status = nullptr) const;         // Euler angles in radians
    RotationOrder rotationOrder(MStatus* status = nullptr) const;
    MVector scale(MStatus* status = nullptr) const;
    MVector shear(MStatus* status = nullptr) const;            // xy, xz, yz
    MPoint rotatePivot(MStatus* status = nullptr) const;
    MPoint scalePivot(MStatus* status = nullptr) const;
};
