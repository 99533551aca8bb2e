// The mouse camera's arithmetic, event by event, as GLUT would deliver the events.
#include <gtest/gtest.h>

#include <vector>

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
