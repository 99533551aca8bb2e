// Start-up and shut-down of the library for a standalone program.
#pragma once
#include <maya/MStatus.h>

class MLibrary
{
public:
    // Sets up the library's state; the name is the program's path, the flag is ignored.
    static MStatus initialize(char* applicationName, bool viewLicense = false);
    static MStatus initialize(const char* applicationName, bool viewLicense = false);
    // Releases every node of the open scene. Returns: it never ends the process.
    static void cleanup(int exitStatus = 0);
};
