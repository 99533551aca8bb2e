// LIGHT records: name, type name, colour, intensity and world position.
#include "exporter/Light.h"

#include "exporter/Mesh.h"
#include "exporter/Name.h"

#include <maya/MColor.h>
#include <maya/MFnLight.h>
#include <maya/MFnTransform.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MString.h>

#include <cassert>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <locale>
#include "common/FastStream.h"

// The viewer reads 32-bit floats and cannot read nan, inf or anything larger back.
static double Finite(double value)
{
    return std::fabs(value) <= FLT_MAX ? value : 0.0;
}

void OutputLight(std::ofstream& out, MObject& obj)
{
    assert(!obj.isNull());
    assert(obj.hasFn(MFn::kLight));
    MFnLight light(obj);
    if (light.isIntermediateObject())
        return;
    // A dialog may have changed the user's locale. Only a stream in another locale is
    // re-imbued: doing so after a write error would disable its file buffer.
    if (!ClassicNumbers(out.getloc()))
        out.imbue(std::locale::classic());

    MColor color = light.color();
    // the translation row of the world matrix (row vectors); a light without a transform
    // sits at the origin
    double x = 0, y = 0, z = 0;
    if (light.parentCount() > 0)
    {
        MFnTransform transform(light.parent(0));
        MMatrix world = BuildTransform(transform.object());
        x = world(3, 0);
        y = world(3, 1);
        z = world(3, 2);
    }
    float intensity = light.intensity();
    if (Finite(x) != x || Finite(y) != y || Finite(z) != z)
        std::cerr << "Warning light " << SceneName(light.name())
                  << ": a position beyond the range of floats was written as 0" << std::endl;

    out << "LIGHT " << SceneName(light.name()) << "\n\tType=\t" << obj.apiTypeStr() << "\n\tColor=\t"
        << float(Finite(color.r)) << " " << float(Finite(color.g)) << " " << float(Finite(color.b))
        << "\n\tIntensity=\t" << float(Finite(intensity)) << "\n\tPosition=\t" << Finite(x) << " "
        << Finite(y) << " " << Finite(z) << std::endl;
}
