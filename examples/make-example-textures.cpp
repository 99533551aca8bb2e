// Writes the two texture images of examples/room.ma into a folder: bricks.png, 200 x 120
// and opaque (not a power of two, so the exporter resizes it), and glass.png, 64 x 64 with
// an alpha that falls off from the centre (so the exporter keeps its alpha bytes).
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make-example-textures folder\n");
        return 2;
    }
    std::string folder = argv[1];

    // bricks: rows of 40 x 20 bricks, every other row shifted by half a brick, grey mortar
    const int bw = 200, bh = 120;
    std::vector<unsigned char> bricks(bw * bh * 3);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
        {
            int shifted = (y / 20) % 2 ? x + 20 : x;
            bool mortar = y % 20 < 2 || shifted % 40 < 2;
            unsigned char* p = &bricks[(y * bw + x) * 3];
            p[0] = mortar ? 200 : (unsigned char)(150 + (x * 7 + y * 3) % 40);
            p[1] = mortar ? 200 : 60;
            p[2] = mortar ? 190 : 40;
        }

    // glass: blue-green, opaque at the centre and nearly clear at the corners
    const int gs = 64;
    std::vector<unsigned char> glass(gs * gs * 4);
    for (int y = 0; y < gs; ++y)
        for (int x = 0; x < gs; ++x)
        {
            double dx = (x + 0.5) / gs - 0.5, dy = (y + 0.5) / gs - 0.5;
            double r = std::sqrt(dx * dx + dy * dy) / std::sqrt(0.5);
            unsigned char* p = &glass[(y * gs + x) * 4];
            p[0] = 40;
            p[1] = (unsigned char)(120 + 100 * (1 - r));
            p[2] = 220;
            p[3] = (unsigned char)(255 * (1 - 0.9 * r));
        }

    if (!stbi_write_png((folder + "/bricks.png").c_str(), bw, bh, 3, bricks.data(), bw * 3) ||
        !stbi_write_png((folder + "/glass.png").c_str(), gs, gs, 4, glass.data(), gs * 4))
    {
        std::fprintf(stderr, "Could not write the images into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
