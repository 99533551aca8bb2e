// Helpers of the stand-in's tests: scenes from text in a fresh folder, stderr capture.
#pragma once
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnMesh.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MLibrary.h>
#include <maya/MPointArray.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// A fresh temporary folder, removed with its files when the object goes.
class XTempDir
{
public:
    XTempDir()
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array and
        // not a pointer to a string literal.
        char pattern[] = "/tmp/mayatest.XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "/tmp";
    }
    ~XTempDir() { std::system(("rm -rf '" + m_Path + "'").c_str()); }
    const std::string& path() const { return m_Path; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        // The name is joined to the folder as it stands, so it must be a plain file name; a file
        // of the same name written earlier is replaced.
        const std::string file = m_Path + "/" + name;
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned. Binary mode and operator<< on a std::string keep
        // every byte, NULs included.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::string m_Path;
};

// What opening a scene printed on standard error, one entry per line.
struct XOpenResult
{
    bool m_Opened = false;
    std::vector<std::string> m_Lines;
    // The text must lie within one printed line, since each entry is searched on its own. An empty
    // text matches as soon as anything at all was printed.
    bool Mentions(const std::string& text) const
    {
        for (const std::string& line : m_Lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// A newline ends a line and does not start another: "a\n" gives one entry, "a\n\nb" gives "a", ""
// and "b", and an empty text gives none. Tests that count warnings by the number of entries depend
// on this.
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // Without a final newline the last line runs to the end of the text; start then becomes
        // size + 1, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// GoogleTest allows one stderr capture at a time, so a caller must not have its own capture
// running. The status is reduced to a bool here; a test that needs the error code or its text has
// to call MFileIO::open itself.
inline XOpenResult OpenFile(const std::string& path)
{
    XOpenResult result;
    testing::internal::CaptureStderr();
    result.m_Opened = MFileIO::open(MString(path.c_str()), nullptr, true) == MS::kSuccess;
    // Fetching the captured text also ends the capture, so it must happen on success and on
    // failure alike.
    result.m_Lines = SplitLines(testing::internal::GetCapturedStderr());
    return result;
}

// Opens text as scene.ma in dir; the header line is added.
inline XOpenResult OpenText(const XTempDir& dir, const std::string& body)
{
    return OpenFile(dir.Write("scene.ma", "//Maya ASCII 2018 scene\n" + body));
}

// The first node of that name in iteration order, or null.
inline MObject NodeNamed(const char* name)
{
    for (MItDependencyNodes it; !it.isDone(); it.next())
        if (MFnDependencyNode(it.item()).name() == name)
            return it.item();
    return MObject();
}

// The default cube: 8 vertices, 12 edges (all hard unless smooth), 6 faces and 14 UVs.
inline std::string CubeMesh(const std::string& name, const std::string& parent, bool smooth = false)
{
    // The third number of each edge entry: 0 is hard, 1 is smooth.
    const std::string s = smooth ? "1" : "0";
    std::string edges;
    // The order matters: the face records below name these edges by position, and tests rewrite
    // the first entries by their exact text.
    const int ed[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 0}, {7, 1}};
    for (const auto& e : ed)
        edges += " " + std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + s;
    // In a face record an edge e of 0 or more is walked forwards, and a negative one means edge -e
    // - 1 walked backwards. "f 4 0 5 -2 -5" is edge 0 (0 to 1), edge 5 (1 to 3), edge 1 reversed
    // (3 to 2) and edge 4 reversed (2 to 0), so the loop is 0 1 3 2. Tests search this text for
    // exact pieces, so a change of spacing here can make their edits miss.
    return "createNode mesh -n \"" + name + "\" -p \"" + parent + "\";\n"
           "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
           "\tsetAttr -s 14 \".uvst[0].uvsp[0:13]\" -type \"float2\" 0.375 0 0.625 0 0.375\n"
           "\t\t 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875 0\n"
           "\t\t 0.875 0.25 0.125 0 0.125 0.25;\n"
           "\tsetAttr \".cuvs\" -type \"string\" \"map1\";\n"
           "\tsetAttr -s 8 \".vt[0:7]\"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5\n"
           "\t\t -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;\n"
           "\tsetAttr -s 12 \".ed[0:11]\" " + edges + ";\n"
           "\tsetAttr -s 6 -ch 24 \".fc[0:5]\" -type \"polyFaces\" \n"
           "\t\tf 4 0 5 -2 -5\n\t\tmu 0 4 0 1 3 2\n"
           "\t\tf 4 1 7 -3 -7\n\t\tmu 0 4 2 3 5 4\n"
           "\t\tf 4 2 9 -4 -9\n\t\tmu 0 4 4 5 7 6\n"
           "\t\tf 4 3 11 -1 -11\n\t\tmu 0 4 6 7 9 8\n"
           "\t\tf 4 -12 -10 -8 -6\n\t\tmu 0 4 1 10 11 3\n"
           "\t\tf 4 10 4 6 8\n\t\tmu 0 4 12 0 2 13;\n";
}

// Calls every query of the mesh over all its polygons and corners, as the exporter does;
// under AddressSanitizer this is what proves no read goes out of bounds.
inline void Exercise(const MObject& node)
{
    MFnMesh mesh(node);
    MPointArray points;
    MFloatVectorArray normals;
    MFloatArray u, v;
    mesh.getPoints(points, MSpace::kObject);
    mesh.getNormals(normals, MSpace::kObject);
    mesh.getUVs(u, v);
    EXPECT_EQ(points.length(), static_cast<unsigned int>(mesh.numVertices()));
    EXPECT_EQ(normals.length(), static_cast<unsigned int>(mesh.numNormals()));
    EXPECT_EQ(u.length(), static_cast<unsigned int>(mesh.numUVs()));
    // Each instance of the shape has its own shader assignment. There must be one index per
    // polygon, and only its upper end is checked, so -1 for a face without a shader passes.
    for (unsigned int i = 0; i < mesh.parentCount(); ++i)
    {
        MObjectArray shaders;
        MIntArray indices;
        mesh.getConnectedShaders(i, shaders, indices);
        EXPECT_EQ(indices.length(), static_cast<unsigned int>(mesh.numPolygons()));
        for (unsigned int f = 0; f < indices.length(); ++f)
            EXPECT_LT(indices[f], static_cast<int>(shaders.length()));
    }
    // The corner loop runs to the count inclusive on purpose, to ask every corner query for one
    // index past the end. A mesh without geometry skips the loops altogether.
    for (MItMeshPolygon it(node); !it.isDone(); it.next())
        for (int k = 0; k <= static_cast<int>(it.polygonVertexCount()); ++k)
        {
            const int vertex = it.vertexIndex(k), normal = it.normalIndex(k);
            // A marker no query hands out as a result: if it is still -7 after a failed call, the
            // call left its output alone.
            int uv = -7;
            const bool hasUV = it.getUVIndex(k, uv) == MS::kSuccess;
            if (k == static_cast<int>(it.polygonVertexCount()))
            {
                EXPECT_EQ(vertex, -1); // one past the last corner
                continue;
            }
            EXPECT_GE(vertex, 0);
            EXPECT_LT(vertex, mesh.numVertices());
            EXPECT_GE(normal, 0);
            EXPECT_LT(normal, mesh.numNormals());
            if (hasUV)
            {
                EXPECT_LT(uv, mesh.numUVs());
            }
            else
            {
                EXPECT_EQ(uv, -7);
            }
        }
}
