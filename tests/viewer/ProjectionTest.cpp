// The viewer's projection on a real offscreen OpenGL context.
#include <gtest/gtest.h>

#include <GL/osmesa.h>

#include <cmath>
#include <vector>

#include "viewer/View.h"

// Makes an OSMesa context current on a 64 x 64 memory buffer, then calls reshape with three window
// sizes and reads the viewport and both matrices back. The context must be current before any GL
// call. It stays the same for all cases, so a pass begins with the state the pass before it left.
TEST(Projection, ReshapeSetsViewportAndPerspective)
{
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    ASSERT_NE(context, nullptr);
    std::vector<unsigned char> buffer(64 * 64 * 4);
    ASSERT_TRUE(OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, 64, 64));
    ASSERT_NE(glGetString(GL_RENDERER), nullptr); // null when libGL won the link

    // gluPerspective(45, a, 0.1, 100): m[0] = f / a, m[5] = f with f = cot(22.5 degrees)
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const struct
    {
        int m_W, m_H, m_ViewportH;
        // A height of 0 is expected to count as 1: 640 x 0 gives a viewport one pixel high and an
        // aspect of 640 / 1.
        double m_Aspect;
    } cases[] = {{640, 480, 480, 640.0 / 480.0}, {640, 0, 1, 640.0}, {3, 7, 7, 3.0 / 7.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_W << "x" << c.m_H);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(1.0f, 2.0f, 3.0f); // reshape must leave the model-view identity
        reshape(c.m_W, c.m_H);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.m_W);
        EXPECT_EQ(viewport[3], c.m_ViewportH);

        GLdouble m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        // The tolerance scales with the value, because at aspect 640 the entry is only about
        // 0.0038.
        EXPECT_NEAR(m[0], f / c.m_Aspect, 1e-5 * f / c.m_Aspect);
        EXPECT_NEAR(m[5], f, 1e-5);
        EXPECT_NEAR(m[10], -(100.0 + 0.1) / (100.0 - 0.1), 1e-5);
        EXPECT_NEAR(m[14], -2.0 * 100.0 * 0.1 / (100.0 - 0.1), 1e-5);
        EXPECT_EQ(m[11], -1.0);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        // Indices 0, 5, 10 and 15 are the diagonal, the multiples of 5.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    OSMesaDestroyContext(context);
}
