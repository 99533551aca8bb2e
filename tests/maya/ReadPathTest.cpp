// The fast paths of reading a .ma: short number spellings parse as the general conversion does, and a
// face's UV lists keep their meaning whatever order and repetition the file gives them in.
#include "MayaTestUtil.h"

#include "XTokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>

TEST(ReadPath, NumbersParseAsTheGeneralConversion)
{
    // Around the 15 digits an integer takes without the general conversion, signs, zeros.
    const char* const spellings[] = {"0",
                                     "-0",
                                     "007",
                                     "-12",
                                     "+3",
                                     "999999999999999",
                                     "-999999999999999",
                                     "9999999999999999",
                                     "12345678901234567890",
                                     "9007199254740993",
                                     "2147483648",
                                     "1.5",
                                     "0.01",
                                     "-0.0",
                                     "0.3",
                                     "-9.99999999999999",
                                     "99999999999999.9",
                                     "0.123456789012345",
                                     "0.1234567890123456",
                                     "5.",
                                     ".5",
                                     "-.5",
                                     "1.2.3",
                                     "1.5e3",
                                     "-",
                                     "+",
                                     "+-3",
                                     "--3",
                                     "1-2",
                                     "12a",
                                     "1e3",
                                     "1e400",
                                     ""};
    for (const char* text : spellings)
    {
        SCOPED_TRACE(text);
        const char* first = text;
        const char* last = text + std::strlen(text);
        if (first != last && *first == '+')
            ++first;
        double expected = 0.0;
        const auto r = std::from_chars(first, last, expected);
        const bool accepted = first != last && r.ec == std::errc() && r.ptr == last;
        double value = 0.0;
        ASSERT_EQ(XParseNumber(text, value), accepted);
        if (accepted)
        {
            EXPECT_EQ(value, expected);
            EXPECT_EQ(std::signbit(value), std::signbit(expected));
        }
    }
}

TEST(ReadPath, TokensTakeTheValuesOfTheGeneralConversion)
{
    // The tokenizer reads short numbers as it scans them; whatever ends them, a token must end
    // where a word would and hold what XParseNumber gives its text.
    const char* const words[] = {"0",     "-0",   "12",     "-0.25", "0.01",  "999999999999999", "9999999999999999",
                                 "1.5e3", "5.",   "12a",    "1.2.3", "1-2",   "-a",              "0.1234567890123456",
                                 "+3",    ".5",   "3.14159"};
    const char* const ends[] = {"", " ", ";", ")", "(", "\"", "\n"};
    for (const char* word : words)
        for (const char* end : ends)
        {
            const std::string text = std::string(word) + end;
            SCOPED_TRACE(text);
            XTokenizer tokenizer(text);
            XToken token;
            ASSERT_TRUE(tokenizer.NextToken(token));
            EXPECT_EQ(std::string(token.m_Text), word);
            double expected = 0.0;
            const bool number = XParseNumber(word, expected);
            ASSERT_EQ(token.m_Kind == XToken::kNumber, number);
            if (number)
            {
                EXPECT_EQ(std::memcmp(&token.m_Number, &expected, sizeof expected), 0);
            }
        }
}

TEST(ReadPath, FaceUVListsInAnyOrderLaterOnesWin)
{
    // A second UV set; face 0 names set 1 before set 0 and gives set 0 twice (the first list out of
    // range, so keeping it would fail the mesh); face 1 uses mf.
    std::string scene = CubeMesh("pCubeShape1", "pCube1");
    const std::string set1 = "\tsetAttr \".uvst[1].uvsn\" -type \"string\" \"second\";\n"
                             "\tsetAttr -s 4 \".uvst[1].uvsp[0:3]\" -type \"float2\" 0 0 1 0 1 1 0 1;\n";
    scene.insert(scene.find("\tsetAttr \".cuvs\""), set1);
    const std::string face0 = "mu 0 4 0 1 3 2";
    scene.replace(scene.find(face0), face0.size(), "mu 1 4 3 2 1 0 mu 0 4 99 99 99 99 mu 0 4 0 1 3 2");
    const std::string face1 = "mu 0 4 2 3 5 4";
    scene.replace(scene.find(face1), face1.size(), "mf 4 2 3 5 4");
    XTempDir dir;
    const XOpenResult opened = OpenText(dir, "createNode transform -n \"pCube1\";\n" + scene);
    ASSERT_TRUE(opened.m_Opened);
    MFnMesh mesh(NodeNamed("pCubeShape1"));
    ASSERT_EQ(mesh.numPolygons(), 6);
    const MString second("second");
    const int map1[2][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}};
    const int other[4] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k)
    {
        int uv = -1;
        ASSERT_EQ(mesh.getPolygonUVid(0, k, uv), MS::kSuccess);
        EXPECT_EQ(uv, map1[0][k]);
        ASSERT_EQ(mesh.getPolygonUVid(1, k, uv), MS::kSuccess);
        EXPECT_EQ(uv, map1[1][k]);
        ASSERT_EQ(mesh.getPolygonUVid(0, k, uv, &second), MS::kSuccess);
        EXPECT_EQ(uv, other[k]);
        EXPECT_NE(mesh.getPolygonUVid(1, k, uv, &second), MS::kSuccess); // face 1 has none in it
    }
}

TEST(ReadPath, FacesSetAgainReplaceEarlierOnesAndBrokenChunksChangeNothing)
{
    // Face 1 is set again often enough for the store to drop the records replaced while the
    // other faces stay, the last time with other UVs; a broken chunk for face 2 comes after.
    std::string scene = CubeMesh("pCubeShape1", "pCube1");
    std::string again;
    for (int k = 0; k < 17000; ++k) // without UVs: shorter records move the faces after it
        again += "\tsetAttr \".fc[1]\" -type \"polyFaces\" f 4 1 7 -3 -7;\n";
    again += "\tsetAttr \".fc[1]\" -type \"polyFaces\" f 4 1 7 -3 -7 mu 0 4 13 12 11 10;\n";
    again += "\tsetAttr \".fc[2]\" -type \"polyFaces\" f 4 2 9 -4 -9 mu 0 4 0 0 0;\n";
    XTempDir dir;
    const XOpenResult opened = OpenText(dir, "createNode transform -n \"pCube1\";\n" + scene + again);
    ASSERT_TRUE(opened.m_Opened);
    ASSERT_EQ(opened.m_Lines.size(), 1u);
    EXPECT_NE(opened.m_Lines[0].find("broken face record near 'mu'"), std::string::npos) << opened.m_Lines[0];
    MFnMesh mesh(NodeNamed("pCubeShape1"));
    ASSERT_EQ(mesh.numPolygons(), 6);
    const int uvs[6][4] = {{0, 1, 3, 2}, {13, 12, 11, 10}, {4, 5, 7, 6}, {6, 7, 9, 8}, {1, 10, 11, 3}, {12, 0, 2, 13}};
    const int vertices[6][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 1, 0}, {1, 7, 5, 3}, {6, 0, 2, 4}};
    for (int f = 0; f < 6; ++f)
    {
        MIntArray corners;
        ASSERT_EQ(mesh.getPolygonVertices(f, corners), MS::kSuccess);
        ASSERT_EQ(corners.length(), 4u);
        for (int k = 0; k < 4; ++k)
        {
            int uv = -1;
            ASSERT_EQ(mesh.getPolygonUVid(f, k, uv), MS::kSuccess);
            EXPECT_EQ(uv, uvs[f][k]) << "face " << f << " corner " << k;
            EXPECT_EQ(corners[unsigned(k)], vertices[f][k]) << "face " << f << " corner " << k;
        }
    }
}
