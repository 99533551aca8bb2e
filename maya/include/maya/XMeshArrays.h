// A mesh's own arrays, lent for reading: a writer of millions of faces reads them in place
// instead of copying each into an API array first.
#pragma once
#include <cstddef>

// A read-only run of T; empty by default.
template <typename T> class XSpan
{
public:
    XSpan() = default;
    XSpan(const T* data, std::size_t size) : m_Data(data), m_Size(size) {}

    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    const T* data() const { return m_Data; }
    const T& operator[](std::size_t i) const { return m_Data[i]; } // i < size()
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

private:
    const T* m_Data = nullptr;
    std::size_t m_Size = 0;
};

// Valid while the scene stays open and unchanged. Nothing here is checked: the offsets may
// run past the corner lists and the ids past their arrays, as in any data a reader hands on.
struct XMeshArrays
{
    XSpan<double> m_Points;   // x y z per vertex, object space
    XSpan<float> m_Normals;   // x y z per normal, object space
    XSpan<int> m_FaceStart;   // polygon f has corners m_FaceStart[f] .. m_FaceStart[f + 1] - 1; empty without polygons
    XSpan<int> m_CornerVertex;
    XSpan<int> m_CornerNormal;
    XSpan<float> m_U, m_V;    // the current UV set; empty without one
    XSpan<int> m_CornerUV;    // per corner in that set, -1 for a corner without a UV
};
