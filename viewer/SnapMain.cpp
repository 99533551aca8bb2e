// scenesnap: one frame of a scene file, drawn offscreen exactly as sceneview draws it, to a PNG.
#include <GL/osmesa.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TexturePackName.h"
#include "scene/Model.h"
#include "viewer/Picture.h"
#include "viewer/SnapOptions.h"
#include "viewer/View.h"

namespace
{
// Parses the command line, draws the scene into memory, writes the PNG and, when a reference was
// named, compares the two pictures. Render owns the OpenGL context and hands back plain pixels, so
// main needs no OpenGL afterwards. It reaches the shared drawing code through View's global
// camera, which has to be set between reshape and framing. The process status tells a differing
// picture apart from a bad command line and from a failure.
constexpr int kDiffers = 1, kUsage = 2, kFailed = 3;

// to_chars ignores the locale and writes no terminator, hence the explicit end pointer. The mean
// and the threshold are both at most 255, so "255.000" is the longest text and 32 bytes are ample.
std::string Figure(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 3);
    return std::string(text, result.ptr);
}

bool NamesATexture(const XModel& model)
{
    for (const XMaterial* m : model.m_Materials)
        for (const XMaterialChannel* c : {&m->m_Ambient, &m->m_Diffuse, &m->m_Specular, &m->m_Emission, &m->m_Transparency})
            if (c->m_Texture != 0)
                return true;
    return false;
}

// Draws and reads back while the context lives; the model (and its textures) goes first.
bool Render(const XSnapOptions& options, XPicture& picture)
{
    // 24 depth bits, no stencil or accumulation bits, and no context to share with; DepthRange
    // reckons its plane ratio for a 24-bit buffer.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context)
    {
        std::fprintf(stderr, "scenesnap: could not create an offscreen OpenGL context\n");
        return false;
    }
    // OSMesa draws straight into this memory, so it must keep its size and place while the context
    // is current, and no glReadPixels is needed.
    std::vector<unsigned char> buffer(size_t(options.m_Width) * options.m_Height * 4);
    bool ok =
        OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, options.m_Width, options.m_Height) &&
        glGetString(GL_RENDERER) != nullptr; // null when another libGL won the link
    if (!ok)
        std::fprintf(stderr, "scenesnap: could not make the offscreen OpenGL context current\n");
    else
    {
        Init();
        // Has to come before framing: FrameScene and StartCamera use the aspect that reshape
        // stores.
        reshape(options.m_Width, options.m_Height);
        zoom = options.m_Zoom;
        // The angles are set before framing because FrameScene turns the sphere's centre by them
        // to find pan and zoom.
        rotx = options.m_RotX;
        roty = options.m_RotY;
        tx = options.m_PanX;
        ty = options.m_PanY;

        // Standard output is for the result: the token echo only when asked for, the loader's
        // message within scenesnap's own line.
        XModel model;
        model.m_DrawPerFace = options.m_PerFace;
        // A stream without a buffer starts out bad, so everything inserted into it is dropped.
        std::ostream quiet(nullptr);
        std::ostringstream message;
        const bool loaded = model.Load(options.m_Scene.c_str(), options.m_Verbose ? std::cout : quiet, message);
        // A scene that names no texture needs no pack: its absence is news only with --verbose.
        const std::string noPack = "Could not find " + TexturePackName(options.m_Scene);
        const bool textured = NamesATexture(model);
        std::string said; // the loader's lines, joined into one
        std::istringstream lines(message.str());
        // Lines "A" and "B" become "A; B". The missing-pack line is recognised by exact
        // comparison, so noPack must keep the loader's wording.
        for (std::string line; std::getline(lines, line);)
            if (line != noPack || textured || options.m_Verbose)
                said += (said.empty() ? "" : "; ") + line;
        if (!loaded)
        {
            std::fprintf(stderr, "scenesnap: could not load %s%s%s\n", options.m_Scene.c_str(),
                         said.empty() ? "" : ": ", said.c_str());
            ok = false;
        }
        else
        {
            if (!said.empty())
                std::fprintf(stderr, "scenesnap: %s\n", said.c_str());
            // With --zoom or --pan given, neither branch runs and the camera from the options
            // stands as set.
            if (options.m_Fit)
                FrameScene(model);
            else if (!options.m_ZoomOrPanGiven)
                StartCamera(model);
            DrawScene(model);
            // Drawing may still be pending; it has to be complete before the buffer is read as
            // ordinary memory.
            glFinish();
            picture = PictureFromGl(buffer.data(), options.m_Width, options.m_Height);
        }
    }
    OSMesaDestroyContext(context);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    XSnapOptions options;
    std::string error;
    if (!ParseSnapOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "scenesnap: %s (see --help)\n", error.c_str());
        return kUsage;
    }
    if (options.m_Help)
    {
        std::fputs(g_SnapUsage, stdout);
        return 0;
    }

    XPicture picture;
    if (!Render(options, picture))
        return kFailed;
    if (!WritePng(options.m_Output.c_str(), picture))
    {
        std::fprintf(stderr, "scenesnap: could not write %s\n", options.m_Output.c_str());
        return kFailed;
    }
    // The PNG is already written here, so a failed or differing comparison still leaves the new
    // picture to look at.
    if (options.m_Reference.empty())
        return 0;

    XPicture reference;
    if (!ReadPng(options.m_Reference.c_str(), reference))
    {
        std::fprintf(stderr, "scenesnap: could not read %s\n", options.m_Reference.c_str());
        return kFailed;
    }
    // MeanAbsoluteDifference only asserts equal sizes and indexes both pictures by the first one's
    // length, so unequal sizes must stop here.
    if (reference.m_Width != picture.m_Width || reference.m_Height != picture.m_Height)
    {
        std::printf("size %dx%d differs from the reference's %dx%d\n", picture.m_Width, picture.m_Height,
                    reference.m_Width, reference.m_Height);
        return kDiffers;
    }
    double difference = MeanAbsoluteDifference(picture, reference);
    // A difference equal to the threshold matches. The test uses the unrounded value: 1.0004
    // against 1 differs though both print as 1.000.
    bool differs = difference > options.m_Threshold;
    std::printf("mean absolute difference %s per channel, threshold %s: %s\n", Figure(difference).c_str(),
                Figure(options.m_Threshold).c_str(), differs ? "differs" : "matches");
    return differs ? kDiffers : 0;
}
