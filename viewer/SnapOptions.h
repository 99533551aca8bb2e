// scenesnap's command line: the scene, the PNG to write, the picture size, the camera with the
// viewer's defaults, and an optional reference picture to compare with.
#pragma once
#include <string>

struct XSnapOptions
{
    std::string m_Scene;
    std::string m_Output;
    int m_Width = 640;
    int m_Height = 480;
    float m_Zoom = 15.0f;
    float m_RotX = 0.0f;   // degrees
    float m_RotY = 0.001f; // degrees
    float m_PanX = 0.0f;
    float m_PanY = 0.0f;
    bool m_ZoomOrPanGiven = false; // otherwise a scene that does not fit starts framed, as in sceneview
    bool m_Fit = false;            // frame the scene after the turn
    bool m_PerFace = false;        // draw face by face, the reference path
    std::string m_Reference;       // empty = no comparison
    double m_Threshold = 1.0;      // mean absolute difference per channel, 0-255
    bool m_Help = false;
    bool m_Verbose = false; // echo the scene file's top-level tokens on standard output
};

// False with a one-line reason in `error` for anything it cannot take.
bool ParseSnapOptions(int argc, const char* const* argv, XSnapOptions& options, std::string& error);

extern const char* const g_SnapUsage; // the --help text, several lines
