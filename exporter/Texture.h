// The texture pack writer and the texture registry, which maps a file texture node's name
// to its texture number: its 1-based position in the pack.
#pragma once
#include <cstdio>
#include <map>
#include <string>

class MImage;
class MString;

extern std::map<std::string, unsigned int> g_TextureToID_Map;
extern unsigned int id_gen; // the last texture number handed out

unsigned int GetTextureID(const MString& name); // 0 = not registered (or empty)

// Registers the scene's file textures and writes the pack into the file packName (directly:
// the caller writes to a temporary and renames it). False when the pack could not be
// written; the registry is filled all the same.
bool DoTextures(const char* packName);

// One pack entry: header and pixels, resized to power-of-two sides first. False on a
// write error.
bool OutputTexture(FILE* file, MImage& image);

bool IsPowerOfTwo(unsigned int n);     // 2 to 1024 only
unsigned char LogIt(unsigned short n); // k for n = 2^k, else 0
bool Is24Bit(const unsigned char* pixels, unsigned short width, unsigned short height); // alpha constant
