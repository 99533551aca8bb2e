// scenegen FACES DIR: writes DIR/gridFACES.{txt,obj,ma}, the same quad grid in three formats.
#include "bench/SceneGen.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

// Builds one grid scene from the face count in the arguments and hands it to three writers in
// turn, so the three files describe the same geometry; the first file that fails ends the run with
// status 1.
int main(int argc, char** argv)
{
    long faces = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), faces).ec != std::errc() ||
        faces <= 0 || faces % 100 != 0)
    {
        std::fprintf(stderr, "usage: scenegen FACES DIR (FACES a positive multiple of 100)\n");
        return 2;
    }
    const XGridScene scene(faces);
    const std::string base = std::string(argv[2]) + "/grid" + argv[1];
    const struct
    {
        const char* extension;
        void (*write)(std::ostream&, const XGridScene&);
    } formats[] = {{".txt", WriteScene}, {".obj", WriteObj}, {".ma", WriteMa}};
    for (const auto& f : formats)
    {
        std::ofstream out(base + f.extension);
        f.write(out, scene);
        // Closing first flushes the last characters, so the test below also catches a failure
        // there, such as a full disk.
        out.close();
        if (!out)
        {
            std::fprintf(stderr, "scenegen: could not write %s%s\n", base.c_str(), f.extension);
            return 1;
        }
    }
    return 0;
}
