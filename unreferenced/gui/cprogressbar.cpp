/*
 * Holds a value as a whole number of steps and draws it as a coloured bar, with a marker for a
 * second value. The range setters fix the number of steps, at least one, and the progress setters
 * end in clampProgress, which rebuilds the text and asks for a repaint. The range setters leave
 * the current step and the text as they were, so the range is set first and the progress after it.
 * resizeEvent makes the images that paintEvent draws into, and until then nothing is painted.
 */
#include <unreferenced/gui/cprogressbar.h>

#include <core/numeric.h>
#include <core/textformat.h>

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

// The nearest integer with halves toward positive infinity (2.5 -> 3, -2.5 -> -2), limited to
// the int range as iround is.
static int cprogressbarRoundHalfUp(double value)
{
    return iround(std::floor(value + 0.5));
}

// The picture of the marker, beside the program in the working folder.
static const char CProgressBarMarkerFile[] = "icons/reper_blue.png";

CProgressBar::CProgressBar(QWidget *parent)
    : QFrame(parent), m_markerImage(QString::fromLatin1(CProgressBarMarkerFile))
{
    setIndicator();
}

CProgressBar::CProgressBar(QWidget *parent, int type, int red, int green, int blue,
                           int precision, const QString &suffix, int height)
    : QFrame(parent), m_precision(precision), m_suffix(suffix), m_red(red), m_green(green),
      m_blue(blue), m_markerImage(QString::fromLatin1(CProgressBarMarkerFile)),
      m_step(type == 5 ? 0.999999 : 1.0), m_indicatorType(type)
{
    setFixedHeight(height);
    setIndicator();
}

CProgressBar::CProgressBar(QWidget *parent, int type, int red, int green, int blue,
                           int precision, int height)
    : CProgressBar(parent, type, red, green, blue, precision, QString(), height)
{
}

CProgressBar::~CProgressBar() = default;

void CProgressBar::setTotalSteps(double min, double max, double delta)
{
    m_minimum = min;
    m_maximum = max;
    m_step = delta;
    if (m_indicatorType == 0 || m_indicatorType == 2 || m_indicatorType == 3)
        m_indicatorType = 1;
    // A range of 0 to 10 with a delta of 0.5 gives 20 steps. The lower limit of 1 keeps the later
    // divisions by the step count valid.
    m_totalSteps = delta < 1e-10 ? 1 : std::max(1, iround((max - min) / delta));
}

void CProgressBar::setTotalSteps(int min, int max, int delta)
{
    m_minimum = min;
    m_maximum = max;
    m_step = delta;
    m_indicatorType = 0;
    // In doubles: the difference of two ints may not fit one.
    const int steps =
        delta > 0 ? cprogressbarRoundHalfUp((double(max) - double(min)) / delta) : 0;
    m_totalSteps = std::max(1, steps);
}

void CProgressBar::setTotalSteps(int s)
{
    m_totalSteps = std::max(1, s);
}

void CProgressBar::setTotalTime(int t)
{
    m_minimum = 0.0;
    m_maximum = t;
    m_step = 1.0;
    m_indicatorType = 3;
    m_totalSteps = std::max(1, t);
}

void CProgressBar::clampProgress()
{
    // The limiting comes before the text, which is made from the limited step. The bounds are in
    // order because the step count is at least 1.
    m_progress = std::clamp(m_progress, 0, m_totalSteps);
    setIndicator();
    update();
}

void CProgressBar::setProgress(double val)
{
    // With a minimum of 10 and a step of 0.5, a value of 12 becomes step 4.
    m_progress = iround((val - m_minimum) / m_step);
    clampProgress();
}

void CProgressBar::setProgress(int val)
{
    m_progress = val;
    clampProgress();
}

void CProgressBar::setIntProgress(int val)
{
    if (m_indicatorType == 0 || m_indicatorType == 1)
        m_progress = cprogressbarRoundHalfUp((val - m_minimum) / m_step);
    else
        m_progress = val;
    clampProgress();
}

void CProgressBar::setTypeProgress(int t)
{
    m_indicatorType = t;
}

void CProgressBar::setColour(int r, int g, int b)
{
    m_red = r & 0xff;
    m_green = g & 0xff;
    m_blue = b & 0xff;
}

void CProgressBar::SetValue(double v)
{
    setProgress(v);
}

void CProgressBar::SetValue2(double v)
{
    m_secondValue = iround(v / m_step);
    update();
}

void CProgressBar::SetValues(double value, double second)
{
    // Stored first, so the repaint that setProgress asks for shows both values.
    m_secondValue = iround(second / m_step);
    setProgress(value);
}

void CProgressBar::SetMaxValue(double v)
{
    setTotalSteps(0.0, v, v / 200);
}

void CProgressBar::setIndicator()
{
    // The text shows the value of the step, not the one passed in: over 0 to 10 in 20 steps, 3.6
    // becomes step 7 and reads as 3.5.
    const double v = m_minimum + double(m_progress) / m_totalSteps * (m_maximum - m_minimum);
    switch (m_indicatorType) {
    case 0:
        m_indicatorText = QString::number(cprogressbarRoundHalfUp(v));
        break;
    case 1:
        // A negative precision picks the decimals from the step, three below 0.01 and otherwise
        // two, and leaves the suffix out.
        if (m_precision >= 0)
            m_indicatorText = QString::number(v, m_numberFormat, m_precision) + m_suffix;
        else
            m_indicatorText = QString::number(v, 'f', m_step < 0.01 ? 3 : 2);
        break;
    case 2:
        m_indicatorText = QString::number(cprogressbarRoundHalfUp(v)) + QLatin1Char('%');
        break;
    case 3: {
        // A time before 0 has no clock text: it shows as 00:00:00.
        const auto clock = [](double seconds) {
            return fillTime(unsigned(std::max(0, cprogressbarRoundHalfUp(seconds))));
        };
        m_indicatorText = clock(v) + QStringLiteral(" / ") + clock(m_maximum);
        break;
    }
    case 4:
        m_indicatorText = QString::number(v, m_numberFormat, m_precision) + m_suffix;
        break;
    case 5:
        m_indicatorText = m_progress == 0 ? tr("No") : QStringLiteral("yes");
        break;
    default:
        break;
    }
}

int CProgressBar::barWidth() const
{
    const int w = width();
    // At a width of 101, step 50 of 100 gives 50 pixels. The full bar would give 100 and is held
    // to 99, the inside of the frame.
    const int b = iround(double(w - 1) * m_progress / m_totalSteps);
    return b >= w - 1 ? w - 2 : b;
}

void CProgressBar::resizeEvent(QResizeEvent *event)
{
    const QSize size = event ? event->size() : this->size();
    const QSize images(size.width() + 16, size.height() + 16);
    m_barImage = std::make_unique<QImage>(images, QImage::Format_ARGB32_Premultiplied);
    m_textImage = std::make_unique<QImage>(images, QImage::Format_ARGB32_Premultiplied);
    // The paint covers only the inside of the frame; the rest holds nothing rather than
    // whatever the memory held.
    m_barImage->fill(Qt::transparent);
    m_textImage->fill(Qt::transparent);
    if (event)
        QFrame::resizeEvent(event);
}

void CProgressBar::paintBar(int w, int h)
{
    const QColor bar = barColour();
    const int b = barWidth();
    QPainter painter(m_barImage.get());
    if (m_markerStyle) {
        // At a height of 20 the strip is 6, so gray fills rows 0 to 4 and the bar rows 5 to 17,
        // the last row inside the frame.
        const int strip = std::min(h - 1, 6);
        painter.fillRect(0, 0, w - 2, strip - 1, QColor(QStringLiteral("lightgray")));
        painter.fillRect(0, strip - 1, b, h - strip - 1, QBrush(bar));
        const int m = iround(double(w - 1) * m_secondValue / m_totalSteps) - 2;
        // The marker sits 2 pixels left of its position. For a second value of 0 that is -2, so
        // the picture is drawn from its third column at the left edge.
        if (m >= 0)
            painter.drawImage(m, 0, m_markerImage);
        else
            painter.drawImage(0, 0, m_markerImage, -m, 0);
        if (b < w - 1)
            painter.fillRect(b, strip - 1, w - 2 - b, h - strip - 1, Qt::white);
    } else {
        painter.fillRect(0, 0, b, h - 2, QBrush(bar));
        if (b < w - 1)
            painter.fillRect(b, 0, w - 2 - b, h - 2, Qt::white);
    }
}

void CProgressBar::paintText(int w, int h)
{
    QPainter painter(m_textImage.get());
    painter.fillRect(0, 0, w - 2, h - 2, Qt::black);
    // The text takes the complement of the bar colour: the default 0, 128, 128 gives 255, 127,
    // 127.
    painter.setPen(QColor(255 - m_red, 255 - m_green, 255 - m_blue));
    painter.setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold, false));
    painter.drawText(5, h - 4, m_indicatorText);
}

void CProgressBar::paintEvent(QPaintEvent *)
{
    if (!m_barImage || m_barImage->isNull() || !m_textImage || m_textImage->isNull())
        return;
    const int w = width();
    const int h = height();
    paintBar(w, h);
    paintText(w, h);
    QPainter painter(this);
    drawFrame(&painter);
    // Only the inside is copied, one pixel in from the top left, so the frame just drawn keeps its
    // outer line.
    painter.drawImage(QPoint(1, 1), *m_barImage, QRect(0, 0, w - 2, h - 2));
}
