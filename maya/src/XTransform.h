// The local matrix of a transform or joint node from its attributes.
#pragma once
#include <maya/MMatrix.h>

class XNode;

// SP^-1 * S * SH * SP * ST * RP^-1 * RA * R * JO * IS * RP * RT * T in row-vector form, with R
// in the node's rotate order; RA and the joint orient JO in x, y, z order; JO and the inverse
// parent scale IS (from the joint's inverseScale connection) for joints only.
MMatrix XLocalMatrix(const XNode& node);
// The Euler rotation about x, then y, then z as the order names them (0 xyz ... 5 zyx).
MMatrix XRotation(double rx, double ry, double rz, int order);
