/*
 * Maps a range in the caller's units onto the whole steps of a Qt progress bar and formats an
 * indicator text. The public range setters go through setRange(), which stores limits, step and
 * type. The progress and indicator methods work from these, so the range is set first.
 */
#include <screen/kprogressbar.h>

#include <core/numeric.h>
#include <core/textformat.h>

#include <cmath>

namespace
{

// The nearest integer, halves upward. A step of 0 gives infinite or undefined quotients: they
// take the nearest end of the int range, or 0, rather than an undefined conversion.
int roundUp(double value)
{
    // 2.5 gives 3, but -2.5 gives -2.
    return iround(std::floor(value + 0.5));
}

QString realText(double value, double step)
{
    return QString::asprintf(step < 0.01 ? "%.3f" : "%.2f", value);
}

QString timeText(int seconds)
{
    // Negative seconds become 0 first; the unsigned cast would turn them into a huge time.
    return fillTime(static_cast<unsigned>(qMax(0, seconds)));
}

} // namespace

KProgressBar::KProgressBar(QWidget *parent) : QProgressBar(parent) {}

void KProgressBar::setRange(double min, double max, double stepSize, int type)
{
    progressType = type;
    minimumValue = min;
    maximumValue = max;
    step = stepSize;
    // 0 to 10 in steps of 0.25 makes a bar from 0 to 40.
    QProgressBar::setRange(roundUp(min / stepSize), roundUp(max / stepSize));
}

void KProgressBar::setTotalSteps(double min, double max, double stepSize)
{
    setRange(min, max, stepSize, 1);
}

void KProgressBar::setTotalSteps(int min, int max, int stepSize)
{
    setRange(min, max, stepSize, 0);
}

void KProgressBar::setTotalTime(int t)
{
    setRange(0, t, 1, 3);
}

void KProgressBar::setProgress(double val)
{
    // The inner qMax() keeps the upper bound from falling below the lower one, as qBound()
    // requires.
    const int v = roundUp(qBound(minimumValue, val, qMax(minimumValue, maximumValue)));
    if (v != value())
        setValue(v);
}

void KProgressBar::setIntProgress(int val)
{
    if (progressType < 0 || progressType > 3)
        return;
    setValue(roundUp(val / step));
}

// No range setter chooses type 2, so a percentage is asked for here, after the range is set.
void KProgressBar::setTypeProgress(int t)
{
    progressType = t;
}

bool KProgressBar::setIndicator(QString &text, int done, int count)
{
    if (count < 1)
        return false;
    if (done < 1) {
        if (progressType == 0)
            text = QString::asprintf("%d", roundUp(minimumValue));
        else if (progressType == 1)
            text = realText(minimumValue, step);
        else
            text = QStringLiteral("0%");
        return true;
    }
    // The cast keeps the division real: 1 of 4 on 0 to 10 gives 2.5, not 0.
    const double v =
        minimumValue + (static_cast<double>(done) / count) * (maximumValue - minimumValue);
    switch (progressType) {
    case 0:
        text = QString::asprintf("%d", roundUp(v));
        return true;
    case 1:
        text = realText(v, step);
        return true;
    case 2:
        text = QString::asprintf("%d%%", roundUp(v));
        return true;
    case 3:
        text = timeText(roundUp(v)) + QStringLiteral(" / ") + timeText(roundUp(maximumValue));
        return true;
    default:
        return false;
    }
}
