#include <unreferenced/gui/zelprogressbar.h>

#include <QPainter>
#include <QRadialGradient>

ZelProgressBar::ZelProgressBar(QWidget *parent) : QFrame(parent) {}

ZelProgressBar::~ZelProgressBar() = default;

void ZelProgressBar::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const double f = (m_value - m_minimum) / (m_maximum - m_minimum);
    QPointF centre;
    double radius = 0.0;
    if (m_orientation == Qt::Vertical) {
        centre = QPointF(w / 2, h * f);
        radius = w / 2;
    } else {
        centre = QPointF(w * f, h / 2);
        radius = h / 2;
    }
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0.0, m_endColour);
    gradient.setColorAt(0.5, m_middleColour);
    gradient.setColorAt(1.0, m_endColour);
    QPainter painter(this);
    painter.fillRect(0, 0, w, h, QBrush(gradient));
}
