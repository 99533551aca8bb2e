// scenebench: the scene file's reader, drawing and writer against floors that do only the
// unavoidable work, and against tinyobjloader; prints medians, and ratios taken in one run.
#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "bench/SceneGen.h"
#ifdef SCENEBENCH_WRITERS
#include "bench/WriteBench.h"
#endif
#include "common/FastStream.h"
#include "scene/Model.h"

#include <GL/osmesa.h>
#include <GL/gl.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs each benchmark part over grid scenes of several sizes and prints medians and target checks.
// main parses the options, opens one GL context if drawing is wanted, then for each size makes the
// scene files and hands them to the parts in the order read, draw, export, memory. The read and
// draw parts first prove that the competing paths give equal results and only then time them
// through Measure. The export and memory parts start other programs with Spawn, which leaves the
// child's peak memory in g_LastPeakKiB. A false from any part ends the run with exit code 1.
extern char** environ;

namespace
{
struct XOptions
{
    // Face counts; --sizes replaces the whole list. The last one is also the one that the memory
    // part loads.
    std::vector<long> sizes{10000, 100000, 1000000};
    int runs = 5;
    std::string dir = "/tmp/scenebench";
    std::string exporter; // sceneexport to time; none = not measured
    std::string parts = "read,draw,export,memory";
    // A substring search, not a split at commas, so the order and the separators in parts don't
    // matter.
    bool Wants(const char* part) const { return parts.find(part) != std::string::npos; }
};

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Zero stands for a file that can't be examined; PrintTimings then leaves out its MB/s column.
long FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

std::string ScenePath(const XOptions& o, long faces, const char* extension)
{
    return o.dir + "/grid" + std::to_string(faces) + extension;
}

// Files that exist already are kept, so a later run in the same folder times the same bytes. After
// a change to the generators the old files have to be deleted by hand.
bool Generate(const XOptions& o, long faces)
{
    const XGridScene scene(faces);
    const struct
    {
        const char* extension;
        void (*write)(std::ostream&, const XGridScene&);
    } formats[] = {{".txt", WriteScene}, {".obj", WriteObj}, {".ma", WriteMa}};
    for (const auto& f : formats)
    {
        const std::string path = ScenePath(o, faces, f.extension);
        if (Exists(path))
            continue;
        // The text goes to a .part file and takes its final name only once complete; an
        // interrupted run thus leaves nothing that the Exists test above would take for a finished
        // scene.
        std::ofstream out(path + ".part");
        f.write(out, scene);
        // Closing flushes the stream, so the test of out below also catches an error in the last
        // buffered bytes.
        out.close();
        if (!out || std::rename((path + ".part").c_str(), path.c_str()) != 0)
        {
            std::fprintf(stderr, "scenebench: could not write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// Discards the loader's echo of the top-level tokens.
class XNullBuffer : public std::streambuf
{
protected:
    // not_eof gives a value other than end-of-file, which tells the stream that the character was
    // taken; returning eof would put the echo stream into a failed state.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool ReadModel(XModel& model, std::istream& in)
{
    XNullBuffer null;
    std::ostream echo(&null);
    return model.Read(in, echo);
}

// A missed ratio target is only printed; false means that a reader failed or that the two models
// differ.
bool BenchRead(const XOptions& o, long faces)
{
    const std::string scene = ScenePath(o, faces, ".txt"), obj = ScenePath(o, faces, ".obj");
    std::printf("  read, %ld faces (%ld bytes; OBJ %ld bytes)\n", faces, FileSize(scene), FileSize(obj));

    // The models must agree before their speed means anything.
    {
        XModel fast, floor;
        XFastInput in(scene.c_str());
        if (!ReadModel(fast, in) || !FloorReadScene(scene.c_str(), floor) || !SameMeshes(fast, floor))
        {
            std::fprintf(stderr, "scenebench: the model and the floor parser disagree on %s\n", scene.c_str());
            return false;
        }
    }
    std::vector<XTiming> t = {
        {"model (XFastInput, operator>>)",
         [&] {
             XModel model;
             XFastInput in(scene.c_str());
             return ReadModel(model, in);
         },
         {}},
        {"floor (from_chars, same arrays)",
         [&] {
             XModel model;
             return FloorReadScene(scene.c_str(), model);
         },
         {}},
        {"tinyobjloader (OBJ)",
         [&] {
             tinyobj::attrib_t attrib;
             std::vector<tinyobj::shape_t> shapes;
             std::vector<tinyobj::material_t> materials;
             std::string warn, err;
             // The false keeps polygons whole instead of cutting them into triangles.
             return tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, obj.c_str(), nullptr, false);
         },
         {}},
        {"standard std::ifstream, operator>>",
         [&] {
             XModel model;
             std::ifstream in(scene, std::ios::binary);
             return ReadModel(model, in);
         },
         {}},
    };
    // The standard reader is the slow reference; one round of it is enough at a million faces.
    std::vector<XTiming> slow(t.end() - 1, t.end());
    // The reference is copied out before it leaves t, and comes back at index 3 once timed. The
    // ratios below rely on the order model 0, floor 1, tinyobjloader 2, standard 3.
    t.pop_back();
    // Round 0 comes on top of the count, so at a million faces the slow reader still runs twice:
    // once to warm up and once counted.
    if (!Measure(t, o.runs) || !Measure(slow, faces >= 1000000 ? 1 : o.runs))
        return false;
    t.push_back(slow.front());
    PrintTimings(t, FileSize(scene));
    // The first ratio has the model on top and is better when small; the second has it as the
    // divisor and is better when large: 500 ms against 200 ms gives 2.50 and meets its target.
    const double floorRatio = Ratio(t[0], t[1]), tinyRatio = Ratio(t[2], t[0]);
    PrintRatio("model / floor", floorRatio, "<= 1.3", floorRatio <= 1.3);
    PrintRatio("tinyobjloader / model (speed-up)", tinyRatio, ">= 2.5", tinyRatio >= 2.5);
    // Taken from the two medians, not by Ratio: the standard reader ran in rounds of its own,
    // perhaps fewer, so there are no shared rounds to pair.
    std::printf("    %-52s %6.2fx\n", "standard / model (speed-up)", Median(t[3].ms) / Median(t[0].ms));
    return true;
}

// One offscreen frame: the viewer's fixed state, the whole grid in view.
class XOffscreen
{
public:
    bool Open()
    {
        m_Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        // The buffer gets its full 640 * 480 * 4 = 1228800 bytes before the context is made
        // current, because OSMesa draws straight into this memory. It must not be resized while
        // the context is in use.
        m_Pixels.assign(size_t(Width) * Height * 4, 0);
        if (!m_Context || !OSMesaMakeCurrent(m_Context, m_Pixels.data(), GL_UNSIGNED_BYTE, Width, Height))
            return false;
        glViewport(0, 0, Width, Height);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-50, 4050, -2100, 2100, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(60, 1, 0, 0);
        return glGetString(GL_RENDERER) != nullptr;
    }
    ~XOffscreen()
    {
        // The context is still null when Open was never called, as in a run without the draw part.
        if (m_Context)
            OSMesaDestroyContext(m_Context);
    }
    const std::vector<unsigned char>& Pixels() const { return m_Pixels; }
    static constexpr int Width = 640, Height = 480;

private:
    OSMesaContext m_Context = nullptr;
    std::vector<unsigned char> m_Pixels;
};

// glFinish waits until the drawing is done, so a timed frame covers the rendering and not just the
// issuing of commands. A GL error makes the frame count as failed.
bool Frame(const std::function<void()>& draw)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

bool BenchDraw(const XOptions& o, long faces, const XOffscreen& gl)
{
    std::printf("  draw, %ld faces, one frame on OSMesa %s\n", faces, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    XModel model;
    XFastInput in(ScenePath(o, faces, ".txt").c_str());
    if (!ReadModel(model, in))
        return false;
    // Prepare is timed by itself, so building the flat arrays stays out of the frame times and is
    // printed as its own figure.
    const double start = Now();
    model.Prepare();
    const double prepared = Now() - start;
    const XFlatScene flat(model);

    // The array path must draw the per-face path's picture before its speed means anything.
    model.m_DrawPerFace = true;
    Frame([&] { model.gl(); });
    // A copy, since the next frame overwrites the same buffer. One differing byte is enough to
    // reject the array path.
    const std::vector<unsigned char> reference = gl.Pixels();
    model.m_DrawPerFace = false;
    Frame([&] { model.gl(); });
    if (gl.Pixels() != reference)
    {
        std::fprintf(stderr, "scenebench: the array path's frame differs from the per-face path's\n");
        return false;
    }

    std::vector<XTiming> t = {
        {"XModel::gl (flat arrays)", [&] { return Frame([&] { model.gl(); }); }, {}},
        {"XModel::gl, face by face",
         [&] {
             // The flag is set back within the run because the timings take turns on one model: in
             // the next round the first entry has to find the array path again.
             model.m_DrawPerFace = true;
             const bool ok = Frame([&] { model.gl(); });
             model.m_DrawPerFace = false;
             return ok;
         },
         {}},
        {"bare loop over flat arrays", [&] { return Frame([&] { flat.Draw(); }); }, {}},
    };
    if (!Measure(t, o.runs))
        return false;
    PrintTimings(t, 0);
    // Both ratios share the bare loop as divisor, so they can be compared with each other: 6 ms
    // and 11 ms against 10 ms give 0.60 and 1.10, and both meet their targets.
    const double arrays = Ratio(t[0], t[2]), perFace = Ratio(t[1], t[2]);
    PrintRatio("XModel::gl (flat arrays) / bare immediate loop", arrays, "<= 0.7", arrays <= 0.7);
    PrintRatio("XModel::gl, face by face / bare immediate loop", perFace, "<= 1.2", perFace <= 1.2);
    const double own = double(ModelBytes(model)), added = double(DrawArrayBytes(model));
    std::printf("    flat arrays %.1f MiB, built in %.1f ms; the model's own arrays %.1f MiB\n", added / 1048576,
                prepared, own / 1048576);
    std::printf("    %-52s %6.2fx\n", "flat arrays / the model's own arrays", added / own);
    return true;
}

// The peak resident set of the last process Spawn waited for, in KiB.
long g_LastPeakKiB = 0;

// Runs args[0], a path since PATH isn't searched, waits for it and returns its exit code, or -1
// when it couldn't be started or was ended by a signal. With quietOutput the child's standard
// output goes to that file; its standard error stays visible.
int Spawn(const std::vector<std::string>& args, const char* quietOutput)
{
    std::vector<char*> argv;
    // argv only borrows the strings of args, which outlive the call. The const_cast serves
    // posix_spawn's signature.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quietOutput)
        posix_spawn_file_actions_addopen(&actions, 1, quietOutput, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    // This value doesn't read as a normal exit, so if the start fails and wait4 never runs, the
    // function returns -1. usage then stays zero, and so does the recorded peak.
    int status = -1;
    struct rusage usage = {};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        wait4(pid, &status, 0, &usage);
    g_LastPeakKiB = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh process is needed because a peak resident set never goes down: measured here, it would
// still show the largest earlier benchmark.
bool BenchMemory(const XOptions& o, long faces, const std::string& loader)
{
    const std::string scene = ScenePath(o, faces, ".txt"), report = o.dir + "/memory.txt";
    std::printf("  memory, loading %ld faces with XModel::Load in a fresh process (sceneload)\n", faces);
    if (Spawn({loader, scene, report}, "/dev/null") != 0)
        return false;
    long before = 0, peak = 0, own = 0, flat = 0;
    // The report holds two resident sets in KiB, then two array sizes in bytes, hence the division
    // by 1024 below. Arrays of 104857600 bytes are 102400 KiB, and a peak of 112640 KiB then gives
    // 1.10.
    std::ifstream(report) >> before >> peak >> own >> flat;
    // XModel::Load also builds the flat arrays for drawing; both kinds are what the model holds.
    const double kib = (own + flat) / 1024.0;
    std::printf("    model's arrays %.1f MiB and flat arrays %.1f MiB; peak RSS %.1f MiB, of which %.1f MiB before loading\n",
                own / 1048576.0, flat / 1048576.0, peak / 1024.0, before / 1024.0);
    PrintRatio("peak RSS / all arrays", peak / kib, "<= 1.15", peak / kib <= 1.15);
    std::printf("    (faces' corner arrays come from the corner pool's blocks, with no malloc header on each)\n");
    PrintRatio("(peak RSS - RSS before loading) / all arrays", (peak - before) / kib, "<= 1.15",
               (peak - before) / kib <= 1.15);

    return true;
}

bool BenchExport(const XOptions& o, long faces)
{
    const std::string ma = ScenePath(o, faces, ".ma"), out = o.dir + "/exported.txt";
    std::printf("  export, %ld faces (%ld bytes of Maya ASCII)\n", faces, FileSize(ma));
    // A missing exporter is no failure, so the parts after this one still run.
    if (o.exporter.empty())
    {
        std::printf("    not measured: no sceneexport beside the build's bench/ and no --exporter given\n");
        return true;
    }
    // This first run isn't timed. It shows that the exporter works and yields the scene that the
    // writing floor puts out again below.
    if (Spawn({o.exporter, ma, out}, "/dev/null") != 0)
    {
        std::fprintf(stderr, "scenebench: %s %s failed\n", o.exporter.c_str(), ma.c_str());
        return false;
    }
    // Saved now, because the timed runs below go through Spawn too and overwrite g_LastPeakKiB.
    const long peak = g_LastPeakKiB;
    XModel records;
    if (!FloorReadScene(out.c_str(), records))
        return false;
    // The two floors together stand for the exporter's job of reading the .ma and writing the
    // scene. An unreadable .ma or one without tokens gives -1 or 0, which fails the run.
    std::vector<XTiming> t = {
        {"sceneexport (whole process)", [&] { return Spawn({o.exporter, ma, out}, "/dev/null") == 0; }, {}},
        {"floor: tokenize the .ma", [&] { return FloorTokenizeMa(ma.c_str()) > 0; }, {}},
        {"floor: one buffer, write(2)", [&] { return FloorWriteScene(records, (out + ".floor").c_str()); }, {}},
    };
    if (!Measure(t, o.runs))
        return false;
    PrintTimings(t, 0);
    // Ratio takes a single timing as divisor, so the sum of both floors is formed here, round by
    // round: 300 ms against 150 + 60 ms gives 1.43, within the target.
    std::vector<double> r;
    for (size_t i = 0; i < t[0].ms.size(); ++i)
        r.push_back(t[0].ms[i] / (t[1].ms[i] + t[2].ms[i]));
    const double ratio = Median(r);
    PrintRatio("sceneexport / (tokenize + floor)", ratio, "<= 1.5", ratio <= 1.5);
    std::printf("      per run:");
    for (double x : r)
        std::printf(" %.2f", x);
    std::printf("\n    sceneexport's peak memory %.1f MiB\n", peak / 1024.0);
    return true;
}

// o is read only when the writers are built in, hence maybe_unused.
bool BenchSceneWriting([[maybe_unused]] const XOptions& o, long faces)
{
    std::printf("  scene writing alone, %ld faces\n", faces);
#ifdef SCENEBENCH_WRITERS
    return BenchWriting(ScenePath(o, faces, ".ma"), o.dir, o.runs);
#else
    std::printf("    not measured: built without the exporter's writers\n");
    return true;
#endif
}

// The program `name` in the folder of `self`.
std::string Beside(const std::string& self, const char* name)
{
    // The slash is kept: /b/bench/scenebench gives /b/bench/ plus name. A self without a slash
    // gives ./name, which is looked up in the current folder.
    const size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string("./") : self.substr(0, slash + 1)) + name;
}

// Options come in pairs of name and value, so a name without a value or an unknown name is
// refused. o may be partly changed by then.
bool ParseOptions(int argc, char** argv, XOptions& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        if (a == "--sizes")
        {
            o.sizes.clear();
            for (const char* p = v; *p;)
            {
                char* end;
                const long n = std::strtol(p, &end, 10);
                // end == p means that no digit was found. Sizes have to be positive multiples of
                // 100: 10000,250 is refused at the 250.
                if (end == p || n <= 0 || n % 100 != 0)
                    return false;
                o.sizes.push_back(n);
                // Steps over one comma if there is one, so a comma at the end of the list is
                // accepted.
                p = *end == ',' ? end + 1 : end;
            }
        }
        else if (a == "--runs")
            o.runs = std::max(1, std::atoi(v));
        else if (a == "--dir")
            o.dir = v;
        else if (a == "--exporter")
            o.exporter = v;
        else if (a == "--parts")
            o.parts = v;
        else
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    XOptions o;
    if (!ParseOptions(argc, argv, o))
    {
        std::fprintf(stderr, "usage: scenebench [--sizes 10000,100000,1000000] [--runs 5] [--dir DIR]\n"
                             "                  [--exporter PATH/sceneexport] [--parts read,draw,export,memory]\n");
        return 2;
    }
    if (o.exporter.empty() && Exists(Beside(argv[0], "../exporter/sceneexport")))
        o.exporter = Beside(argv[0], "../exporter/sceneexport"); // the build tree's
    // The result isn't looked at, since the folder may exist already.
    mkdir(o.dir.c_str(), 0755);
    std::printf("scenebench: median of %d runs; each ratio is the median of the ratios within one run\n", o.runs);
    XOffscreen gl;
    if (o.Wants("draw") && !gl.Open())
    {
        std::fprintf(stderr, "scenebench: no OSMesa context\n");
        return 1;
    }
    for (long faces : o.sizes)
    {
        if (!Generate(o, faces))
            return 1;
        std::printf("%ld faces\n", faces);
        if (o.Wants("read") && !BenchRead(o, faces))
            return 1;
        if (o.Wants("draw") && !BenchDraw(o, faces, gl))
            return 1;
        if (o.Wants("export") && (!BenchExport(o, faces) || !BenchSceneWriting(o, faces)))
            return 1;
        if (o.Wants("memory") && faces == o.sizes.back() && !BenchMemory(o, faces, Beside(argv[0], "sceneload")))
            return 1;
        // Puts out this size's results before the next size starts, even when stdout is a pipe or
        // a file.
        std::fflush(stdout);
    }
    return 0;
}
