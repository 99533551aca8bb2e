// Writes the bundled example: room.scn (three materials, three meshes, two lights) and its
// texture pack room.tex (a checkerboard and a striped image), in the exporter's formats.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <locale>
#include <string>
#include <vector>

namespace
{

// The values of one colour line of a material. In WriteScene only the "color" channels name an
// image; the others leave texture at 0.
struct Channel
{
    float r, g, b, a;
    unsigned texture; // 1-based image of the pack, 0 = none
};

// Gives the token order of OutputMaterialColor in the exporter, for example "color 0.6 0.8 1 1
// tex= 2" for the striped material.
void WriteChannel(std::ostream& out, const char* label, const Channel& c)
{
    out << "\t" << label << " " << c.r << " " << c.g << " " << c.b << " " << c.a << " tex= " << c.texture
        << "\n";
}

const Channel kBlack = {0, 0, 0, 1, 0};

// Also carries texture coordinates, where z is ignored, and light colours, where x, y, z hold red,
// green, blue.
struct Point
{
    float x, y, z;
};

struct Face
{
    int material;                          // 1-based, 0 = none
    // These indices count from 0, unlike the material number.
    std::vector<std::vector<int>> corners; // vertex, normal[, texture coordinate]
};

// The counts come from the lists themselves, so they cannot disagree with the rows below them.
// Nothing checks the corners: each needs two indices, and a third when uvs is not empty, or the
// reads below run past its end.
void WriteMesh(std::ostream& out, const char* name, const std::vector<Point>& vertices,
               const std::vector<Point>& normals, const std::vector<Point>& uvs,
               const std::vector<Face>& faces)
{
    out << "MESH " << name << "\n\tVertexCount= " << vertices.size() << "\n\tNormalCount= " << normals.size()
        << "\n\tTexCoordCount= " << uvs.size() << "\n\tFaceCount= " << faces.size() << "\n";
    out << "\n\tVertices\n";
    for (const Point& v : vertices)
        out << "\t\t" << v.x << " " << v.y << " " << v.z << "\n";
    out << "\n\tNormals\n";
    for (const Point& n : normals)
        out << "\t\t" << n.x << " " << n.y << " " << n.z << "\n";
    // An empty list leaves out the whole block, heading included; TexCoordCount= 0 has already
    // announced that.
    if (!uvs.empty())
    {
        out << "\n\tTexCoords\n";
        for (const Point& uv : uvs)
            out << "\t\t" << uv.x << " " << uv.y << "\n";
    }
    for (const Face& face : faces)
    {
        out << "\n\tFACE " << face.corners.size() << "\n\t\tMat= " << face.material << "\n";
        for (const std::vector<int>& corner : face.corners)
        {
            out << "\t\t" << corner[0] << " " << corner[1];
            // The test is on the mesh, not on the corner: the untextured quad's corners still hold
            // a third index, which is dropped here.
            if (!uvs.empty())
                out << " " << corner[2];
            out << "\n";
        }
    }
    out << "\n";
}

void WriteLight(std::ostream& out, const char* name, const char* type, Point color, float intensity,
                Point position)
{
    out << "LIGHT " << name << "\n\tType=\t" << type << "\n\tColor=\t" << color.x << " " << color.y << " "
        << color.z << "\n\tIntensity=\t" << intensity << "\n\tPosition=\t" << position.x << " " << position.y
        << " " << position.z << "\n";
}

// A quad facing +z, corners counter-clockwise from the lower left.
void WriteQuad(std::ostream& out, const char* name, float x0, float x1, int material, bool textured)
{
    const std::vector<Point> vertices = {{x0, -2, 0}, {x1, -2, 0}, {x1, 2, 0}, {x0, 2, 0}};
    const std::vector<Point> uvs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // All four corners share normal 0, and corner k takes vertex k and texture coordinate k, so
    // the image fills the quad once.
    WriteMesh(out, name, vertices, {{0, 0, 1}}, textured ? uvs : std::vector<Point>(),
              {{material, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}}}});
}

// h is half the edge: 1.5 gives a cube from -1.5 to 1.5 on each axis, centred on the origin.
void WriteCube(std::ostream& out, const char* name, float h, int material)
{
    std::vector<Point> vertices;
    for (int i = 0; i < 8; ++i)
        vertices.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    // The order must match the rows of sides, because row s is written with normal s: row 0 holds
    // the vertices with x = h and takes +x.
    const std::vector<Point> normals = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const std::vector<Point> uvs = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // vertex i has x from bit 0, y from bit 1, z from bit 2; each side counter-clockwise seen from outside
    const int sides[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<Face> faces;
    for (int s = 0; s < 6; ++s)
    {
        Face face{material, {}};
        for (int k = 0; k < 4; ++k)
            face.corners.push_back({sides[s][k], s, k});
        faces.push_back(face);
    }
    WriteMesh(out, name, vertices, normals, uvs, faces);
}

// Materials are numbered by their order here, and the meshes below refer to them as 1, 3 and 2, so
// moving or inserting a material means changing those arguments. The texture numbers likewise
// follow the order of the PutImage calls in WritePack.
bool WriteScene(const std::string& path)
{
    std::ofstream out(path);
    // Set before the first number is written, so that decimals use '.' and counts have no digit
    // grouping, whatever the global locale is.
    out.imbue(std::locale::classic());
    // 1: the checkerboard on white Phong
    out << "PHONG checkerPhong\n";
    WriteChannel(out, "ambientColor", kBlack);
    WriteChannel(out, "color", {1, 1, 1, 1, 1});
    WriteChannel(out, "specularColor", {0.2f, 0.2f, 0.2f, 1, 0});
    WriteChannel(out, "incandescence", kBlack);
    WriteChannel(out, "transparency", kBlack);
    out << "\tshininess 20\n";
    // 2: plain green
    out << "LAMBERT greenLambert\n";
    WriteChannel(out, "ambientColor", kBlack);
    WriteChannel(out, "color", {0.1f, 0.8f, 0.1f, 1, 0});
    WriteChannel(out, "incandescence", kBlack);
    WriteChannel(out, "transparency", kBlack);
    // 3: the stripes on light blue Blinn
    out << "BLINN stripeBlinn\n";
    WriteChannel(out, "ambientColor", kBlack);
    WriteChannel(out, "color", {0.6f, 0.8f, 1, 1, 2});
    WriteChannel(out, "specularColor", {0.5f, 0.5f, 0.5f, 1, 0});
    WriteChannel(out, "incandescence", kBlack);
    WriteChannel(out, "transparency", kBlack);
    out << "\teccentricity 0.3\n\tspecularRollOff 0.7\n";

    WriteQuad(out, "checkerQuadShape", -7, -3, 1, true);
    WriteLight(out, "keyLight", "pointLight", {1, 1, 1}, 1, {0, 0, 12});
    WriteCube(out, "stripeCubeShape", 1.5f, 3);
    WriteQuad(out, "greenQuadShape", 3, 7, 2, false);
    WriteLight(out, "warmLight", "directionalLight", {0.4f, 0.3f, 0.1f}, 0.5f, {0, 8, 4});
    out << "\n";
    out.close();
    // A stream that failed to open or to write stays failed, and close() adds an error of the last
    // flush, so this one test covers every step.
    return bool(out);
}

// Appends the two bytes of an ImageHeader, then the pixels. The caller must pass exactly
// 2^widthLog * 2^heightLog * (format + 1) bytes, as the size is not checked. For the checkerboard
// the first byte is 3 + 16 * 3 = 51 and 8 * 8 * 3 = 192 pixel bytes follow.
void PutImage(std::vector<unsigned char>& pack, int widthLog, int heightLog, int format,
              const std::vector<unsigned char>& pixels)
{
    pack.push_back((unsigned char)(widthLog + 16 * heightLog));
    pack.push_back((unsigned char)format);
    pack.insert(pack.end(), pixels.begin(), pixels.end());
}

bool WritePack(const std::string& path)
{
    std::vector<unsigned char> pack = {2, 0};
    // 8 x 8 RGB, four cells of 4 x 4: red and white, red in the first row's first cell
    std::vector<unsigned char> checker;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Equal answers mean red: (0, 0) and (5, 5) are red, while (5, 1) gives false == true
            // and is white.
            const bool red = (x < 4) == (y < 4);
            checker.insert(checker.end(),
                           {255, (unsigned char)(red ? 0 : 255), (unsigned char)(red ? 0 : 255)});
        }
    PutImage(pack, 3, 3, 2, checker);
    // 4 x 4 RGBA, vertical stripes of yellow and white
    std::vector<unsigned char> stripes;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.insert(stripes.end(), {255, 255, (unsigned char)(x % 2 ? 255 : 0), 255});
    PutImage(pack, 2, 2, 3, stripes);

    // Binary mode, so that no pixel byte equal to a line feed is expanded on Windows.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(pack.data(), 1, pack.size(), file) == pack.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // reports errors that appear only when the buffer is flushed.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: makeexample <folder>" << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    // The scene is written only if the pack succeeded. The folder must exist already, since
    // neither function creates it.
    if (!WritePack(folder + "/room.tex") || !WriteScene(folder + "/room.scn"))
    {
        std::cerr << "Could not write the example into " << folder << std::endl;
        return 1;
    }
    return 0;
}
