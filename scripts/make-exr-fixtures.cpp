// Writes the EXR fixtures of tests/data/images: the probe picture (4 x 2) in half and float
// channels, with and without alpha, and as luminance. Built and run by make-image-fixtures.sh.
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include <string>
#include <vector>

// Linear values, the top row first: clamped (-1, 2, 4) and small (0.002) values included.
static const float g_Colour[2][4][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0.6f, 4}},
                                       {{1, 1, 1}, {0, 0, 0}, {-1, 0.002f, 0.75f}, {0.2f, 0.2f, 0.2f}}};
static const float g_Alpha[2][4] = {{1, 1, 1, 1}, {0.25f, 1, 2, 0}};

template <typename T> static void Write(const std::string& path, Imf::PixelType type, bool alpha)
{
    const int width = 4, height = 2;
    Imf::Header header(width, height);
    header.compression() = Imf::ZIP_COMPRESSION;
    const char* names[4] = {"R", "G", "B", "A"};
    static T pixels[4][2][4];
    for (int c = 0; c < (alpha ? 4 : 3); ++c)
        header.channels().insert(names[c], Imf::Channel(type));
    Imf::FrameBuffer buffer;
    for (int c = 0; c < 4; ++c)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[c][y][x] = T(c < 3 ? g_Colour[y][x][c] : g_Alpha[y][x]);
        buffer.insert(names[c], Imf::Slice(type, reinterpret_cast<char*>(&pixels[c][0][0]), sizeof(T),
                                           sizeof(T) * width));
    }
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(buffer);
    file.writePixels(height);
}

// Named channels at full resolution, each given the picture's red values: a grey (Y) file, and
// one with chroma (Y, RY, BY), which the reader refuses.
static void WriteNamed(const std::string& path, const std::vector<std::string>& names)
{
    const int width = 4, height = 2;
    Imf::Header header(width, height);
    static half pixels[2][4];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y][x] = half(g_Colour[y][x][0]);
    Imf::FrameBuffer buffer;
    for (const std::string& name : names)
    {
        header.channels().insert(name, Imf::Channel(Imf::HALF));
        buffer.insert(name, Imf::Slice(Imf::HALF, reinterpret_cast<char*>(&pixels[0][0]), sizeof(half),
                                       sizeof(half) * width));
    }
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(buffer);
    file.writePixels(height);
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    Write<half>(dir + "/half-rgb.exr", Imf::HALF, false);
    Write<half>(dir + "/half-rgba.exr", Imf::HALF, true);
    Write<float>(dir + "/float-rgb.exr", Imf::FLOAT, false);
    Write<float>(dir + "/float-rgba.exr", Imf::FLOAT, true);
    WriteNamed(dir + "/grey.exr", {"Y"});
    WriteNamed(dir + "/chroma.exr", {"Y", "RY", "BY"});
    return 0;
}
