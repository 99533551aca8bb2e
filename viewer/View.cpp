// The viewer's fixed state, projection, mouse camera and frame, on whatever context is current.
#include "viewer/View.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/Model.h"

float zoom = 15.0f;
float rotx = 0.0f;
float roty = 0.001f;
float tx = 0.0f;
float ty = 0.0f;

int lastx = 0;
int lasty = 0;
bool Buttons[3] = {false, false, false};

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
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(w) / double(h), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ResetCamera()
{
    zoom = 15.0f;
    rotx = 0.0f;
    roty = 0.001f;
    tx = ty = 0.0f;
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
    if (Buttons[0] && Buttons[1])
        zoom -= 0.05f * dx; // moving right brings the scene nearer
    else if (Buttons[0])
    {
        rotx += 0.5f * dy;
        roty += 0.5f * dx;
    }
    else if (Buttons[1])
    {
        tx += 0.05f * dx;
        ty -= 0.05f * dy; // window y grows downwards, the scene's upwards
    }
}

void DrawScene(XModel& model)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // v is drawn at T(0, 0, -zoom) T(tx, ty, 0) Rx(rotx) Ry(roty) v: the scene turns about its
    // own origin, moves in the view plane, then is pushed away.
    glTranslatef(0.0f, 0.0f, -zoom);
    glTranslatef(tx, ty, 0.0f);
    glRotatef(rotx, 1.0f, 0.0f, 0.0f);
    glRotatef(roty, 0.0f, 1.0f, 0.0f);
    glPushMatrix();
    model.gl();
    glPopMatrix();
}
