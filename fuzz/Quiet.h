// The readers warn on stderr for every broken statement, which would drown a fuzzer's log.
#pragma once
#include <cstdlib>
#include <iostream>

// Silences the readers' warnings unless FUZZ_VERBOSE is set (to replay one input with them).
inline void SilenceWarnings()
{
    if (!std::getenv("FUZZ_VERBOSE"))
        std::cerr.rdbuf(nullptr);
}
