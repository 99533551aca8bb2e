// The viewer's whole scene: the textures made from the pack and the materials, lights and meshes
// read from a scene file, drawn with the scene's own lights around them.
#pragma once
#include <istream>
#include <ostream>
#include <vector>
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/Mesh.h"

// The smallest sphere about the centre of the scene's box that holds every vertex.
struct XSphere
{
    bool m_Empty = true; // no vertices: no centre, no radius
    double m_Center[3] = {0.0, 0.0, 0.0};
    double m_Radius = 0.0;
};

class XModel
{
  public:
    XModel();
    ~XModel();
    XModel(const XModel&) = delete;
    XModel& operator=(const XModel&) = delete;

    // Reads the texture pack beside `name` and uploads it (needs a current OpenGL context when
    // the pack holds images), then the scene file, then prepares what was read. Messages go to
    // standard output.
    bool Load(const char* name);
    // The same with the token echo and the messages (at most one line from the pack, one from
    // the scene file) on streams of the caller's.
    bool Load(const char* name, std::ostream& echo, std::ostream& messages);
    // The record loop alone: no OpenGL. Echoes every top-level token and writes at most one
    // message line to `out`. False on an unrecognised keyword or a record that fails to read;
    // the half-read record is dropped, everything before it stays.
    bool Read(std::istream& in, std::ostream& out);
    // The same with the echo apart: the unknown token that ends a load, which the echo shows
    // last, then gets a message line of its own.
    bool Read(std::istream& in, std::ostream& echo, std::ostream& messages);
    // The meshes' flat arrays and the scene's bounds, once every record is read; no OpenGL.
    // Until then gl() draws face by face.
    void Prepare();

    void gl(); // leaves the model-view matrix as found; from the flat arrays unless m_DrawPerFace
    void EnableLights();
    void DisableLights();

    unsigned m_TextureStart = 0; // OpenGL name of texture number 1; 0 = no textures
    int m_TextureCount = 0;
    XMaterialList m_Materials;     // owned
    std::vector<XLight*> m_Lights; // owned; element i has index i
    std::vector<XMesh*> m_Meshes;  // owned
    XSphere m_Bounds;              // of every mesh's vertices, scene space
    bool m_DrawPerFace = false;    // draw with XMesh::gl, the reference path
};

XSphere BoundingSphere(const std::vector<XMesh*>& meshes);
