// Node names made into single tokens of the scene file.
#include "exporter/Name.h"

#include <maya/MString.h>

std::string SceneName(const MString& name)
{
    std::string token = name.asChar();
    for (char& c : token)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            c = '_';
    return token.empty() ? "_" : token;
}
