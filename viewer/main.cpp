// sceneview: one GLUT window on a scene file, turned, zoomed and panned with the mouse.
#include <GL/glut.h>

#include <cstdio>

#include "common/FileDialog.h"
#include "scene/Model.h"
#include "viewer/View.h"

#include <X11/Xlib.h> // last: its macros (None, Bool, Status) would clash with the headers above

int g_argc = 0;
char** g_argv = nullptr;
XModel model;

void display()
{
    DrawScene(model);
    glutSwapBuffers();
}

void Mouse(int button, int state, int x, int y)
{
    MousePress(button, state, x, y);
    glutPostRedisplay();
}

void Motion(int x, int y)
{
    MouseDrag(x, y);
    glutPostRedisplay();
}

// Both GLUT and GTK+ end the process with their own message when there is no display; ask
// first so the user gets one plain line.
static bool DisplayReachable()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;

    if (!DisplayReachable())
    {
        const char* name = XDisplayName(nullptr);
        std::printf("Could not open display \"%s\"\n", name ? name : "");
        return 1;
    }

    char chosen[512] = {0};
    const char* name = nullptr;
    if (argc == 2)
        name = argv[1];
    else
    {
        if (!OpenFileDialog(chosen))
            return 0;
        name = chosen;
    }

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGBA);
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("hello");

    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutMouseFunc(Mouse);
    glutMotionFunc(Motion);

    Init();
    model.Load(name); // prints its own messages; the window shows whatever was read
    glutMainLoop();
    return 0;
}
