// The export's steps in order: names checked, scene opened, pack and scene file written to
// temporaries, both renamed into place.
#include "exporter/Export.h"

#include "common/TexturePackName.h"
#include "exporter/Light.h"
#include "exporter/Material.h"
#include "exporter/Mesh.h"
#include "exporter/OutputFile.h"
#include "exporter/Texture.h"

#include <maya/MFileIO.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <filesystem>
#include <locale>

void ResetRegistries()
{
    g_TextureToID_Map.clear();
    id_gen = 0;
    g_MaterialToID_Map.clear();
    mat_id_gen = 0;
}

void OutputRecords(std::ofstream& out)
{
    OutputMaterials(out);
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
    {
        MObject node = it.item();
        switch (node.apiType())
        {
        case MFn::kMesh:
            OutputMesh(out, node);
            break;
        // the light shapes the light writer knows; a volume light has no LIGHT record
        case MFn::kLight:
        case MFn::kAmbientLight:
        case MFn::kAreaLight:
        case MFn::kDirectionalLight:
        case MFn::kPointLight:
        case MFn::kSpotLight:
            OutputLight(out, node);
            break;
        default:
            break;
        }
    }
    out << "\n";
}

bool OpenMayaScene(const std::string& input, std::string& error)
{
    const MStatus opened = MFileIO::open(MString(input.c_str()), nullptr, true);
    if (MStatus::kSuccess == opened)
        return true;
    error = (opened == MS::kNotFound ? "Could not open file " : "Could not read file ") + input + ": " +
            opened.errorString().asChar();
    return false;
}

bool ExportScene(const std::string& input, const std::string& output, std::string& error)
{
    if (output.empty())
    {
        error = "Could not open output file: the name is empty";
        return false;
    }
    const std::string packName = TexturePackName(output);
    // Either output in place of the Maya scene, or the pack in place of the scene file,
    // would destroy what the user has.
    std::error_code ignored;
    if (packName == output || std::filesystem::equivalent(input, output, ignored) ||
        std::filesystem::equivalent(input, packName, ignored))
    {
        error = "Could not open output file " + output + ": it would overwrite " +
                (packName == output ? "its own texture pack " + packName : "the Maya scene");
        return false;
    }

    if (!OpenMayaScene(input, error))
        return false;
    ResetRegistries();

    // Both places are taken before anything is written, so that an output that cannot be
    // written costs no work; the pack is written first, as the registries need.
    XOutputFile scene, pack;
    std::ofstream out;
    out.imbue(std::locale::classic()); // numbers with '.', whatever locale a dialog has set
    if (scene.Open(output))
        out.open(scene.Path(), std::ios::out | std::ios::trunc);
    if (!out.is_open())
    {
        error = "Could not open output file " + output;
        return false;
    }
    if (!pack.Open(packName) || !DoTextures(pack.Path().c_str()))
    {
        error = "Could not write texture pack " + packName;
        return false;
    }
    OutputRecords(out);
    out.close(); // flushes, so a full disk may only show here
    if (out.fail())
    {
        error = "Could not write output file " + output;
        return false;
    }
    // The pack first: a scene file never names textures of a pack that is not there.
    if (!CommitBoth(pack, scene))
    {
        error = "Could not write output file " + output + " beside its texture pack " + packName;
        return false;
    }
    return true;
}
