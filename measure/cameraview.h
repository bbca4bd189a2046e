#pragma once

#include <measure/capture/markerpos.h>
#include <screen/zelitemswidget.h>

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QXmlStreamAttributes>
#include <cstdint>

class CVCapture;
class KXmlItem;

// CameraView: the live picture of one capture controller for the operator screens and the
// camera page, with centre lines, a centre circle and, while the board's camera event runs, a
// cross on the marker last found. The picture covers the whole view (scaled by the larger of the
// two ratios, centred and cropped; the sensor correction stretches it vertically). Made from an
// item or from layout attributes it reads its look and size and starts the controller; it
// repaints every 200 ms from 2 s after it is made. It never deletes the controller. GUI thread.
class CameraView : public ZelItemsWidget
{
    Q_OBJECT

public:
    // Where a picture goes in a view: the scale, the scaled size and the top-left corner of
    // the part of the scaled picture that is drawn at the view's top left.
    struct Placement {
        double scale = 1.0;
        QSize scaled;
        QPoint offset;
    };
    // A `frame` picture stretched vertically by `sensorCorrection` that covers `view`.
    static Placement place(QSize frame, double sensorCorrection, QSize view);
    // The controller's last match result; the default result while it is not connected.
    static MarkerPos matchResult(const CVCapture *capture);

    // A panel named "cameraview-system" with the default look, at least 400 × 300; does not
    // start the controller.
    CameraView(CVCapture *capture, QWidget *parent);
    // The look from the item's attributes; "hidden" "yes" hides the view. Null: the defaults.
    CameraView(CVCapture *capture, QWidget *parent, KXmlItem *item);
    // The look from a layout element; "hidden" "yes" or "1" hides the view.
    CameraView(CVCapture *capture, QWidget *parent, QXmlStreamAttributes &attributes);

    // Each look argument is "colour;width[;size]" (empty: the element off); a width or
    // height that is a number (C notation) fixes that side, anything else gives a minimum of
    // 320 × 240. Starts the controller.
    void init(const QString &showRoi, const QString &centerLines, const QString &centerCircle,
              const QString &width, const QString &height);

    CVCapture *capture = nullptr;
    QColor lineColor = Qt::yellow;
    QColor circleColor = Qt::yellow;
    // Read from "show-roi"; nothing draws the region.
    QColor roiColor = Qt::yellow;
    bool showLines = true;
    bool showCircle = false;
    bool showRoi = true;
    int32_t circleSize = 20;
    int32_t lineWidth = 1;
    int32_t circleLineWidth = 1;
    int32_t roiLineWidth = 1;
    // The count of the last match result seen.
    int32_t lastCount = -1;
    // The marker last found, in region-of-interest pixels.
    int32_t markerX = 128;
    int32_t markerY = 128;
    QTimer repaintTimer;

signals:
    // A new match result came (markerX, markerY hold it).
    void posChanged();

public slots:
    // Starts the 200 ms repaint.
    void init();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setup(const QString &showRoi, const QString &centerLines, const QString &centerCircle,
               const QString &width, const QString &height, bool hidden);
    void paintMarker(class QPainter &painter, QSize frame, double k, const Placement &at);
};
