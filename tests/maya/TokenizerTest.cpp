// The tokenizer and statement reader, and the forms of setAttr, as tables.
#include "MayaTestUtil.h"

#include "XScene.h"
#include "XTokenizer.h"

#include <maya/MFnTransform.h>

#include <cstring>
#include <sstream>

namespace
{
// Statements rendered as "kind:text" tokens, statements separated by " | ".
std::string Render(const std::string& text, std::string* error = nullptr)
{
    // Next fills the same statement on each pass and returns false at the plain end of the text as
    // well as at a broken one. A caller who must tell the two apart passes error.
    XTokenizer tokenizer(text);
    XStatement s;
    std::string out;
    while (tokenizer.Next(s))
    {
        // The separator also betrays an empty statement: if the trailing ";" of ";;createNode
        // transform;;" came through as a statement of its own, the result would end in a dangling
        // separator and the table row would fail.
        if (!out.empty())
            out += " | ";
        for (size_t i = 0; i < s.m_Tokens.size(); ++i)
        {
            const XToken& t = s.m_Tokens[i];
            // Indexed by m_Kind, so the entries must stand in the order of XToken's kinds, and a
            // new kind needs an entry here, or the lookup runs past the array.
            static const char* const kinds[] = {"S", "W", "N", "F", "(", ")", "+"};
            out += (i ? " " : "") + std::string(kinds[t.m_Kind]) + ":" + t.m_Text;
        }
    }
    // Read after the loop, since an error at the end of the text is known only once Next has
    // returned false. A clean end leaves an empty string.
    if (error)
        *error = tokenizer.error();
    return out;
}

// One row of the lexer table. The rows feed LexTest one by one and, joined into one long text, the
// chunked stream test, so a row added here is tried both ways.
struct XLexCase
{
    const char* m_Name;
    const char* m_Text;
    // In Render's notation, with quotes removed and escapes resolved.
    const char* m_Expected;
};

// A quoted text gives S even where it looks like something else. A minus sign opens a number if a
// digit or a point follows (-.25), otherwise a flag (-s). Strings joined by "+" inside parentheses
// come out as one S token, "abcde", with no trace of the parentheses, while a lone "+" outside
// them stays a token of its own.
const XLexCase g_LexCases[] = {
    {"string holding terminator and comment", "setAttr \".b\" -type \"string\" \"a;b//c\";",
     "W:setAttr S:.b F:-type S:string S:a;b//c"},
    {"escapes", "fileInfo \"osv\" \"q\\\"x\\\\y\\tz\\n\";", "W:fileInfo S:osv S:q\"x\\y\tz\n"},
    {"CRLF line ends", "createNode mesh\r\n\t-n \"a\";\r\nrequires maya \"2017\";\r\n",
     "W:createNode W:mesh F:-n S:a | W:requires W:maya S:2017"},
    {"statement over several lines", "connectAttr \"a.b\" \"c.d\"\n\t\t -na;",
     "W:connectAttr S:a.b S:c.d F:-na"},
    {"concatenated string", "setAttr \".b\" -type \"string\" (\n\t\t\"ab\"\n\t\t+ \"cd\" + \"e\");",
     "W:setAttr S:.b F:-type S:string S:abcde"},
    {"comments", "//Maya ASCII 2017 scene\n// a ; comment\nrequires maya \"2017\"; // trailing\n",
     "W:requires W:maya S:2017"},
    {"negative number against flag", "setAttr -s 2 \".t\" -0.5 -.25 -s;",
     "W:setAttr F:-s N:2 S:.t N:-0.5 N:-.25 F:-s"},
    {"exponents", "setAttr \".n\" 6.1580778e-008 1e+20 -2.5e-14;",
     "W:setAttr S:.n N:6.1580778e-008 N:1e+20 N:-2.5e-14"},
    {"bare words", "setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;",
     "W:setAttr S:.cd F:-type S:dataPolyComponent W:Index_Data W:Edge N:0"},
    {"empty statements", ";;createNode transform;;", "W:createNode W:transform"},
    {"face records", "setAttr \".fc[0]\" -type \"polyFaces\"\n\t\tf 3 0 1 -2\n\t\tmu 0 3 0 1 2;",
     "W:setAttr S:.fc[0] F:-type S:polyFaces W:f N:3 N:0 N:1 N:-2 W:mu N:0 N:3 N:0 N:1 N:2"},
    // a word's letters are not all of it, a digit is not a number where a letter follows
    {"words among numbers", "x 1 abc2 x_y 7z -z + 5.e\t8;", "W:x N:1 W:abc2 W:x_y W:7z F:-z +:+ W:5.e N:8"},
};

class LexTest : public testing::TestWithParam<XLexCase>
{
};

TEST_P(LexTest, Tokens)
{
    // The error is checked along with the tokens, because a text cut short by an error could still
    // have rendered the expected statements.
    std::string error;
    EXPECT_EQ(Render(GetParam().m_Text, &error), GetParam().m_Expected);
    EXPECT_EQ(error, "");
}

INSTANTIATE_TEST_SUITE_P(Table, LexTest, testing::ValuesIn(g_LexCases));

// gtest finds this through the namespace of XLexCase, so it has to stay beside the type. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const XLexCase& c, std::ostream* out) { *out << c.m_Name; }
} // namespace

TEST(Lex, NumbersKeepTheirValueWhateverTheSpelling)
{
    // The values are compared exactly, not within a tolerance: the reader must reach the same
    // double as the compiler does for the literal.
    const struct
    {
        const char* m_Text;
        double m_Value;
    } cases[] = {{"6.1580778e-008", 6.1580778e-8}, {"1e+20", 1e20}, {"-0.5", -0.5}, {"-.25", -0.25},
                 {"34.999999999999993", 34.999999999999993}, {"-12", -12.0}, {"+3", 3.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        XTokenizer tokenizer(c.m_Text);
        XToken token;
        // Takes a single token without going through a statement, so these texts need no closing
        // ";".
        ASSERT_TRUE(tokenizer.NextToken(token));
        EXPECT_EQ(token.m_Kind, XToken::kNumber);
        EXPECT_EQ(token.m_Number, c.m_Value);
    }
}

// Far from the text's end numbers are read eight characters at a time, near it one by one:
// both must give the value the spelling means, whatever digit counts and neighbours it has.
TEST(Lex, NumbersMidTextAndAtTheEndKeepTheirValue)
{
    // The digit counts lie around the block of eight: 1234567 has seven digits, 12345678 eight and
    // 123456789 nine, and the same is done behind the point with 1234567.1234567 and
    // 1234567.12345678. The sixteen digits of 1234567890123456 are still below 2^53, so that value
    // is exact in a double.
    const struct
    {
        const char* m_Text;
        double m_Value;
    } cases[] = {{"0", 0.0}, {"7", 7.0}, {"-3", -3.0}, {"0012", 12.0}, {"1234567", 1234567.0},
                 {"12345678", 12345678.0}, {"123456789", 123456789.0}, {"123456789012345", 123456789012345.0},
                 {"1234567890123456", 1234567890123456.0}, {"0.5", 0.5}, {"0.1", 0.1}, {"-0.0235614", -0.0235614},
                 {"2.675", 2.675}, {"1.0000001", 1.0000001}, {"1234567.1234567", 1234567.1234567},
                 {"1234567.12345678", 1234567.12345678}, {"12345678.5", 12345678.5}, {"-999999.9999999", -999999.9999999},
                 {"0.00000001", 1e-8}, {"18.13e2", 1813.0}};
    for (const auto& c : cases)
        for (const char* after : {" ", ";", "\n"})
        {
            // The tail keeps the end of the text at least 29 characters away from the number,
            // enough room for reading in blocks.
            const std::string mid = std::string("setAttr \".a\" ") + c.m_Text + after + " 1 2 3 4 5 6 7 8 9 10 11 12 ;";
            // Here only two characters follow the number, so a block of eight starting near its
            // end would pass the end of the text.
            const std::string end = std::string("setAttr \".a\" ") + c.m_Text + after + ";";
            for (const std::string& text : {mid, end})
            {
                SCOPED_TRACE(text);
                XTokenizer tokenizer(text);
                XStatement s;
                ASSERT_TRUE(tokenizer.Next(s));
                // At least three, not exactly: with a blank after the number the twelve fillers
                // join the statement and make fifteen tokens, while with ";" the statement ends at
                // the number and has three.
                ASSERT_GE(s.m_Tokens.size(), 3u);
                EXPECT_EQ(s.m_Tokens[2].m_Kind, XToken::kNumber);
                EXPECT_EQ(s.m_Tokens[2].m_Number, c.m_Value);
                // The text keeps its spelling although the value is normalised: "0012" has the
                // number 12 and the text "0012".
                EXPECT_EQ(s.m_Tokens[2].m_Text, c.m_Text);
            }
        }
    // glued to a letter or a second point: a word, not a number
    for (const char* word : {"12x", "1.5.2", "0.25abc"})
        for (const char* tail : {" 1 2 3 4 5 6 7 8 9 10 11 12 ;", ";"})
        {
            // These words start like valid numbers, so the reader finds out only at the "x" or the
            // second point that it has to give back the whole run as one word. Both tails are
            // tried because the block reader and the one by one reader must each notice it.
            const std::string text = std::string("setAttr \".a\" ") + word + tail;
            SCOPED_TRACE(text);
            XTokenizer tokenizer(text);
            XStatement s;
            ASSERT_TRUE(tokenizer.Next(s));
            ASSERT_GE(s.m_Tokens.size(), 3u);
            EXPECT_EQ(s.m_Tokens[2].m_Kind, XToken::kWord);
            EXPECT_EQ(s.m_Tokens[2].m_Text, word);
        }
}

TEST(Lex, BrokenEndsAreReportedAndDropped)
{
    // Each Render call overwrites it, so it has to be checked before the next call.
    std::string error;
    // The ";" lies inside the open string and ends nothing, so the whole setAttr is dropped while
    // the finished statement before it is kept.
    EXPECT_EQ(Render("requires maya \"2017\";\nsetAttr \".b\" \"open string;\n", &error), "W:requires W:maya S:2017");
    EXPECT_EQ(error, "unterminated string");
    EXPECT_EQ(Render("requires maya \"2017\";\nsetAttr \".vt[0:7]\" 1 2", &error), "W:requires W:maya S:2017");
    // Only the telling part of the message is looked for, so the wording around it may change.
    EXPECT_NE(error.find("no ';'"), std::string::npos);
}

// setAttr forms land as numbers or strings on the plug they name.
struct XSetAttrCase
{
    // Shown by PrintTo when the row fails.
    const char* m_Name;
    const char* m_Statements; // after createNode transform -n "n";
    // The plug the value is asked for, without the leading point. It may differ from the one
    // written: "long name" writes ".scale" and asks for "s", and "range element" writes kv[0:2]
    // and asks for kv[1].
    const char* m_Plug;
    // Compared as a whole, so a value too many or too few fails as well.
    std::vector<double> m_Numbers;
    // If this is not empty the row is checked as strings and m_Numbers is not looked at.
    std::vector<std::string> m_Strings;
};

// Later statements win, part by part: 7 on "sy" after 1 2 3 on "s" reads back as 1 7 3, while the
// compound written after the child gives "sy" its 2. A short compound keeps the default for the
// rest, so 4 5 on the scale becomes 4 5 1. The rows for skipped types set ".v" afterwards, to show
// that reading goes on behind the skipped statement.
const XSetAttrCase g_SetAttrCases[] = {
    {"bool yes", "setAttr \".v\" yes;", "v", {1}, {}},
    {"bool no", "setAttr \".v\" no;", "v", {0}, {}},
    {"bool on", "setAttr \".v\" on;", "v", {1}, {}},
    {"bool off", "setAttr \".v\" off;", "v", {0}, {}},
    {"bool true", "setAttr \".v\" true;", "v", {1}, {}},
    {"bool false", "setAttr \".v\" false;", "v", {0}, {}},
    {"flags before and after", "setAttr -k off -l on -cb on -ca on -av \".ro\" -c 3;", "ro", {3}, {}},
    {"double3", "setAttr \".s\" -type \"double3\" 1 2 3.5;", "s", {1, 2, 3.5}, {}},
    {"numeric compound without type", "setAttr \".covm[0]\"  0 1 1;", "covm[0]", {0, 1, 1}, {}},
    {"long name", "setAttr \".scale\" -type \"double3\" 4 5 6;", "s", {4, 5, 6}, {}},
    {"child after compound", "setAttr \".s\" -type \"double3\" 1 2 3;\nsetAttr \".sy\" 7;", "sy", {7}, {}},
    {"whole compound with a later child", "setAttr \".s\" -type \"double3\" 1 2 3;\nsetAttr \".sy\" 7;", "s", {1, 7, 3}, {}},
    {"short compound filled with defaults", "setAttr \".s\" 4 5;", "s", {4, 5, 1}, {}},
    {"compound after child", "setAttr \".sy\" 7;\nsetAttr \".s\" -type \"double3\" 1 2 3;", "sy", {2}, {}},
    {"matrix", "setAttr \".ix\" -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 0.25 -0.5 0.75 1;", "ix",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, -0.5, 0.75, 1}, {}},
    {"string", "setAttr \".nt\" -type \"string\" \"a;b\";", "nt", {}, {"a;b"}},
    {"componentList", "setAttr \".iog[0].og[1].gcl\" -type \"componentList\" 2 \"f[0:127]\" \"f[161:1796]\";",
     "iog[0].og[1].gcl", {}, {"f[0:127]", "f[161:1796]"}},
    {"long plug names", "setAttr \".instObjGroups[0].objectGroups[2].objectGrpCompList\" -type \"componentList\" 1 \"f[3]\";",
     "iog[0].og[2].gcl", {}, {"f[3]"}},
    {"range element", "setAttr -s 3 \".kv[0:2]\" 1 2 3;", "kv[1]", {2}, {}},
    {"chunked range", "setAttr -s 4 \".kv\";\nsetAttr \".kv[0:1]\" 1 2;\nsetAttr \".kv[2:3]\" 3 4;", "kv[3]", {4}, {}},
    {"sparse element", "setAttr \".pp[5]\" -type \"float3\" 1 2 3;", "pp[5]", {1, 2, 3}, {}},
    {"unknown type skipped", "setAttr \".cc\" -type \"nurbsCurve\" 1 1 0 no 3 2 0 1 2 0 0 0 1 1 1;\nsetAttr \".v\" no;",
     "v", {0}, {}},
    {"decomposed matrix skipped", "setAttr \".xm\" -type \"matrix\" \"xform\" 1 1 1 0 0 0 0;\nsetAttr \".v\" no;", "v",
     {0}, {}},
    {"other node by name", "createNode transform -n \"m\";\nsetAttr \"n.tx\" 9;\nselect -ne n;", "tx", {9}, {}},
};

class SetAttrTest : public testing::TestWithParam<XSetAttrCase>
{
};

TEST_P(SetAttrTest, Value)
{
    // Passed to OpenText for the scene file and kept to the end of the test.
    XTempDir dir;
    const XSetAttrCase& c = GetParam();
    // Node "n" is created first, so a plug without a node name, such as ".v", lands on it until a
    // row creates another node.
    ASSERT_TRUE(OpenText(dir, std::string("createNode transform -n \"n\";\n") + c.m_Statements + "\n").m_Opened);
    // Looked up by name, because a row may leave another node current: "other node by name"
    // creates "m" and then writes to "n.tx".
    const XNode* node = NodeNamed("n").node();
    ASSERT_NE(node, nullptr);
    if (!c.m_Strings.empty())
    {
        // The pointer is checked before use, so a plug without a stored value fails the row
        // instead of crashing the run.
        const XAttrValue* value = node->value(c.m_Plug);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->m_Strings, c.m_Strings);
        return;
    }
    std::vector<double> numbers;
    // Asked through numbers() because the plug may be a child or an element that no statement
    // spelled out, such as "kv[3]" out of the chunk kv[2:3].
    ASSERT_TRUE(node->numbers(c.m_Plug, numbers));
    EXPECT_EQ(numbers, c.m_Numbers);
}

INSTANTIATE_TEST_SUITE_P(Table, SetAttrTest, testing::ValuesIn(g_SetAttrCases));

// Stands in the global namespace because XSetAttrCase does, and gtest looks there for it.
void PrintTo(const XSetAttrCase& c, std::ostream* out) { *out << c.m_Name; }

TEST(SetAttr, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, as a GTK+ dialog may have set; skip where none exists.
    const char* previous = setlocale(LC_ALL, nullptr);
    // Copied at once, since the next setlocale call may overwrite the string the pointer leads to.
    const std::string saved = previous ? previous : "C";
    // A setlocale call that fails leaves the locale as it was, so skipping here has nothing to
    // restore.
    if (!setlocale(LC_ALL, "de_DE.UTF-8") && !setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    XTempDir dir;
    // The outcome is only stored here. An ASSERT at this point would leave the test with the comma
    // locale still set, and the tests after it would run under it.
    const bool opened = OpenText(dir, "createNode transform -n \"n\";\nsetAttr \".t\" -type \"double3\" 1.5 -0.25 2e-1;\n").m_Opened;
    setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(opened);
    const MVector t = MFnTransform(NodeNamed("n")).translation();
    // A conversion that followed the process locale would stop at the point and give 1.
    EXPECT_EQ(t.x, 1.5);
    EXPECT_EQ(t.y, -0.25);
    EXPECT_EQ(t.z, 0.2);
}

namespace
{
// Every token with its kind, text, value bits and line, and the error at the end.
std::string RenderFully(XTokenizer& tokenizer)
{
    // One line per statement, opened by "@" and the statement's line number. Two tokenizers agree
    // exactly if these strings are equal.
    XStatement s;
    std::string out;
    while (tokenizer.Next(s))
    {
        out += "@" + std::to_string(s.m_Line) + ":";
        for (const XToken& t : s.m_Tokens)
        {
            // The bits are written as an integer because to_string on a double keeps six decimals
            // and would hide small differences. Words and strings show their m_Number too, so both
            // readers must leave the same value there.
            unsigned long long bits = 0;
            std::memcpy(&bits, &t.m_Number, sizeof bits);
            out += " " + std::to_string(t.m_Kind) + "/" + std::string(t.m_Text) + "/" + std::to_string(bits) + "/" +
                   std::to_string(t.m_Line);
        }
        out += "\n";
    }
    // A broken end must be reported with the same message and at the same line, so both belong to
    // the comparison.
    return out + "error " + tokenizer.error() + " at " + std::to_string(tokenizer.errorLine());
}
} // namespace

TEST(Lex, TokensKeepTheirLinesAcrossLineEnds)
{
    XTokenizer tokenizer("\n  setAttr \".a\"\n 1\n\tf 2\n;\n-3 x;");
    XStatement s;
    std::vector<int> lines;
    ASSERT_TRUE(tokenizer.Next(s));
    EXPECT_EQ(s.m_Line, 2);
    for (const XToken& t : s.m_Tokens)
        lines.push_back(t.m_Line);
    EXPECT_EQ(lines, (std::vector<int>{2, 2, 3, 4, 4}));
    // a statement opened by a number takes its line
    ASSERT_TRUE(tokenizer.Next(s));
    EXPECT_EQ(s.m_Line, 6);
}

TEST(Lex, AStreamReadInChunksGivesWhatTheWholeTextGives)
{
    // The chunks of a stream end anywhere: inside a number, a string with escapes, a comment, a
    // joined string or a statement longer than the buffer. Shifting the text by a comment of
    // growing length moves every chunk end across all of them.
    std::string body;
    // Reuses the lexer table, so escapes, comments, CRLF and joined strings all meet chunk ends.
    for (const XLexCase& c : g_LexCases)
        body += std::string(c.m_Text) + "\n";
    // A single statement of 3000 numbers, about 20000 characters long. Multiples of seven are
    // negated and numbers not divisible by three get a fraction: 7 becomes -7.25 and 21 becomes
    // -21.
    std::string numbers = "setAttr \".vt[0:999]\"";
    for (int k = 0; k < 3000; ++k)
        numbers += " " + std::to_string(k % 7 ? k : -k) + (k % 3 ? ".25" : "");
    // The right side is built from the old body before it is appended, so the table's texts stand
    // once before the long statement and twice after it.
    body += numbers + ";\n" + body + body;
    // One clean end and two broken ones. The escaped quote in the second must not close the
    // string, even if a chunk ends between the backslash and the quote.
    const char* const endings[] = {"requires maya \"2017\";\n", "setAttr \".b\" \"open \\\" string;\n",
                                   "setAttr \".vt[0:7]\" 1 2"};
    for (const char* ending : endings)
        for (int shift = 0; shift < 300; shift += 7)
        {
            const std::string text = "//" + std::string(static_cast<size_t>(shift), 'x') + "\n" + body + ending;
            SCOPED_TRACE(std::to_string(shift) + " " + ending);
            // The reference: this tokenizer has the whole text at hand, so no token of it is
            // split.
            XTokenizer whole(text);
            std::istringstream in(text);
            XTokenizer chunked(in, 0);
            EXPECT_EQ(RenderFully(chunked), RenderFully(whole));
            // A broken text is not a failed read: the last two endings set the error but must
            // leave this false.
            EXPECT_FALSE(chunked.readFailed());
        }
}
