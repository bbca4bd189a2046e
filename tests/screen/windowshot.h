#pragma once

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// A test window shown on the X screen and what it draws there. `take()` grabs it again, so a
// QTRY_ over it waits for the paint; `shot` keeps the last grab for the probes that follow.
class WindowShot
{
public:
    explicit WindowShot(QWidget &window) : window(window) {}

    // Shows the window at a fixed place; false when it was not exposed.
    bool show()
    {
        window.move(100, 100);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    const QImage &take()
    {
        shot = window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
        return shot;
    }

    QWidget &window;
    QImage shot;
};

// Whether a pixel of `rect` passes `test`.
template <typename Test> bool anyPixel(const QImage &shot, const QRect &rect, Test test)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(shot.pixelColor(x, y)))
                return true;
    return false;
}

// A window of `size` on a white ground.
inline void makeWhiteWindow(QWidget &window, const QSize &size)
{
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(size);
}

// Each channel of the two colours within `tolerance`.
inline bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The key face of the built-in drawings without a colour scheme.
inline const QColor Face(0xab, 0xcd, 0xe0);
