#pragma once

#include <screen/kvisualisationcolor.h>

#include <QColor>
#include <QWidget>

// The rulers paint with RulerColor on RulerBgColor (screen/kvisualisationcolor.h).

// KRuler: a ruler beside a 2D drawing view: major ticks with their values at a step from the
// step table of the core object's unit system, minor ticks between them, and a white mark at
// the mouse position. A value v sits at pixel (v + offset) x scale from the ruler's start: the
// left end of a horizontal ruler, the bottom end of a vertical one (its values grow upward).
// A leading ruler picks its step from the visible length, a follower takes the leader's. Until
// it has a sensible scale it draws its background and frame only. GUI thread.
class KRuler : public QWidget
{
    Q_OBJECT

public:
    // The tick steps from large to small in millimetres and in inches, shared by the ruler,
    // the CAD grid and the CAD measuring ruler. Of the 20 entries only 0 to LastStepIndex are
    // ever used; the trailing ones are 0.
    static constexpr int StepCount = 20;
    static constexpr int LastStepIndex = 16;
    static const double Ruler_Steps_MM[StepCount];
    static const double Ruler_Steps_IN[StepCount];

    KRuler(QWidget *parent, int vertical);

    // The step at `index` (clamped to 0..LastStepIndex) of the core object's unit system.
    static double stepAt(int index);
    // The first index of 0 to 15 whose step fits at least four times into `length`, else 16.
    static int leadingStepIndex(double length);

    int stepIndex = 8;
    // 0 horizontal, otherwise vertical.
    int vertical = 0;
    // The visible length in drawing units; negative before the first scale.
    double length = -1;
    // Pixels per drawing unit; 0 before the first scale.
    double scale = 0;
    double offset = 0;
    // The mouse mark, in drawing units.
    double reference = 0;

public slots:
    // The scale and the visible length; a vertical ruler also picks its step. Repaints.
    void setScaleRuler(double scale);
    void setScaleOffset(double scale, double offset);
    // The same with the leading ruler's step index, clamped to 0..16.
    void setScaleRulerSlave(double scale, int stepIndex);
    void setScaleOffsetSlave(double scale, double offset, int stepIndex);
    void moveRef(double position);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The scale and offset taken again for the new size.
    void resizeEvent(QResizeEvent *event) override;

private:
    void takeScale(double newScale);
};
