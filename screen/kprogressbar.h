#pragma once

#include <QProgressBar>
#include <QString>

// KProgressBar: a progress bar whose range is given in the caller's units with a step size; the
// bar itself counts steps. Rounding is to the nearest integer with halves upward. GUI thread.
class KProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit KProgressBar(QWidget *parent = nullptr);

    // Writes the indicator text for the point `done` of `count` along the range, formatted by
    // the type; false, `text` unchanged, for a count below 1 or a type without a format. The
    // bar is not changed.
    bool setIndicator(QString &text, int done, int count);

    // 0 integer steps, 1 real steps, 2 a percentage, 3 time in seconds.
    int progressType = 0;
    // The range and the size of one bar unit, in the caller's units.
    double minimumValue = 0;
    double maximumValue = 0;
    double step = 1.0;

public slots:
    // Real steps: the bar runs from round(min / step) to round(max / step).
    void setTotalSteps(double min, double max, double step);
    // Integer steps, the same way.
    void setTotalSteps(int min, int max, int step);
    // Seconds 0 to `t`.
    void setTotalTime(int t);
    // The value clamped to the range and rounded, without dividing by the step; the bar is set
    // only when that differs from its value.
    void setProgress(double val);
    // round(val / step) for the types 0 to 3; the others ignore it.
    void setIntProgress(int val);
    void setTypeProgress(int t);

private:
    void setRange(double min, double max, double stepSize, int type);
};
