// A card view's surface in a window on the screen, for the tests that look
// at it at the screen's scale.
#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "carddoc/surface_widget.h"
#include "platform/dc.h"

// A surface view filling a window of 200 by 120 units.
struct ShownSurface {
    ShownSurface()
    {
        window.resize(200, 120);
        view.resize(200, 120);
    }
    // Shows the window; false if it never reached the screen.
    bool Show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    SurfaceWidget view{&window};
};

// A point goes to the device's units, moved by the viewport's origin (left
// at 5,7), and back unchanged.
inline void ExpectPointRoundTrip(Dc* dc)
{
    dc->setViewportOrg(5, 7);
    IntPoint p{30, 41};
    dc->lpToDp(&p, 1);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 48);
    dc->dpToLp(&p, 1);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 41);
}
