#pragma once

#include <machine/zelmeasurementbase.h>
#include <measure/engine/camera_calibration_t.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <cstdint>
#include <memory>
#include <vector>

class CameraReportWidget;
class CVCapture;
class ZelCameraData;
class ZelCNC;
class ZelCNCBase;
struct MarkerPos;

// ZelMeasurement: the core object's measuring entries as the measurement code does them. The
// application installs `make` as the measurement factory; the core object owns the result.
// GUI thread.
//
// The camera (zelmeasurement_camera.cpp, zelmeasurement_calibration.cpp,
// zelmeasurement_vision.cpp): the capture controllers of the profile, the shots the board or a
// job asks for, the head moves that centre a found marker, the 3 × 3 search around a marker not
// found, the calibration of the camera's scale and the post-measuring correction and restart of
// the job. Each answer goes to the board's mailbox 212 to 214 as (shot number + 512, status, 0);
// the status is the state of the board's next shot. The camera entries need the real core
// object (made with a ZelCNC); over another core they do nothing.
class ZelMeasurement : public ZelMeasurementBase
{
public:
    // The calibration's state codes; 0 and 9 to 17 are the measuring states.
    enum CameraState : int {
        MeasureFirst = 0,
        MeasureCentring = 9,
        SearchFirst = 10,
        SearchLast = 17,
        CalibrateFirst = 100,
        CalibrateResult = 104,
        CalibrateCentre = 105,
    };
    // Stop reasons of the camera flow.
    enum StopReason : int {
        ShotTimeoutReason = 30,
        NoCaptureReason = 31,
        StaleMatchReason = 32,
        NotFoundReason = 65,
        VisionRestartReason = 111,
    };

    explicit ZelMeasurement(ZelCNCBase *core);
    explicit ZelMeasurement(ZelCNC *cnc);
    ~ZelMeasurement() override;
    ZelMeasurement(const ZelMeasurement &) = delete;
    ZelMeasurement &operator=(const ZelMeasurement &) = delete;
    static ZelMeasurementBase *make(ZelCNCBase *core) { return new ZelMeasurement(core); }
    static ZelMeasurementBase *make(ZelCNC *cnc) { return new ZelMeasurement(cnc); }

    // A "*.txt" file: its cut job "*--CUT.nc" (every ".txt" of the name removed) from
    // G-variables 5811 (A angle), 5812 (Z offset), 5813 (Y offset), 5814 (safe Z) and 5815
    // (spindle speed, truncated). Empty for another name, and with a level-1 message when the
    // points could not be read or the job not written.
    QString loadAlignCut(const QString &path) override;

    // The controllers of an earlier load are deleted; the profile's camera mode gives one new
    // controller (1 the local channel, 2 the stream of the init line) or none.
    void initCamera() override;
    // State 0 starts a marker: its program position is G-variables 5041, 5042. A shot while
    // none is pending arms every matcher with the marker pattern; while one is pending, nothing
    // when it started 3000 ms ago or less, else the time-out error (reason 30). Without any
    // controller: the capture error (reason 31).
    void cameraTakeShot(int state, const int *words) override;
    void cameraMatchDataReady() override;
    // The first controller's result: older than 800 ms stops the job (reason 32), else it goes
    // to cameraMatchHandler.
    void cameraVideoMatchFound();
    void cameraVideoMatchTimeout() override;
    void cameraConnected() override;
    void startCameraEvent() override;
    void finishCameraEvent() override;
    void cameraCalibrate() override;
    // The mm per pixel and the view's span from the calibration records; records spanning no
    // pixel range in X or in Y keep the old values and stop the run (a level-1 message).
    void adjustCameraCalibration() override;
    void incVisionProgress() override;
    // A new CameraReportWidget on the work screen, unless one is open on the modal stack.
    void openCameraReport() override;
    // The report's OK: a correction of the camera's lens distortion; nothing yet.
    void applyDistortionCorrection();
    // Moves the head by the marker's distance from the picture centre when it is more than
    // 0.05 mm in X or in Y and answers `shift`; else answers 0 and gives true.
    bool cameraMoveToCenter(const MarkerPos &p, uint16_t shift);
    // A match result in the current state (found: score ≤ the profile's "min-ref").
    void cameraMatchHandler(const MarkerPos &p);
    // One step of the post-measuring sequence.
    void goVisionHandler();

    const std::vector<std::unique_ptr<CVCapture>> &controllers() const { return m_controllers; }

    int cameraState = 0;
    double travelX = 0.0, travelY = 0.0;
    double programX = 0.0, programY = 0.0;
    int calibrationRequested = 0;
    double calibrationX = 0.0, calibrationY = 0.0;
    // Between the board's messages 1093 and 1094.
    bool cameraMeasure = false;
    QList<camera_calibration_t> calibrationData;
    int visionStep = 0;
    // The report dialog last opened; null once it is gone.
    QPointer<CameraReportWidget> cameraReport;

protected:
    // A new controller, not started (the camera views start it on first use).
    virtual CVCapture *createController();
    // The time of day the shot and result ages are taken against.
    virtual QTime currentTime() const;

private:
    ZelCameraData *cameraData() const;
    // The answer (shot number + 512, status, 0) to the board's mailbox.
    void answer(int status);
    void moveHead(double dx, double dy);
    void cameraStop(const QString &message, int reason);
    // No controller exists: the operator is told and the job stops (reason 31).
    void captureClosed();
    void discardControllers();
    void rearm(CVCapture *controller, bool region);
    void measureNotFound();
    void calibrationFound(const MarkerPos &p);
    void calibrationNotFound();
    void closeVision();
    void nextVisionStep(int ms);

    ZelCNCBase *m_core;
    ZelCNC *m_cnc = nullptr;
    std::vector<std::unique_ptr<CVCapture>> m_controllers;
    // The context of the post-measuring sequence's single shots: none outlives this object.
    QObject m_steps;
    bool m_visionOpen = false;
};
