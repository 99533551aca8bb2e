// The mouse camera's arithmetic, event by event, as GLUT would deliver the events; the depth
// range, framing, the wheel and the keys. No context: the OpenGL calls of reshape do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "scene/Model.h"
#include "viewer/View.h"

namespace
{
enum
{
    kLeft = 0,
    kMiddle = 1,
    kRight = 2,
    kWheelUp = 3,
    kDown = 0,
    kUp = 1
};

struct XEvent
{
    bool m_Motion;
    int m_Button, m_State, m_X, m_Y;
};
XEvent Press(int button, int x, int y)
{
    return {false, button, kDown, x, y};
}
XEvent Release(int button, int x, int y)
{
    return {false, button, kUp, x, y};
}
XEvent Move(int x, int y)
{
    return {true, 0, 0, x, y};
}

struct XCase
{
    const char* m_Label;
    std::vector<XEvent> m_Events;
    float m_Zoom, m_RotX, m_RotY, m_Tx, m_Ty;
};
} // namespace

TEST(Camera, DragsFollowTheButtonRules)
{
    // clang-format off
    const XCase cases[] = {
        {"never moved", {}, 15.0f, 0.0f, 0.001f, 0.0f, 0.0f},
        {"left 10 down", {Press(kLeft, 50, 50), Move(50, 60), Release(kLeft, 50, 60)}, 15.0f, 5.0f, 0.001f, 0.0f, 0.0f},
        {"left 30 right in two moves", {Press(kLeft, 0, 0), Move(10, 0), Move(30, 0)}, 15.0f, 0.0f, 15.001f, 0.0f, 0.0f},
        {"left+middle 100 left", {Press(kLeft, 200, 0), Press(kMiddle, 200, 0), Move(100, 0)}, 20.0f, 0.0f, 0.001f, 0.0f, 0.0f},
        {"zoom ignores vertical", {Press(kMiddle, 0, 0), Press(kLeft, 0, 0), Move(0, 80)}, 15.0f, 0.0f, 0.001f, 0.0f, 0.0f},
        {"zoom may pass 0", {Press(kLeft, 0, 0), Press(kMiddle, 0, 0), Move(400, 0)}, -5.0f, 0.0f, 0.001f, 0.0f, 0.0f},
        {"middle 20 right 40 down", {Press(kMiddle, 0, 0), Move(20, 40)}, 15.0f, 0.0f, 0.001f, 1.0f, -2.0f},
        {"right alone", {Press(kRight, 0, 0), Move(90, 70)}, 15.0f, 0.0f, 0.001f, 0.0f, 0.0f},
        // pressing middle during a left drag zooms from there on, measured from that press
        {"left then middle",
         {Press(kLeft, 0, 0), Move(10, 0), Press(kMiddle, 50, 0), Move(30, 0)},
         16.0f, 0.0f, 5.001f, 0.0f, 0.0f},
        // letting go of left with middle still held pans
        {"left+middle, left let go",
         {Press(kLeft, 0, 0), Press(kMiddle, 0, 0), Release(kLeft, 0, 0), Move(20, 0)},
         15.0f, 0.0f, 0.001f, 1.0f, 0.0f},
        // every press and release restarts the measure, even of a button the camera ignores
        {"wheel restarts the measure", {Press(kLeft, 0, 0), Press(kWheelUp, 50, 0), Move(60, 0)}, 15.0f, 0.0f, 5.001f, 0.0f, 0.0f},
        {"release restarts the measure",
         {Press(kRight, 0, 0), Move(300, 300), Release(kRight, 300, 300), Press(kLeft, 100, 100), Move(100, 104)},
         15.0f, 2.0f, 0.001f, 0.0f, 0.0f},
        {"motion with nothing held", {Press(kLeft, 0, 0), Release(kLeft, 0, 0), Move(40, 40)}, 15.0f, 0.0f, 0.001f, 0.0f, 0.0f},
    };
    // clang-format on
    for (const XCase& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        ResetCamera();
        for (const XEvent& e : c.m_Events)
        {
            if (e.m_Motion)
                MouseDrag(e.m_X, e.m_Y);
            else
                MousePress(e.m_Button, e.m_State, e.m_X, e.m_Y);
        }
        EXPECT_FLOAT_EQ(zoom, c.m_Zoom);
        EXPECT_FLOAT_EQ(rotx, c.m_RotX);
        EXPECT_FLOAT_EQ(roty, c.m_RotY);
        EXPECT_FLOAT_EQ(tx, c.m_Tx);
        EXPECT_FLOAT_EQ(ty, c.m_Ty);
    }
}

namespace
{
// A model of one polygon through `corners` (x y z each), read and prepared as Load does.
void Polygon(XModel& model, const std::vector<double>& corners)
{
    const size_t n = corners.size() / 3;
    std::ostringstream text;
    text << "MESH m VertexCount= " << n << " NormalCount= 1 TexCoordCount= 0 FaceCount= 1 Vertices";
    for (double c : corners)
        text << " " << c;
    text << " Normals 0 0 1 FACE " << n << " Mat= 0";
    for (size_t i = 0; i < n; ++i)
        text << " " << i << " 0";
    std::istringstream in(text.str());
    std::ostringstream echo;
    ASSERT_TRUE(model.Read(in, echo));
    model.Prepare();
}

// A box's eight corners, as one polygon (only its vertices matter to the camera).
void Box(XModel& model, double x0, double y0, double z0, double x1, double y1, double z1)
{
    Polygon(model,
            {x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0, x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1});
}

// Eye space of a scene point under the current camera, in double precision.
void Eye(double x, double y, double z, double e[3])
{
    const double ay = roty * M_PI / 180, ax = rotx * M_PI / 180;
    const double x1 = std::cos(ay) * x + std::sin(ay) * z, z1 = -std::sin(ay) * x + std::cos(ay) * z;
    e[0] = x1 + tx;
    e[1] = std::cos(ax) * y - std::sin(ax) * z1 + ty;
    e[2] = std::sin(ax) * y + std::cos(ax) * z1 - zoom;
}
} // namespace

TEST(DepthRange, HoldsTheSphereAndKeepsTheDesignsPlanesWhereTheyDo)
{
    const struct
    {
        const char* m_Label;
        double m_Depth, m_Radius; // of the sphere's centre in front of the eye
        bool m_Design;            // 0.1 and 100 exactly
    } cases[] = {
        {"the corner quad at the start", 15.000026, 1.118, true},
        {"the example room at the start", 15.0, 8.2, true},
        {"just inside both planes", 50.0, 49.89, true},
        {"a small scene zoomed out past 100", 150.0, 1.0, false},
        {"a small scene the eye came close to", 1.0, 1.118, false},
        {"wholly behind the eye", -50.0, 10.0, true},
        {"a room framed", 2874.0, 1000.0, false},
        {"a room zoomed out", 1.0e5, 1000.0, false},
        {"a room with the eye at its wall", 1000.0, 1000.0, false},
        {"the eye inside a room", 200.0, 1000.0, false},
        {"the eye at a room's centre", 0.0, 1000.0, false},
        {"the eye inside, the centre behind it", -600.0, 1000.0, false},
        {"a city", 3.0e6, 1.0e6, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        const XDepthRange range = DepthRange(c.m_Depth, c.m_Radius);
        if (c.m_Design)
        {
            EXPECT_EQ(range.m_Near, 0.1);
            EXPECT_EQ(range.m_Far, 100.0);
            continue;
        }
        const double nearest = c.m_Depth - c.m_Radius, farthest = c.m_Depth + c.m_Radius;
        EXPECT_GT(range.m_Near, 0.0);
        EXPECT_GE(range.m_Far, farthest);        // nothing of the sphere beyond the far plane
        EXPECT_LE(range.m_Far, farthest * 1.02); // but just past it
        EXPECT_LE(range.m_Far / range.m_Near, 1000.0 * (1 + 1e-12));
        // in front of the sphere where the ratio lets it, else as far out as the ratio allows
        if (nearest >= range.m_Far / 1000.0)
            EXPECT_LE(range.m_Near, nearest);
        else
            EXPECT_DOUBLE_EQ(range.m_Near, range.m_Far / 1000.0);
        if (nearest > 0 && nearest >= range.m_Far / 1000.0)
        {
            EXPECT_GE(range.m_Near, nearest * 0.98); // no nearer than it needs to be
        }
    }
    // A large scene's sphere lies between the planes at every zoom from where the eye is a
    // hundredth of the radius outside it (nearer still, the ratio clips a sliver).
    for (double depth = 1010.0; depth < 1.0e7; depth *= 1.7)
    {
        const XDepthRange range = DepthRange(depth, 1000.0);
        EXPECT_LE(range.m_Near, depth - 1000.0) << depth;
        EXPECT_GE(range.m_Far, depth + 1000.0) << depth;
    }
}

TEST(Framing, FitsTheSphereAndKeepsTheTurn)
{
    XModel room;
    Box(room, 4000, -300, -3000, 6000, 900, -1000); // 2000 across, far from the origin
    const XSphere& s = room.m_Bounds;
    ASSERT_FALSE(s.m_Empty);
    const struct
    {
        int m_W, m_H;
        float m_RotX, m_RotY;
    } cases[] = {{640, 480, 0, 0.001f}, {640, 480, 30, -45}, {200, 400, 10, 80}, {1000, 100, -60, 170}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.m_W << "x" << c.m_H << " turned " << c.m_RotX << " " << c.m_RotY);
        ResetCamera();
        reshape(c.m_W, c.m_H);
        rotx = c.m_RotX;
        roty = c.m_RotY;
        FrameScene(room);
        EXPECT_EQ(rotx, c.m_RotX);
        EXPECT_EQ(roty, c.m_RotY);
        // the centre on the view axis, at the distance where the sphere fills 1 / 1.1 of the
        // narrower half angle
        double e[3];
        Eye(s.m_Center[0], s.m_Center[1], s.m_Center[2], e);
        const double tanHalf = std::tan(22.5 * M_PI / 180), aspect = double(c.m_W) / c.m_H;
        const double half = std::min(std::atan(tanHalf), std::atan(tanHalf * aspect));
        EXPECT_NEAR(e[0], 0.0, 1e-3);
        EXPECT_NEAR(e[1], 0.0, 1e-3);
        EXPECT_NEAR(-e[2], 1.1 * s.m_Radius / std::sin(half), 1e-3 * s.m_Radius);
        // so every corner is in view, and between the planes of the frame
        const XDepthRange range = DepthRange(-e[2], s.m_Radius);
        for (double x : {4000, 6000})
            for (double y : {-300, 900})
                for (double z : {-3000, -1000})
                {
                    Eye(x, y, z, e);
                    EXPECT_LT(std::fabs(e[0]), -e[2] * tanHalf * aspect);
                    EXPECT_LT(std::fabs(e[1]), -e[2] * tanHalf);
                    EXPECT_GT(-e[2], range.m_Near);
                    EXPECT_LT(-e[2], range.m_Far);
                }
    }
    // An empty scene keeps the camera.
    ResetCamera();
    reshape(640, 480);
    XModel empty;
    empty.Prepare();
    zoom = 7;
    FrameScene(empty);
    EXPECT_EQ(zoom, 7.0f);
    EXPECT_EQ(tx, 0.0f);
}

TEST(Framing, OnlyAScenePartlyOutOfTheStartViewStartsFramed)
{
    const struct
    {
        const char* m_Label;
        std::vector<double> m_Corners;
        bool m_Framed;
    } cases[] = {
        {"the corner quad", {0.5, 0.5, 0, 2.5, 0.5, 0, 2.5, 1.5, 0, 0.5, 1.5, 0}, false},
        // the start view is 6.21 high and 8.28 wide either side at depth 15
        {"just inside the sides", {-8.2, -6.1, 0, 8.2, -6.1, 0, 8.2, 6.1, 0}, false},
        {"a corner past the right side", {-1, -1, 0, 8.4, 1, 0, -1, 1, 0}, true},
        {"beyond the far plane", {0, 0, -80, 1, 0, -86, 0, 1, -86}, true},
        {"behind the eye", {0, 0, 0, 1, 0, 0, 0, 1, 16}, true},
        {"a character in centimetres", {-40, 0, -20, 40, 0, -20, 40, 180, 20, -40, 180, 20}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Label);
        ResetCamera();
        reshape(640, 480);
        XModel model;
        Polygon(model, c.m_Corners);
        StartCamera(model);
        if (!c.m_Framed)
        {
            EXPECT_EQ(zoom, 15.0f);
            EXPECT_EQ(tx, 0.0f);
            EXPECT_EQ(ty, 0.0f);
            EXPECT_EQ(stepscale, 1.0f);
            continue;
        }
        const float framedZoom = zoom, framedTx = tx, framedTy = ty;
        EXPECT_TRUE(zoom != 15.0f || tx != 0.0f || ty != 0.0f);
        // steps scale with the framed distance: D / 46, so a 640-pixel drag pans by about the
        // sphere's diameter
        double e[3];
        const XSphere& s = model.m_Bounds;
        Eye(s.m_Center[0], s.m_Center[1], s.m_Center[2], e);
        EXPECT_FLOAT_EQ(stepscale, float(-e[2] / 46));
        MousePress(kMiddle, kDown, 0, 0);
        MouseDrag(640, 0);
        EXPECT_NEAR(tx - framedTx, 2 * s.m_Radius, 0.05 * s.m_Radius);
        MousePress(kMiddle, kUp, 640, 0);
        MousePress(kLeft, kDown, 0, 0);
        MouseDrag(20, 10);
        EXPECT_FLOAT_EQ(roty, 10.001f); // turning keeps the design's half degree a pixel
        // r goes back to the framed start
        RestoreStartCamera();
        EXPECT_EQ(zoom, framedZoom);
        EXPECT_EQ(tx, framedTx);
        EXPECT_EQ(ty, framedTy);
        EXPECT_EQ(roty, 0.001f);
    }
}

TEST(Wheel, ZoomsByATenthOfTheDistanceToTheScene)
{
    XModel corner;
    Polygon(corner, {0.5, 0.5, 0, 2.5, 0.5, 0, 2.5, 1.5, 0, 0.5, 1.5, 0});
    ResetCamera();
    reshape(640, 480);
    StartCamera(corner);
    // the centre (1.5, 1, 0) lies 15 in front of the eye, give or take the 0.001 degree turn
    WheelZoom(corner, true);
    EXPECT_NEAR(zoom, 13.5f, 1e-4);
    WheelZoom(corner, false);
    EXPECT_NEAR(zoom, 15.0f, 1e-4); // a notch each way comes back
    WheelZoom(corner, false);
    EXPECT_NEAR(zoom, 15.0f + 15.0f / 9, 1e-4);
    // at the centre and past it the wheel still moves, by a tenth of the radius
    zoom = 0.0f;
    WheelZoom(corner, true);
    EXPECT_NEAR(zoom, -std::sqrt(1.25) / 10, 1e-4);
    // an empty scene: a tenth of the zoom
    XModel empty;
    empty.Prepare();
    zoom = 20.0f;
    WheelZoom(empty, true);
    EXPECT_FLOAT_EQ(zoom, 18.0f);
}

TEST(Keys, FrameRestoreAndWireframe)
{
    XModel corner;
    Polygon(corner, {0.5, 0.5, 0, 2.5, 0.5, 0, 2.5, 1.5, 0, 0.5, 1.5, 0});
    ResetCamera();
    reshape(640, 480);
    StartCamera(corner);
    rotx = 10;
    EXPECT_TRUE(ViewKey(corner, 'f'));
    EXPECT_EQ(rotx, 10.0f);
    EXPECT_LT(zoom, 15.0f); // the small quad framed comes nearer
    const float framed = zoom;
    EXPECT_TRUE(ViewKey(corner, 'R'));
    EXPECT_EQ(zoom, 15.0f);
    EXPECT_EQ(rotx, 0.0f);
    EXPECT_EQ(stepscale, 1.0f); // framing by key keeps a designed start's steps
    rotx = 10;
    EXPECT_TRUE(ViewKey(corner, 'F'));
    EXPECT_EQ(zoom, framed);
    EXPECT_FALSE(wireframe);
    EXPECT_TRUE(ViewKey(corner, 'w'));
    EXPECT_TRUE(wireframe);
    EXPECT_TRUE(ViewKey(corner, 'W'));
    EXPECT_FALSE(wireframe);
    EXPECT_FALSE(ViewKey(corner, 'x'));
    EXPECT_FALSE(ViewKey(corner, 'q')); // quitting is the program's
}
