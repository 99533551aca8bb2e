// Hand-written floors: no streams, no locale, no per-number virtual calls; only the work any
// reader or writer of these bytes must do.
#include "bench/Floors.h"

#include "common/FormatNumber.h"

#include <GL/gl.h>

#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
// Reads, compares, draws and writes scenes with little more than the unavoidable work, to give the
// benchmarks lower bounds. FloorReadScene pulls tokens from XTokens into the arrays of an XModel,
// so SameMeshes can compare it with another reader's model; FloorWriteScene puts a model out
// through XWriter in the layout that ReadMesh expects. XFlatScene copies a model into plain arrays
// for a bare drawing loop, and FloorTokenizeMa only counts tokens. ModelBytes and DrawArrayBytes
// add up the memory a model holds.
bool Space(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Tokens out of a file read in 1 MiB chunks. The unread rest moves to the front and is topped
// up whenever less than Ahead bytes are left, so a token (far shorter) never straddles a read.
class XTokens
{
public:
    // Position and end both start at the buffer's front, so the first request finds nothing left
    // and fills the buffer. m_Buffer has to stay declared before m_Pos and m_End, which are set
    // from it.
    explicit XTokens(const char* name)
        : m_File(::open(name, O_RDONLY | O_CLOEXEC)), m_Buffer(1 << 20), m_Pos(m_Buffer.data()), m_End(m_Pos)
    {
    }
    ~XTokens()
    {
        if (m_File >= 0)
            ::close(m_File);
    }
    bool IsOpen() const { return m_File >= 0; }

    // begin and end point into the buffer and hold only until the next call, which may move the
    // bytes.
    bool Next(const char*& begin, const char*& end)
    {
        if (!SkipSpace())
            return false;
        begin = m_Pos;
        while (m_Pos < m_End && !Space(*m_Pos))
            ++m_Pos;
        end = m_Pos;
        return true;
    }
    template <typename T> bool Number(T& v)
    {
        if (!SkipSpace())
            return false;
        // from_chars stops at the first character that doesn't belong to the number, and the next
        // call goes on from there. If there is no number at all, the position stays where it is.
        const std::from_chars_result r = std::from_chars(m_Pos, m_End, v);
        m_Pos = r.ptr;
        return r.ec == std::errc();
    }
    bool Skip()
    {
        const char *b, *e;
        return Next(b, e);
    }

private:
    static constexpr size_t Ahead = 4096;

    bool SkipSpace()
    {
        for (;;)
        {
            while (m_Pos < m_End && Space(*m_Pos))
                ++m_Pos;
            // With enough bytes ahead, or no more to come, the token at m_Pos is complete.
            // Otherwise the loop fills and skips again, since the new bytes may begin with space
            // and a short read may still leave fewer than Ahead.
            if (size_t(m_End - m_Pos) >= Ahead || m_Eof)
                return m_Pos < m_End;
            if (!Fill())
                return false;
        }
    }
    bool Fill()
    {
        // rest is below Ahead here, so the read has room for over a million bytes and a result of
        // 0 means the end of the file, not a full buffer.
        const size_t rest = size_t(m_End - m_Pos);
        std::memmove(m_Buffer.data(), m_Pos, rest);
        const ssize_t got = ::read(m_File, m_Buffer.data() + rest, m_Buffer.size() - rest);
        m_Pos = m_Buffer.data();
        m_End = m_Pos + rest + (got > 0 ? got : 0);
        // An error and the end both set m_Eof, but only an error returns false; at the end the
        // bytes already buffered are still handed out.
        m_Eof = got <= 0;
        return got >= 0;
    }

    int m_File;
    std::vector<char> m_Buffer;
    const char* m_Pos;
    const char* m_End;
    bool m_Eof = false;
};

// Reads one mesh from just after its MESH token: the name, four pairs of label and count, then the
// lists. Labels are skipped without a look at their text, so the fields must come in exactly this
// order.
bool ReadMesh(XTokens& in, XMesh& mesh)
{
    int v = 0, n = 0, t = 0, f = 0;
    // The counts are read as signed numbers so that a negative one is refused here, before the
    // cast to size_t would turn it into a huge size.
    if (!in.Skip() || !in.Skip() || !in.Number(v) || !in.Skip() || !in.Number(n) || !in.Skip() || !in.Number(t) ||
        !in.Skip() || !in.Number(f) || v < 0 || n < 0 || t < 0 || f < 0)
        return false;
    mesh.m_Vertices.resize(size_t(v));
    mesh.m_Normals.resize(size_t(n));
    mesh.m_TexCoords.resize(size_t(t));
    mesh.m_Faces.resize(size_t(f));
    // From here ok is carried through the loops: after the first failure the && stops further
    // reads.
    bool ok = in.Skip();
    for (XVertex& p : mesh.m_Vertices)
        ok = ok && in.Number(p.m_Position.x) && in.Number(p.m_Position.y) && in.Number(p.m_Position.z);
    ok = ok && in.Skip();
    for (XNormal& p : mesh.m_Normals)
        ok = ok && in.Number(p.m_Direction.x) && in.Number(p.m_Direction.y) && in.Number(p.m_Direction.z);
    // A mesh without texture coordinates has no TexCoords label, so skipping one here would
    // swallow the first FACE.
    if (t > 0)
    {
        ok = ok && in.Skip();
        for (XTexCoord& uv : mesh.m_TexCoords)
            ok = ok && in.Number(uv.u) && in.Number(uv.v);
    }
    for (XFace& face : mesh.m_Faces)
    {
        unsigned corners = 0;
        // The limit of 1048575 corners is tested before SetSize, so a damaged count doesn't lead
        // to a huge allocation.
        ok = ok && in.Skip() && in.Number(corners) && corners < (1u << 20);
        if (!ok)
            return false;
        face.SetSize(corners);
        ok = in.Skip() && in.Number(face.m_Material);
        for (unsigned c = 0; c < corners; ++c)
        {
            XPointIndex& p = face.m_Points[c];
            // Without texture coordinates a corner has two numbers, and m_TexCoord keeps what it
            // held after SetSize.
            ok = ok && in.Number(p.m_Vertex) && in.Number(p.m_Normal) && (t == 0 || in.Number(p.m_TexCoord));
        }
    }
    return ok;
}
} // namespace

bool FloorReadScene(const char* name, XModel& model)
{
    XTokens in(name);
    if (!in.IsOpen())
        return false;
    const char *b, *e;
    // Whatever stands outside a mesh is passed over token by token. A token that merely starts
    // with MESH counts as well.
    while (in.Next(b, e))
        if (e - b >= 4 && std::memcmp(b, "MESH", 4) == 0)
        {
            XMesh* mesh = new XMesh;
            // Added before it is read, so a failed read leaves the partly filled mesh with the
            // model instead of losing the pointer.
            model.m_Meshes.push_back(mesh);
            if (!ReadMesh(in, *mesh))
                return false;
        }
    return true;
}

namespace
{
// Compares bits, not values, so 0 and -0 differ; T has to be plain data without padding. Empty
// vectors are kept from memcmp because their data() may be null.
template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
} // namespace

bool SameMeshes(const XModel& a, const XModel& b)
{
    if (a.m_Meshes.size() != b.m_Meshes.size())
        return false;
    for (size_t m = 0; m < a.m_Meshes.size(); ++m)
    {
        const XMesh &x = *a.m_Meshes[m], &y = *b.m_Meshes[m];
        if (!SameBytes(x.m_Vertices, y.m_Vertices) || !SameBytes(x.m_Normals, y.m_Normals) ||
            !SameBytes(x.m_TexCoords, y.m_TexCoords) || x.m_Faces.size() != y.m_Faces.size())
            return false;
        for (size_t f = 0; f < x.m_Faces.size(); ++f)
        {
            const XFace &p = x.m_Faces[f], &q = y.m_Faces[f];
            if (p.m_NumPoints != q.m_NumPoints || p.m_Material != q.m_Material ||
                std::memcmp(p.m_Points, q.m_Points, p.m_NumPoints * sizeof(XPointIndex)) != 0)
                return false;
        }
    }
    return true;
}

// Uses capacity, not size, because reserved but unused elements take memory too. Corner arrays are
// counted by m_NumPoints.
long ModelBytes(const XModel& model)
{
    long bytes = long(model.m_Meshes.capacity() * sizeof(XMesh*));
    for (const XMesh* m : model.m_Meshes)
    {
        bytes += long(sizeof(XMesh) + m->m_Vertices.capacity() * sizeof(XVertex) +
                      m->m_Normals.capacity() * sizeof(XNormal) + m->m_TexCoords.capacity() * sizeof(XTexCoord) +
                      m->m_Faces.capacity() * sizeof(XFace));
        for (const XFace& f : m->m_Faces)
            bytes += long(f.m_NumPoints * sizeof(XPointIndex));
    }
    return bytes;
}

long DrawArrayBytes(const XModel& model)
{
    long bytes = 0;
    for (const XMesh* m : model.m_Meshes)
        bytes += long(m->ArrayBytes());
    return bytes;
}

// A face becomes one entry in m_Counts and three indexes per corner in m_Corners, so a quad adds a
// 4 and 12 indexes. The indexes are copied, not resolved, and Draw looks them up.
XFlatScene::XFlatScene(const XModel& model)
{
    for (const XMesh* m : model.m_Meshes)
    {
        XFlatMesh flat;
        for (const XVertex& v : m->m_Vertices)
            flat.m_Positions.insert(flat.m_Positions.end(), {v.m_Position.x, v.m_Position.y, v.m_Position.z});
        for (const XNormal& n : m->m_Normals)
            flat.m_Normals.insert(flat.m_Normals.end(), {n.m_Direction.x, n.m_Direction.y, n.m_Direction.z});
        for (const XTexCoord& t : m->m_TexCoords)
            flat.m_Uvs.insert(flat.m_Uvs.end(), {t.u, t.v});
        for (const XFace& f : m->m_Faces)
        {
            flat.m_Counts.push_back(f.m_NumPoints);
            for (unsigned c = 0; c < f.m_NumPoints; ++c)
                flat.m_Corners.insert(flat.m_Corners.end(),
                                      {f.m_Points[c].m_Vertex, f.m_Points[c].m_Normal, f.m_Points[c].m_TexCoord});
        }
        m_Meshes.push_back(std::move(flat));
    }
}

void XFlatScene::Draw() const
{
    for (const XFlatMesh& m : m_Meshes)
    {
        const float *p = m.m_Positions.data(), *n = m.m_Normals.data(), *t = m.m_Uvs.data();
        // c is not reset between polygons: each starts where the one before it ended, so counts
        // and corners must stay in the same order.
        const unsigned* c = m.m_Corners.data();
        const bool textured = !m.m_Uvs.empty();
        for (unsigned count : m.m_Counts)
        {
            glBegin(GL_POLYGON);
            for (const unsigned* end = c + 3 * count; c != end; c += 3)
            {
                // Indexes count elements, not floats: texture coordinate 5 is at t[10] and t[11],
                // vertex 5 at p[15] to p[17].
                if (textured)
                    glTexCoord2f(t[2 * c[2]], t[2 * c[2] + 1]);
                glNormal3f(n[3 * c[1]], n[3 * c[1] + 1], n[3 * c[1] + 2]);
                // Has to come last in a corner, because glVertex takes the current normal and
                // texture coordinate with it.
                glVertex3f(p[3 * c[0]], p[3 * c[0] + 1], p[3 * c[0] + 2]);
            }
            glEnd();
        }
    }
}

// Returns -1 if the file can't be opened or read. Words, whole strings and semicolons count one
// each: setAttr "a b"; makes 3. Words and strings are counted where they start, so one cut by a
// chunk end isn't counted twice.
long FloorTokenizeMa(const char* name)
{
    const int file = ::open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    std::vector<char> chunk(1 << 20);
    long tokens = 0;
    // The lexer's state survives chunk ends: inside a word, a string (after a backslash), a comment.
    enum { Between, Word, String, Escape, Slash, Comment } state = Between;
    for (;;)
    {
        const ssize_t got = ::read(file, chunk.data(), chunk.size());
        if (got < 0)
        {
            ::close(file);
            return -1;
        }
        if (got == 0)
            break;
        for (const char *p = chunk.data(), *end = p + got; p != end; ++p)
        {
            const char c = *p;
            switch (state)
            {
            // Space, a semicolon or a quote ends the word and falls through, so the same character
            // is also handled as the start of what follows: in ab; the semicolon is counted too.
            case Word:
                if (!Space(c) && c != ';' && c != '"')
                    break;
                state = Between;
                [[fallthrough]];
            case Between:
                if (c == '"')
                    state = String, ++tokens;
                else if (c == ';')
                    ++tokens;
                else if (c == '/')
                    state = Slash;
                else if (!Space(c))
                    state = Word, ++tokens;
                break;
            case String:
                if (c == '\\')
                    state = Escape;
                else if (c == '"')
                    state = Between;
                break;
            // Takes whatever follows a backslash, so an escaped quote doesn't end the string.
            case Escape:
                state = String;
                break;
            case Slash:
                // The first slash decides nothing: a second one opens a comment, while anything
                // else makes it a word, which is counted only now.
                state = c == '/' ? Comment : Word;
                if (state == Word)
                    ++tokens;
                break;
            case Comment:
                if (c == '\n')
                    state = Between;
                break;
            }
        }
    }
    ::close(file);
    return tokens;
}

namespace
{
// One contiguous buffer, numbers formatted straight into it, one write(2) per four megabytes:
// the least a writer of these bytes can do.
class XWriter
{
public:
    // The buffer has kRoom bytes beyond kSize. After Flush fewer than kSize bytes are waiting, so
    // at least kRoom more fit before the next call.
    explicit XWriter(const char* name)
        : m_File(::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)), m_Buffer(new char[kSize + kRoom]),
          m_End(m_Buffer)
    {
    }
    ~XWriter()
    {
        if (m_File >= 0)
            ::close(m_File);
        delete[] m_Buffer;
    }
    XWriter(const XWriter&) = delete;
    XWriter& operator=(const XWriter&) = delete;

    void Text(const char* s)
    {
        const std::size_t n = std::strlen(s);
        std::memcpy(m_End, s, n); // every text here is shorter than kRoom
        m_End += n;
    }
    template <typename T> void Int(T v) { m_End = FormatNumber::Integer(m_End, v); }
    void Real(double v) { m_End = FormatNumber::General(m_End, m_End + kRoom, v, 6); }
    // Called at least once per kRoom bytes written.
    bool Flush(bool always = false)
    {
        if (std::size_t(m_End - m_Buffer) < kSize && !always)
            return true;
        const std::size_t n = std::size_t(m_End - m_Buffer);
        // m_Ok stays false after the first failure, and a file that didn't open or a short write
        // counts as one. The buffer is emptied all the same, so callers can go on writing and ask
        // Close once.
        m_Ok = m_Ok && m_File >= 0 && ::write(m_File, m_Buffer, n) == ssize_t(n);
        m_End = m_Buffer;
        return m_Ok;
    }
    bool Close()
    {
        Flush(true);
        const bool closed = m_File >= 0 && ::close(m_File) == 0;
        // Keeps the destructor from closing the file a second time.
        m_File = -1;
        return m_Ok && closed;
    }

private:
    static constexpr std::size_t kSize = 4 << 20;
    static constexpr std::size_t kRoom = 4096; // a face of up to 100 corners, or a line of numbers
    int m_File;
    char* m_Buffer;
    char* m_End;
    bool m_Ok = true;
};
} // namespace

// Ignores what Flush returns, since Close reports a failure from any earlier write.
bool FloorWriteScene(const XModel& model, const char* name)
{
    XWriter out(name);
    int k = 0;
    for (const XMesh* m : model.m_Meshes)
    {
        // Decides both the TexCoords block and the third number of each corner. The two must
        // agree, as ReadMesh takes the layout from TexCoordCount alone.
        const bool uvs = !m->m_TexCoords.empty();
        out.Text("MESH grid");
        out.Int(k++);
        out.Text("Shape\n\tVertexCount= ");
        out.Int(m->m_Vertices.size());
        out.Text("\n\tNormalCount= ");
        out.Int(m->m_Normals.size());
        out.Text("\n\tTexCoordCount= ");
        out.Int(m->m_TexCoords.size());
        out.Text("\n\tFaceCount= ");
        out.Int(m->m_Faces.size());
        out.Text("\n\n\tVertices\n");
        for (const XVertex& v : m->m_Vertices)
        {
            out.Text("\t\t");
            out.Real(v.m_Position.x);
            out.Text(" ");
            out.Real(v.m_Position.y);
            out.Text(" ");
            out.Real(v.m_Position.z);
            out.Text("\n");
            out.Flush();
        }
        out.Text("\n\tNormals\n");
        for (const XNormal& n : m->m_Normals)
        {
            out.Text("\t\t");
            out.Real(n.m_Direction.x);
            out.Text(" ");
            out.Real(n.m_Direction.y);
            out.Text(" ");
            out.Real(n.m_Direction.z);
            out.Text("\n");
            out.Flush();
        }
        if (uvs)
        {
            out.Text("\n\tTexCoords\n");
            for (const XTexCoord& t : m->m_TexCoords)
            {
                out.Text("\t\t");
                out.Real(t.u);
                out.Text(" ");
                out.Real(t.v);
                out.Text("\n");
                out.Flush();
            }
        }
        for (const XFace& f : m->m_Faces)
        {
            out.Text("\n\tFACE ");
            out.Int(f.m_NumPoints);
            out.Text("\n\t\tMat= ");
            out.Int(f.m_Material);
            out.Text("\n");
            for (unsigned c = 0; c < f.m_NumPoints; ++c)
            {
                out.Text("\t\t");
                out.Int(f.m_Points[c].m_Vertex);
                out.Text(" ");
                out.Int(f.m_Points[c].m_Normal);
                if (uvs)
                {
                    out.Text(" ");
                    out.Int(f.m_Points[c].m_TexCoord);
                }
                out.Text("\n");
                out.Flush();
            }
        }
        out.Text("\n");
    }
    out.Text("\n");
    return out.Close();
}
