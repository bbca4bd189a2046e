#include <unreferenced/gui/pmeter.h>

#include <core/numeric.h>

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The frames of a meter strip: 0 to full scale in 60 steps.
static const int PMeterFrames = 61;
// The tick's places: 0 to full scale in 120 steps.
static const int PMeterTickPlaces = 120;

PMeter::PMeter(QWidget *parent, const QString &file) : QWidget(parent)
{
    setAutoFillBackground(true);
    m_reader.setFileName(file);
    load(file);
}

PMeter::~PMeter() = default;

void PMeter::load(const QString &file)
{
    m_frameSize = 0;
    m_frameCount = 0;
    // Set again even for the same name: that rewinds the reader for a second read.
    m_reader.setFileName(file);
    if (!m_reader.canRead()) {
        qDebug().noquote() << "PMeter: error:" << m_reader.errorString()
                           << QStringLiteral("(%1)").arg(file);
        return;
    }
    if (!m_reader.read(&m_strip))
        return;
    if (m_strip.height() == 0) {
        qDebug("PMeter:Image is NULL");
        return;
    }
    m_frameCount = m_strip.width() / m_strip.height();
    if (m_frameCount == PMeterFrames) {
        m_frameSize = m_strip.height();
        setFixedSize(m_frameSize, m_frameSize);
    } else {
        qDebug().nospace() << "PMeter:Image count is " << m_frameCount << "( supposed to be "
                           << PMeterFrames << ")";
    }
}

static int pmeterFrameOf(float value, float maximum)
{
    return std::min(iround(value * float(PMeterFrames - 1) / maximum), PMeterFrames - 1);
}

static int pmeterTickOf(float value, float maximum)
{
    return std::min(iround(value * 2.0f * float(PMeterFrames - 1) / maximum), PMeterTickPlaces);
}

void PMeter::SetValue(float value)
{
    const float v = std::min(value, m_maximum);
    const int index = pmeterFrameOf(v, m_maximum);
    if (index == m_frameIndex)
        return;
    m_frameIndex = index;
    m_value = v;
    if (index < m_frameCount)
        update();
}

void PMeter::SetValue2(float value)
{
    const float v = std::min(value, m_maximum);
    const int position = pmeterTickOf(v, m_maximum);
    if (position == m_tickPosition)
        return;
    m_tickPosition = position;
    m_secondValue = v;
    update();
}

void PMeter::SetValues(float value, float second)
{
    const float v = std::min(value, m_maximum);
    const float s = std::min(second, m_maximum);
    const int index = pmeterFrameOf(v, m_maximum);
    const int position = pmeterTickOf(s, m_maximum);
    if (index != m_frameIndex) {
        m_frameIndex = index;
        m_value = v;
        if (index >= m_frameCount)
            return;
        if (position != m_tickPosition) {
            m_tickPosition = position;
            m_secondValue = s;
        }
        update();
    } else if (position != m_tickPosition) {
        m_tickPosition = position;
        m_secondValue = s;
        update();
    }
}

void PMeter::SetMaxValue(float value)
{
    m_maximum = value;
}

void PMeter::paintEvent(QPaintEvent *)
{
    const int a = m_frameSize;
    // A strip that failed its check (size 0) draws nothing, the tick neither.
    if (a <= 0 || m_frameIndex < 0 || m_frameIndex >= m_frameCount)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_strip, a * m_frameIndex, 0, a, a);

    const double pi = 3.141592653589793;
    const double theta = (215.0 - m_tickPosition / double(PMeterTickPlaces) * 250.0) * pi / 180.0;
    const int c = a / 2;
    const double r1 = a * 0.5 - 8;
    const double r2 = a * 0.5 - 1;
    const QPoint inner(c + iround(r1 * std::cos(theta)), c - iround(r1 * std::sin(theta)));
    const QPoint outer(c + iround(r2 * std::cos(theta)), c - iround(r2 * std::sin(theta)));
    painter.setPen(QPen(QColor(QStringLiteral("red")), 5));
    painter.drawLine(inner, outer);
}
