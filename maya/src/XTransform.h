// The local matrix of a transform or joint node from its attributes.
#pragma once
#include <maya/MMatrix.h>

class XNode;

// SP^-1 * S * SH * SP * ST * RP^-1 * RA * R * JO * RP * RT * T in row-vector form, with R in
// the node's rotate order; JO (joints only) and RA always in x, y, z order.
MMatrix XLocalMatrix(const XNode& node);
// The Euler rotation about x, then y, then z as the order names them (0 xyz ... 5 zyx).
MMatrix XRotation(double rx, double ry, double rz, int order);
