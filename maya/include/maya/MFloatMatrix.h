// A 4 x 4 single-precision matrix in the API's row-vector convention (v * M).
#pragma once

class MFloatMatrix
{
public:
    MFloatMatrix(); // identity
    explicit MFloatMatrix(const float elements[4][4]);
    explicit MFloatMatrix(const double elements[4][4]);

    float operator()(unsigned int row, unsigned int col) const { return matrix[row][col]; }
    float& operator()(unsigned int row, unsigned int col) { return matrix[row][col]; }
    const float* operator[](unsigned int row) const { return matrix[row]; }
    float* operator[](unsigned int row) { return matrix[row]; }

    MFloatMatrix operator*(const MFloatMatrix& right) const;
    bool operator==(const MFloatMatrix& other) const;
    MFloatMatrix transpose() const;
    MFloatMatrix inverse() const; // the identity for a singular matrix
    void get(float elements[4][4]) const;
    MFloatMatrix& setToIdentity();

    float matrix[4][4];
};
