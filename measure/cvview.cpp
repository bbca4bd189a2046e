/*
 * Draws the current frame of one capture controller at a steady pace. The constructor reads the
 * channel and starts the timer, whose ticks only ask for a repaint. paintEvent() does the rest: it
 * binds the controller, notes its state and draws the scaled frame.
 */
#include <measure/cvview.h>

#include <core/zelcncbase.h>
#include <measure/capture/cvcapture.h>

#include <QDebug>
#include <QPainter>
#include <algorithm>

namespace
{
constexpr int VisionRepaintMs = 50;
}

CVView::CVView(QWidget *parent, QXmlStreamAttributes &attributes) : NWidget(parent)
{
    bool ok = false;
    const int value = attributes.value(QLatin1String("channel")).toString().toInt(&ok, 10);
    // The value -1 fails the range test in paintEvent(), so such a view never binds a controller.
    channel = ok ? value : -1;
    connect(&repaintTimer, &QTimer::timeout, this, [this] { update(); });
    repaintTimer.start(VisionRepaintMs);
}

void CVView::paintEvent(QPaintEvent *event)
{
    NWidget::paintEvent(event);
    if (!capture && channel >= 0 && channel < cvcapture.size()) {
        capture = cvcapture.at(channel);
        qDebug() << "CHANNEL=" << channel << capture;
    }
    if (!capture)
        return;
    connected = capture->connected;
    if (!connected || capture->frame.isNull())
        return;
    const double k = zelcnc ? zelcnc->cameraSensorCorrection() : 1.0;
    frameWidth = capture->frame.width();
    scaledHeight = qRound(capture->frame.height() * k);
    if (frameWidth <= 0 || scaledHeight <= 0)
        return;
    // The smaller ratio lets the whole picture fit: a 640 by 480 frame without correction in an
    // 800 by 480 view gives min(1.25, 1) = 1.
    const double s = std::min(double(width()) / frameWidth, double(height()) / scaledHeight);
    QPainter painter(this);
    // k enters the vertical scale only, matching scaledHeight, from which s was worked out.
    painter.scale(s, k * s);
    painter.drawImage(0, 0, capture->frame);
}
