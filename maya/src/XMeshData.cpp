// Mesh data from a shape's own attributes (vt, pt, ed, fc, uvst, n), normals computed from
// edge smoothness, and the hook through which construction history can supply data.
#include "XMeshData.h"

#include "XHistory.h"
#include "XScene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <set>

// A null name asks for the current set, a given name for the first set that bears it; null comes
// back when there is none. The result points into m_UVSets, so it must not be kept across changes
// to that container.
const XUVSet* XMeshData::uvSet(const std::string* name) const
{
    if (!name)
        return m_CurrentUVSet >= 0 ? &m_UVSets[m_CurrentUVSet] : nullptr;
    for (const XUVSet& set : m_UVSets)
        if (set.m_Name == *name)
            return &set;
    return nullptr;
}

namespace
{
// An integral value in [0, limit), or -1.
int Index(double value, size_t limit)
{
    // in range first, so that the cast is defined
    if (!(value >= 0.0) || value >= static_cast<double>(limit) ||
        static_cast<double>(static_cast<long>(value)) != value)
        return -1;
    // NaN fails the first test, because !(NaN >= 0) is true, and 2.5 fails the last, because 2
    // differs from 2.5, so only whole numbers below limit get here.
    return static_cast<int>(value);
}

// Walks up to the root of i's group and points nodes on the way at their grandparents, which
// shortens later walks. With the chain 3, 2, 1, 0, a call for 3 sets parent[3] to 1, goes on from
// 1 and returns 0.
int Find(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
    {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// The smaller root becomes the parent, so a group's root is its lowest member. XComputeNormals
// depends on this when it numbers the groups in one ascending pass.
void Union(std::vector<int>& parent, int a, int b)
{
    a = Find(parent, a);
    b = Find(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

// The UV set indices the file mentions: uvst[k].uvsn names and uvst[k].uvsp arrays.
std::set<int> UVSetIndices(const XNode& mesh)
{
    std::set<int> indices;
    auto add = [&](const std::string& key) {
        if (key.compare(0, 5, "uvst[") != 0)
            return;
        // strtol stops at the first character that is not a digit, so "uvst[2].uvsp" gives 2. The
        // several keys of one set collapse in the std::set, which also keeps the indices
        // ascending.
        const long k = std::strtol(key.c_str() + 5, nullptr, 10);
        // The upper limit also bounds the lookup table in XReadMeshAttributes, which has an entry
        // for each index up to the largest one found.
        if (k >= 0 && k < 1000)
            indices.insert(static_cast<int>(k));
    };
    for (const auto& attr : mesh.m_Attrs)
        add(attr.first);
    for (const auto& array : mesh.m_Arrays)
        add(array.first);
    return indices;
}
} // namespace

// Needs points, face starts and corner vertices already in data. cornerEdge has one entry per
// corner, negative for no edge, otherwise an index into softEdge; locked is empty or holds three
// floats per corner. Corners are grouped with union-find, and each group gets one entry in
// m_Normals, to which m_CornerNormal points.
void XComputeNormals(XMeshData& data, const std::vector<unsigned char>& softEdge, const std::vector<int>& cornerEdge,
                     const std::vector<float>& locked)
{
    const int corners = static_cast<int>(data.m_CornerVertex.size());
    const int faces = data.numPolygons();
    // Only x is tested, since XReadMeshAttributes writes all three components of a corner or none.
    // The limit lies well below the 1e20 marker, so no exact float comparison is needed.
    auto isLocked = [&](int c) { return !locked.empty() && locked[3 * c] < 1e19f; };

    // Face normals by Newell's method: their length is twice the area, so sums weigh by area.
    std::vector<double> faceNormal(3 * faces, 0.0);
    for (int f = 0; f < faces; ++f)
    {
        const int begin = data.m_FaceStart[f], end = data.m_FaceStart[f + 1];
        // summed in locals: sums in the array would wait on its stores, which may alias the points
        double x = 0.0, y = 0.0, z = 0.0;
        // For the unit square (0,0), (1,0), (1,1), (0,1) in the xy plane, only the edge from (1,1)
        // to (0,1) adds to z: (1 - 0) * (1 + 1) = 2, twice the area, pointing to +z for this
        // counterclockwise order.
        for (int c = begin; c < end; ++c)
        {
            const int next = c + 1 < end ? c + 1 : begin;
            const double* a = &data.m_Points[3 * data.m_CornerVertex[c]];
            const double* b = &data.m_Points[3 * data.m_CornerVertex[next]];
            x += (a[1] - b[1]) * (a[2] + b[2]);
            y += (a[2] - b[2]) * (a[0] + b[0]);
            z += (a[0] - b[0]) * (a[1] + b[1]);
        }
        faceNormal[3 * f] = x;
        faceNormal[3 * f + 1] = y;
        faceNormal[3 * f + 2] = z;
    }

    // Corners of one vertex on either side of a soft edge fall in one group. Each edge keeps
    // the first corner it leaves and the corner after that one, for its second use.
    std::vector<int> parent(corners);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> firstUse(2 * softEdge.size(), -1);
    for (int f = 0; f < faces; ++f)
    {
        const int begin = data.m_FaceStart[f], end = data.m_FaceStart[f + 1];
        for (int c = begin; c < end; ++c)
        {
            const int e = cornerEdge[c];
            if (e < 0 || !softEdge[e])
                continue;
            const int next = c + 1 < end ? c + 1 : begin;
            // The first use is never overwritten, so when three or more faces share a soft edge,
            // each later one is joined to the first face's corners.
            if (firstUse[2 * e] < 0)
            {
                firstUse[2 * e] = c;
                firstUse[2 * e + 1] = next;
                continue;
            }
            const int a0 = firstUse[2 * e], a1 = firstUse[2 * e + 1];
            const int b0 = c, b1 = next;
            // Neighbours wound alike run along their edge in opposite directions. If the first
            // face goes from vertex 4 to 9 and the second from 9 to 4, same is false and a0 pairs
            // with b1, a1 with b0. If both go from 4 to 9, a0 pairs with b0.
            const bool same = data.m_CornerVertex[a0] == data.m_CornerVertex[b0];
            const int pairs[2][2] = {{a0, same ? b0 : b1}, {a1, same ? b1 : b0}};
            // A locked corner is never joined, so it stays alone in its group and its normal
            // cannot leak into its neighbours. The vertex comparison keeps corners of different
            // vertices apart whatever cornerEdge says.
            for (const auto& pair : pairs)
                if (!isLocked(pair[0]) && !isLocked(pair[1]) &&
                    data.m_CornerVertex[pair[0]] == data.m_CornerVertex[pair[1]])
                    Union(parent, pair[0], pair[1]);
        }
    }

    // Number the groups by their first corner, which is the root Union leaves (the smallest);
    // sum the face normals of each group.
    data.m_CornerNormal.assign(corners, -1);
    std::vector<double> sums;
    sums.reserve(static_cast<size_t>(3 * data.numVertices()));
    for (int f = 0; f < faces; ++f)
        for (int c = data.m_FaceStart[f]; c < data.m_FaceStart[f + 1]; ++c)
        {
            // Corners are visited in ascending order and the root is the lowest of its group, so
            // the root has its number before any other member looks it up.
            const int root = Find(parent, c);
            if (root == c)
            {
                data.m_CornerNormal[c] = static_cast<int>(sums.size() / 3);
                sums.insert(sums.end(), {0.0, 0.0, 0.0});
            }
            else
                data.m_CornerNormal[c] = data.m_CornerNormal[root];
            const int id = data.m_CornerNormal[c];
            // A locked normal is assigned where face normals are added; being alone in its group,
            // it overwrites nothing. It is still scaled to unit length below.
            if (isLocked(c))
            {
                sums[3 * id] = locked[3 * c];
                sums[3 * id + 1] = locked[3 * c + 1];
                sums[3 * id + 2] = locked[3 * c + 2];
            }
            else
                for (int k = 0; k < 3; ++k)
                    sums[3 * id + k] += faceNormal[3 * f + k];
        }
    data.m_Normals.resize(sums.size());
    for (size_t n = 0; n < sums.size(); n += 3)
    {
        const double len = std::sqrt(sums[n] * sums[n] + sums[n + 1] * sums[n + 1] + sums[n + 2] * sums[n + 2]);
        // Faces without area, or face normals that cancel out, leave a zero sum. The normal then
        // stays zero, where a division would give NaN.
        const double scale = len > 0.0 ? 1.0 / len : 0.0;
        for (int k = 0; k < 3; ++k)
            data.m_Normals[n + k] = static_cast<float>(sums[n + k] * scale);
    }
}

// Reads in the order vertices, edges, UV sets, faces, normals, because each stage checks its
// indices against the ones before. False comes with a reason and may leave data partly filled, so
// the caller has to discard it; notes collects remarks that do not stop the mesh. With normals
// false, no normals are computed.
bool XReadMeshAttributes(const XNode& mesh, XMeshData& data, std::string& reason,
                         std::vector<std::string>& notes, bool normals)
{
    assert(!mesh.m_Faces.released() && "XReadMeshAttributes: the face records were released");
    data = XMeshData();
    auto arrayOf = [&](const std::string& name) -> const XNumberArray* {
        auto it = mesh.m_Arrays.find(name);
        return it == mesh.m_Arrays.end() ? nullptr : &it->second;
    };
    const XNumberArray* vt = arrayOf("vt");
    const XNumberArray* ed = arrayOf("ed");
    if (!vt && !ed && mesh.m_Faces.empty())
    {
        reason = "no geometry in the file";
        return false;
    }

    // vertices: vt plus the tweaks pt
    if (!vt || vt->m_Width != 3)
    {
        reason = vt ? "vertex elements do not hold 3 numbers" : "faces without vertices";
        return false;
    }
    const size_t vertices = vt->size();
    data.m_Points.assign(vt->m_Values.begin(), vt->m_Values.end());
    if (const XNumberArray* pt = arrayOf("pt"))
    {
        if (pt->m_Width != 3)
        {
            reason = "tweak elements do not hold 3 numbers";
            return false;
        }
        // Tweaks are offsets added to the points. Elements not set add nothing, and those past the
        // last vertex are ignored.
        for (size_t i = 0; i < pt->size() && i < vertices; ++i)
            if (pt->m_Set[i])
                for (int k = 0; k < 3; ++k)
                    data.m_Points[3 * i + k] += pt->element(i)[k];
    }

    // edges: start, end, smooth
    if (!ed || (ed->m_Width != 3 && ed->m_Width != 2))
    {
        reason = ed ? "edge elements do not hold 3 numbers" : "vertices without edges";
        return false;
    }
    const size_t edges = ed->size();
    std::vector<int> edgeStart(edges), edgeEnd(edges);
    std::vector<unsigned char> soft(edges, 0);
    for (size_t e = 0; e < edges; ++e)
    {
        // Faces name edges by index, so a gap cannot be skipped without shifting the meaning of
        // every later index.
        if (!ed->m_Set[e])
        {
            reason = "edge " + std::to_string(e) + " is missing";
            return false;
        }
        const double* v = ed->element(e);
        edgeStart[e] = Index(v[0], vertices);
        edgeEnd[e] = Index(v[1], vertices);
        if (edgeStart[e] < 0 || edgeEnd[e] < 0)
        {
            reason = "edge " + std::to_string(e) + " uses a vertex out of range (" + std::to_string(vertices) +
                     " vertices)";
            return false;
        }
        // Edges stored with two numbers carry no smooth flag and count as hard.
        soft[e] = ed->m_Width == 3 && v[2] != 0.0;
    }
    data.m_NumEdges = static_cast<int>(edges);

    // UV sets: the current one from cuvs, else the first
    const std::set<int> setIndices = UVSetIndices(mesh);
    // Maps a set index from the file to its place in m_UVSets, as the file's indices may have
    // gaps. Indices 0 and 3 give the table 0, -1, -1, 1, and -1 marks a set the file does not
    // mention.
    std::vector<int> setPosition(setIndices.empty() ? 0 : static_cast<size_t>(*setIndices.rbegin()) + 1, -1);
    for (int k : setIndices)
    {
        XUVSet set;
        const XAttrValue* name = mesh.value("uvst[" + std::to_string(k) + "].uvsn");
        set.m_Name = name && !name->m_Strings.empty() ? name->m_Strings[0] : k == 0 ? "map1" : "uvSet" + std::to_string(k);
        // A set with a name but no UV array is kept with no UVs; a face that then gives it a UV
        // index is refused by the range check further down.
        if (const XNumberArray* uv = arrayOf("uvst[" + std::to_string(k) + "].uvsp"))
        {
            if (uv->m_Width != 2)
            {
                reason = "UV elements of set " + set.m_Name + " do not hold 2 numbers";
                return false;
            }
            set.m_U.reserve(uv->size());
            set.m_V.reserve(uv->size());
            for (size_t i = 0; i < uv->size(); ++i)
            {
                set.m_U.push_back(static_cast<float>(uv->element(i)[0]));
                set.m_V.push_back(static_cast<float>(uv->element(i)[1]));
            }
        }
        setPosition[k] = static_cast<int>(data.m_UVSets.size());
        data.m_UVSets.push_back(std::move(set));
    }
    if (!data.m_UVSets.empty())
    {
        // The first set stays current when cuvs is absent or names no set that was read.
        data.m_CurrentUVSet = 0;
        const XAttrValue* current = mesh.value("cuvs");
        if (current && !current->m_Strings.empty())
            for (size_t s = 0; s < data.m_UVSets.size(); ++s)
                if (data.m_UVSets[s].m_Name == current->m_Strings[0])
                    data.m_CurrentUVSet = static_cast<int>(s);
    }

    // faces: vertex loops from signed edges
    std::vector<int> cornerEdge;
    size_t allCorners = 0;
    for (size_t f = 0; f < mesh.m_Faces.size(); ++f)
        allCorners += static_cast<size_t>(mesh.m_Faces[f].m_NumEdges);
    cornerEdge.reserve(allCorners);
    data.m_CornerVertex.reserve(allCorners);
    data.m_FaceStart.reserve(mesh.m_Faces.size() + 1);
    // Faces need not have UVs in every set; corners that get none keep -1.
    for (auto& set : data.m_UVSets)
        set.m_CornerUV.assign(allCorners, -1);
    int holes = 0;
    data.m_FaceStart.push_back(0);
    for (size_t f = 0; f < mesh.m_Faces.size(); ++f)
    {
        const XFaceRecord face = mesh.m_Faces[f];
        auto where = [f] { return "face " + std::to_string(f); };
        if (!face.m_Set)
        {
            reason = where() + " is missing";
            return false;
        }
        const size_t n = static_cast<size_t>(face.m_NumEdges);
        if (n < 3)
        {
            reason = where() + " has " + std::to_string(n) + " edges";
            return false;
        }
        const int* faceEdges = face.edges();
        const int first = static_cast<int>(data.m_CornerVertex.size());
        for (size_t i = 0; i < n; ++i)
        {
            const long signedEdge = faceEdges[i];
            // A negative number means the edge is walked backwards. Since 0 has no sign, the index
            // is shifted by one: -1 is edge 0 reversed and -8 is edge 7 reversed. A reversed edge
            // starts at its stored end vertex.
            const long e = signedEdge >= 0 ? signedEdge : -signedEdge - 1;
            if (e >= static_cast<long>(edges))
            {
                reason = where() + " uses edge " + std::to_string(e) + " of " + std::to_string(edges);
                return false;
            }
            data.m_CornerVertex.push_back(signedEdge >= 0 ? edgeStart[e] : edgeEnd[e]);
            cornerEdge.push_back(static_cast<int>(e));
        }
        // Each edge must end where the next one starts.
        for (size_t i = 0; i < n; ++i)
        {
            const long signedEdge = faceEdges[i];
            const long e = signedEdge >= 0 ? signedEdge : -signedEdge - 1;
            const int end = signedEdge >= 0 ? edgeEnd[e] : edgeStart[e];
            // This takes a second pass because the last edge is compared with the face's first
            // corner, through the modulo, and each other edge with the corner after it, which the
            // first pass has to have stored.
            if (end != data.m_CornerVertex[first + (i + 1) % n])
            {
                reason = where() + ": its edges do not close a loop";
                return false;
            }
        }
        data.m_FaceStart.push_back(static_cast<int>(data.m_CornerVertex.size()));
        holes += face.m_Holes;
        // Each UV block holds the set index, the number of UVs and then that many ids, one per
        // corner in the order of the face's edges.
        for (size_t p = face.firstUVs(); p < face.m_Size; p = face.nextUVs(p))
        {
            const int setIndex = face.m_Data[p];
            const size_t count = static_cast<size_t>(face.m_Data[p + 1]);
            const int* ids = &face.m_Data[p + 2];
            if (setIndex < 0 || static_cast<size_t>(setIndex) >= setPosition.size() || setPosition[setIndex] < 0)
            {
                reason = where() + " names UV set " + std::to_string(setIndex) + ", which has no UVs";
                return false;
            }
            XUVSet& set = data.m_UVSets[setPosition[setIndex]];
            if (count != n)
            {
                reason = where() + " has " + std::to_string(count) + " UVs for " + std::to_string(n) + " corners";
                return false;
            }
            for (size_t i = 0; i < n; ++i)
            {
                if (ids[i] < 0 || ids[i] >= static_cast<int>(set.m_U.size()))
                {
                    reason = where() + " uses UV " + std::to_string(ids[i]) + " of " +
                             std::to_string(set.m_U.size()) + " in set " + set.m_Name;
                    return false;
                }
                set.m_CornerUV[first + i] = ids[i];
            }
        }
    }
    if (holes > 0)
        notes.push_back(std::to_string(holes) + (holes == 1 ? " hole" : " holes") +
                        " dropped from the face outlines");

    // locked normals, one per corner in face order; 1e+20 marks "not set"
    std::vector<float> locked;
    if (const XNumberArray* n = arrayOf("n"))
    {
        if (n->m_Width != 3)
        {
            reason = "normal elements do not hold 3 numbers";
            return false;
        }
        // The width is checked even when the caller wants no normals, so a malformed array fails
        // either way.
        if (!normals)
            return true;
        locked.assign(3 * data.m_CornerVertex.size(), 1e20f);
        // Corners beyond the end of the array, or not set in it, keep the 1e20 marker and get a
        // computed normal. Elements beyond the last corner are ignored.
        for (size_t c = 0; c < n->size() && c < data.m_CornerVertex.size(); ++c)
            if (n->m_Set[c] && std::fabs(n->element(c)[0]) < 1e19)
                for (int k = 0; k < 3; ++k)
                    locked[3 * c + k] = static_cast<float>(n->element(c)[k]);
    }
    if (normals)
        XComputeNormals(data, soft, cornerEdge, locked);
    return true;
}

// Gives every mesh node an XMeshData, from its history if its input is connected and from its own
// attributes otherwise. A mesh that fails ends up with an empty one, not a null pointer, and the
// loop goes on to the next node.
void XBuildMeshes(XScene& scene, bool releaseFaces)
{
    for (auto& owned : scene.m_Nodes)
    {
        XNode& node = *owned;
        if (!node.hasFn(MFn::kMesh))
            continue;
        node.m_Mesh = std::make_unique<XMeshData>();
        std::string reason;
        std::vector<std::string> notes;
        bool ok = false;
        int line = 0; // of the history attribute at fault
        if (scene.SourceOf(&node, "i"))
        {
            // A referenced file's history is in that file's units.
            const double linear = scene.m_LinearUnit, angle = scene.m_AngleUnit;
            // The evaluation takes its units from the scene, so the scene's own are swapped out
            // for this one call. They must be put back before anything else runs, or later nodes
            // would be read in the wrong units.
            scene.m_LinearUnit = scene.FileOf(node).m_LinearUnit;
            scene.m_AngleUnit = scene.FileOf(node).m_AngleUnit;
            ok = XEvaluateHistory(scene, node, *node.m_Mesh, reason, line);
            scene.m_LinearUnit = linear;
            scene.m_AngleUnit = angle;
        }
        else
        {
            ok = XReadMeshAttributes(node, *node.m_Mesh, reason, notes);
            // Later meshes' history reads a shape's face records through a connection from its
            // outMesh; one whose plugs feed nothing but shading groups (iog) can give them up.
            if (releaseFaces)
            {
                const auto out = scene.ConnectionsFrom(&node);
                // all_of is true for an empty list, so a mesh with no outgoing connections gives
                // up its faces too. After the release, XReadMeshAttributes must not be called for
                // this node again, as its assert states.
                if (std::all_of(out.begin(), out.end(),
                                [](const XConnection* c) { return c->m_SrcPath.compare(0, 4, "iog[") == 0; }))
                    node.m_Faces.Release();
            }
        }
        // A line of 0 means that no single attribute is at fault, or that no history was
        // evaluated; the message then gives the node's own line.
        const std::string where = scene.FileOf(node).m_Name + ":" + std::to_string(line > 0 ? line : node.m_Line) +
                                  ": mesh " + XQuoteName(node.m_Name) + ": ";
        if (!ok)
        {
            *node.m_Mesh = XMeshData();
            // Hidden input shapes are never exported; their emptiness is not worth a line.
            if (!node.intermediate())
                scene.Warn(where + reason + "; the mesh has no geometry");
        }
        else
            for (const std::string& note : notes)
                scene.Warn(where + note);
    }
}
