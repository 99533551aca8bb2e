// What sceneview and scenesnap share: the fixed OpenGL state, the projection, the mouse camera
// and the drawing of one frame, so the offscreen picture is the window's picture.
#pragma once

class XModel;

// The camera, changed only by the mouse in sceneview and by options in scenesnap.
extern float zoom; // distance the scene is pushed away along -z
extern float rotx; // degrees about x
extern float roty; // degrees about y; 0.001, not 0, to start
extern float tx;   // pan along x
extern float ty;   // pan along y

// Pointer at the last mouse or motion event (window pixels, y growing downwards) and the held
// buttons: left (0), middle (1), right (2).
extern int lastx;
extern int lasty;
extern bool Buttons[3];

void Init();                                          // the state that never changes
void reshape(int w, int h);                           // viewport and perspective; a height of 0 counts as 1
void ResetCamera();                                   // the camera and buttons as a new process has them
void MousePress(int button, int state, int x, int y); // GLUT's button and state numbers
void MouseDrag(int x, int y);                         // a motion event with a button held
void DrawScene(XModel& model);                        // clear, camera, model; no swap
