// The scene writing alone: the exporter's mesh writer on a Maya ASCII scene, into the fast
// stream and into a plain std::ofstream, against the to_chars writer of the same records.
#pragma once

#include <string>

// Opens `ma` with the Maya stand-in, then times the writing only; false on a failure.
bool BenchWriting(const std::string& ma, const std::string& dir, int runs);
