// scenesnap as a user runs it: pictures checked at probe pixels whose values follow from the
// camera rules and OpenGL's lighting equations, comparisons, and every failure exit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "viewer/Picture.h"

namespace
{
// What one finished scenesnap process left behind: how it ended and the full text of both output
// streams. The status stays -1 until Run fills it in.
struct XRun
{
    int m_Status = -1;
    std::string m_Out;
    std::string m_Err;
};

// Reads in binary, so the text is compared byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a directory of its own for its pictures, its written scenes and the captured
// output of the latest Run, and removes it afterwards.
class Snap : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char name[] = "/tmp/scenesnap-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        // Set only once the directory exists. gtest calls TearDown even after a failed SetUp, and
        // the name is then still empty, so rm has nothing to delete.
        m_Dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Dir + "'").c_str()); }

    // Runs scenesnap in a child process and waits for its end. No shell is involved, so arguments
    // arrive exactly as given. Each call overwrites the two capture files of the call before,
    // which is why their text is copied into the result.
    XRun Run(std::vector<std::string> args)
    {
        // The path serves twice: as argv[0] and as the file that execv starts.
        args.insert(args.begin(), SCENESNAP);
        std::string out = m_Dir + "/stdout", err = m_Dir + "/stderr";
        pid_t pid = fork();
        if (pid == 0)
        {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Descriptors 1 and 2 survive execv, so redirecting them here captures everything the
            // new program writes.
            dup2(o, 1);
            dup2(e, 2);
            // These pointers refer to the strings in args, which must stay unchanged until execv
            // has taken them. The list has to end with a null pointer.
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit ends the child without running the parent's
            // copied exit handlers or flushing its buffers a second time, and 127 differs from
            // every status the tests expect.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        XRun run;
        // A process ended by a signal gets 128 plus the signal number, so a segmentation fault
        // (11) gives 139 and cannot pass for an ordinary exit status.
        run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.m_Out = ReadFile(out);
        run.m_Err = ReadFile(err);
        return run;
    }

    std::string Path(const char* name) const { return m_Dir + "/" + name; }
    std::string Write(const char* name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed to a run.
        std::ofstream(Path(name)) << text;
        return Path(name);
    }

    std::string m_Dir;
};

const std::string kCorner = TEST_DATA_DIR "/viewer/corner.txt";

// One camera, stated twice: m_Options goes to the command line, and the numbers go to Project.
// They must agree, defaults included, because nothing derives one from the other.
struct XCamera
{
    const char* m_Label;
    std::vector<std::string> m_Options;
    int m_Width, m_Height;
    float m_Zoom, m_RotX, m_RotY, m_PanX, m_PanY;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of XCamera.
void PrintTo(const XCamera& c, std::ostream* os)
{
    *os << c.m_Label;
}

// Where the camera puts a scene point: T(0, 0, -zoom) T(tx, ty, 0) Rx(rotx) Ry(roty) v,
// then gluPerspective(45, w / h, 0.1, 100) and the viewport; pixel rows counted from the top.
struct XProjected
{
    double m_X, m_Y;
    double m_FacingZ; // eye-space z of the face normal (0, 0, 1)
};

// Repeats the camera's arithmetic without OpenGL, so the picture is checked against an independent
// result. With the defaults, the quad's centre (1.5, 1, 0) lies 15 in front of the eye and f is
// 2.414: x = 320 * (1 + 2.414 / 1.333 * 1.5 / 15), about 377.9, and y = 240 * (1 - 2.414 / 15),
// about 201.4.
XProjected Project(const XCamera& c, double x, double y, double z)
{
    const double rad = M_PI / 180.0;
    double cy = std::cos(c.m_RotY * rad), sy = std::sin(c.m_RotY * rad);
    double cx = std::cos(c.m_RotX * rad), sx = std::sin(c.m_RotX * rad);
    // The matrix nearest the vertex acts first, so the turn about y comes before the one about x.
    // Swapping them changes the result when both angles are set.
    double x1 = cy * x + sy * z, z1 = -sy * x + cy * z;  // about y
    double y2 = cx * y - sx * z1, z2 = sx * y + cx * z1; // about x
    // The pan is added after the rotations, so it moves the scene along the screen's axes whatever
    // the angles are.
    double ex = x1 + c.m_PanX, ey = y2 + c.m_PanY, ez = z2 - c.m_Zoom;
    double f = 1.0 / std::tan(22.5 * rad), aspect = double(c.m_Width) / c.m_Height;
    XProjected p;
    p.m_X = c.m_Width / 2.0 * (1.0 + f / aspect * ex / -ez);
    p.m_Y = c.m_Height / 2.0 * (1.0 - f * ey / -ez);
    p.m_FacingZ = cy * cx; // (0, 0, 1) about y gives (sy, 0, cy), about x z = cx * cy
    return p;
}

// Returns the red, green and blue bytes of the pixel that contains the point; 377.9 falls in
// column 377. A point outside the picture fails the test and is then clamped, so the read stays
// inside the buffer. The pointer is good only while the picture's bytes stay in place.
const unsigned char* At(const XPicture& picture, double x, double y)
{
    int px = int(std::floor(x)), py = int(std::floor(y));
    EXPECT_TRUE(px >= 0 && py >= 0 && px < picture.m_Width && py < picture.m_Height) << px << "," << py;
    px = std::max(0, std::min(px, picture.m_Width - 1));
    py = std::max(0, std::min(py, picture.m_Height - 1));
    return picture.m_Rgb.data() + (size_t(py) * picture.m_Width + px) * 3;
}

// Takes the parameter from WithParamInterface, because TestWithParam is itself derived from Test
// and would bring in a second Test base.
class SnapCamera : public Snap, public ::testing::WithParamInterface<XCamera>
{
};
} // namespace

// The corner quad (x 0.5..2.5, y 0.5..1.5, z 0, normal +z) under OpenGL's light 0 and the
// default material: 0.2 * 0.2 ambient + 0.8 * diffuse * facing.
TEST_P(SnapCamera, QuadLandsWhereTheCameraRulesSay)
{
    const XCamera& c = GetParam();
    std::vector<std::string> args = {kCorner, Path("out.png")};
    args.insert(args.end(), c.m_Options.begin(), c.m_Options.end());
    XRun run = Run(args);
    ASSERT_EQ(run.m_Status, 0) << run.m_Err;
    XPicture picture;
    ASSERT_TRUE(ReadPng(Path("out.png").c_str(), picture));
    // The probe points are computed for the size in the parameter, so with another picture size
    // they would mean nothing and the test stops.
    ASSERT_EQ(picture.m_Width, c.m_Width);
    ASSERT_EQ(picture.m_Height, c.m_Height);

    XProjected centre = Project(c, 1.5, 1.0, 0.0);
    // Head on, this is 255 * 0.84, rounded to 214; turned 60 degrees about y, the cosine halves
    // the diffuse part and 255 * 0.44 gives 112. A face turned away keeps only the ambient part.
    double lit = std::round(255.0 * (0.04 + 0.8 * std::max(0.0, centre.m_FacingZ)));
    const unsigned char* rgb = At(picture, centre.m_X, centre.m_Y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[i], lit, 3) << "channel " << i;

    // just outside each edge, a fifth of a unit away
    const double outside[][2] = {{0.3, 1.0}, {2.7, 1.0}, {1.5, 0.3}, {1.5, 1.7}};
    for (const auto& o : outside)
    {
        // The margin is tightest in the 300 x 100 case, where a fifth of a unit is 0.2 * 50 *
        // 2.414 / 15, about 1.6 pixels. A smaller offset could land on the quad's edge pixels.
        XProjected p = Project(c, o[0], o[1], 0.0);
        SCOPED_TRACE(::testing::Message() << "outside at " << o[0] << "," << o[1]);
        EXPECT_EQ(At(picture, p.m_X, p.m_Y)[0], 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cameras, SnapCamera,
    ::testing::Values(XCamera{"defaults", {}, 640, 480, 15, 0, 0.001f, 0, 0},
                      XCamera{"small", {"--size", "160x120"}, 160, 120, 15, 0, 0.001f, 0, 0},
                      XCamera{"wide", {"--size", "300x100"}, 300, 100, 15, 0, 0.001f, 0, 0},
                      XCamera{"zoomed_out", {"--size", "320x240", "--zoom", "30"}, 320, 240, 30, 0, 0.001f, 0, 0},
                      XCamera{"panned", {"--size", "320x240", "--pan", "-3,-2.5"}, 320, 240, 15, 0, 0.001f, -3, -2.5f},
                      // the sign shows: the far edge is the right one, and it shrinks
                      XCamera{"turned_about_y", {"--size", "320x240", "--roty", "60"}, 320, 240, 15, 0, 60, 0, 0},
                      XCamera{"turned_back_about_y", {"--size", "320x240", "--roty", "-50"}, 320, 240, 15, 0, -50, 0, 0},
                      XCamera{"tilted", {"--size", "320x240", "--rotx", "-40", "--roty", "20"}, 320, 240, 15, -40, 20, 0, 0},
                      XCamera{"all", {"--size", "320x240", "--rotx", "25", "--roty", "-30", "--zoom", "12", "--pan", "0.5,-1"},
                              320, 240, 12, 25, -30, 0.5f, -1}),
    [](const ::testing::TestParamInfo<XCamera>& p) { return std::string(p.param.m_Label); });
// clang-format on

TEST_F(Snap, BundledExampleShowsItsFrontFace)
{
    XRun run = Run({TEST_DATA_DIR "/viewer/cube.txt", Path("out.png"), "--size", "160x120"});
    ASSERT_EQ(run.m_Status, 0) << run.m_Err;
    XPicture picture;
    ASSERT_TRUE(ReadPng(Path("out.png").c_str(), picture));
    // The centre ray meets the face whose normal leans most towards the eye:
    // (0.5736, -0.3462, 0.7424), so 0.04 + 0.8 * 0.7424 of full scale.
    EXPECT_NEAR(At(picture, 80, 60)[1], 162, 3);
    EXPECT_EQ(At(picture, 2, 2)[1], 0);
}

TEST_F(Snap, CompareWithItsOwnOutputAndWithAChangedScene)
{
    // The reference comes from the same program on the same machine, so no stored picture has to
    // match the local renderer.
    ASSERT_EQ(Run({kCorner, Path("ref.png"), "--size", "160x120"}).m_Status, 0);

    // A difference of 0 against a threshold of 0 must match, so a value equal to the threshold
    // still passes.
    XRun same = Run(
        {kCorner, Path("again.png"), "--size", "160x120", "--compare", Path("ref.png"), "--threshold", "0"});
    EXPECT_EQ(same.m_Status, 0) << same.m_Err;
    // Drops whatever the program prints before the word "mean". Without that word substr throws,
    // which gtest reports as a failure.
    EXPECT_EQ(same.m_Out.substr(same.m_Out.find("mean")),
              "mean absolute difference 0.000 per channel, threshold 0.000: matches\n");

    // the same quad, one corner pulled out
    std::string changed = ReadFile(kCorner);
    // Both texts are 9 characters long. The fixture has to keep this exact spelling of the corner,
    // since replace throws when find comes back empty-handed.
    changed.replace(changed.find("2.5 1.5 0"), 9, "3.5 2.5 0");
    std::string scene = Write("changed.txt", changed);
    // Given no --threshold, the program is expected to use 1.000, as its output line shows.
    XRun differs = Run({scene, Path("changed.png"), "--size", "160x120", "--compare", Path("ref.png")});
    EXPECT_EQ(differs.m_Status, 1);
    EXPECT_NE(differs.m_Out.find("threshold 1.000: differs\n"), std::string::npos) << differs.m_Out;

    // a loose threshold lets the same change pass
    XRun loose = Run({scene, Path("changed.png"), "--size", "160x120", "--compare", Path("ref.png"),
                      "--threshold", "255"});
    // 255 is the largest mean that 8-bit channels can reach, so any picture of equal size passes.
    EXPECT_EQ(loose.m_Status, 0);

    // One column more is enough: different sizes count as a difference, status 1, and not as a
    // failure to read.
    XRun size = Run({kCorner, Path("big.png"), "--size", "161x120", "--compare", Path("ref.png")});
    EXPECT_EQ(size.m_Status, 1);
    EXPECT_NE(size.m_Out.find("size 161x120 differs from the reference's 160x120\n"), std::string::npos)
        << size.m_Out;
}

// Fixes the exit statuses that scripts can rely on: 2 for a bad command line, 3 for a file that
// could not be loaded, written or read. Status 1 is left for pictures that differ.
TEST_F(Snap, EveryFailureExitsWithOneLine)
{
    // The header announces 3 vertices, but the third one breaks off at its second coordinate, the
    // letter x.
    std::string broken =
        Write("broken.txt", "MESH m VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                            "Vertices 0 0 0 1 0 0 0 x");
    // Keywords are matched by case: MESH starts a record, while Mesh is unknown.
    std::string unknown = Write("unknown.txt", "Mesh");
    Write("notpng.png", "not a picture");
    struct
    {
        const char* m_Label;
        std::vector<std::string> m_Args;
        int m_Status;
        std::string m_Err; // the one stderr line
        // True for the two bad references: the picture is written before the reference is read, so
        // it remains although the run ends with status 3.
        bool m_Written;    // whether OUT.png exists afterwards
    } const cases[] = {
        // clang-format off
        {"bad option", {kCorner, Path("o.png"), "--zoom", "far"}, 2, "scenesnap: bad value \"far\" for --zoom (see --help)\n", false},
        {"no output", {kCorner}, 2, "scenesnap: missing OUT.png (see --help)\n", false},
        {"scene missing", {Path("none.txt"), Path("o.png")}, 3, "scenesnap: could not load " + Path("none.txt") + ": Could not open file " + Path("none.txt") + ": No such file or directory\n", false},
        {"scene broken", {broken, Path("o.png")}, 3, "scenesnap: could not load " + broken + ": Could not read MESH record\n", false},
        {"unknown keyword", {unknown, Path("o.png")}, 3, "scenesnap: could not load " + unknown + ": Unknown keyword Mesh\n", false},
        {"folder missing", {kCorner, Path("no/o.png")}, 3, "scenesnap: could not write " + Path("no/o.png") + "\n", false},
        {"disk full", {kCorner, "/dev/full", "--size", "64x48"}, 3, "scenesnap: could not write /dev/full\n", false},
        {"reference missing", {kCorner, Path("o.png"), "--compare", Path("none.png")}, 3,
         "scenesnap: could not read " + Path("none.png") + "\n", true},
        {"reference not a picture", {kCorner, Path("o.png"), "--compare", Path("notpng.png")}, 3,
         "scenesnap: could not read " + Path("notpng.png") + "\n", true},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        // The rows share one directory, so an o.png left by an earlier row would spoil the check
        // of m_Written.
        std::remove(Path("o.png").c_str());
        XRun run = Run(c.m_Args);
        EXPECT_EQ(run.m_Status, c.m_Status);
        EXPECT_EQ(run.m_Err, c.m_Err);
        EXPECT_EQ(std::ifstream(Path("o.png")).good(), c.m_Written);
    }
}

// Standard output is for the result: the loader's token echo only with --verbose, and a pack
// that is missing or damaged is one line on standard error.
TEST_F(Snap, StandardOutputCarriesTheEchoOnlyWhenVerbose)
{
    const std::string scene = Write("lit.txt", "LIGHT l Type= pointLight Color= 1 1 1 Intensity= 1 Position= 0 0 5\n");
    // The pack is found through the scene's name, lit.txt with lit.tex; the scene text does not
    // mention it. The explicit length 4 is needed because the second byte is zero and would
    // otherwise end the string.
    Write("lit.tex", std::string("\x01\x00\x11\x03", 4) + "abc"); // 2 x 2 RGBA announced, 3 bytes follow
    const std::string packLine = "scenesnap: Texture pack " + Path("lit.tex") +
                                 " is damaged: image 1 of 1 (2 x 2, 4 bytes per pixel) needs 16 pixel bytes; the file holds 3 more\n";
    XRun quiet = Run({scene, Path("o.png")});
    // A damaged pack is reported but does not stop the run: the status stays 0.
    EXPECT_EQ(quiet.m_Status, 0);
    EXPECT_EQ(quiet.m_Out, "");
    EXPECT_EQ(quiet.m_Err, packLine);
    XRun verbose = Run({scene, Path("o.png"), "--verbose"});
    EXPECT_EQ(verbose.m_Status, 0);
    EXPECT_EQ(verbose.m_Out, "LIGHT\n");
    EXPECT_EQ(verbose.m_Err, packLine);
}

TEST_F(Snap, HelpPrintsUsage)
{
    XRun run = Run({"--help"});
    EXPECT_EQ(run.m_Status, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // output begins with the usage line.
    EXPECT_EQ(run.m_Out.rfind("usage: scenesnap SCENEFILE OUT.png [options]\n", 0), 0u) << run.m_Out;
    EXPECT_EQ(run.m_Err, "");
}

// A scene too big for the start view starts framed unless the camera is given; --fit frames
// any scene.
TEST_F(Snap, LargeSceneStartsFramedUnlessTheCameraIsGiven)
{
    const std::string big = TEST_DATA_DIR "/viewer/big.txt";
    // The same scene three times: with no camera options, with the default zoom spelled out, and
    // with --fit. Only the presence of --zoom separates the first two, which shows that giving the
    // value matters even when it equals the default.
    ASSERT_EQ(Run({big, Path("start.png")}).m_Status, 0);
    ASSERT_EQ(Run({big, Path("given.png"), "--zoom", "15"}).m_Status, 0);
    ASSERT_EQ(Run({big, Path("fit.png"), "--fit"}).m_Status, 0);
    XPicture start, given, fit;
    ASSERT_TRUE(ReadPng(Path("start.png").c_str(), start));
    ASSERT_TRUE(ReadPng(Path("given.png").c_str(), given));
    ASSERT_TRUE(ReadPng(Path("fit.png").c_str(), fit));
    EXPECT_EQ(At(start, 320, 240)[0], 214); // the middle quad, lit head on
    // Every byte has to agree, so the automatic framing and --fit must arrive at the same camera.
    EXPECT_EQ(start.m_Rgb, fit.m_Rgb);
    // the camera as given: 15 from the middle quad, which fills the picture
    EXPECT_EQ(given.m_Rgb, std::vector<unsigned char>(given.m_Rgb.size(), 214));
}

// The flat arrays draw the per-face path's picture exactly, on every fixture and the example.
TEST_F(Snap, ArraysMatchThePerFacePathExactly)
{
    for (const std::string& scene :
         {std::string(TEST_DATA_DIR "/viewer/corner.txt"), std::string(TEST_DATA_DIR "/viewer/cube.txt"),
          std::string(TEST_DATA_DIR "/viewer/textured.txt"), std::string(TEST_DATA_DIR "/viewer/big.txt"),
          std::string(EXAMPLES_DIR "/room.scn")})
        for (const std::vector<std::string>& camera :
             {std::vector<std::string>{}, std::vector<std::string>{"--rotx", "35", "--roty", "-50", "--fit"}})
        {
            // Names the scene and the camera, since ten combinations pass through the same checks.
            SCOPED_TRACE(scene + (camera.empty() ? "" : ", turned"));
            std::vector<std::string> reference = {scene, Path("face.png"), "--per-face"};
            reference.insert(reference.end(), camera.begin(), camera.end());
            // Fatal on failure, because the second run would have no reference to compare with.
            ASSERT_EQ(Run(reference).m_Status, 0);
            std::vector<std::string> arrays = {
                scene, Path("arrays.png"), "--compare", Path("face.png"), "--threshold", "0"};
            // Both runs must get the same camera, or the comparison would measure the view and not
            // the drawing path. In the turned case --fit chooses the framing for each scene.
            arrays.insert(arrays.end(), camera.begin(), camera.end());
            XRun run = Run(arrays);
            EXPECT_EQ(run.m_Status, 0) << run.m_Out;
        }
}
