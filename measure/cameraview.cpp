/*
 * Shows the camera picture scaled to fill the widget, with optional centre lines, a centre circle
 * and a marker cross while a measurement runs. Two constructors read their settings from item or
 * stream attributes and pass them through setup() to init(), which also starts the capture. A
 * timer, started after a delay, then triggers the repaints. Each paint fetches the matcher's
 * latest result, announces a changed one with posChanged(), and draws the frame by the geometry
 * that place() computes. paintMarker() uses the same geometry, so the cross stays on the picture.
 */
#include <measure/cameraview.h>

#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>
#include <measure/zelmeasurement.h>

#include <QDebug>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <cmath>

namespace
{

constexpr int StartDelayMs = 2000;
constexpr int CameraRepaintMs = 200;
constexpr int DefaultCircleSize = 20;
constexpr int MinimumWidth = 320;
constexpr int MinimumHeight = 240;
constexpr int MarkerArm = 25;

// One look argument "colour;width[;size]": `on` false when it is empty.
struct Look {
    bool on = false;
    QColor colour = Qt::yellow;
    int width = 1;
    int size = DefaultCircleSize;
};

// Missing or unreadable numbers fall back one by one: "red;3" gives red, width 3 and size 20,
// while "red;x;40" gives width 1 and size 40. Splitting a text that is not empty yields at least
// one part, so parts.at(0) exists.
Look readLook(const QString &text)
{
    Look look;
    if (text.isEmpty())
        return look;
    look.on = true;
    const QStringList parts = text.split(QLatin1Char(';'));
    look.colour = QColor(parts.at(0));
    bool ok = false;
    if (parts.size() > 1) {
        const int width = parts.at(1).toInt(&ok, 10);
        look.width = ok ? width : 1;
    }
    if (parts.size() > 2) {
        const int size = parts.at(2).toInt(&ok, 10);
        look.size = ok ? size : DefaultCircleSize;
    }
    return look;
}

// The "name" attribute wins; "widget-name" counts only when the first is empty.
QString eitherName(const QString &name, const QString &widgetName)
{
    return name.isEmpty() ? widgetName : name;
}

QString attributeOf(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

QString attributeOf(const KXmlItem *item, const char *name)
{
    return item ? item->attribute(QLatin1String(name)) : QString();
}

// Whether a camera event of the board runs (the measurement helper's flag).
bool cameraMeasuring()
{
    // dynamic_cast of a null pointer gives null, so a missing core object or helper simply reads
    // as not measuring.
    const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const auto *measurement = cnc ? dynamic_cast<ZelMeasurement *>(cnc->measurement()) : nullptr;
    return measurement && measurement->cameraMeasure;
}

} // namespace

// Without a connected capture and a matcher the result is a default-made MarkerPos. The capture
// pointer itself must not be null; paintEvent() checks it before calling.
MarkerPos CameraView::matchResult(const CVCapture *capture)
{
    MarkerPos pos;
    if (capture->connected && capture->matcher)
        capture->matcher->GetMarkerPosition(&pos);
    return pos;
}

// Computes how the frame covers the view completely, cutting off what overhangs equally on both
// sides. The larger of the two ratios is the scale: a 640 x 480 frame with correction 1.0 in a 400
// x 400 view gets max(0.625, 0.833), a scaled size of 533 x 400 and an offset of (67, 0). The
// correction stretches the height only.
CameraView::Placement CameraView::place(QSize frame, double sensorCorrection, QSize view)
{
    Placement at;
    const double w = frame.width();
    const double shown = frame.height() * sensorCorrection;
    // Guards the divisions below against an empty frame or a zero correction.
    if (w <= 0 || shown <= 0)
        return at;
    at.scale = std::max(view.width() / w, view.height() / shown);
    at.scaled = QSize(qRound(w * at.scale), qRound(shown * at.scale));
    at.offset = QPoint(qRound((w * at.scale - view.width()) / 2),
                       qRound((shown * at.scale - view.height()) / 2));
    return at;
}

CameraView::CameraView(CVCapture *capture, QWidget *parent)
    : ZelItemsWidget(parent, QStringLiteral("cameraview-system")), capture(capture)
{
    connect(&repaintTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
    setMinimumSize(400, 300);
    // This constructor takes no look settings and does not start the capture; it only arranges the
    // delayed repaints.
    QTimer::singleShot(StartDelayMs, this, qOverload<>(&CameraView::init));
}

CameraView::CameraView(CVCapture *capture, QWidget *parent, KXmlItem *item)
    : ZelItemsWidget(parent,
                     eitherName(attributeOf(item, "name"), attributeOf(item, "widget-name"))),
      capture(capture)
{
    setup(attributeOf(item, "show-roi"), attributeOf(item, "center-lines"),
          attributeOf(item, "center-circle"), attributeOf(item, "width"),
          attributeOf(item, "height"), attributeOf(item, "hidden") == QLatin1String("yes"));
}

CameraView::CameraView(CVCapture *capture, QWidget *parent, QXmlStreamAttributes &attributes)
    : ZelItemsWidget(parent, eitherName(attributeOf(attributes, "name"),
                                       attributeOf(attributes, "widget-name"))),
      capture(capture)
{
    // Stream attributes accept "1" as well as "yes" for hidden; the item constructor accepts only
    // "yes".
    const QString hidden = attributeOf(attributes, "hidden");
    setup(attributeOf(attributes, "show-roi"), attributeOf(attributes, "center-lines"),
          attributeOf(attributes, "center-circle"), attributeOf(attributes, "width"),
          attributeOf(attributes, "height"),
          hidden == QLatin1String("yes") || hidden == QLatin1String("1"));
}

void CameraView::setup(const QString &showRoi, const QString &centerLines,
                       const QString &centerCircle, const QString &width, const QString &height,
                       bool hidden)
{
    init(showRoi, centerLines, centerCircle, width, height);
    if (hidden) {
        qDebug() << "(0)setVisible(false);";
        setVisible(false);
    }
}

void CameraView::init(const QString &showRoi, const QString &centerLines,
                      const QString &centerCircle, const QString &width, const QString &height)
{
    const Look roi = readLook(showRoi);
    const Look lines = readLook(centerLines);
    const Look circle = readLook(centerCircle);
    this->showRoi = roi.on;
    roiColor = roi.colour;
    roiLineWidth = roi.width;
    showLines = lines.on;
    lineColor = lines.colour;
    lineWidth = lines.width;
    showCircle = circle.on;
    circleColor = circle.colour;
    circleLineWidth = circle.width;
    circleSize = circle.size;
    markerX = 128;
    markerY = 128;

    // The unique connection keeps a repeated init() from adding a second update per timer tick.
    connect(&repaintTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
    bool ok = false;
    // Base 0 follows the C prefixes, so "0x190" is 400 and "010" is 8. An empty or unreadable size
    // leaves the widget resizable down to the minimum.
    const int fixedWidth = width.toInt(&ok, 0);
    if (!width.isEmpty() && ok)
        setFixedWidth(fixedWidth);
    else
        setMinimumWidth(MinimumWidth);
    const int fixedHeight = height.toInt(&ok, 0);
    if (!height.isEmpty() && ok)
        setFixedHeight(fixedHeight);
    else
        setMinimumHeight(MinimumHeight);

    // The capture starts at once, while the regular repaints wait for the delay; until then the
    // widget paints only when Qt asks for it.
    QTimer::singleShot(StartDelayMs, this, qOverload<>(&CameraView::init));
    if (capture)
        capture->start();
}

void CameraView::init()
{
    // One tick every 200 ms gives about five repaints a second.
    repaintTimer.start(CameraRepaintMs);
}

void CameraView::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    if (!capture) {
        qDebug() << "CAPTURE==0!!!!!!!!";
        return;
    }
    const MarkerPos pos = matchResult(capture);
    // A changed count marks a new result, even if the position is the same. The position is stored
    // before the signal, so directly connected slots see the new values. They run inside the paint
    // event, and a hidden view, which returns above, emits nothing.
    if (int32_t(pos.count) != lastCount) {
        lastCount = int32_t(pos.count);
        markerX = pos.x;
        markerY = pos.y;
        emit posChanged();
    }
    // The controller's picture stands for one only once its stream opened: until then it is
    // the red picture of a controller that never had one.
    if (capture->frame.isNull() || !capture->connected)
        return;
    // copy() makes a deep copy, so the drawing below works on its own pixels whatever happens to
    // capture->frame.
    const QImage frame = capture->frame.copy();
    const double k = zelcnc ? zelcnc->cameraSensorCorrection() : 1.0;
    const Placement at = place(frame.size(), k, size());
    if (at.scaled.isEmpty())
        return;

    QPainter painter(this);
    // The target size already contains the sensor correction; keeping the frame's aspect ratio
    // here would undo it.
    const QImage scaled =
        frame.scaled(at.scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // With an overhang the drawing starts inside the scaled picture, at the offset, so its middle
    // lands in the middle of the widget.
    if (at.offset.x() <= 0 && at.offset.y() <= 0)
        painter.drawImage(0, 0, scaled);
    else
        painter.drawImage(0, 0, scaled, qMax(0, at.offset.x()), qMax(0, at.offset.y()));

    const int halfW = width() / 2;
    const int halfH = height() / 2;
    if (showLines) {
        painter.setPen(QPen(lineColor, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(halfW, 0, halfW, height());
        painter.drawLine(0, halfH, width(), halfH);
    }
    if (showCircle) {
        painter.setPen(QPen(circleColor, circleLineWidth));
        painter.setBrush(Qt::NoBrush);
        // The ellipse is placed by its top left corner, so half of the remaining space goes on
        // each side.
        painter.drawEllipse((width() - circleSize) / 2, (height() - circleSize) / 2, circleSize,
                            circleSize);
    }
    if (cameraMeasuring())
        paintMarker(painter, frame.size(), k, at);
}

// Maps the marker from region to widget coordinates: the region is centred in the frame, the
// marker added, then the scale applied and the offset removed. With a 640 x 480 frame, a 256 x 256
// region, marker (128, 128), k 1.0, scale 0.833 and offset (67, 0), x is 320 * 0.833 - 67 = 200
// and y is 240 * 0.833 = 200, the centre of a 400 x 400 view.
void CameraView::paintMarker(QPainter &painter, QSize frame, double k, const Placement &at)
{
    QSize region = capture->wantedROI();
    // The matcher's own region takes precedence over the wanted one, since the marker position is
    // relative to the region it searched.
    if (capture->connected && capture->matcher)
        region = capture->matcher->region().size();
    // A negative size, as in a default QSize, means no region, so the whole frame is used.
    if (region.width() < 0 || region.height() < 0)
        region = frame;
    const double c = at.scale;
    const double shown = frame.height() * k;
    const int x = qRound(((frame.width() - region.width()) / 2.0 + markerX) * c - at.offset.x());
    // Region height and markerY are in frame pixels, so both need the factor k that the shown
    // height already contains.
    const int y =
        qRound(((shown - region.height() * k) / 2.0 + markerY * k) * c - at.offset.y());
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(x - MarkerArm, y, x + MarkerArm, y);
    painter.drawLine(x, y - MarkerArm, x, y + MarkerArm);
    painter.drawEllipse(QPoint(x, y), 20, 20);
    painter.drawEllipse(QPoint(x, y), 25, 25);
}
