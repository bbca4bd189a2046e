#include <unreferenced/gui/ktabbutton.h>

#include <QFontMetrics>
#include <QPainter>

KTabButton::KTabButton(KXmlItem *item, QWidget *parent, const QString &spec,
                       const QString &skin, bool rotated, bool textMode)
    : KSvgToggleSwitch(item, parent, spec, skin, rotated, textMode)
{
}

KTabButton::~KTabButton() = default;

void KTabButton::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    if (w == 0 || h == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const bool on = isChecked();
    painter.fillRect(0, 0, w, h, on ? QColor(QStringLiteral("black")) : QColor(128, 128, 128, 128));
    QPen pen(on ? QColor(255, 255, 255) : QColor(255, 255, 255, 150));
    pen.setWidth(2);
    painter.setPen(pen);

    const QRect bounds = QFontMetrics(font()).boundingRect(caption);
    const int x0 = (w - bounds.width()) / 2;
    const int y0 = (h - bounds.height()) / 2;
    painter.drawText(QRect(x0 - 1, y0 - 1, bounds.width() + 5, bounds.height() + 5), 0, caption);

    // The outline, open at the bottom; the two arcs (sixteenths of a degree) round the top
    // corners.
    painter.drawLine(6, 1, w - 6, 1);
    painter.drawLine(1, 6, 1, h);
    painter.drawLine(w - 1, 6, w - 1, h);
    painter.drawArc(QRect(w - 13, 1, 12, 12), 1, 1440);
    painter.drawArc(QRect(1, 1, 12, 12), 1440, 1440);
}
