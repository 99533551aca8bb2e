// sceneview: one GLUT window on a scene file, turned, zoomed and panned with the mouse, framed
// and reset with keys.
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    if ((button == 3 || button == 4) && state == GLUT_DOWN) // the wheel, without glutMouseWheelFunc
        WheelZoom(model, button == 3);
    glutPostRedisplay();
}

void Keyboard(unsigned char key, int, int)
{
    if (key == 'q' || key == 'Q' || key == 27) // 27: Escape
        std::exit(0);
    if (ViewKey(model, key))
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

    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) // a scene of that name: ./--help
    {
        std::printf("usage: sceneview [SCENEFILE]\n"
                    "Shows a scene file and the texture pack beside it; without exactly one argument a\n"
                    "file dialog asks. Left drag turns, middle drag pans, left+middle drag zooms.\n"
                    "%s\n",
                    g_ViewKeys);
        return 0;
    }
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
    glutKeyboardFunc(Keyboard);

    Init();
    std::printf("%s\n", g_ViewKeys);
    model.Load(name); // prints its own messages; the window shows whatever was read
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)); // framing needs the aspect now
    StartCamera(model);
    glutMainLoop();
    return 0;
}
