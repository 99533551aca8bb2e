// Maya's polygon primitives rebuilt from their creator attributes, and the pass-through steps
// of a history chain. Layouts follow Maya's output: rings of vertices from the bottom up, each
// ring starting one step past +X and turning towards -Z; row edges before column edges.
#include "maya/history/XPrimitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace
{

const double kPi = 3.14159265358979323846;

using Vec3 = std::array<double, 3>;

double Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Collects one mesh; edges are looked up by their two vertices, so adding an edge twice keeps
// the first (and its place in the order).
class XMeshBuilder
{
  public:
    // Building starts by emptying the caller's mesh. Because m_Data is a reference, creators can
    // go on reading out.m_UVs.size() or out.m_Points.size() between calls to learn the next index.
    explicit XMeshBuilder(XPolyData& data) : m_Data(data) { m_Data = XPolyData(); }

    int Point(double x, double y, double z)
    {
        m_Data.m_Points.push_back({x, y, z});
        return int(m_Data.m_Points.size()) - 1;
    }
    int UV(double u, double v)
    {
        m_Data.m_UVs.push_back({u, v});
        return int(m_Data.m_UVs.size()) - 1;
    }
    void Edge(int a, int b, bool smooth)
    {
        // The size is read before the push, so the stored number is the position the new edge
        // takes. When the key is already known, emplace inserts nothing and neither the direction
        // nor the smooth flag of the first edge changes. The creators rely on this by adding hard
        // borders before the loops that meet them again as smooth.
        if (m_Index.emplace(Key(a, b), int(m_Data.m_Edges.size())).second)
            m_Data.m_Edges.push_back({a, b, smooth});
    }
    void Face(const std::vector<int>& verts, const std::vector<int>& uvs)
    {
        // The UV list runs parallel to the vertex list across the whole mesh, so a creator must
        // give UVs to each of its faces or to none. A mix would shift the UVs of later faces.
        assert(uvs.empty() || uvs.size() == verts.size());
        m_Data.m_FaceCounts.push_back(int(verts.size()));
        m_Data.m_FaceVerts.insert(m_Data.m_FaceVerts.end(), verts.begin(), verts.end());
        m_Data.m_FaceUVs.insert(m_Data.m_FaceUVs.end(), uvs.begin(), uvs.end());
    }
    // Edges the layout did not name come last, in the order faces meet them.
    void Finish(bool smoothDefault)
    {
        // This must run once, after the last Face call, because it sizes m_FaceEdges from the
        // corners collected so far and walks them face by face.
        const std::vector<int>& verts = m_Data.m_FaceVerts;
        m_Data.m_FaceEdges.resize(verts.size());
        size_t start = 0;
        for (int count : m_Data.m_FaceCounts)
        {
            for (int k = 0; k < count; ++k)
            {
                // The modulo closes the loop: in a quad, corner 3 pairs with corner 0.
                int a = verts[start + k], b = verts[start + (k + 1) % count];
                Edge(a, b, smoothDefault);
                int e = m_Index[Key(a, b)];
                // A face that walks an edge from m_To to m_From stores -e - 1 instead of e. The
                // extra one keeps edge 0 distinguishable when reversed: edge 0 becomes -1 and edge
                // 3 becomes -4.
                m_Data.m_FaceEdges[start + k] = m_Data.m_Edges[e].m_From == a ? e : -e - 1;
            }
            start += count;
        }
    }

  private:
    static uint64_t Key(int a, int b)
    {
        // Putting the smaller index in the high half makes both directions share one key: (5, 2)
        // and (2, 5) both give 2 << 32 | 5. The casts to uint32_t stop a sign from spreading into
        // the other half.
        if (a > b)
            std::swap(a, b);
        return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
    }

    XPolyData& m_Data;
    std::unordered_map<uint64_t, int> m_Index;
};

// Reads creator attributes with their defaults and keeps the first complaint.
class XAttrReader
{
  public:
    XAttrReader(const XHistoryAttrs& attrs, std::string& reason) : m_Attrs(attrs), m_Reason(reason) {}

    // An empty reason is the only sign of success, so the string must be empty before the reader
    // is made. BuildPrimitive clears it first.
    bool Ok() const { return m_Reason.empty(); }

    // A missing or empty attribute takes the fallback. A bad value is still returned after the
    // complaint, so creators may compute with it but must test Ok() before building. The test is
    // on the number as given; callers apply the unit factor afterwards.
    double Real(const char* shortName, const char* longName, double fallback, bool positive)
    {
        const std::vector<double>* v = m_Attrs.Find(shortName, longName);
        double value = v && !v->empty() ? (*v)[0] : fallback;
        if (!std::isfinite(value) || (positive && value <= 0))
            Fail(std::string(longName) + " (" + shortName + ") must be " +
                 (positive ? "a positive number" : "a finite number"));
        return value;
    }
    long long Count(const char* shortName, const char* longName, const char* oldName, long long fallback,
                    long long minimum)
    {
        const std::vector<double>* v = m_Attrs.Find(shortName, longName, oldName);
        double value = v && !v->empty() ? (*v)[0] : double(fallback);
        // Checked before any arithmetic so that a billion subdivisions cannot overflow a count.
        if (!(value >= double(minimum) && value <= double(kMaxPrimitiveElements)) ||
            value != std::floor(value))
        {
            Fail(std::string(longName) + " (" + shortName + ") must be a whole number from " +
                 std::to_string(minimum) + " to " + std::to_string(kMaxPrimitiveElements));
            return minimum;
        }
        return (long long)value;
    }
    // The returned vector has unit length, which Orient depends on. Only a missing attribute means
    // +Y: a list with too few or too many numbers is refused, while (0, 0, 5) becomes (0, 0, 1).
    Vec3 Axis()
    {
        const std::vector<double>* v = m_Attrs.Find("ax", "axis");
        if (!v)
            return {0, 1, 0};
        Vec3 a{v->size() > 0 ? (*v)[0] : 0, v->size() > 1 ? (*v)[1] : 0, v->size() > 2 ? (*v)[2] : 0};
        double length = std::sqrt(Dot(a, a));
        if (v->size() != 3 || !std::isfinite(length) || length < 1e-12)
        {
            Fail("axis (ax) must be three numbers, not all zero");
            return {0, 1, 0};
        }
        return {a[0] / length, a[1] / length, a[2] / length};
    }
    void Fail(const std::string& why)
    {
        // Later complaints are dropped, so the user reads about the first bad attribute and not
        // about a follow-up from Limit.
        if (m_Reason.empty())
            m_Reason = why;
    }
    // Each figure is an upper bound of a count the creator will make.
    void Limit(std::initializer_list<long long> counts)
    {
        for (long long c : counts)
            if (c > kMaxPrimitiveElements)
            {
                Fail("the subdivisions ask for " + std::to_string(c) + " elements, more than " +
                     std::to_string(kMaxPrimitiveElements));
                return;
            }
    }

  private:
    const XHistoryAttrs& m_Attrs;
    std::string& m_Reason;
};

// Creators build around +Y; the axis attribute turns +Y onto itself by the shortest rotation.
void Orient(XPolyData& data, const Vec3& axis)
{
    // The axis is a unit vector, so this is exactly +Y. Leaving early keeps the points free of
    // rounding from a needless matrix product.
    if (axis[0] == 0 && axis[2] == 0 && axis[1] > 0)
        return;
    double m[3][3];
    // Close to -Y the factor 1 / (1 + c) below would divide by almost zero, and the shortest
    // rotation is no longer unique. A fixed half turn takes its place; it negates y and z.
    if (axis[1] < -1 + 1e-12)
    { // half turn about X
        double h[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
        std::copy(&h[0][0], &h[0][0] + 9, &m[0][0]);
    }
    else
    {
        // Rodrigues with v = Y x axis, c = Y . axis: R = I + [v] + [v]^2 / (1 + c).
        Vec3 v{axis[2], 0, -axis[0]};
        double c = axis[1], k = 1 / (1 + c);
        double vx[3][3] = {{0, -v[2], v[1]}, {v[2], 0, -v[0]}, {-v[1], v[0], 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                double sq = 0;
                for (int n = 0; n < 3; ++n)
                    sq += vx[i][n] * vx[n][j];
                m[i][j] = (i == j ? 1 : 0) + vx[i][j] + sq * k;
            }
    }
    for (Vec3& p : data.m_Points)
        p = {m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2],
             m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2],
             m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2]};
}

// Ring angle of step i of n: Maya starts one step past +X and turns towards -Z.
void RingDir(long long i, long long n, double& x, double& z)
{
    // With n = 4, step 0 is at 90 degrees, which is (0, -1) in x and z, and step 3 completes the
    // turn at (1, 0). Steps must stay within 0 to n - 1; callers wrap the vertex index instead of
    // asking for step n.
    double a = 2 * kPi * double(i + 1) / double(n);
    x = std::cos(a);
    z = -std::sin(a);
}

// The cube is a strip of rows wrapped around X plus two cap grids at +X and -X. The strip's end
// columns double as the caps' borders, so the caps add only their interior points. Attributes are
// read and limited first, and nothing is built if one was refused.
bool Cube(const XHistoryAttrs& attrs, double unit, XPolyData& out, std::string& reason)
{
    XAttrReader in(attrs, reason);
    double w = in.Real("w", "width", 1, true) * unit;
    double h = in.Real("h", "height", 1, true) * unit;
    double d = in.Real("d", "depth", 1, true) * unit;
    long long sx = in.Count("sw", "subdivisionsWidth", "sx", 1, 1);
    long long sy = in.Count("sh", "subdivisionsHeight", "sy", 1, 1);
    long long sz = in.Count("sd", "subdivisionsDepth", "sz", 1, 1);
    long long cuv = in.Count("cuv", "createUVs", nullptr, 3, 0);
    Vec3 axis = in.Axis();
    long long rows = 2 * (sy + sz); // the ring around X: front, top, back, bottom
    // The figures bound the points, the face corners, and UVs or edges. For one subdivision each
    // way, rows is 4: the point bound is 16 against 8 real points, and the corner bound 24 is met
    // exactly by six quads.
    in.Limit({rows * (sx + 1) + 2 * (sy + 1) * (sz + 1), 4 * (rows * sx + 2 * sy * sz),
              (rows + 1) * (sx + 1) + 2 * (sy + 1) * (sz + 1) * 2 + 4 * (sx + 1) * (sy + sz + 2)});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int n = int(sx), ny = int(sy), nz = int(sz), R = int(rows);
    // Maps a row to its place on the outline: up the front, back across the top, down the back,
    // then forward along the bottom. With ny = nz = 1, rows 0 to 3 give (y, z) signs (-, +), (+,
    // +), (+, -), (-, -). The boundary rows belong to the earlier branch, which lands on the same
    // corner as the next one would.
    auto ringYZ = [&](int r, double& y, double& z)
    {
        if (r <= ny)
        {
            y = -h / 2 + h * r / ny, z = d / 2;
        }
        else if (r <= ny + nz)
        {
            y = h / 2, z = d / 2 - d * (r - ny) / nz;
        }
        else if (r <= 2 * ny + nz)
        {
            y = h / 2 - h * (r - ny - nz) / ny, z = -d / 2;
        }
        else
        {
            y = -h / 2, z = -d / 2 + d * (r - 2 * ny - nz) / nz;
        }
    };
    // Row R wraps to row 0, which closes the strip without a second set of points. Each row holds
    // n + 1 points.
    auto ring = [&](int r, int i) { return (r % R) * (n + 1) + i; };
    for (int r = 0; r < R; ++r)
    {
        double y, z;
        ringYZ(r, y, z);
        for (int i = 0; i <= n; ++i)
            b.Point(-w / 2 + w * i / n, y, z);
    }
    // Cap grids over (k up Y, c from +Z to -Z); their border is the ring's first and last column.
    std::vector<int> capInner[2];
    for (int side = 0; side < 2; ++side)
        for (int k = 1; k < ny; ++k)
            for (int c = 1; c < nz; ++c)
                capInner[side].push_back(
                    b.Point(side == 0 ? w / 2 : -w / 2, -h / 2 + h * k / ny, d / 2 - d * c / nz));
    // Turns a cap grid position into a vertex, borrowing strip vertices on the border. The back
    // border runs down while k runs up, hence the subtraction: with ny = 2 and nz = 3, cap(side,
    // 1, 3) is row 2 * 2 + 3 - 1 = 6, half way down the back. The final index relies on capInner
    // having been filled with c running fastest.
    auto cap = [&](int side, int k, int c)
    {
        int i = side == 0 ? n : 0;
        if (k == 0)
            return ring(R - c, i);
        if (k == ny)
            return ring(ny + c, i);
        if (c == 0)
            return ring(k, i);
        if (c == nz)
            return ring(2 * ny + nz - k, i);
        return capInner[side][(k - 1) * (nz - 1) + (c - 1)];
    };
    // These four rows are the box edges that run along X, so their row edges are made hard.
    auto corner = [&](int r) { return r == 0 || r == ny || r == ny + nz || r == 2 * ny + nz; };
    for (int r = 0; r < R; ++r)
        for (int i = 0; i < n; ++i)
            b.Edge(ring(r, i), ring(r, i + 1), !corner(r));
    for (int r = 0; r < R; ++r)
        for (int i = 0; i <= n; ++i)
            b.Edge(ring(r, i), ring(r + 1, i), i != 0 && i != n);
    // The borders of the cap grids were already added as column edges with i = 0 or n, so asking
    // for them again as smooth leaves them hard. Only edges that touch the caps' interior are new
    // here.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k <= ny; ++k)
            for (int c = 0; c <= nz; ++c)
            {
                if (c < nz)
                    b.Edge(cap(side, k, c), cap(side, k, c + 1), true);
                if (k < ny)
                    b.Edge(cap(side, k, c), cap(side, k + 1, c), true);
            }

    // UVs: the cross (1, 3, 4) shares the ring's seams; 2 gives every side its own square.
    std::vector<int> ringUV, capUV[2];
    auto sideOf = [&](int r) { return r < ny ? 0 : r < ny + nz ? 1 : r < 2 * ny + nz ? 2 : 3; };
    // Side s covers the rows from sideStart[s] up to sideStart[s + 1]. The last entry is R, so the
    // bottom's length comes from the same subtraction as the others.
    int sideStart[5] = {0, ny, ny + nz, 2 * ny + nz, R};
    if (cuv == 2)
    {
        // Each side writes its own first and last row, so a row on a box corner gets two sets of
        // UVs. That is one row more per side than there are faces, which ringFaceUV has to count.
        for (int s = 0; s < 4; ++s)
            for (int lr = 0; lr <= sideStart[s + 1] - sideStart[s]; ++lr)
                for (int i = 0; i <= n; ++i)
                    ringUV.push_back(b.UV(double(i) / n, double(lr) / (sideStart[s + 1] - sideStart[s])));
        // The -X cap is mirrored in u because its faces run through c backwards; u therefore grows
        // along the bottom of both squares.
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k <= ny; ++k)
                for (int c = 0; c <= nz; ++c)
                    capUV[side].push_back(b.UV(double(side == 0 ? c : nz - c) / nz, double(k) / ny));
    }
    else if (cuv != 0)
    {
        // Row R gets UVs of its own although its points wrap to row 0, because the unfolded strip
        // starts at v = 0 and ends at v = 1. Each side takes a quarter of v: the front ends at
        // 0.25 and the top at 0.5.
        for (int r = 0; r <= R; ++r)
        {
            int s = std::min(sideOf(r), 3);
            double v = 0.25 * s + 0.25 * (r - sideStart[s]) / (sideStart[s + 1] - sideStart[s]);
            for (int i = 0; i <= n; ++i)
                ringUV.push_back(b.UV(0.375 + 0.25 * i / n, v));
        }
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k <= ny; ++k)
                for (int c = 0; c <= nz; ++c)
                {
                    // A shared cap corner reuses the strip's UV index, so the cap stays joined to
                    // the front in UV space. The positions agree: at c = 0 the +X cap has u =
                    // 0.625 and the -X cap 0.375, the two ends of the strip. The other borders get
                    // fresh UVs.
                    bool shared = c == 0; // both caps meet the front at c = 0
                    double u = side == 0 ? 0.625 + 0.25 * c / nz : 0.125 + 0.25 * (nz - c) / nz;
                    capUV[side].push_back(shared ? ringUV[k * (n + 1) + (side == 0 ? n : 0)]
                                                 : b.UV(u, 0.25 * k / ny));
                }
    }
    // Finds the UV of a face corner; dr is 0 for the face's lower row and 1 for its upper one. The
    // side is chosen from the face's row r, not from r + dr, so the last face of a side ends on
    // that side's own final row. With n = ny = nz = 1, row 2 starts after two sides of 2 * 2 UVs,
    // at 8.
    auto ringFaceUV = [&](int r, int i, int dr)
    {
        if (cuv == 2)
        {
            int s = sideOf(r), base = 0;
            for (int t = 0; t < s; ++t)
                base += (sideStart[t + 1] - sideStart[t] + 1) * (n + 1);
            return ringUV[base + (r - sideStart[s] + dr) * (n + 1) + i];
        }
        return ringUV[(r + dr) * (n + 1) + i];
    };
    bool uvs = cuv != 0;
    for (int r = 0; r < R; ++r)
        for (int i = 0; i < n; ++i)
            b.Face({ring(r, i), ring(r, i + 1), ring(r + 1, i + 1), ring(r + 1, i)},
                   uvs ? std::vector<int>{ringFaceUV(r, i, 0), ringFaceUV(r, i + 1, 0),
                                          ringFaceUV(r, i + 1, 1), ringFaceUV(r, i, 1)}
                       : std::vector<int>());
    // +X runs c forward, -X runs it backward, so both face outwards.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < ny; ++k)
            for (int cc = 0; cc < nz; ++cc)
            {
                // Reversing c on -X turns the winding round without touching the vertex lookup:
                // with nz = 2 the faces use c = 2 to 1, then 1 to 0.
                int c0 = side == 0 ? cc : nz - cc, c1 = side == 0 ? cc + 1 : nz - cc - 1;
                auto uvAt = [&](int kk, int c) { return capUV[side][kk * (nz + 1) + c]; };
                b.Face({cap(side, k, c0), cap(side, k, c1), cap(side, k + 1, c1), cap(side, k + 1, c0)},
                       uvs ? std::vector<int>{uvAt(k, c0), uvAt(k, c1), uvAt(k + 1, c1), uvAt(k + 1, c0)}
                           : std::vector<int>());
            }
    b.Finish(true);
    Orient(out, axis);
    return true;
}

// A single grid whose points and UVs are written in the same order, so one index serves both.
// Border edges are hard and inner ones smooth.
bool Plane(const XHistoryAttrs& attrs, double unit, XPolyData& out, std::string& reason)
{
    XAttrReader in(attrs, reason);
    double w = in.Real("w", "width", 1, true) * unit;
    double h = in.Real("h", "height", 1, true) * unit;
    long long sx = in.Count("sw", "subdivisionsWidth", "sx", 10, 1);
    long long sy = in.Count("sh", "subdivisionsHeight", "sy", 10, 1);
    long long cuv = in.Count("cuv", "createUVs", nullptr, 1, 0);
    Vec3 axis = in.Axis();
    in.Limit({(sx + 1) * (sy + 1), 4 * sx * sy, 2 * (sx + 1) * (sy + 1)});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int nx = int(sx), ny = int(sy);
    // Rows run along +X and step towards -Z, so the first face's normal is +Y.
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            b.Point(-w / 2 + w * i / nx, 0, h / 2 - h * j / ny);
    auto at = [&](int j, int i) { return j * (nx + 1) + i; };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
        {
            if (i < nx)
                b.Edge(at(j, i), at(j, i + 1), j != 0 && j != ny);
            if (j < ny)
                b.Edge(at(j, i), at(j + 1, i), i != 0 && i != nx);
        }
    // 1 keeps the plane's size, 2 fills the unit square, 3 fits the longer side to it.
    double su = 1, sv = 1;
    // A 4 by 2 plane gets UVs up to (4, 2) with 1, (1, 1) with 2 and (1, 0.5) with 3. With 1 the
    // size already includes the unit factor. Values above 3 are handled like 3.
    if (cuv == 1)
        su = w, sv = h;
    else if (cuv >= 3)
        su = w / std::max(w, h), sv = h / std::max(w, h);
    if (cuv != 0)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                b.UV(su * i / nx, sv * j / ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // The corner list is passed as the UV list too. This holds only while the point and UV
            // loops both step i fastest over nx + 1 columns.
            std::vector<int> f{at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)};
            b.Face(f, cuv != 0 ? f : std::vector<int>());
        }
    b.Finish(true);
    Orient(out, axis);
    return true;
}

// Builds the rings between the poles from south to north, then one point for each pole. The faces
// follow as quad bands, the south fan and the north fan, each wound to face outwards.
bool Sphere(const XHistoryAttrs& attrs, double unit, XPolyData& out, std::string& reason)
{
    XAttrReader in(attrs, reason);
    double r = in.Real("r", "radius", 1, true) * unit;
    long long sa = in.Count("sa", "subdivisionsAxis", "sx", 20, 3);
    long long sh = in.Count("sh", "subdivisionsHeight", "sy", 20, 2);
    long long cuv = in.Count("cuv", "createUVs", nullptr, 2, 0);
    Vec3 axis = in.Axis();
    in.Limit({sa * (sh - 1) + 2, 4 * sa * sh, 2 * sa * sh, (sa + 1) * (sh + 1) + 2 * sa});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    // Height subdivisions count bands, poles included, so there is one ring fewer than bands. The
    // minimum of 2 leaves a single ring on the equator, no quads, and two fans that share that
    // ring.
    int na = int(sa), rings = int(sh) - 1;
    for (int j = 0; j < rings; ++j)
    {
        // The angle is measured from the south pole. With sh = 4 the rings lie at 45, 90 and 135
        // degrees, giving heights of about -0.707r, 0 and 0.707r.
        double phi = kPi * (j + 1) / double(sh);
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            b.Point(r * std::sin(phi) * x, -r * std::cos(phi), r * std::sin(phi) * z);
        }
    }
    int south = b.Point(0, -r, 0), north = b.Point(0, r, 0);
    // The column wraps, so i = na is the ring's first vertex again. The uv lookup below does not
    // wrap, since its rows hold an extra column for u = 1.
    auto at = [&](int j, int i) { return j * na + i % na; };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j, i + 1), true);
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j + 1, i), true);
    for (int i = 0; i < na; ++i)
        b.Edge(south, at(0, i), true);
    for (int i = 0; i < na; ++i)
        b.Edge(at(rings - 1, i), north, true);

    // 2 (sawtooth) gives each pole triangle its own pole UV at the middle of its column;
    // 1 (pinched) puts it under the column's left edge.
    bool uvs = cuv != 0;
    int southUV = 0, northUV = 0;
    if (uvs)
    {
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i <= na; ++i)
                b.UV(double(i) / na, double(j + 1) / double(sh));
        // With 20 columns, the first pole UV is at u = 0.025 when the shift is a half and at 0
        // when it is zero.
        double shift = cuv == 1 ? 0 : 0.5;
        southUV = int(out.m_UVs.size());
        for (int i = 0; i < na; ++i)
            b.UV((i + shift) / na, 0);
        northUV = int(out.m_UVs.size());
        for (int i = 0; i < na; ++i)
            b.UV((i + shift) / na, 1);
    }
    auto uv = [&](int j, int i) { return j * (na + 1) + i; };
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Face({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)},
                   uvs ? std::vector<int>{uv(j, i), uv(j, i + 1), uv(j + 1, i + 1), uv(j + 1, i)}
                       : std::vector<int>());
    // The ring is walked backwards here so that the fan faces away from the centre; the north fan
    // walks it forwards.
    for (int i = 0; i < na; ++i)
        b.Face({at(0, i + 1), at(0, i), south},
               uvs ? std::vector<int>{uv(0, i + 1), uv(0, i), southUV + i} : std::vector<int>());
    for (int i = 0; i < na; ++i)
        b.Face({at(rings - 1, i), at(rings - 1, i + 1), north},
               uvs ? std::vector<int>{uv(rings - 1, i), uv(rings - 1, i + 1), northUV + i}
                   : std::vector<int>());
    b.Finish(true);
    Orient(out, axis);
    return true;
}

// Cylinder and cone share the side rings and the caps; a cone's top ring is its apex.
bool Round(bool cone, const XHistoryAttrs& attrs, double unit, XPolyData& out, std::string& reason)
{
    XAttrReader in(attrs, reason);
    double r = in.Real("r", "radius", 1, true) * unit;
    double h = in.Real("h", "height", 2, true) * unit;
    long long sa = in.Count("sa", "subdivisionsAxis", "sx", 20, 3);
    long long sh = in.Count("sh", "subdivisionsHeight", "sy", 1, 1);
    long long sc = in.Count("sc", "subdivisionsCaps", "sz", 0, 0);
    long long cuv = in.Count("cuv", "createUVs", nullptr, 3, 0);
    Vec3 axis = in.Axis();
    // With sc = 3 a cap has inner rings at 2/3 and 1/3 of the radius. With 1 it is a fan straight
    // from the side ring, and with 0 it is one many-sided face with no centre point.
    long long capRings = sc == 0 ? 0 : sc - 1; // inner rings of one cap, besides its centre
    in.Limit({sa * (sh + 1 + 2 * capRings) + 2, 4 * sa * (sh + 2 * sc) + 2 * sa, 2 * sa * (sh + 2 + 2 * sc),
              (sa + 1) * (sh + 1) + sa * (2 + 2 * capRings + 1) + 2});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int na = int(sa), nh = int(sh), nc = int(sc);
    // The cone stops one ring short because its top would have radius zero. A single apex point
    // stands there instead of na coinciding ones.
    int sideRings = cone ? nh : nh + 1;
    for (int j = 0; j < sideRings; ++j)
    {
        double scale = cone ? 1 - double(j) / nh : 1;
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            b.Point(r * scale * x, -h / 2 + h * j / nh, r * scale * z);
        }
    }
    int apex = cone ? b.Point(0, h / 2, 0) : -1;
    auto at = [&](int j, int i) { return j * na + i % na; };
    int capCount = cone ? 1 : 2;
    // Cap c (0 bottom, 1 top): its outer ring is a side ring, then inner rings, then the centre.
    std::vector<int> capBase(2, 0);
    for (int c = 0; c < capCount; ++c)
    {
        double y = c == 0 ? -h / 2 : h / 2;
        // Remembers where the cap's inner rings begin. Both caps' rings are written before either
        // centre, so the centres are the last points of the mesh.
        capBase[c] = int(out.m_Points.size());
        for (int m = 1; m <= int(capRings); ++m)
            for (int i = 0; i < na; ++i)
            {
                double x, z;
                RingDir(i, na, x, z);
                double s = r * (1 - double(m) / nc);
                b.Point(s * x, y, s * z);
            }
    }
    int centre[2] = {-1, -1};
    if (nc > 0)
        for (int c = 0; c < capCount; ++c)
            centre[c] = b.Point(0, c == 0 ? -h / 2 : h / 2, 0);
    // Lets the cap code treat the side's end ring as ring 0. For m > 0 the index counts from
    // capBase, where ring 1 is the first one stored.
    auto capRing = [&](int c, int m, int i) { // m = 0 is the side ring
        if (m == 0)
            return at(c == 0 ? 0 : nh, i);
        return capBase[c] + (m - 1) * na + i % na;
    };

    // The rims at the bottom and, for a cylinder, the top are hard. A cone has no ring nh, so only
    // its base is affected.
    for (int j = 0; j < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j, i + 1), j != 0 && j != nh);
    for (int j = 0; j + 1 < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j + 1, i), true);
    if (cone)
        for (int i = 0; i < na; ++i)
            b.Edge(at(nh - 1, i), apex, true);
    // Spokes are named here only when the cap is a single fan. With more cap subdivisions the
    // inner rings and spokes are added by Finish, as the faces meet them.
    if (nc == 1)
    {
        for (int i = 0; i < na; ++i)
            b.Edge(centre[0], at(0, i), true);
        if (!cone)
            for (int i = 0; i < na; ++i)
                b.Edge(at(nh, i), centre[1], true);
    }

    // UVs: the bottom cap's disc, the side, the top's disc (cylinder), then the centres.
    bool uvs = cuv != 0;
    // The pieces stack without overlap in v. For a cylinder the bottom disc covers 0 to 0.3125,
    // the side goes on to 0.6875 and the top disc, centred at 0.84375, reaches 1. For a cone the
    // disc takes the lower half and the side the upper half.
    const double discR = cone ? 0.25 : 0.15625;
    const double discV[2] = {cone ? 0.25 : 0.15625, 0.84375};
    std::vector<int> discUV[2];
    std::vector<int> sideUV;
    int apexUV = 0, centreUV[2] = {0, 0};
    auto disc = [&](int c)
    {
        for (int m = 0; m <= int(capRings); ++m)
            for (int i = 0; i < na; ++i)
            {
                // The divisor is held at one or more because a cap without subdivisions still
                // needs its outer ring of UVs: nc = 0 gives s = discR with no division by zero.
                double x, z, s = discR * (1 - double(m) / std::max(nc, 1));
                RingDir(i, na, x, z);
                discUV[c].push_back(b.UV(0.5 + s * x, discV[c] + s * z));
            }
    };
    if (uvs)
    {
        disc(0);
        for (int j = 0; j < sideRings; ++j)
            for (int i = 0; i <= na; ++i)
                sideUV.push_back(cone ? b.UV(double(i) / na, 0.5 + 0.5 * j / nh)
                                      : b.UV(0.375 + 0.25 * i / na, 0.3125 + 0.375 * j / nh));
        if (cone)
        {
            apexUV = int(out.m_UVs.size());
            // Each side triangle has its own apex UV in the middle of its column, though the
            // triangles share a single apex point.
            for (int i = 0; i < na; ++i)
                b.UV((i + 0.5) / na, 1);
        }
        else
        {
            disc(1);
        }
        if (nc > 0)
            for (int c = 0; c < capCount; ++c)
                centreUV[c] = b.UV(0.5, discV[c]);
    }
    // Without UVs these give 0 and uvList drops the lists they fill.
    auto suv = [&](int j, int i) { return uvs ? sideUV[j * (na + 1) + i] : 0; };
    auto duv = [&](int c, int m, int i) { return uvs ? discUV[c][m * na + i % na] : 0; };
    auto uvList = [&](std::vector<int> list) { return uvs ? list : std::vector<int>(); };

    for (int j = 0; j + 1 < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Face({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)},
                   uvList({suv(j, i), suv(j, i + 1), suv(j + 1, i + 1), suv(j + 1, i)}));
    if (cone)
        for (int i = 0; i < na; ++i)
            b.Face({at(nh - 1, i), at(nh - 1, i + 1), apex},
                   uvList({suv(nh - 1, i), suv(nh - 1, i + 1), apexUV + i}));
    // Bottom caps run against the ring so that they face -Y, top caps with it.
    for (int c = 0; c < capCount; ++c)
    {
        bool top = c == 1;
        if (nc == 0)
        {
            std::vector<int> f, fu;
            for (int k = 0; k < na; ++k)
            {
                // The bottom face visits its ring from na - 1 down to 0, which turns its normal to
                // -Y. The vertex and UV lists use the same i and so stay in step.
                int i = top ? k : na - 1 - k;
                f.push_back(capRing(c, 0, i));
                fu.push_back(duv(c, 0, i));
            }
            b.Face(f, uvList(fu));
            continue;
        }
        // Quad bands join ring m to ring m + 1 until the innermost ring; the fan after them closes
        // the gap to the centre. With nc = 1 this loop does nothing and the fan starts at the side
        // ring.
        for (int m = 0; m + 1 < nc; ++m)
            for (int i = 0; i < na; ++i)
            {
                if (top)
                    b.Face({capRing(c, m, i), capRing(c, m, i + 1), capRing(c, m + 1, i + 1),
                            capRing(c, m + 1, i)},
                           uvList({duv(c, m, i), duv(c, m, i + 1), duv(c, m + 1, i + 1), duv(c, m + 1, i)}));
                else
                    b.Face({capRing(c, m, i + 1), capRing(c, m, i), capRing(c, m + 1, i),
                            capRing(c, m + 1, i + 1)},
                           uvList({duv(c, m, i + 1), duv(c, m, i), duv(c, m + 1, i), duv(c, m + 1, i + 1)}));
            }
        int m = nc - 1;
        for (int i = 0; i < na; ++i)
        {
            if (top)
                b.Face({capRing(c, m, i), capRing(c, m, i + 1), centre[c]},
                       uvList({duv(c, m, i), duv(c, m, i + 1), centreUV[c]}));
            else
                b.Face({capRing(c, m, i + 1), capRing(c, m, i), centre[c]},
                       uvList({duv(c, m, i + 1), duv(c, m, i), centreUV[c]}));
        }
    }
    b.Finish(true);
    Orient(out, axis);
    return true;
}

// The tube is a grid that closes in both directions, so there are no poles or borders and each
// edge is smooth. UVs are made unconditionally. Twist is the only attribute among the creators
// that needs the angle unit.
bool Torus(const XHistoryAttrs& attrs, double unit, double angleUnit, XPolyData& out, std::string& reason)
{
    XAttrReader in(attrs, reason);
    double r = in.Real("r", "radius", 1, true) * unit;
    double sr = in.Real("sr", "sectionRadius", 0.5, true) * unit;
    double twist = in.Real("tw", "twist", 0, false) * angleUnit;
    long long sa = in.Count("sa", "subdivisionsAxis", "sx", 20, 3);
    long long sh = in.Count("sh", "subdivisionsHeight", "sy", 20, 3);
    Vec3 axis = in.Axis();
    in.Limit({sa * sh, 4 * sa * sh, (sa + 1) * (sh + 1)});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int na = int(sa), nh = int(sh);
    // Ring k of the tube starts at its bottom; rings go round the axis like a sphere's.
    for (int k = 0; k < nh; ++k)
    {
        // Without twist, ring 0 has radius r and height -sr. With nh = 20, ring 5 is the outermost
        // at r + sr, ring 10 the top and ring 15 the innermost. Twist shifts the whole section
        // around the tube.
        double phi = -kPi / 2 + 2 * kPi * k / nh + twist;
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            double rho = r + sr * std::cos(phi);
            b.Point(rho * x, sr * std::sin(phi), rho * z);
        }
    }
    // Both indices wrap, so the last band joins ring 0. The UV grid has an extra row and column
    // instead, to reach 1 at the seams.
    auto at = [&](int k, int i) { return (k % nh) * na + i % na; };
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k, i + 1), true);
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k + 1, i), true);
    for (int k = 0; k <= nh; ++k)
        for (int i = 0; i <= na; ++i)
            b.UV(double(i) / na, double(k) / nh);
    auto uv = [&](int k, int i) { return k * (na + 1) + i; };
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Face({at(k, i), at(k, i + 1), at(k + 1, i + 1), at(k + 1, i)},
                   {uv(k, i), uv(k, i + 1), uv(k + 1, i + 1), uv(k + 1, i)});
    b.Finish(true);
    Orient(out, axis);
    return true;
}

// The result points to the side from which the corners run counter-clockwise. A unit square in XY
// sums to (0, 0, 2), twice its area, before scaling to length one. A face without area gives the
// zero vector, which avoids a division by zero.
Vec3 FaceNormal(const XPolyData& data, size_t start, int count)
{
    // Newell's method: exact for planar loops, a fair average for others.
    Vec3 n{0, 0, 0};
    for (int k = 0; k < count; ++k)
    {
        const Vec3& a = data.m_Points[data.m_FaceVerts[start + k]];
        const Vec3& c = data.m_Points[data.m_FaceVerts[start + (k + 1) % count]];
        n = {n[0] + (a[1] - c[1]) * (a[2] + c[2]), n[1] + (a[2] - c[2]) * (a[0] + c[0]),
             n[2] + (a[0] - c[0]) * (a[1] + c[1])};
    }
    double length = std::sqrt(Dot(n, n));
    return length > 0 ? Vec3{n[0] / length, n[1] / length, n[2] / length} : n;
}

} // namespace

void XHistoryAttrs::Set(const std::string& name, std::vector<double> values)
{
    // Setting a name again replaces its values. The short, long and old names are separate
    // entries; Find ranks them.
    m_Values[name] = std::move(values);
}

const std::vector<double>* XHistoryAttrs::Find(const char* shortName, const char* longName,
                                               const char* oldName) const
{
    // The first name present wins, so a short name hides a long one set at the same time. An entry
    // with no values still counts as found: Real and Count then use their default, but Axis
    // refuses it.
    for (const char* name : {shortName, longName, oldName})
    {
        if (!name)
            continue;
        auto it = m_Values.find(name);
        if (it != m_Values.end())
            return &it->second;
    }
    return nullptr;
}

bool IsPrimitiveCreator(const std::string& nodeType)
{
    // These names must match the branches of BuildPrimitive, which answers any other type with a
    // reason.
    return nodeType == "polyCube" || nodeType == "polyPlane" || nodeType == "polySphere" ||
           nodeType == "polyCylinder" || nodeType == "polyCone" || nodeType == "polyTorus";
}

bool BuildPrimitive(const std::string& nodeType, const XHistoryAttrs& attrs, double linearToCm,
                    double angleToRadians, XPolyData& out, std::string& reason)
{
    // A reason left from an earlier call would make XAttrReader report failure at once, even with
    // good attributes.
    reason.clear();
    bool ok = false;
    if (nodeType == "polyCube")
        ok = Cube(attrs, linearToCm, out, reason);
    else if (nodeType == "polyPlane")
        ok = Plane(attrs, linearToCm, out, reason);
    else if (nodeType == "polySphere")
        ok = Sphere(attrs, linearToCm, out, reason);
    else if (nodeType == "polyCylinder")
        ok = Round(false, attrs, linearToCm, out, reason);
    else if (nodeType == "polyCone")
        ok = Round(true, attrs, linearToCm, out, reason);
    else if (nodeType == "polyTorus")
        ok = Torus(attrs, linearToCm, angleToRadians, out, reason);
    else
        reason = nodeType + " is not a primitive creator";
    // After a failure the caller gets an empty mesh, not whatever it passed in.
    if (!ok)
        out = XPolyData();
    return ok;
}

void AddPointOffsets(XPolyData& data, const std::map<int, std::array<double, 3>>& offsets)
{
    for (const auto& [index, offset] : offsets)
        if (index >= 0 && size_t(index) < data.m_Points.size())
            for (int c = 0; c < 3; ++c)
                data.m_Points[index][c] += offset[c];
}

// Sets edges smooth or hard by the angle, in radians, between the normals of their faces. It reads
// m_FaceEdges, so those indices must already be valid. The flag is overwritten both ways, so a
// hard edge can become smooth again.
void SoftenByAngle(XPolyData& data, double maxAngle, const std::vector<int>* edges)
{
    std::vector<Vec3> normals;
    std::vector<std::vector<int>> faces(data.m_Edges.size()); // faces on each edge
    size_t start = 0;
    for (size_t f = 0; f < data.m_FaceCounts.size(); ++f)
    {
        int count = data.m_FaceCounts[f];
        normals.push_back(FaceNormal(data, start, count));
        for (int k = 0; k < count; ++k)
        {
            int e = data.m_FaceEdges[start + k];
            // Undoes the reversed form that Finish stores: -4 is edge 3.
            faces[e >= 0 ? e : -e - 1].push_back(int(f));
        }
        start += count;
    }
    // Comparing cosines avoids an acos for each pair; a smaller cosine means a wider angle. At 30
    // degrees the limit is about 0.866, so a cube's edges, with a dot product of 0, turn hard.
    double limit = std::cos(maxAngle);
    auto soften = [&](int e)
    {
        bool smooth = true;
        const std::vector<int>& around = faces[e];
        // Each pair of faces at the edge is compared, which also covers edges with more than two.
        // An edge with one face has no pair and ends up smooth. The small tolerance keeps a fold
        // of exactly the limit smooth, such as a cube at 90 degrees.
        for (size_t a = 0; a < around.size(); ++a)
            for (size_t b = a + 1; b < around.size(); ++b)
                if (Dot(normals[around[a]], normals[around[b]]) < limit - 1e-12)
                    smooth = false;
        data.m_Edges[e].m_Smooth = smooth;
    };
    // A null list means the whole mesh, while an empty list changes nothing. Numbers outside the
    // mesh are passed over.
    if (edges)
    {
        for (int e : *edges)
            if (e >= 0 && size_t(e) < data.m_Edges.size())
                soften(e);
    }
    else
    {
        for (size_t e = 0; e < data.m_Edges.size(); ++e)
            soften(int(e));
    }
}

void TransformPoints(XPolyData& data, const std::array<double, 16>& m)
{
    for (Vec3& p : data.m_Points)
    {
        double q[4];
        // Points are row vectors multiplied from the left, so the translation sits in m[12] to
        // m[14]. The results go to q first because each one needs the old p.
        for (int c = 0; c < 4; ++c)
            q[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
        // For an affine matrix w is 1 and the division changes nothing. A zero w is replaced by 1
        // so that the point stays finite in that case.
        double w = q[3] != 0 ? q[3] : 1;
        p = {q[0] / w, q[1] / w, q[2] / w};
    }
}

// Turns items such as "f[2]", "f[4:7]" or "f[*]" into sorted indices without duplicates. Since out
// is cleared first and filled only at the end, it is empty after a failure. The reason is written
// only on failure and is not cleared here.
bool ParseComponents(const std::vector<std::string>& items, const std::string& kind, int count,
                     std::vector<int>& out, std::string& reason)
{
    out.clear();
    std::vector<std::pair<long long, long long>> ranges;
    for (const std::string& item : items)
    {
        size_t open = item.find('[');
        // The search for the bracket comes first, so back() is not called on an empty string.
        if (open == std::string::npos || item.back() != ']')
        {
            reason = "component \"" + item + "\" is not of the form kind[range]";
            return false;
        }
        // Items of another kind are ignored, not refused: with kind "f", "vtx[3]" is skipped and
        // its range is not examined. The length test stops a mere beginning of kind from matching.
        if (item.compare(0, open, kind) != 0 || open != kind.size())
            continue;
        std::string body = item.substr(open + 1, item.size() - open - 2);
        if (body == "*")
        {
            // A star on a mesh with no such elements selects nothing; without the test it would
            // push the range 0 to -1.
            if (count > 0)
                ranges.push_back({0, count - 1});
            continue;
        }
        long long a = 0, b = 0;
        size_t colon = body.find(':');
        auto number = [&](const std::string& s, long long& v)
        {
            // Only digits are let through, so signs and spaces are refused. Twelve digits fit in a
            // long long, so stoll cannot throw here.
            if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos)
                return false;
            v = std::stoll(s);
            return true;
        };
        // A single number becomes a range of one: "7" gives a = b = 7. In "3:5:7" the second part
        // is "5:7", which fails because of its colon.
        bool ok = colon == std::string::npos
                      ? number(body, a) && (b = a, true)
                      : number(body.substr(0, colon), a) && number(body.substr(colon + 1), b);
        if (!ok || a > b)
        {
            reason = "component \"" + item + "\" has a bad range";
            return false;
        }
        if (b >= count)
        {
            reason = "component \"" + item + "\" is beyond the " + std::to_string(count) + " " +
                     (kind == "f"   ? "faces"
                      : kind == "e" ? "edges"
                                    : "elements");
            return false;
        }
        ranges.push_back({a, b});
    }
    // Every range is within count now, so the marks are bounded by the mesh itself.
    std::vector<char> marked(size_t(std::max(count, 0)), 0);
    // Marking first gives order and uniqueness together: 4 to 5, then 2, then 5 comes out as 2, 4,
    // 5.
    for (const auto& [a, b] : ranges)
        for (long long i = a; i <= b; ++i)
            marked[size_t(i)] = 1;
    for (int i = 0; i < count; ++i)
        if (marked[i])
            out.push_back(i);
    return true;
}

// Merges faces into the group with this id, creating it if needed, even for an empty face list.
// The stored faces stay sorted and unique, so adding the same faces twice has no effect.
void AddFaceGroup(XPolyData& data, const std::string& groupId, const std::vector<int>& faces)
{
    XFaceGroup* group = nullptr;
    for (XFaceGroup& g : data.m_Groups)
        if (g.m_Id == groupId)
            group = &g;
    if (!group)
    {
        data.m_Groups.push_back({groupId, {}});
        // The pointer is taken after the push, because growing the vector may move the groups.
        group = &data.m_Groups.back();
    }
    group->m_Faces.insert(group->m_Faces.end(), faces.begin(), faces.end());
    std::sort(group->m_Faces.begin(), group->m_Faces.end());
    group->m_Faces.erase(std::unique(group->m_Faces.begin(), group->m_Faces.end()), group->m_Faces.end());
}

// Tests whether the lists of a mesh fit together, stopping at the first fault with a reason. The
// order matters: the counts and lengths are settled first so that the later walks can index by
// start + k without running past the end.
bool CheckPolyData(const XPolyData& data, std::string& reason)
{
    long long corners = 0;
    for (int c : data.m_FaceCounts)
    {
        if (c < 3)
        {
            reason = "a face has fewer than three corners";
            return false;
        }
        corners += c;
    }
    // Each corner has one edge entry, and UVs are either absent altogether or given for each
    // corner.
    if (size_t(corners) != data.m_FaceVerts.size() || data.m_FaceEdges.size() != data.m_FaceVerts.size() ||
        (!data.m_FaceUVs.empty() && data.m_FaceUVs.size() != data.m_FaceVerts.size()))
    {
        reason = "the face lists disagree in length";
        return false;
    }
    long long points = (long long)data.m_Points.size(), edges = (long long)data.m_Edges.size();
    for (const XPolyEdge& e : data.m_Edges)
        if (e.m_From < 0 || e.m_From >= points || e.m_To < 0 || e.m_To >= points)
        {
            reason = "an edge names a vertex that does not exist";
            return false;
        }
    for (int uv : data.m_FaceUVs)
        if (uv < 0 || size_t(uv) >= data.m_UVs.size())
        {
            reason = "a face names a UV that does not exist";
            return false;
        }
    size_t start = 0;
    for (int count : data.m_FaceCounts)
    {
        for (int k = 0; k < count; ++k)
        {
            int e = data.m_FaceEdges[start + k];
            // Widening before the negation matters for the lowest int, whose negative does not fit
            // in an int.
            long long index = e >= 0 ? e : -(long long)e - 1;
            if (index >= edges)
            {
                reason = "a face names an edge that does not exist";
                return false;
            }
            const XPolyEdge& edge = data.m_Edges[size_t(index)];
            // For a reversed entry the ends are swapped, so from and to follow the face's own
            // direction and can be compared with its corners.
            int from = e >= 0 ? edge.m_From : edge.m_To, to = e >= 0 ? edge.m_To : edge.m_From;
            // This also proves the face's vertex numbers: they must equal edge ends, which were
            // already checked against the point count.
            if (from != data.m_FaceVerts[start + k] || to != data.m_FaceVerts[start + (k + 1) % count])
            {
                reason = "a face's edges do not follow its corners";
                return false;
            }
        }
        start += count;
    }
    for (const XFaceGroup& g : data.m_Groups)
        for (int f : g.m_Faces)
            if (f < 0 || size_t(f) >= data.m_FaceCounts.size())
            {
                reason = "an object group names a face that does not exist";
                return false;
            }
    return true;
}
