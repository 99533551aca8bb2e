// XVector: four single-precision floats, the vertices' and normals' type of the viewer and
// the base of the math library.
#pragma once

class XVector
{
public:
    XVector() : x(0), y(0), z(0), w(1) {}
    XVector(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float x, y, z, w;
};
