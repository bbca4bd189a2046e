#include <devices/pendant/svgwheel.h>

#include <core/planegeometry.h>
#include <screen/ksvgpixmapcache.h>

#include <QDebug>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <climits>
#include <cmath>

SvgWheel::SvgWheel(QWidget *parent)
    : NWidget(parent), m_face(new KSvgPixmapCache(this)), m_knob(new KSvgPixmapCache(this))
{
}

// The built-in picture of `name`, or the file of the art folder beside the program when the
// resources lack it.
static QString svgWheelImagePath(const QString &name)
{
    const QString resource = QStringLiteral(":/art/buttons-no-theme/") + name +
                             QStringLiteral(".svg");
    if (QFile::exists(resource))
        return resource;
    qWarning().noquote().nospace()
        << resource << ": Wheel image wasn't found in resource. Trying static files.";
    return QStringLiteral("art/buttons-no-theme/") + name + QStringLiteral(".svg");
}

void SvgWheel::configure(const QString &image, const QString &skin, int size, int position,
                         double stepAngle, int steps, int endless)
{
    m_endless = endless;
    m_face->load(svgWheelImagePath(image));
    m_knob->load(svgWheelImagePath(skin));
    setFixedSize(size, size);
    m_position = position;
    m_stepAngle = stepAngle;
    m_stepCount = steps;
}

int SvgWheel::limited(int k) const
{
    if (m_endless)
        return k;
    const int n = m_stepCount;
    const int p = m_position;
    if (k >= n - p)
        k = n - p - 1;
    if (k >= n)
        k = n - 1;
    if (k <= -n)
        k = 1 - n;
    if (p + k < 0)
        k = -p;
    return k;
}

void SvgWheel::setOffset(int k)
{
    if (k == m_offset)
        return;
    m_offset = k;
    emit wheelChanged(m_position + m_offset);
    update();
}

void SvgWheel::changeStep(int step)
{
    setOffset(limited(step));
}

void SvgWheel::moveStep(int steps)
{
    // Far beyond any turn a hand makes, yet clear of int overflow.
    const qint64 k = qint64(m_offset) + steps;
    setOffset(limited(int(qBound<qint64>(INT_MIN / 2, k, INT_MAX / 2))));
}

void SvgWheel::paintEvent(QPaintEvent *event)
{
    NWidget::paintEvent(event);
    const int w = width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_face->render(&painter, QRectF(0, 0, w, w));
    // Screen y grows downwards: a positive angle turns the knob clockwise.
    painter.translate(w / 2, w / 2);
    painter.rotate((m_position + m_offset) * m_stepAngle);
    painter.translate(-(w / 2), -(w / 2));
    m_knob->render(&painter, QRectF(0, 0, w, w));
}

QPoint SvgWheel::fromCentre(const QPoint &point) const
{
    return QPoint(point.x() - width() / 2, point.y() - height() / 2);
}

// The direction of a vector from the centre, in degrees, in (-180, 180].
static double svgWheelDirection(const QPoint &v)
{
    return CalcAngle(v.x(), v.y()) * 180.0 / M_PI;
}

void SvgWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->localPos().toPoint();
    m_pressX = point.x();
    m_pressY = point.y();
    const QPoint v = fromCentre(point);
    // The hub has no direction worth turning by.
    if (double(width() / 6) > std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y()))
        return;
    // The value stays: what was pending becomes the position the drag starts from.
    m_position += m_offset;
    m_offset = 0;
    m_dragging = true;
    m_dragStartAngle = svgWheelDirection(v);
}

void SvgWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // A wheel configured without a step angle does not turn.
    if (!(m_stepAngle > 0))
        return;
    const double degrees = svgWheelDirection(fromCentre(event->localPos().toPoint()));
    // Not unwrapped: crossing the direction straight to the left changes the steps by a turn.
    const double steps = std::round((degrees - m_dragStartAngle) / m_stepAngle);
    changeStep(int(qBound(double(INT_MIN / 2), steps, double(INT_MAX / 2))));
}

void SvgWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_position += m_offset;
    m_offset = 0;
}

void SvgWheel::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
