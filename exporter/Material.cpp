// Material records and the material registry.
#include "exporter/Material.h"

#include "exporter/Name.h"
#include "exporter/Texture.h"

#include <maya/MColor.h>
#include <maya/MDGContext.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnLambertShader.h>
#include <maya/MFnPhongShader.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>

#include <cmath>
#include <locale>
#include "common/FastStream.h"

// Filled by Register while the records are written and read by OutputMesh through GetMaterialID,
// so OutputMaterials has to run before any mesh is written.
std::map<std::string, unsigned int> g_MaterialToID_Map;
unsigned int mat_id_gen = 0;

unsigned int GetMaterialID(const MString& name)
{
    // find rather than operator[], which would add an entry of 0 for an unknown name and make a
    // later insert in Register do nothing.
    auto it = g_MaterialToID_Map.find(name.asChar());
    return it == g_MaterialToID_Map.end() ? 0 : it->second;
}

// The viewer cannot read nan or inf back.
static float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Reads the four component plugs, looks for a file texture on the attribute itself, then writes
// one line. A component whose plug is missing or unreadable keeps the value MColor starts with.
bool OutputMaterialColor(std::ostream& out, MFnDependencyNode& shader, std::string attribute)
{
    MColor color;
    float* components[4] = {&color.r, &color.g, &color.b, &color.a};
    const char* suffixes[4] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i)
    {
        MStatus status;
        MPlug plug = shader.findPlug(MString((attribute + suffixes[i]).c_str()), &status);
        float value = 0;
        if (status == MStatus::kSuccess && MStatus::kSuccess == plug.getValue(value, MDGContext::fsNormal))
            *components[i] = value;
    }

    MString textureName;
    MStatus status;
    MPlug plug = shader.findPlug(MString(attribute.c_str()), &status);
    if (status == MStatus::kSuccess)
    {
        MPlugArray connected;
        // Asks for connections in both directions, but only for direct neighbours: a file texture
        // behind another node is not found. The first one in the list wins.
        plug.connectedTo(connected, true, true);
        for (unsigned int i = 0; i < connected.length(); ++i)
        {
            MObject node = connected[i].node();
            if (node.apiType() == MFn::kFileTexture)
            {
                textureName = MFnDependencyNode(node).name();
                break;
            }
        }
    }

    // Only red, green and blue are replaced; the alpha read above and the texture found stay in
    // the line.
    if (attribute == "color")
        color.r = color.g = color.b = 0.6f;

    out << "\t" << attribute << " " << Finite(color.r) << " " << Finite(color.g) << " " << Finite(color.b)
        << " " << Finite(color.a) << " tex= " << GetTextureID(textureName) << "\n";
    return true;
}

// Counting up before the insert makes the first number 1 and keeps 0 for "not registered". For a
// repeated name insert keeps the earlier number while the counter still advances, so later numbers
// go on matching the positions of their records.
static void Register(const MString& name)
{
    ++mat_id_gen;
    g_MaterialToID_Map.insert(std::make_pair(std::string(name.asChar()), mat_id_gen));
}

// The order of the lines is part of the record. Lambert shaders pass false, as they have no
// specularColor.
static void OutputColors(std::ostream& out, MFnDependencyNode& shader, bool specular)
{
    OutputMaterialColor(out, shader, "ambientColor");
    OutputMaterialColor(out, shader, "color");
    if (specular)
        OutputMaterialColor(out, shader, "specularColor");
    OutputMaterialColor(out, shader, "incandescence");
    OutputMaterialColor(out, shader, "transparency");
}

void OutputMaterials(std::ostream& out)
{
    // A dialog may have changed the user's locale. Only a stream in another locale is
    // re-imbued: doing so after a write error would disable its file buffer.
    if (!ClassicNumbers(out.getloc()))
        out.imbue(std::locale::classic());
    // The kLambert filter also yields shader types derived from Lambert, Phong and Blinn among
    // them, so one pass numbers all three kinds together.
    for (MItDependencyNodes it(MFn::kLambert); !it.isDone(); it.next())
    {
        MObject node = it.item();
        // apiType gives the node's exact type, so a derived shader does not fall into the Lambert
        // case.
        switch (node.apiType())
        {
        case MFn::kPhong:
        {
            MFnPhongShader shader(node);
            // Each case registers exactly once for the one record it writes; a record without
            // Register, or the reverse, would shift every later material number.
            Register(shader.name());
            out << "PHONG " << SceneName(shader.name()) << "\n";
            OutputColors(out, shader, true);
            out << "\tshininess " << Finite(shader.cosPower()) << std::endl;
            break;
        }
        case MFn::kLambert:
        {
            MFnLambertShader shader(node);
            Register(shader.name());
            out << "LAMBERT " << SceneName(shader.name()) << "\n";
            OutputColors(out, shader, false);
            break;
        }
        case MFn::kBlinn:
        {
            MFnBlinnShader shader(node);
            Register(shader.name());
            out << "BLINN " << SceneName(shader.name()) << "\n";
            OutputColors(out, shader, true);
            out << "\teccentricity " << Finite(shader.eccentricity()) << std::endl;
            out << "\tspecularRollOff " << Finite(shader.specularRollOff()) << std::endl;
            break;
        }
        default:
            break;
        }
    }
}
