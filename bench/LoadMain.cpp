// sceneload SCENE REPORT: loads SCENE with XModel::Load and writes to REPORT the resident set
// before loading and at its peak (KiB), the bytes of the model's arrays and of its flat arrays
// for drawing. A program of its
// own, linking only the scene library, so that its peak is the loader's.
#include "bench/Floors.h"
#include "scene/Model.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
long StatusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const long before = StatusKib("VmRSS:");
    XModel model; // no pack beside the scene: Load makes no OpenGL call
    const bool ok = model.Load(argv[1]);
    const long peak = StatusKib("VmHWM:");
    std::ofstream(argv[2]) << before << " " << peak << " " << ModelBytes(model) << " " << DrawArrayBytes(model)
                             << "\n";
    return ok ? 0 : 1;
}
