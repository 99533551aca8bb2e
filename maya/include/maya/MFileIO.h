// Opening a scene file: Maya ASCII (.ma) only.
#pragma once
#include <maya/MStatus.h>
#include <maya/MString.h>

class MFileIO
{
public:
    // Replaces the open scene by the file's. Fails, printing nothing, with kNotFound when the
    // file cannot be opened and kFailure when it cannot be read, is empty or does not start with
    // "//Maya"; errorString() gives the reason. What cannot be read inside a scene is reported
    // on standard error, one line each, and the scene still opens. type is ignored; force is
    // implied.
    static MStatus open(const MString& fileName, const char* type = nullptr, bool force = false);
    // An empty scene with only the default nodes.
    static MStatus newFile(bool force = false);
    static MString currentFile(); // empty for a new scene
};
