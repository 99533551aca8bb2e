// scenesnap's command line. Numbers go through <charconv>, so the user's locale never matters.
#include "viewer/SnapOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Holds the help text and turns argv into an XSnapOptions, stopping at the first argument it
// cannot take with a one-line reason. The loop handles flags first, then positional names, then
// options with a value, which go through the ParseWhole overloads and ParsePair. Rules that
// involve several options wait until the loop ends, so arguments may come in any order. After a
// failure the options may be partly filled and should not be used.
const char* const g_SnapUsage =
    "usage: scenesnap SCENEFILE OUT.png [options]\n"
    "Renders one frame of a scene file offscreen, as sceneview would show it, into a PNG.\n"
    "  --size WxH        picture size in pixels (640x480)\n"
    "  --zoom Z          distance from the eye (15)\n"
    "  --rotx A          degrees about x (0)\n"
    "  --roty A          degrees about y (0.001)\n"
    "  --pan X,Y         pan in scene units (0,0)\n"
    "  --fit             zoom and pan that frame the scene, after the turn; without\n"
    "                    --zoom, --pan or --fit a scene that does not fit the start\n"
    "                    view is framed, as sceneview starts\n"
    "  --per-face        draw face by face (the reference) instead of from arrays\n"
    "  --compare REF.png compare with a reference picture and print the difference\n"
    "  --threshold T     largest mean absolute difference per channel, 0-255, that\n"
    "                    still passes (1)\n"
    "  --verbose         echo the scene file's top-level tokens, as sceneview does\n"
    "  --help            this text\n"
    "Exit status: 0 done (and the picture matches), 1 the picture differs from the\n"
    "reference, 2 bad command line, 3 the scene, the reference or the PNG failed.\n";

namespace
{
constexpr int kMaxSide = 8192; // 8192 * 8192 * 4 bytes = 256 MiB of colour buffer

// Succeeds only if the number uses up the whole text: "1.5x" stops at the x and is refused, as are
// an empty text, a leading space and a leading plus. from_chars also accepts "inf" and "nan",
// which isfinite turns away.
bool ParseWhole(const std::string& text, float& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseWhole(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// "12.5" stops at the dot and is refused, and a number too large for int sets ec. Negative numbers
// pass, so the caller checks the range.
bool ParseWhole(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "AxB" or "A,B" split at the first separator; both halves must be whole numbers.
template <typename T> bool ParsePair(const std::string& text, char separator, T& first, T& second)
{
    // "640x480" splits at 3 into 640 and 480. "1,2,3" leaves "2,3" as the second half, which
    // ParseWhole refuses; an empty half fails too. When only the second half is bad, first has
    // already been changed.
    size_t at = text.find(separator);
    return at != std::string::npos && ParseWhole(text.substr(0, at), first) &&
           ParseWhole(text.substr(at + 1), second);
}
} // namespace

bool ParseSnapOptions(int argc, const char* const* argv, XSnapOptions& options, std::string& error)
{
    // Values from an earlier call are cleared, so what is not given gets its default.
    options = XSnapOptions();
    bool thresholdGiven = false;
    int positional = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            options.m_Help = true;
            // Returns at once, so help works without the two file names and whatever follows it is
            // not looked at.
            return true;
        }
        if (arg == "--verbose")
        {
            options.m_Verbose = true;
            continue;
        }
        if (arg == "--fit" || arg == "--per-face")
        {
            (arg == "--fit" ? options.m_Fit : options.m_PerFace) = true;
            continue;
        }
        // A single dash does not make an option: "-a.png" is taken as a file name, while a bare
        // "--" goes on and ends as an unknown option.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0)
        {
            if (positional == 0)
                options.m_Scene = arg;
            else if (positional == 1)
                options.m_Output = arg;
            else
            {
                error = "unexpected argument \"" + arg + "\"";
                return false;
            }
            ++positional;
            continue;
        }

        // --name=value or --name value
        std::string name = arg;
        std::string value;
        // Only the first equals sign splits, so "--compare=a=b.png" gives the value "a=b.png".
        size_t equals = arg.find('=');
        if (equals != std::string::npos)
        {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        // The plain flags were taken above, so only a form such as "--fit=1" gets here.
        if (name == "--fit" || name == "--per-face")
        {
            error = name + " takes no value";
            return false;
        }
        static const char* const known[] = {"--size", "--zoom",    "--rotx",     "--roty",
                                            "--pan",  "--compare", "--threshold"};
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || name == k;
        // Checked before a value is fetched, so a mistyped last option is reported as unknown
        // rather than as lacking a value.
        if (!isKnown)
        {
            error = "unknown option " + name;
            return false;
        }
        if (equals == std::string::npos)
        {
            if (i + 1 >= argc)
            {
                error = name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, which lets "--pan -1,2" work;
            // "--rotx --fit" therefore reports "--fit" as a bad value. The increment keeps the
            // loop from reading it again.
            value = argv[++i];
        }

        bool ok = true;
        if (name == "--size")
            ok = ParsePair(value, 'x', options.m_Width, options.m_Height) && options.m_Width >= 1 &&
                 options.m_Height >= 1 && options.m_Width <= kMaxSide && options.m_Height <= kMaxSide;
        else if (name == "--zoom")
        {
            ok = ParseWhole(value, options.m_Zoom);
            // Records that the option was given, not that it changed anything: "--zoom 15" equals
            // the default yet still keeps StartCamera from framing the scene.
            options.m_ZoomOrPanGiven = true;
        }
        else if (name == "--rotx")
            ok = ParseWhole(value, options.m_RotX);
        else if (name == "--roty")
            ok = ParseWhole(value, options.m_RotY);
        else if (name == "--pan")
        {
            ok = ParsePair(value, ',', options.m_PanX, options.m_PanY);
            options.m_ZoomOrPanGiven = true;
        }
        else if (name == "--compare")
        {
            options.m_Reference = value;
            // An empty m_Reference means no comparison, so "--compare=" is refused rather than
            // silently skipping it.
            ok = !value.empty();
        }
        else if (name == "--threshold")
        {
            ok = ParseWhole(value, options.m_Threshold) && options.m_Threshold >= 0.0 &&
                 options.m_Threshold <= 255.0;
            // The default of 1 cannot show whether the user gave a threshold, so a separate flag
            // remembers it for the check after the loop.
            thresholdGiven = true;
        }
        if (!ok)
        {
            error = "bad value \"" + value + "\" for " + name;
            return false;
        }
    }
    if (positional < 2)
    {
        error = positional == 0 ? "missing SCENEFILE and OUT.png" : "missing OUT.png";
        return false;
    }
    // FrameScene overwrites zoom, tx and ty, so values given by hand would be lost; the angles are
    // kept, so --rotx and --roty combine with --fit.
    if (options.m_Fit && options.m_ZoomOrPanGiven)
    {
        error = "--fit chooses zoom and pan itself: drop --zoom and --pan";
        return false;
    }
    if (thresholdGiven && options.m_Reference.empty())
    {
        error = "--threshold needs --compare";
        return false;
    }
    return true;
}
