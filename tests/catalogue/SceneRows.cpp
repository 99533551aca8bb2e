// Bad scene files: each row a whole file, whether the record loop accepts it, the one message
// line it prints and the records it keeps; then every prefix of a file holding each kind of
// record. No row may allocate more than its file could describe.
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "scene/Model.h"
#include "tests/catalogue/Catalogue.h"

namespace
{
const std::set<std::string> kKeywords = {"PHONG", "LAMBERT", "BLINN", "MESH", "LIGHT"};

std::string Mesh(const std::string& counts, const std::string& body)
{
    return "MESH m\n" + counts + "\n" + body + "\n";
}

// Three vertices, one normal, no texture coordinates; `face` follows the arrays.
std::string Triangle(const std::string& face)
{
    return Mesh("VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1",
                "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 " + face);
}

std::string TexturedTriangle(const std::string& face)
{
    return Mesh("VertexCount= 3 NormalCount= 1 TexCoordCount= 3 FaceCount= 1",
                "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 TexCoords 0 0 1 0 0 1 " + face);
}

std::string Vertex(const std::string& x)
{
    return Mesh("VertexCount= 1 NormalCount= 0 TexCoordCount= 0 FaceCount= 0",
                "Vertices " + x + " 0 0 Normals");
}

std::string Light(const std::string& position)
{
    return "LIGHT l Type= pointLight Color= 1 1 1 Intensity= 1 Position= " + position + "\n";
}

std::string Phong(const std::string& red)
{
    std::string s = "PHONG p\n";
    for (const char* label : {"ambientColor", "color", "specularColor", "incandescence", "transparency"})
        s += std::string("\t") + label + " " + red + " 0 0 1 tex= 0\n";
    return s + "\tshininess 20\n";
}

std::string Garbage(unsigned seed, size_t bytes)
{
    std::mt19937 random(seed);
    std::string s(bytes, '\0');
    for (char& c : s)
        c = char(random() & 0xFF);
    s[0] = '\x9C'; // a first token that no keyword starts like
    return s;
}

const std::string kMega(1 << 20, '7');

struct SceneRow
{
    const char* name;
    std::function<std::string()> file;
    bool loads;
    const char* message; // the last line printed; nullptr when only tokens are echoed
    size_t kept;         // materials, lights and meshes
};

std::string RowName(const testing::TestParamInfo<SceneRow>& row)
{
    return row.param.name;
}

void PrintTo(const SceneRow& row, std::ostream* os)
{
    *os << row.name;
}

const char* const kBadMesh = "Could not read MESH record";

const SceneRow kSceneRows[] = {
    {"EmptyFile", [] { return std::string(); }, true, nullptr, 0},
    {"HundredMillionBlankLines", [] { return std::string(100000000, '\n'); }, true, nullptr, 0},
    {"NegativeVertexCount",
     [] { return Mesh("VertexCount= -1 NormalCount= 0 TexCoordCount= 0 FaceCount= 0", "Vertices Normals"); },
     false, kBadMesh, 0},
    {"NegativeFaceCount",
     [] { return Mesh("VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= -5", "Vertices Normals"); },
     false, kBadMesh, 0},
    {"HugeVertexCountInTinyFile",
     [] { return Mesh("VertexCount= 2147483647 NormalCount= 0 TexCoordCount= 0 FaceCount= 0", "Vertices"); },
     false, kBadMesh, 0},
    {"HugeCountsEverywhere",
     [] {
         return Mesh("VertexCount= 2147483647 NormalCount= 2147483647 TexCoordCount= 2147483647 "
                     "FaceCount= 2147483647",
                     "Vertices");
     },
     false, kBadMesh, 0},
    {"CountPastInt",
     [] { return Mesh("VertexCount= 99999999999 NormalCount= 0 TexCoordCount= 0 FaceCount= 0", "V N"); },
     false, kBadMesh, 0},
    {"ValidTriangle", [] { return Triangle("FACE 3 Mat= 1 0 0 1 0 2 0"); }, true, nullptr, 1},
    {"FaceOfTwoCorners", [] { return Triangle("FACE 2 Mat= 0 0 0 2 0"); }, true, nullptr, 1},
    {"FaceOfNoCorners", [] { return Triangle("FACE 0 Mat= 0"); }, true, nullptr, 1},
    {"HugeCornerCount", [] { return Triangle("FACE 2000000000 Mat= 0 0 0 1 0 2 0"); }, false, kBadMesh, 0},
    {"NegativeCornerCount", [] { return Triangle("FACE -3 Mat= 0 0 0 1 0 2 0"); }, false, kBadMesh, 0},
    {"VertexIndexPastArray", [] { return Triangle("FACE 3 Mat= 0 0 0 1 0 3 0"); }, false, kBadMesh, 0},
    {"NormalIndexPastArray", [] { return Triangle("FACE 3 Mat= 0 0 0 1 1 2 0"); }, false, kBadMesh, 0},
    {"NegativeVertexIndex", [] { return Triangle("FACE 3 Mat= 0 0 0 1 0 -1 0"); }, false, kBadMesh, 0},
    {"TexCoordIndexPastArray", [] { return TexturedTriangle("FACE 3 Mat= 0 0 0 0 1 0 1 2 0 3"); }, false,
     kBadMesh, 0},
    {"MaterialPastMaterials", [] { return Triangle("FACE 3 Mat= 4000000000 0 0 1 0 2 0"); }, true, nullptr, 1},
    {"NanVertex", [] { return Vertex("nan"); }, false, kBadMesh, 0},
    {"InfVertex", [] { return Vertex("inf"); }, false, kBadMesh, 0},
    {"OverflowingVertex", [] { return Vertex("1e999"); }, false, kBadMesh, 0},
    {"NegativeOverflowingVertex", [] { return Vertex("-1e999"); }, false, kBadMesh, 0},
    {"NanColour", [] { return Phong("nan"); }, false, "Could not read PHONG record", 0},
    {"OverflowingLightPosition", [] { return Light("0 1e999 0"); }, false, "Could not read LIGHT record", 0},
    {"InfLightPosition", [] { return Light("0 0 -inf"); }, false, "Could not read LIGHT record", 0},
    {"NanCount",
     [] { return Mesh("VertexCount= nan NormalCount= 0 TexCoordCount= 0 FaceCount= 0", "Vertices Normals"); },
     false, kBadMesh, 0},
    // An unknown keyword ends the load; its echo is the one line that says so.
    {"MegabyteKeyword", [] { return std::string(1 << 20, 'X') + "\n"; }, false, nullptr, 0},
    {"MegabyteSkippedToken", [] { return "L" + kMega + "\n" + Light("0 0 5"); }, true, nullptr, 1},
    {"MegabyteMeshName",
     [] {
         return "MESH " + kMega + "\nVertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= 0 V N\n";
     },
     true, nullptr, 1},
    {"MegabyteLabel", [] { return "LIGHT l " + kMega + " t Color= 1 1 1 I= 1 P= 0 0 0\n"; }, true, nullptr, 1},
    {"MegabyteNumber",
     [] { return Mesh("VertexCount= " + kMega + " NormalCount= 0 TexCoordCount= 0 FaceCount= 0", "V N"); },
     false, kBadMesh, 0},
    {"BinaryGarbage", [] { return Garbage(1, 4096); }, false, nullptr, 0},
    {"GarbageAfterARecord", [] { return Light("0 0 5") + Garbage(2, 4096); }, false, nullptr, 1},
    // A file cut inside a keyword is a broken record, as one cut inside the record is; no last
    // token is skipped.
    {"CutInsideLAMBERT", [] { return std::string("LAMB"); }, false, "Could not read LAMBERT record", 0},
    {"CutInsidePHONGAfterALight", [] { return Light("0 0 5") + "PHO"; }, false, "Could not read PHONG record", 1},
    {"CutInsideMESHThenBlanks", [] { return Light("0 0 5") + "ME \n\t\n"; }, false, "Could not read MESH record", 1},
    {"LoneL", [] { return std::string("L"); }, false, "Could not read LIGHT or LAMBERT record", 0},
    {"UnknownLTokenLast", [] { return Light("0 0 5") + "LAMP\n"; }, false, "LAMP", 1},
    {"UnknownLTokenBeforeARecord", [] { return "LAMP\n" + Light("0 0 5"); }, true, nullptr, 1},
    {"GarbageInsideAMesh",
     [] { return Mesh("VertexCount= 1 NormalCount= 0 TexCoordCount= 0 FaceCount= 0", Garbage(3, 512)); },
     false, kBadMesh, 0},
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t Kept(const XModel& model)
{
    return model.m_Materials.size() + model.m_Lights.size() + model.m_Meshes.size();
}

class SceneCatalogue : public testing::TestWithParam<SceneRow>
{
};

TEST_P(SceneCatalogue, RefusesWithOneLine)
{
    const SceneRow& row = GetParam();
    const std::string bytes = row.file();
    const std::string path = WriteScratch("row.scene", bytes);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    XModel model;
    ResetLargestAllocation();
    EXPECT_EQ(model.Read(in, out), row.loads);
    EXPECT_LE(LargestAllocation(), AllocationBound(bytes.size()));
    EXPECT_EQ(Kept(model), row.kept);

    const std::vector<std::string> lines = Lines(out.str());
    size_t others = 0; // lines that are neither a keyword's echo (whole or cut) nor a skipped "L" token
    for (const std::string& line : lines)
    {
        bool cut = false;
        for (const std::string& keyword : kKeywords)
            cut = cut || (line.size() < keyword.size() && keyword.compare(0, line.size(), line) == 0);
        others += !kKeywords.count(line) && line[0] != 'L' && !cut;
    }
    EXPECT_LE(others, 1u);
    if (row.message)
    {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), row.message);
    }
    else
        EXPECT_EQ(others, row.loads ? 0u : 1u); // a refused file ends on its unknown token
}

INSTANTIATE_TEST_SUITE_P(Rows, SceneCatalogue, testing::ValuesIn(kSceneRows),
                         RowName);

// One record of every kind. A cut inside a record's last token can leave a shorter number that
// still reads, so such a record may be kept; a cut before its last token must refuse it.
TEST(SceneCatalogue, EveryTruncationKeepsTheRecordsBeforeIt)
{
    const std::vector<std::pair<std::string, std::string>> records = {
        {"PHONG", Phong("0.5")},
        {"LAMBERT", "LAMBERT l\n\tambientColor 0 0 0 1 tex= 0\n\tcolor 0.5 0.5 0.5 1 tex= 1\n"
                    "\tincandescence 0 0 0 1 tex= 0\n\ttransparency 0 0 0 1 tex= 0\n"},
        {"BLINN", "BLINN b\n\tambientColor 0 0 0 1 tex= 0\n\tcolor 0.5 0.5 0.5 1 tex= 0\n"
                  "\tspecularColor 1 1 1 1 tex= 0\n\tincandescence 0 0 0 1 tex= 0\n"
                  "\ttransparency 0 0 0 1 tex= 0\n\teccentricity 0.3\n\tspecularRollOff 0.7\n"},
        {"MESH", TexturedTriangle("FACE 3 Mat= 1 0 0 0 1 0 1 2 0 2")},
        {"LIGHT", Light("0 0 5")},
        {"MESH", Triangle("FACE 3 Mat= 2 0 0 1 0 2 0")},
        {"MESH", Mesh("VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0",
                      "Vertices 1 2 3 Normals 0 1 0")},
    };
    std::string whole;
    struct Span
    {
        size_t start, lastToken;
        std::string keyword;
    };
    std::vector<Span> spans;
    for (const auto& [keyword, text] : records)
    {
        const size_t end = text.find_last_not_of(" \t\n");
        spans.push_back({whole.size(), whole.size() + text.find_last_of(" \t\n", end) + 1, keyword});
        whole += text + "\n";
    }

    for (size_t cut = 0; cut <= whole.size(); ++cut)
    {
        SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
        std::istringstream in(whole.substr(0, cut));
        std::ostringstream out;
        XModel model;
        const bool loaded = model.Read(in, out);

        size_t kept = 0;
        const Span* inside = nullptr; // the record the cut falls in, before its last token
        for (const Span& span : spans)
        {
            if (cut > span.lastToken)
                ++kept;
            else if (cut > span.start)
                inside = &span;
        }
        EXPECT_EQ(Kept(model), kept);
        if (!inside)
        {
            EXPECT_TRUE(loaded);
            continue;
        }
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_FALSE(lines.empty());
        EXPECT_FALSE(loaded);
        if (cut < inside->start + inside->keyword.size())
        {
            // a cut keyword names the records it may have begun: a lone "L" either of two
            const std::string begun = whole.substr(inside->start, cut - inside->start);
            EXPECT_EQ(lines.back(), begun == "L" ? "Could not read LIGHT or LAMBERT record"
                                                 : "Could not read " + inside->keyword + " record");
            EXPECT_EQ(lines.size(), Kept(model) + 2); // the keywords before, the cut one, the message
        }
        else
            EXPECT_EQ(lines.back(), "Could not read " + inside->keyword + " record");
    }
}
} // namespace
