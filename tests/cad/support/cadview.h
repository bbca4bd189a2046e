#pragma once

#include <cad/cadarea.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRectF>
#include <QtTest>
#include <cmath>

// The drawing area of the input and snapping tests: shown at 400 x 300 pixels, 10 pixels a
// drawing unit, the drawing's origin at pixel (100, 200). Pointer and key events are sent by
// hand, carrying their buttons, modifiers and the text a keyboard gives.
namespace cadview
{

constexpr int Width = 400;
constexpr int Height = 300;

// cadRect 40 x 30 fits 400 x 300 at 10 pixels a unit; the centre (10, 5) puts the view
// offset at (400 / 20 - 10, 300 / 20 - 5) = (10, 10).
inline bool showView(CADArea &area)
{
    area.resize(Width, Height);
    area.show();
    if (!QTest::qWaitForWindowExposed(&area))
        return false;
    area.cadRect = QRectF(0, 0, 40, 30);
    area.zoom = 1;
    area.viewCenter = KPoint(10, 5);
    area.applyScale();
    return area.scale == 10 && area.viewOffset.x == 10 && area.viewOffset.y == 10;
}

inline void mouse(CADArea &area, QEvent::Type type, QPointF pixel, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pixel, button, buttons, modifiers);
    QCoreApplication::sendEvent(&area, &event);
}

inline void press(CADArea &area, QPointF pixel, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(area, QEvent::MouseButtonPress, pixel, button, button, modifiers);
}

inline void release(CADArea &area, QPointF pixel, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(area, QEvent::MouseButtonRelease, pixel, button, Qt::NoButton, modifiers);
}

inline void move(CADArea &area, QPointF pixel, Qt::MouseButtons buttons = Qt::NoButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(area, QEvent::MouseMove, pixel, Qt::NoButton, buttons, modifiers);
}

// Drawing values equal but for rounding.
inline bool nearValue(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// Whether the area took the key.
inline bool key(CADArea &area, int code, const QString &text = QString(),
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, code, modifiers, text, autoRepeat);
    event.ignore();
    QCoreApplication::sendEvent(&area, &event);
    return event.isAccepted();
}

// The pixel of the drawing point (x, y) on the view of showView.
inline QPointF pixelOf(double x, double y)
{
    return QPointF(100 + 10 * x, 200 - 10 * y);
}

} // namespace cadview
