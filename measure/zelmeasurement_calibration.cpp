// The camera's calibration: the walk of 2 mm steps around the start point and the scale and
// view span it gives.
#include "zelmeasurement.h"

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/capture/markerpos.h>

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace zelmeasurement_detail
{

// Millimetres: the step while the marker stays in view, and below it the distance from the start
// point at which the next direction begins.
constexpr double CalibrationStep = 2.0;
constexpr double CalibrationJump = 6.0;
constexpr int CalibrationSpanX = 7091;
constexpr int CalibrationSpanY = 7092;

} // namespace zelmeasurement_detail

// Empties the records and puts the offsets back to 0 before M395 starts the run at state 100,
// since the results are added to them as they arrive. calibrationRequested is not set here, though
// cameraMatchHandler() uses it to choose between measuring and calibrating.
void ZelMeasurement::cameraCalibrate()
{
    if (!m_cnc)
        return;
    qDebug() << "void ZelCNC::cameraCalibrate >>>>>()";
    cameraState = 0;
    calibrationData.clear();
    calibrationX = 0.0;
    calibrationY = 0.0;
    m_cnc->directPLC(QStringLiteral("M395"), CalibrateFirst, true);
}

// Records the marker, then moves one step further in the current direction and answers the same
// state, so the walk goes on until the marker leaves the view. From state 100 the offsets are 0,
// 2, 4 and so on in X; calibrationNotFound() then changes direction.
void ZelMeasurement::calibrationFound(const MarkerPos &p)
{
    camera_calibration_t record;
    record.pixelX = p.x;
    record.pixelY = p.y;
    record.machineX = calibrationX;
    record.machineY = calibrationY;
    // Stored before the move, so the pixel position is paired with the head offset at which the
    // picture was taken.
    calibrationData.append(record);
    qDebug() << "Calibration: The Marker found!" << cameraState << calibrationRequested << p.x
             << p.y << "PrgXY:" << calibrationX << calibrationY;
    using zelmeasurement_detail::CalibrationStep;
    switch (cameraState) {
    case 100:
        moveHead(CalibrationStep, 0);
        calibrationX += CalibrationStep;
        answer(100);
        break;
    case 101:
        moveHead(-CalibrationStep, 0);
        calibrationX -= CalibrationStep;
        answer(101);
        break;
    case 102:
        moveHead(0, CalibrationStep);
        calibrationY += CalibrationStep;
        answer(102);
        break;
    case 103:
        moveHead(0, -CalibrationStep);
        calibrationY -= CalibrationStep;
        answer(103);
        break;
    case CalibrateResult: {
        // The list holds at least the record just added, and a refused adjustment clears it, so a
        // changed size means refusal.
        const int before = calibrationData.size();
        adjustCameraCalibration();
        // A refused result has stopped the run: nothing more is moved or answered.
        if (calibrationData.size() != before)
            break;
        cameraState = CalibrateCentre;
        // The new scale is already in the camera settings, so this move is computed with it.
        cameraMoveToCenter(p, CalibrateCentre);
        break;
    }
    case CalibrateCentre:
        // Until the marker is within tolerance each pass moves the head and answers 105 again.
        // Clearing calibrationRequested then ends the calibration and lets the match handler
        // measure again.
        if (cameraMoveToCenter(p, CalibrateCentre)) {
            cameraState = 0;
            calibrationRequested = 0;
        }
        break;
    default:
        cameraState = 0;
        answer(0);
        break;
    }
}

// Losing the marker ends one direction and jumps to the start of the next. The states run from +X
// (100) through -X (101) and +Y (102) to -Y (103), then back to the start point for the result.
void ZelMeasurement::calibrationNotFound()
{
    qDebug() << "Calibration: The Marker is out!";
    using zelmeasurement_detail::CalibrationJump;
    switch (cameraState) {
    case 100:
        // The move is relative, so the offset reached is taken back as well: lost at +6, the head
        // moves -12 and stands at -6.
        moveHead(-CalibrationJump - calibrationX, 0);
        calibrationX = -CalibrationJump;
        cameraState = 101;
        answer(101);
        break;
    case 101:
        // X returns to 0 in the same move that starts the Y walk at +6, so the Y records are taken
        // on the start column.
        moveHead(-calibrationX, CalibrationJump);
        calibrationX = 0.0;
        calibrationY += CalibrationJump;
        cameraState = 102;
        answer(102);
        break;
    case 102:
        moveHead(0, -CalibrationJump - calibrationY);
        calibrationY = -CalibrationJump;
        cameraState = 103;
        answer(103);
        break;
    case 103:
        moveHead(0, -calibrationY);
        calibrationY = 0.0;
        cameraState = CalibrateResult;
        answer(CalibrateResult);
        break;
    case CalibrateResult:
        break;
    default:
        // No movement and an unchanged state: the next shot is taken from the same place.
        moveHead(0, 0);
        answer(cameraState);
        break;
    }
}

void ZelMeasurement::adjustCameraCalibration()
{
    if (!m_cnc)
        return;
    qDebug() << "::adjustCameraCalibration()";
    // The start values lie outside the expected pixel range, so the first record sets both minimum
    // and maximum. That is why the tests below are separate and not joined by else.
    double minPX = 1000000.0, maxPX = -1000000.0, minPY = 1000000.0, maxPY = -1000000.0;
    double minPXm = 0.0, maxPXm = 0.0, minPYm = 0.0, maxPYm = 0.0;
    for (const camera_calibration_t &r : qAsConst(calibrationData)) {
        if (r.pixelX < minPX) {
            minPX = r.pixelX;
            minPXm = r.machineX;
        }
        if (r.pixelX > maxPX) {
            maxPX = r.pixelX;
            maxPXm = r.machineX;
        }
        if (r.pixelY < minPY) {
            minPY = r.pixelY;
            minPYm = r.machineY;
        }
        if (r.pixelY > maxPY) {
            maxPY = r.pixelY;
            maxPYm = r.machineY;
        }
    }
    const double pixelsX = maxPX - minPX;
    const double pixelsY = maxPY - minPY;
    // Has to precede the divisions. One record gives a span of 0, and no records give -2000000;
    // the negated comparison would catch NaN too.
    if (calibrationData.isEmpty() || !(pixelsX > 0.0) || !(pixelsY > 0.0)) {
        // A ratio over no pixel span is no ratio: the camera keeps its scale.
        qDebug() << "::adjustCameraCalibration(): no pixel span" << calibrationData.size()
                 << pixelsX << pixelsY;
        kmessage(QCoreApplication::translate(
                     "ZelCNC", "Camera calibration: the marker was not seen at two places in "
                               "X and in Y; the camera scale is kept."),
                 1);
        calibrationData.clear();
        cameraState = 0;
        calibrationRequested = 0;
        m_cnc->stopProgram(NotFoundReason);
        return;
    }
    // The differences run opposite ways in X and Y to suit the signs in cameraMoveToCenter(). With
    // pixel 100 seen at +4 mm and pixel 500 at -4 mm, spanX is 8 and the scale 8 / 400 = 0.02 mm
    // per pixel. The sign is kept, so a mirrored picture still gives moves towards the marker.
    const double spanX = minPXm - maxPXm;
    const double spanY = maxPYm - minPYm;
    camera_settings_t &settings = m_cnc->camera_settings;
    settings.pixel2len_x = spanX / pixelsX;
    settings.pixel2len_y = spanY / pixelsY;
    if (KXmlItem *item = m_cnc->getItem(QStringLiteral("cnc-camera-interface"))) {
        // The item gets six significant digits, while the settings in memory keep the full value.
        item->setAttribute(QStringLiteral("pixel2len-x"),
                           QString::number(settings.pixel2len_x, 'g', 6));
        item->setAttribute(QStringLiteral("pixel2len-y"),
                           QString::number(settings.pixel2len_y, 'g', 6));
    }
    qDebug() << "CAM X" << minPX << maxPX << "dx" << minPXm << maxPXm
             << "ratio X=" << settings.pixel2len_x;
    qDebug() << "CAM Y" << minPY << maxPY << "dy" << minPYm << maxPYm
             << "ratio Y=" << settings.pixel2len_y;
    using namespace zelmeasurement_detail;
    // Stored without sign because the marker search multiplies these spans by its own directions.
    m_cnc->setGVariable(CalibrationSpanX, std::fabs(spanX));
    m_cnc->setGVariable(CalibrationSpanY, std::fabs(spanY));
    // The values are read back from the core, so both variables must be set before this loop.
    for (int n : {CalibrationSpanX, CalibrationSpanY})
        m_cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(n), m_cnc->getIVariable(n));
}
