#include <unreferenced/gui/simagetablo.h>

#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

SImageTablo::SImageTablo(QWidget *parent) : NWidget(parent)
{
    update();
    setValue(0, 1);
}

SImageTablo::~SImageTablo() = default;

void SImageTablo::load(const QString &file, int layer)
{
    QImageReader reader(file);
    if (!reader.canRead()) {
        qDebug().noquote() << "SImageTablo: load error:" << reader.errorString()
                           << QStringLiteral("(%1)").arg(file);
        return;
    }
    QImage strip;
    if (!reader.read(&strip))
        return;
    const int side = strip.height();
    if (side <= 0) {
        qDebug().nospace() << "!!SIZE=" << side;
        return;
    }
    QList<QImage> &frames = layer == 0 ? m_baseFrames : m_overlayFrames;
    const int count = strip.width() / side;
    QImage frame(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // Each frame replaces the last one whole, so a transparent part of a frame shows what is
    // behind the widget, not the frame before it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < count; ++i) {
        painter.drawImage(0, 0, strip, i * side, 0, side, side);
        frames.append(frame.copy());
    }
    painter.end();
    setMinimumSize(side, side);
}

void SImageTablo::setValue(double value, int layer)
{
    const double limited = std::clamp(value, m_minimum, m_maximum);
    double &stored = layer == 0 ? m_baseValue : m_overlayValue;
    if (limited == stored)
        return;
    stored = limited;
    int &index = layer == 0 ? m_baseIndex : m_overlayIndex;
    index = int((m_baseFrames.size() - 1) * limited / (m_maximum - m_minimum));
    update();
}

void SImageTablo::resizeEvent(QResizeEvent *event)
{
    if (!m_baseFrames.isEmpty()) {
        m_offsetX = (width() - m_baseFrames.first().width()) / 2;
        m_offsetY = (height() - m_baseFrames.first().height()) / 2;
    }
    NWidget::resizeEvent(event);
}

void SImageTablo::paintEvent(QPaintEvent *)
{
    // An index set before its frames were loaded (or an overlay strip shorter than the base
    // strip) points past its list: that layer is not drawn.
    if (m_baseIndex < 0 || m_baseIndex >= m_baseFrames.size())
        return;
    QPainter painter(this);
    painter.drawImage(m_offsetX, m_offsetY, m_baseFrames.at(m_baseIndex));
    if (m_overlayIndex >= 0 && m_overlayIndex < m_overlayFrames.size())
        painter.drawImage(m_offsetX, m_offsetY, m_overlayFrames.at(m_overlayIndex));
}
