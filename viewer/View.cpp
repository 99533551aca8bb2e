// The viewer's fixed state, projection, mouse camera, framing and frame, on whatever context is
// current.
#include "viewer/View.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "scene/Model.h"

float zoom = 15.0f;
float rotx = 0.0f;
float roty = 0.001f;
float tx = 0.0f;
float ty = 0.0f;
float stepscale = 1.0f;
bool wireframe = false;

int lastx = 0;
int lasty = 0;
bool Buttons[3] = {false, false, false};

const char* const g_ViewKeys =
    "keys: f frame the scene, r start view, w wireframe, q or Esc quit; the wheel zooms";

namespace
{
constexpr double kFieldOfView = 45.0; // vertical, degrees
constexpr double kDesignNear = 0.1, kDesignFar = 100.0;
constexpr double kPi = 3.14159265358979323846;

// The start camera, for `r`.
struct XCamera
{
    float m_Zoom = 15.0f, m_RotX = 0.0f, m_RotY = 0.001f, m_Tx = 0.0f, m_Ty = 0.0f;
};
XCamera s_Start;
double s_Aspect = 640.0 / 480.0; // of the last reshape

// Rx(rotx) Ry(roty) p, the turn the frame applies before the pan and the push away.
void Turn(const double p[3], double out[3])
{
    const double ay = roty * kPi / 180.0, ax = rotx * kPi / 180.0;
    const double x1 = std::cos(ay) * p[0] + std::sin(ay) * p[2];
    const double z1 = -std::sin(ay) * p[0] + std::cos(ay) * p[2];
    out[0] = x1;
    out[1] = std::cos(ax) * p[1] - std::sin(ax) * z1;
    out[2] = std::sin(ax) * p[1] + std::cos(ax) * z1;
}

// How far in front of the eye the sphere's centre lies.
double CentreDepth(const XSphere& sphere)
{
    double c[3];
    Turn(sphere.m_Center, c);
    return zoom - c[2];
}

// A point has no size to frame: it is framed as a sphere of one unit.
double FramingRadius(const XSphere& sphere)
{
    return sphere.m_Radius > 0.0 ? sphere.m_Radius : 1.0;
}

// Half the narrower of the view's two angles, radians.
double HalfAngle(double aspect)
{
    const double vertical = kFieldOfView / 2 * kPi / 180.0;
    return std::min(vertical, std::atan(std::tan(vertical) * aspect));
}

// The sphere's diameter takes 1 / 1.1 of the view's narrower side.
constexpr double kFrameMargin = 1.1;

double FramedDistance(const XSphere& sphere, double aspect)
{
    return kFrameMargin * FramingRadius(sphere) / std::sin(HalfAngle(aspect));
}
} // namespace

void Init()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void reshape(int w, int h)
{
    if (h == 0)
        h = 1;
    glViewport(0, 0, w, h);
    s_Aspect = double(w) / double(h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, s_Aspect, kDesignNear, kDesignFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ResetCamera()
{
    zoom = 15.0f;
    rotx = 0.0f;
    roty = 0.001f;
    tx = ty = 0.0f;
    stepscale = 1.0f;
    wireframe = false;
    s_Start = XCamera();
    lastx = lasty = 0;
    Buttons[0] = Buttons[1] = Buttons[2] = false;
}

void MousePress(int button, int state, int x, int y)
{
    // Every press and release restarts the drag measure, so a drag never jumps.
    lastx = x;
    lasty = y;
    if (button >= 0 && button < 3)
        Buttons[button] = state == 0; // GLUT_DOWN
}

void MouseDrag(int x, int y)
{
    int dx = x - lastx;
    int dy = y - lasty;
    lastx = x;
    lasty = y;
    // stepscale is exactly 1 for a scene that started as designed, so these are the design's
    // steps to the last bit.
    const float step = 0.05f * stepscale;
    if (Buttons[0] && Buttons[1])
        zoom -= step * dx; // moving right brings the scene nearer
    else if (Buttons[0])
    {
        rotx += 0.5f * dy;
        roty += 0.5f * dx;
    }
    else if (Buttons[1])
    {
        tx += step * dx;
        ty -= step * dy; // window y grows downwards, the scene's upwards
    }
}

XDepthRange DepthRange(double centreDepth, double radius)
{
    const double nearest = centreDepth - radius, farthest = centreDepth + radius;
    // A scene between the design's planes keeps them, so its pictures do not change; one wholly
    // behind the eye shows nothing whatever the planes.
    if ((nearest >= kDesignNear && farthest <= kDesignFar) || farthest <= 0.0)
        return {kDesignNear, kDesignFar};
    // A 24-bit buffer resolves depth steps of about z * z / (near * 2^24), at the far plane
    // far * (far / near) / 2^24. The design's 0.1 and 100 are a ratio of 1000: surfaces about
    // far / 17000 apart stay distinct, 0.006 units at 100. Holding the ratio at 1000 gives a
    // scene of any size the precision the small scenes have (a 2000-unit room seen from 4000
    // keeps surfaces 0.25 apart, a picture on its wall); a larger ratio would let the eye come
    // closer to what it is inside of, at the price of such surfaces fighting.
    constexpr double kMaxRatio = 1000.0;
    const double farPlane = farthest * 1.01; // just past the sphere, rounding included
    const double nearPlane = std::max(nearest * 0.99, farPlane / kMaxRatio);
    return {nearPlane, farPlane};
}

bool FitsView(const XModel& model, double aspect)
{
    const double t = std::tan(kFieldOfView / 2 * kPi / 180.0);
    for (const XMesh* mesh : model.m_Meshes)
        for (const XVertex& vertex : mesh->m_Vertices)
        {
            const double p[3] = {vertex.m_Position.x, vertex.m_Position.y, vertex.m_Position.z};
            double e[3];
            Turn(p, e);
            const double x = e[0] + tx, y = e[1] + ty, depth = zoom - e[2];
            if (depth < kDesignNear || depth > kDesignFar || std::fabs(x) > depth * t * aspect ||
                std::fabs(y) > depth * t)
                return false;
        }
    return true;
}

void StartCamera(const XModel& model)
{
    stepscale = 1.0f;
    if (!model.m_Bounds.m_Empty && !FitsView(model, s_Aspect))
    {
        FrameScene(model);
        // A framed scene's pan and zoom steps scale with its framed distance D: stepscale =
        // D / 46, where 46 = 0.05 * 640 * 2.87 / 2 and D is 2.87 radii at 4:3, so a drag across
        // a 640-pixel window pans (or zooms) by about the scene's diameter.
        stepscale = float(FramedDistance(model.m_Bounds, s_Aspect) / 46.0);
    }
    s_Start = {zoom, rotx, roty, tx, ty};
}

void FrameScene(const XModel& model)
{
    const XSphere& sphere = model.m_Bounds;
    if (sphere.m_Empty)
        return;
    double c[3];
    Turn(sphere.m_Center, c);
    // The turned centre moved onto the view axis, then pushed away by the framed distance.
    tx = float(-c[0]);
    ty = float(-c[1]);
    zoom = float(FramedDistance(sphere, s_Aspect) + c[2]);
}

void RestoreStartCamera()
{
    zoom = s_Start.m_Zoom;
    rotx = s_Start.m_RotX;
    roty = s_Start.m_RotY;
    tx = s_Start.m_Tx;
    ty = s_Start.m_Ty;
}

void WheelZoom(const XModel& model, bool nearer)
{
    // A tenth of the distance to the scene's centre nearer, or a ninth farther, so that a notch
    // each way comes back; inside the sphere a tenth of its radius, so the wheel never stalls.
    const XSphere& sphere = model.m_Bounds;
    const double distance =
        sphere.m_Empty ? std::max(double(zoom), 1.0) : std::max(CentreDepth(sphere), FramingRadius(sphere));
    zoom = float(nearer ? zoom - distance / 10.0 : zoom + distance / 9.0);
}

bool ViewKey(const XModel& model, unsigned char key)
{
    switch (key)
    {
    case 'f':
    case 'F':
        FrameScene(model);
        return true;
    case 'r':
    case 'R':
        RestoreStartCamera();
        return true;
    case 'w':
    case 'W':
        wireframe = !wireframe;
        return true;
    default:
        return false;
    }
}

void DrawScene(XModel& model)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const XSphere& sphere = model.m_Bounds;
    const XDepthRange range = sphere.m_Empty ? XDepthRange{kDesignNear, kDesignFar}
                                             : DepthRange(CentreDepth(sphere), sphere.m_Radius);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, s_Aspect, range.m_Near, range.m_Far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // v is drawn at T(0, 0, -zoom) T(tx, ty, 0) Rx(rotx) Ry(roty) v: the scene turns about its
    // own origin, moves in the view plane, then is pushed away.
    glTranslatef(0.0f, 0.0f, -zoom);
    glTranslatef(tx, ty, 0.0f);
    glRotatef(rotx, 1.0f, 0.0f, 0.0f);
    glRotatef(roty, 0.0f, 1.0f, 0.0f);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPushMatrix();
    model.gl();
    glPopMatrix();
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
