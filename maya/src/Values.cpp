// The value types: matrices in the row-vector convention, points, vectors.
#include <maya/MFloatMatrix.h>
#include <maya/MFloatVector.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

#include <cmath>
#include <cstring>

namespace
{
// Shared by the double and float matrix classes, whose default constructors also go through here,
// so a freshly declared matrix is the identity and not zero.
template <typename T> void SetIdentity(T m[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? T(1) : T(0);
}

// Entry (r, c) is row r of a times column c of b, so with row vectors a takes effect first and b
// second. out must not be the same array as a or b, because entries written early in a row would
// be read again for later ones; the operators pass a fresh local.
template <typename T> void Multiply(const T a[4][4], const T b[4][4], T out[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            T sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r][k] * b[k][c];
            out[r][c] = sum;
        }
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert(const double in[4][4], double out[4][4])
{
    // The left half starts as the input and the right half as the identity. Row operations that
    // turn the left half into the identity turn the right half into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            a[r][c] = in[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col)
    {
        // The row with the largest magnitude in this column moves up, so a zero on the diagonal,
        // as in a matrix that swaps two axes, does not stop the elimination.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // The limit is absolute and only rules out a pivot that is practically zero. A nearly
        // singular matrix still passes and gives an inverse with very large entries. out has not
        // been written at this point.
        if (std::fabs(a[pivot][col]) < 1e-300)
            return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        // The factor is saved first because the loop below overwrites a[col][col] with 1. The same
        // holds for f further down, whose source element becomes 0 in its own loop.
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= scale;
        for (int r = 0; r < 4; ++r)
            if (r != col)
            {
                const double f = a[r][col];
                for (int c = 0; c < 8; ++c)
                    a[r][c] -= f * a[col][c];
            }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a[r][c + 4];
    return true;
}
} // namespace

const MMatrix MMatrix::identity;

MMatrix::MMatrix() { SetIdentity(matrix); }
MMatrix::MMatrix(const double elements[4][4]) { std::memcpy(matrix, elements, sizeof(matrix)); }

MMatrix MMatrix::operator*(const MMatrix& right) const
{
    MMatrix out;
    Multiply(matrix, right.matrix, out.matrix);
    return out;
}

// The product is complete in a temporary before it is assigned, so m *= m works.
MMatrix& MMatrix::operator*=(const MMatrix& right)
{
    *this = *this * right;
    return *this;
}

// Exact comparison by value: 0.0 equals -0.0, and the slightest rounding difference makes two
// matrices unequal. isEquivalent is the one for computed results.
bool MMatrix::operator==(const MMatrix& other) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (matrix[r][c] != other.matrix[r][c])
                return false;
    return true;
}

bool MMatrix::isEquivalent(const MMatrix& other, double tolerance) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(matrix[r][c] - other.matrix[r][c]) > tolerance)
                return false;
    return true;
}

MMatrix MMatrix::transpose() const
{
    MMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.matrix[r][c] = matrix[c][r];
    return out;
}

// A singular matrix gives the identity with no sign of failure; a caller that must tell the two
// apart has to test the matrix itself, for example with det4x4.
MMatrix MMatrix::inverse() const
{
    MMatrix out;
    if (!Invert(matrix, out.matrix))
        out.setToIdentity();
    return out;
}

double MMatrix::det4x4() const
{
    // Laplace expansion over the 2 x 2 minors of the first two rows.
    const double(*m)[4] = matrix;
    // s0 to s5 are the minors of rows 0 and 1 over the column pairs 01, 02, 03, 12, 13, 23, and c0
    // to c5 those of rows 2 and 3 in the same order. Each s is paired with the c whose index adds
    // up to 5, so every product covers all four columns.
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1], s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3], s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3], s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3], c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2], c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2], c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

void MMatrix::get(double elements[4][4]) const { std::memcpy(elements, matrix, sizeof(matrix)); }

MMatrix& MMatrix::setToIdentity()
{
    SetIdentity(matrix);
    return *this;
}

MFloatMatrix::MFloatMatrix() { SetIdentity(matrix); }
MFloatMatrix::MFloatMatrix(const float elements[4][4]) { std::memcpy(matrix, elements, sizeof(matrix)); }
MFloatMatrix::MFloatMatrix(const double elements[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = static_cast<float>(elements[r][c]);
}

MFloatMatrix MFloatMatrix::operator*(const MFloatMatrix& right) const
{
    MFloatMatrix out;
    Multiply(matrix, right.matrix, out.matrix);
    return out;
}

bool MFloatMatrix::operator==(const MFloatMatrix& other) const
{
    return std::memcmp(matrix, other.matrix, sizeof(matrix)) == 0;
}

MFloatMatrix MFloatMatrix::transpose() const
{
    MFloatMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.matrix[r][c] = matrix[c][r];
    return out;
}

// The elimination runs in double and only the result is rounded to float. As with MMatrix, a
// singular matrix gives the identity.
MFloatMatrix MFloatMatrix::inverse() const
{
    double in[4][4], out[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            in[r][c] = matrix[r][c];
    if (!Invert(in, out))
        return MFloatMatrix();
    return MFloatMatrix(out);
}

void MFloatMatrix::get(float elements[4][4]) const { std::memcpy(elements, matrix, sizeof(matrix)); }

MFloatMatrix& MFloatMatrix::setToIdentity()
{
    SetIdentity(matrix);
    return *this;
}

// The point is a row vector, so the translation sits in row 3 and is scaled by w: (1, 2, 3, 1)
// times an identity whose row 3 is (10, 0, 0, 1) gives (11, 2, 3, 1). The result is not divided by
// its w; cartesianize does that.
MPoint MPoint::operator*(const MMatrix& m) const
{
    const double(*a)[4] = m.matrix;
    return MPoint(x * a[0][0] + y * a[1][0] + z * a[2][0] + w * a[3][0],
                  x * a[0][1] + y * a[1][1] + z * a[2][1] + w * a[3][1],
                  x * a[0][2] + y * a[1][2] + z * a[2][2] + w * a[3][2],
                  x * a[0][3] + y * a[1][3] + z * a[2][3] + w * a[3][3]);
}

bool MPoint::isEquivalent(const MPoint& o, double tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
           std::fabs(z - o.z) <= tolerance && std::fabs(w - o.w) <= tolerance;
}

// (2, 4, 6, 2) becomes (1, 2, 3, 1). A point with w of 0 has no cartesian form and stays as it is.
// w is reset last because the three divisions need it.
MPoint& MPoint::cartesianize()
{
    if (w != 0.0)
    {
        x /= w;
        y /= w;
        z /= w;
        w = 1.0;
    }
    return *this;
}

double MPoint::distanceTo(const MPoint& o) const { return (*this - o).length(); }

// Row 3 is left out, so a translation does not move a vector. The matrix is applied directly, not
// as its inverse transpose, so a surface normal does not stay perpendicular under non-uniform
// scale.
MVector MVector::operator*(const MMatrix& m) const
{
    const double(*a)[4] = m.matrix;
    return MVector(x * a[0][0] + y * a[1][0] + z * a[2][0], x * a[0][1] + y * a[1][1] + z * a[2][1],
                   x * a[0][2] + y * a[1][2] + z * a[2][2]);
}

bool MVector::isEquivalent(const MVector& o, double tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}

double MVector::length() const { return std::sqrt(x * x + y * y + z * z); }

MVector MVector::normal() const
{
    MVector out = *this;
    out.normalize();
    return out;
}

// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A zero vector is left unchanged to avoid
// dividing by zero, and the status is still success, so normal() of a zero vector is zero too.
MStatus MVector::normalize()
{
    const double len = length();
    if (len > 0.0)
    {
        x /= len;
        y /= len;
        z /= len;
    }
    return MS::kSuccess;
}

// Only the upper 3 x 3 part is used, as in MVector, so translation has no effect.
MFloatVector MFloatVector::operator*(const MFloatMatrix& m) const
{
    const float(*a)[4] = m.matrix;
    return MFloatVector(x * a[0][0] + y * a[1][0] + z * a[2][0], x * a[0][1] + y * a[1][1] + z * a[2][1],
                        x * a[0][2] + y * a[1][2] + z * a[2][2]);
}

bool MFloatVector::isEquivalent(const MFloatVector& o, float tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}

float MFloatVector::length() const { return std::sqrt(x * x + y * y + z * z); }

MFloatVector MFloatVector::normal() const
{
    MFloatVector out = *this;
    out.normalize();
    return out;
}

MStatus MFloatVector::normalize()
{
    const float len = length();
    if (len > 0.0f)
    {
        x /= len;
        y /= len;
        z /= len;
    }
    return MS::kSuccess;
}
