// The file selection dialog on a private X server, driven like a user with xdotool.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FileDialog.h"
#include "scene/Model.h"

int g_argc = 0;
char** g_argv = nullptr;

namespace
{
// Runs a shell script in the background that waits for the dialog, then acts on it.
pid_t StartDriver(const std::string& actions)
{
    std::string script =
        "wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^File selection$' | head -1) "
        "&& [ -n \"$wid\" ] && xdotool windowfocus --sync \"$wid\" && " +
        actions;
    pid_t pid = fork();
    if (pid == 0)
    {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int WaitDriver(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xdotool types its text from an environment variable, so no quoting can go wrong.
std::string TypeAndReturn(const char* variable, const std::string& text)
{
    setenv(variable, text.c_str(), 1);
    return std::string("xdotool type --delay 0 \"$") + variable + "\" && xdotool key Return";
}

// A name of `length` characters below /tmp in 50-character folders (a file name may not be
// longer than 255 characters, and GTK+ may look at the parts).
std::string LongName(size_t length)
{
    std::string name = "/tmp";
    while (name.size() < length)
        name += name.size() % 51 == 4 ? '/' : 'd';
    name.back() = 'f';
    return name;
}

// Collects what the code under test writes on stderr.
class XStderrCapture
{
  public:
    XStderrCapture() : m_File(std::tmpfile()), m_Saved(dup(2))
    {
        std::fflush(stderr);
        dup2(fileno(m_File), 2);
    }
    std::string Stop()
    {
        std::fflush(stderr);
        dup2(m_Saved, 2);
        close(m_Saved);
        std::rewind(m_File);
        std::string text;
        char chunk[256];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof(chunk), m_File)) > 0)
            text.append(chunk, got);
        std::fclose(m_File);
        return text;
    }

  private:
    FILE* m_File;
    int m_Saved;
};

struct XTypedCase
{
    const char* m_Label;
    std::string m_Typed;
    bool m_Chosen;
    const char* m_Stderr; // the whole of stderr
};

void PrintTo(const XTypedCase& c, std::ostream* os)
{
    *os << c.m_Label;
}

class TypedName : public ::testing::TestWithParam<XTypedCase>
{
};
} // namespace

TEST_P(TypedName, ReturnChoosesWhatFitsTheBuffer)
{
    const XTypedCase& c = GetParam();
    char name[512] = "untouched";
    pid_t driver = StartDriver(TypeAndReturn("TYPED", c.m_Typed));
    XStderrCapture capture;
    int chosen = OpenFileDialog(name);
    std::string errors = capture.Stop();
    EXPECT_EQ(WaitDriver(driver), 0);

    EXPECT_EQ(errors, c.m_Stderr);
    if (c.m_Chosen)
    {
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(std::string(name), c.m_Typed);
        EXPECT_EQ(std::string(g_FileName), c.m_Typed);
    }
    else
    {
        EXPECT_EQ(chosen, 0);
        EXPECT_STREQ(name, "untouched");
        EXPECT_STREQ(g_FileName, "");
    }
}

INSTANTIATE_TEST_SUITE_P(FileDialog, TypedName,
                         ::testing::Values(XTypedCase{"with_space", "/tmp/scene one.txt", true, ""},
                                           XTypedCase{"longest_that_fits", LongName(511), true, ""},
                                           // cutting it would name another file
                                           XTypedCase{"one_too_long", LongName(512), false,
                                                      "File name longer than 511 characters refused\n"}),
                         [](const ::testing::TestParamInfo<XTypedCase>& p)
                         { return std::string(p.param.m_Label); });

TEST(FileDialog, EscapeAndCloseChooseNothing)
{
    const char* ways[] = {"xdotool key Escape", "\"$WMCLOSE\" \"$wid\""};
    setenv("WMCLOSE", WMCLOSE, 1);
    for (const char* way : ways)
    {
        SCOPED_TRACE(way);
        char name[512] = "untouched";
        pid_t driver = StartDriver(way);
        EXPECT_EQ(OpenFileDialog(name), 0);
        EXPECT_EQ(WaitDriver(driver), 0);
        EXPECT_STREQ(name, "untouched");
    }
}

// The exporter asks twice; the second dialog must work and say nothing on stderr.
TEST(FileDialog, SecondDialogChoosesAgainQuietly)
{
    char first[512] = "", second[512] = "";
    pid_t driver = StartDriver(TypeAndReturn("FIRST", "/tmp/in.ma") + " && " +
                               "wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^File "
                               "selection$' | head -1) && xdotool windowfocus --sync \"$wid\" && " +
                               TypeAndReturn("SECOND", "/tmp/out.txt"));
    XStderrCapture capture;
    EXPECT_EQ(OpenFileDialog(first), 1);
    EXPECT_EQ(SaveFileDialog(second), 1);
    EXPECT_EQ(capture.Stop(), "");
    EXPECT_EQ(WaitDriver(driver), 0);
    EXPECT_STREQ(first, "/tmp/in.ma");
    EXPECT_STREQ(second, "/tmp/out.txt");
}

// GTK+ would set the user's locale; under a comma-decimal one, C number reading and writing
// would then turn "1.5" into 1 and 2.5 into "2,5".
TEST(FileDialog, CommaDecimalLocaleIsLeftAlone)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/install-deps.sh makes it)";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);

    char name[512] = "";
    pid_t driver = StartDriver("xdotool key Escape");
    EXPECT_EQ(OpenFileDialog(name), 0);
    EXPECT_EQ(WaitDriver(driver), 0);

    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");

    XModel model;
    ASSERT_TRUE(model.Load(TEST_DATA_DIR "/viewer/corner.txt"));
    ASSERT_EQ(model.m_Meshes.size(), 1u);
    ASSERT_EQ(model.m_Meshes[0]->m_Vertices.size(), 4u);
    EXPECT_EQ(model.m_Meshes[0]->m_Vertices[2].m_Position.x, 2.5f);
    EXPECT_EQ(model.m_Meshes[0]->m_Vertices[2].m_Position.y, 1.5f);

    // the test can fail: the locale really writes a comma
    ASSERT_TRUE(std::setlocale(LC_ALL, ""));
    std::snprintf(text, sizeof(text), "%.1f", 2.5);
    EXPECT_STREQ(text, "2,5");
    std::setlocale(LC_ALL, "C");
}
