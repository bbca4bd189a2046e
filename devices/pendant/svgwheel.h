#pragma once

#include <screen/nwidget.h>

class KSvgPixmapCache;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

// SvgWheel: a square rotary control drawn from two SVG images, a fixed face and a knob that
// turns in whole steps. It knows nothing of axes or jogging: a left-button drag around the
// centre, or moveStep, turns it, and wheelChanged reports the step position. The on-screen
// pendant uses it for its endless hand wheel and its two clamped selectors. Owned by its
// parent widget; owns its two pixmap caches. GUI thread.
//
// The value is position + offset: the offset holds the steps of a drag in progress or of
// moveStep until the next commit (a left-button press that starts a drag, and every
// left-button release). A clamped wheel keeps its value within 0 to step count - 1.
class SvgWheel : public NWidget
{
    Q_OBJECT

public:
    explicit SvgWheel(QWidget *parent = nullptr);

    // Face and knob from ":/art/buttons-no-theme/<name>.svg", else from
    // "art/buttons-no-theme/<name>.svg" below the working directory (a warning names the
    // resource that was missing); the widget fixed to size x size pixels; the committed step
    // position, the degrees per step, the number of positions of a clamped wheel and the
    // endless flag (nonzero: no end stops). Called once, right after construction.
    void configure(const QString &image, const QString &skin, int size, int position,
                   double stepAngle, int steps, int endless);
    // Turns the wheel by `steps` (positive clockwise), within the end stops.
    void moveStep(int steps);

    int position() const { return m_position; }
    int offset() const { return m_offset; }

public slots:
    // Sets the pending offset to `step` steps from the committed position, within the end
    // stops.
    void changeStep(int step);

signals:
    // The value, each time the offset changes.
    void wheelChanged(int step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Swallowed, so that scrolling over the wheel neither turns it nor reaches the parent.
    void wheelEvent(QWheelEvent *event) override;

private:
    // The offset `k` within the end stops of a clamped wheel.
    int limited(int k) const;
    // Makes `k` the offset; emits and repaints when it changed.
    void setOffset(int k);
    // The widget point as a vector from the centre (whole pixels, halves truncated).
    QPoint fromCentre(const QPoint &point) const;

    KSvgPixmapCache *m_face;
    KSvgPixmapCache *m_knob;
    // Degrees per step.
    double m_stepAngle = 0;
    int m_stepCount = 0;
    bool m_dragging = false;
    // Direction of the press point, in degrees.
    double m_dragStartAngle = 0;
    int m_position = 0;
    int m_offset = 0;
    int m_endless = 0;
    // The last press, in widget pixels.
    int m_pressX = 0;
    int m_pressY = 0;
};
