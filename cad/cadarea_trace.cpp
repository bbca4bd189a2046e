#include <cad/cadarea.h>
#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

// One pixel is 0.05 drawing units; Y grows upwards, rows mirrored about the rectangle's
// height.
constexpr double pixelUnit = 0.05;

template <typename Contours>
void importPixelContours(CADArea *area, const Contours &contours, const cv::Rect &rect)
{
    // Nothing records the old drawing in the preview, so it is freed at once; an area that
    // records keeps it owned for the steps that may still reach it.
    if (area->previewMode)
        area->freeDrawing();
    else
        area->clearList();
    qCDebug(lcCad) << "bRect:" << rect.x << rect.y << rect.height << rect.width;
    area->cadRect = QRectF(rect.x * pixelUnit, rect.y * pixelUnit, rect.width * pixelUnit,
                           rect.height * pixelUnit);
    area->viewCenter = KPoint(area->cadRect.x() + area->cadRect.width() / 2,
                              area->cadRect.y() + area->cadRect.height() / 2);
    KCadUndoRecord *record = area->addUndo(11);
    for (const auto &contour : contours) {
        if (contour.size() <= 1)
            continue;
        KEntityPolyline polyline(area->entityName);
        for (const auto &point : contour)
            polyline.addPoint(pixelUnit * point.x, pixelUnit * (rect.height - point.y));
        polyline.addPoint(pixelUnit * contour[0].x, pixelUnit * (rect.height - contour[0].y));
        area->splitAllSegments(&polyline, record, nullptr);
    }
    if (std::fabs(area->zoom - 0.95) >= 1e-6) {
        area->zoom = 0.95;
        area->applyScale();
    }
    area->update();
}

} // namespace

void CADArea::importCVContours(std::vector<std::vector<cv::Point>> *contours, cv::Rect rect)
{
    importPixelContours(this, *contours, rect);
}

void CADArea::importContours(QVector<QVector<KPoint>> *contours, cv::Rect rect)
{
    importPixelContours(this, *contours, rect);
}
