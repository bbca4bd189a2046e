// The camera's shots, match results and centring moves, and the search for a marker not found.
#include "zelmeasurement.h"

#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>
#include <measure/capture/markerpos.h>
#include <measure/engine/zelcameradata.h>

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace zelmeasurement_detail
{

// A pending shot older than this is given up at the next request (ms).
constexpr int ShotGiveUpMs = 3000;
// A match result older than this is no result of the current shot (ms).
constexpr int ResultMaxAgeMs = 800;
// The centring tolerance (mm).
constexpr double CentreTolerance = 0.05;
// Mode codes of the camera settings.
constexpr int LocalCamera = 1;
constexpr int StreamCamera = 2;
// The controller channel of a network stream.
constexpr int StreamChannel = 4;
constexpr int AnswerBase = 512;
constexpr int MailboxSlave = 2;
constexpr int MailboxFirst = 212;
constexpr unsigned MailboxMask = 7;
constexpr int ProgramXVariable = 5041;
constexpr int ProgramYVariable = 5042;
// The view spans that adjustCameraCalibration() stores; the marker search uses them as its step
// lengths.
constexpr int SpanXVariable = 7091;
constexpr int SpanYVariable = 7092;

// Milliseconds from `from` to `to`, over midnight; 0 for an invalid time.
int ageMs(const QTime &from, const QTime &to)
{
    // A time that was never set counts as fresh and passes both age limits.
    if (!from.isValid() || !to.isValid())
        return 0;
    int ms = from.msecsTo(to);
    // From 23:59:59.500 to 00:00:00.200 the raw difference is -86399300 ms; adding a day gives
    // 700.
    if (ms < 0)
        ms += 24 * 3600 * 1000;
    return ms;
}

// Scales the score to whole thousandths, so 0.0234 gives 23. Lower is better, hence NaN and
// infinity become a very large number that counts as a miss under ordinary thresholds. The clamp
// keeps lround() within a 32-bit long.
long roundedScore(double score)
{
    const double s = score * 1000.0;
    return std::isfinite(s) ? std::lround(std::fmax(std::fmin(s, 1e9), -1e9)) : 1000000000L;
}

} // namespace zelmeasurement_detail

using namespace zelmeasurement_detail;

// The caller owns the result; initCamera() puts it into a unique_ptr at once.
CVCapture *ZelMeasurement::createController()
{
    return new CVCapture;
}

QTime ZelMeasurement::currentTime() const
{
    return QTime::currentTime();
}

// Null without a ZelCNC or when its data is of another type. Entries that get a non-null result
// may therefore use m_cnc without testing it.
ZelCameraData *ZelMeasurement::cameraData() const
{
    return m_cnc ? dynamic_cast<ZelCameraData *>(m_cnc->cameraData()) : nullptr;
}

void ZelMeasurement::discardControllers()
{
    // The shared list holds raw pointers, so each controller has to leave it before clear()
    // deletes the object.
    for (const std::unique_ptr<CVCapture> &c : m_controllers)
        cvcapture.removeAll(c.get());
    m_controllers.clear();
}

void ZelMeasurement::initCamera()
{
    if (!m_cnc)
        return;
    // The match handling reads the first controller: one of an earlier profile would stay it.
    discardControllers();
    const camera_settings_t &settings = m_cnc->camera_settings;
    std::unique_ptr<CVCapture> controller;
    if (settings.camera_kind == LocalCamera) {
        controller.reset(createController());
        controller->channel = settings.usb_channel;
    } else if (settings.camera_kind == StreamCamera) {
        controller.reset(createController());
        controller->channel = StreamChannel;
        controller->url = settings.init_line;
    }
    // Any other camera mode leaves the list empty, and the next shot then ends in captureClosed().
    if (!controller)
        return;
    controller->dotSize = settings.dot_size;
    // The list gets the raw pointer while m_controllers takes ownership, so get() must come before
    // the move empties the unique_ptr.
    cvcapture.append(controller.get());
    m_controllers.push_back(std::move(controller));
}

void ZelMeasurement::rearm(CVCapture *controller, bool region)
{
    const camera_settings_t &settings = m_cnc->camera_settings;
    // The matcher is given its own copy of the pattern; a null image leaves the matcher's present
    // pattern in place.
    if (controller->matcher && !settings.pattern_image.isNull())
        controller->matcher->savePattern(settings.pattern_image.copy());
    // The region is set again after a connection or a time-out, not for an ordinary shot.
    if (region)
        controller->setROI(settings.frame_width, settings.frame_height);
}

// Shot 7 with status 10 is sent as 519, 10, 0. Without camera data the shot number counts as 0.
// The words are 16 bits wide, so larger numbers wrap.
void ZelMeasurement::answer(int status)
{
    ZelCameraData *data = cameraData();
    unsigned short words[3] = {
        static_cast<unsigned short>((data ? data->shotNumber : 0) + AnswerBase),
        static_cast<unsigned short>(status), 0};
    m_cnc->setZelSlaveVariables(MailboxSlave, MailboxFirst, MailboxMask, words);
}

// The distances are relative to the present position. The callers keep travelX, travelY or the
// calibration offsets in step themselves.
void ZelMeasurement::moveHead(double dx, double dy)
{
    m_cnc->sendPlcMoveXY(0, dx, dy);
}

void ZelMeasurement::cameraStop(const QString &message, int reason)
{
    kmessage(message, 1);
    m_cnc->stopProgram(reason);
}

void ZelMeasurement::captureClosed()
{
    cameraStop(
        QCoreApplication::translate("ZelCNC", "Error: CV Capture is Closed. Program terminated."),
        NoCaptureReason);
}

void ZelMeasurement::cameraTakeShot(int state, const int *words)
{
    ZelCameraData *data = cameraData();
    if (!data)
        return;
    // Taken over even if the request is then ignored because a shot is still pending.
    cameraState = state;
    // The travel is reset for a new marker only; the later states belong to the same marker and go
    // on adding to it.
    if (state == MeasureFirst) {
        programX = m_cnc->getFVariable(ProgramXVariable);
        programY = m_cnc->getFVariable(ProgramYVariable);
        travelX = 0.0;
        travelY = 0.0;
    }
    if (m_controllers.empty()) {
        // No controller will ever answer: the shot would wait for a result that never comes.
        captureClosed();
        return;
    }
    // A first request starts the timer and goes on to arm the matchers. A repeated one returns
    // before that, so it does not disturb the detection in progress.
    if (!data->shotPending) {
        data->shotPending = true;
        if (words)
            data->shotNumber = words[1];
        data->shotStarted = currentTime();
        data->shotTimer.start(data->shotTimeout);
    } else {
        // At exactly 3000 ms the shot still waits; at 3001 it is given up, and clearing the flag
        // lets the next request start anew.
        if (ageMs(data->shotStarted, currentTime()) > ShotGiveUpMs) {
            cameraStop(QStringLiteral("Error:Video Detection Timeout. Program terminated."),
                       ShotTimeoutReason);
            data->shotPending = false;
            data->shotTimer.stop();
        }
        return;
    }
    for (const std::unique_ptr<CVCapture> &c : m_controllers)
        rearm(c.get(), false);
}

void ZelMeasurement::cameraMatchDataReady()
{
    cameraVideoMatchFound();
}

void ZelMeasurement::cameraVideoMatchFound()
{
    ZelCameraData *data = cameraData();
    if (!data)
        return;
    // Cleared ahead of the checks below, so that after an error too the next request starts a new
    // shot.
    data->shotTimer.stop();
    data->shotPending = false;
    if (m_controllers.empty()) {
        captureClosed();
        return;
    }
    MarkerPos p;
    CVCapture *first = m_controllers.front().get();
    if (first->connected && first->matcher)
        first->matcher->GetMarkerPosition(&p);
    const int age = ageMs(p.time, currentTime());
    // Tested before the position is used: an old result may show the marker from before the last
    // head move.
    if (age > ResultMaxAgeMs) {
        qDebug() << "P0.Time.elapsed():" << age;
        cameraStop(QCoreApplication::translate(
                       "ZelCNC", "Error: Pattern can't be detected. Program terminated."),
                   StaleMatchReason);
        return;
    }
    cameraMatchHandler(p);
}

void ZelMeasurement::cameraVideoMatchTimeout()
{
    ZelCameraData *data = cameraData();
    if (!data)
        return;
    const camera_settings_t &settings = m_cnc->camera_settings;
    qDebug() << "ZelCNC::videoMatchTimeout()" << settings.frame_width << settings.frame_height;
    // With no frame size the shot stays pending, and the limit in cameraTakeShot() decides its
    // end.
    if (settings.frame_width == 0 && settings.frame_height == 0)
        return;
    data->shotTimer.stop();
    data->shotPending = false;
    if (m_controllers.empty()) {
        captureClosed();
        return;
    }
    // No answer is sent and the job is not stopped here; the controller is armed again and waits
    // for the next shot.
    rearm(m_controllers.front().get(), true);
}

void ZelMeasurement::cameraConnected()
{
    if (!m_cnc)
        return;
    for (const std::unique_ptr<CVCapture> &c : m_controllers)
        rearm(c.get(), true);
}

bool ZelMeasurement::cameraMoveToCenter(const MarkerPos &p, uint16_t shift)
{
    const camera_settings_t &settings = m_cnc->camera_settings;
    // With a frame 640 wide, the marker at 345 and 0.02 mm per pixel, dx is 25 * 0.02 = 0.5 mm. Y
    // is subtracted the other way round because picture rows count downwards.
    const double dx = (p.x - settings.frame_width / 2) * settings.pixel2len_x;
    const double dy = (settings.frame_height / 2 - p.y) * settings.pixel2len_y;
    // Added even when no move follows, so the remainder within tolerance is part of the measured
    // travel.
    travelX += dx;
    travelY += dy;
    if (std::fabs(dx) > CentreTolerance || std::fabs(dy) > CentreTolerance) {
        moveHead(dx, dy);
        answer(shift);
        return false;
    }
    answer(0);
    return true;
}

void ZelMeasurement::cameraMatchHandler(const MarkerPos &p)
{
    if (!m_cnc)
        return;
    camera_settings_t &settings = m_cnc->camera_settings;
    const long score = roundedScore(p.minScore);
    // Appended before the score is judged, so misses appear in the plot data as well.
    settings.plot_min.append(p.minScore * 1000.0);
    settings.plot_max.append(p.maxScore * 1000.0);
    qDebug() << "void ZelCNC::cameraMatchHandler(MarkerPos * P0)" << cameraState << "(" << score
             << ">" << m_cnc->camera_min_ref << ")" << p.x << p.y << p.minScore << p.maxScore;
    // With a limit of 50 a score of 23 is a hit and 51 a miss.
    const bool found = score <= m_cnc->camera_min_ref;
    // Results go to the calibration when one is requested, and also when the board is outside a
    // measuring cycle.
    const bool measuring = cameraMeasure && calibrationRequested == 0;
    if (measuring && found) {
        // True once the marker is centred, when the travel is complete. It is handed over with the
        // program position before being cleared.
        if (cameraMoveToCenter(p, MeasureCentring)) {
            qDebug() << "UPDATE-CAMERA-DATA:  (" << programX << "," << programY << ")  "
                     << travelX << travelY;
            if (ZelCameraData *data = cameraData())
                data->updateData(programX, programY, travelX, travelY);
            travelX = 0.0;
            travelY = 0.0;
        }
    } else if (measuring) {
        measureNotFound();
    } else if (found) {
        calibrationFound(p);
    } else {
        calibrationNotFound();
    }
}

void ZelMeasurement::measureNotFound()
{
    // Each row: the state, the step in units of the view's span, the next state.
    struct SearchStep {
        int state;
        int sx;
        int sy;
    };
    // In units of the view the head visits (0,-1), (-1,-1), (-1,0), (-1,1), (0,1), (1,1), (1,0)
    // and (1,-1): the eight places around the start, one neighbouring step at a time. Each row
    // relies on the position left by the one before, so the rows cannot be reordered alone.
    static const SearchStep Steps[] = {
        {0, 0, -1}, {10, -1, 0}, {11, 0, 1}, {12, 0, 1},
        {13, 1, 0}, {14, 1, 0},  {15, 0, -1}, {16, 0, -1},
    };
    const double spanX = m_cnc->getFVariable(SpanXVariable);
    const double spanY = m_cnc->getFVariable(SpanYVariable);
    for (const SearchStep &s : Steps) {
        if (s.state != cameraState)
            continue;
        const double dx = s.sx * spanX;
        const double dy = s.sy * spanY;
        moveHead(dx, dy);
        // The search moves count as travel, so a marker found at any of the places still yields
        // its full distance from the program position.
        travelX += dx;
        travelY += dy;
        // State 0 continues at 10, the others at the next number, up to 17 after the last step.
        answer(s.state == 0 ? SearchFirst : s.state + 1);
        return;
    }
    // State 17 has no row above: a miss there means that the start and all eight places around it
    // were tried.
    if (cameraState == SearchLast) {
        qDebug() << "SHIFT//ERROR";
        cameraStop(QStringLiteral("Error: The pattern not found in the area"), NotFoundReason);
    } else if (cameraState == MeasureCentring) {
        qDebug() << "CAMERA_ADJUSTMENT_WRONG. ERROR.";
        // The marker had been found and was lost after a centring move, so the job stops without a
        // new search.
        cameraStop(QStringLiteral("Error: The pattern not found after adjustment"),
                   NotFoundReason);
    } else {
        // The board waits for an answer: it gets status 0, and the run ends here.
        qDebug() << "ZelCNC::cameraMatchHandler: no marker in the unknown state" << cameraState;
        answer(0);
        cameraStop(QStringLiteral("Error: The pattern not found after adjustment"),
                   NotFoundReason);
    }
}
