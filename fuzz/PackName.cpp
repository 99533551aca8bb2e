// Proves the fuzzing toolchain: the pack name rule on any scene name.
#include <cstddef>
#include <cstdint>
#include <string>
#include "common/TexturePackName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string pack = TexturePackName(name);
    if (pack.size() < 3 || pack.compare(pack.size() - 3, 3, "tex") != 0)
        __builtin_trap();
    return 0;
}
