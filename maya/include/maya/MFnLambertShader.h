// Function set of Lambert shaders and every shader derived from them.
#pragma once
#include <maya/MColor.h>
#include <maya/MFnDependencyNode.h>

class MFnLambertShader : public MFnDependencyNode
{
public:
    MFnLambertShader() = default;
    explicit MFnLambertShader(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kLambert; }
    // Values as written in the file, else the node type's defaults; alpha is 1.
    MColor color(MStatus* status = nullptr) const;
    MColor transparency(MStatus* status = nullptr) const;
    MColor ambientColor(MStatus* status = nullptr) const;
    MColor incandescence(MStatus* status = nullptr) const;
    float diffuseCoeff(MStatus* status = nullptr) const;
    float translucenceCoeff(MStatus* status = nullptr) const;
};
