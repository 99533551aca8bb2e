// A 4 x 4 double matrix in the API's row-vector convention: a point p goes to p * M, the
// translation sits in row 3.
#pragma once

class MMatrix
{
public:
    MMatrix(); // identity
    explicit MMatrix(const double elements[4][4]);

    double operator()(unsigned int row, unsigned int col) const { return matrix[row][col]; }
    double& operator()(unsigned int row, unsigned int col) { return matrix[row][col]; }
    const double* operator[](unsigned int row) const { return matrix[row]; }
    double* operator[](unsigned int row) { return matrix[row]; }

    MMatrix operator*(const MMatrix& right) const;
    MMatrix& operator*=(const MMatrix& right);
    bool operator==(const MMatrix& other) const;
    bool operator!=(const MMatrix& other) const { return !(*this == other); }
    bool isEquivalent(const MMatrix& other, double tolerance = 1e-10) const;
    MMatrix transpose() const;
    MMatrix inverse() const; // the identity for a singular matrix
    double det4x4() const;
    void get(double elements[4][4]) const;
    MMatrix& setToIdentity();

    static const MMatrix identity;

    double matrix[4][4];
};
