// What sceneview and scenesnap share: the fixed OpenGL state, the projection, the mouse camera,
// framing, the keys and the drawing of one frame, so the offscreen picture is the window's.
#pragma once

class XModel;
struct XSphere;

// The camera, changed by the mouse, the wheel and the keys in sceneview and by options in
// scenesnap.
extern float zoom;      // distance the scene is pushed away along -z
extern float rotx;      // degrees about x
extern float roty;      // degrees about y; 0.001, not 0, to start
extern float tx;        // pan along x
extern float ty;        // pan along y
extern float stepscale; // times the pan and zoom steps; 1 unless the scene started framed
extern bool wireframe;  // polygons drawn as their edges

// Pointer at the last mouse or motion event (window pixels, y growing downwards) and the held
// buttons: left (0), middle (1), right (2).
extern int lastx;
extern int lasty;
extern bool Buttons[3];

// The keys, one line without a line break, for the start message and --help.
extern const char* const g_ViewKeys;

struct XDepthRange
{
    double m_Near, m_Far;
};

void Init();                                          // the state that never changes
void reshape(int w, int h);                           // viewport and perspective; a height of 0 counts as 1
void ResetCamera();                                   // the camera and buttons as a new process has them
void MousePress(int button, int state, int x, int y); // GLUT's button and state numbers
void MouseDrag(int x, int y);                         // a motion event with a button held
void DrawScene(XModel& model);                        // clear, projection, camera, model; no swap

// Near and far planes for a scene sphere of `radius` whose centre lies `centreDepth` in front
// of the eye.
XDepthRange DepthRange(double centreDepth, double radius);
// Whether every vertex lies inside the view of the current camera at `aspect`, between 0.1 and 100.
bool FitsView(const XModel& model, double aspect);
// The current camera becomes the start camera, framed when the scene does not fit it; the
// steps scale with the framed distance then. Uses the aspect of the last reshape.
void StartCamera(const XModel& model);
// Zoom and pan that fit the scene's sphere in the view, rotation kept; no change for an empty
// scene. Uses the aspect of the last reshape.
void FrameScene(const XModel& model);
void RestoreStartCamera();                        // the camera StartCamera chose
void WheelZoom(const XModel& model, bool nearer); // one notch of the wheel
// f, r and w (either case); false for any other key.
bool ViewKey(const XModel& model, unsigned char key);
