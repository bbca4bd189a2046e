#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events of the widgets it is installed on (an event filter that lets every
// event through), so that a test can wait for a repaint instead of for a time.
struct PaintCounter : QObject {
    int *paints;
    explicit PaintCounter(int *p) : paints(p) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++*paints;
        return false;
    }
};
