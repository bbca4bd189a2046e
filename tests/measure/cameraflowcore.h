#pragma once

// The real core object with the real camera data and measurement helper, for the camera's
// shots, centring, search, calibration and post-measuring sequence: its board commands are
// recorded (device commands, mailbox answers), the job control calls it makes are kept as text,
// and the measurement's clock is the test's.
#include <support/devicerig.h>

#include <machine/zelhelperfactories.h>
#include <measure/capture/cvcapture.h>
#include <measure/engine/zelcameradata.h>
#include <measure/zelmeasurement.h>

#include <QPointF>
#include <QTime>
#include <cstring>

// The measurement helper with the test's clock and plain controllers (not started).
class ClockedMeasurement : public ZelMeasurement
{
public:
    using ZelMeasurement::ZelMeasurement;
    QTime now = QTime(10, 0);
    // The time of day in place of `now`, for real pictures (their results carry it).
    bool realClock = false;
    std::function<CVCapture *()> makeController;

protected:
    QTime currentTime() const override { return realClock ? QTime::currentTime() : now; }
    CVCapture *createController() override
    {
        return makeController ? makeController() : ZelMeasurement::createController();
    }
};

class CameraFlowCore : public RecordingCore
{
public:
    CameraFlowCore()
    {
        hwItemsTimer()->stop();
        // 1000 steps a mm: the moves read back in whole micrometres.
        axisPulsesPerUnit[0] = 1000;
        axisPulsesPerUnit[1] = 1000;
        camera_settings.frame_width = 640;
        camera_settings.frame_height = 480;
        camera_settings.pixel2len_x = 0.1;
        camera_settings.pixel2len_y = 0.1;
    }
    ~CameraFlowCore() override { stopCoreThreads(*this); }

    ClockedMeasurement *camera() const { return static_cast<ClockedMeasurement *>(measurement()); }
    ZelCameraData *data() const { return dynamic_cast<ZelCameraData *>(cameraData()); }

    // The head moves asked of the board (device command 34), in mm.
    QList<QPointF> moves() const
    {
        QList<QPointF> out;
        for (const DeviceCommand &c : deviceCommands()) {
            if (c.command != 34 || c.payload.size() < 19)
                continue;
            qint32 x, y;
            std::memcpy(&x, c.payload.constData() + 11, 4);
            std::memcpy(&y, c.payload.constData() + 15, 4);
            out << QPointF(x / 1000.0, y / 1000.0);
        }
        return out;
    }
    // A status record carrying the board message `code` with four words.
    void message(quint16 code, quint16 a = 0, quint16 b = 0, quint16 c = 0, quint16 d = 0)
    {
        zelcnc_hw_t record{};
        record.msg_code = code;
        const quint16 w[4] = {a, b, c, d};
        std::memcpy(record.msg_param, w, sizeof w);
        dispatchMessage(&record);
    }

    void stopProgram(int reason) override
    {
        stops << reason;
        ZelCNC::stopProgram(reason);
    }
    bool loadFileNow(const QString &file) override
    {
        jobCalls << QStringLiteral("loadFileNow ") + file;
        return true;
    }
    void resetProgramState(bool reload) override
    {
        jobCalls << QStringLiteral("resetProgramState %1").arg(reload);
    }
    void playerPlay() override { jobCalls << QStringLiteral("playerPlay"); }

    QList<int> stops;
    QStringList jobCalls;
};

// Installs the real camera data and the clocked measurement helper while it lives; made before
// the core object.
class CameraFlowFactories
{
public:
    CameraFlowFactories()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.cameraData = [](ZelCNC *) -> ZelCameraDataBase * { return new ZelCameraData; };
        f.measurement = [](ZelCNC *core) -> ZelMeasurementBase * {
            return new ClockedMeasurement(core);
        };
        m_previous = setZelHelperFactories(f);
    }
    ~CameraFlowFactories() { setZelHelperFactories(m_previous); }
    CameraFlowFactories(const CameraFlowFactories &) = delete;
    CameraFlowFactories &operator=(const CameraFlowFactories &) = delete;

private:
    ZelHelperFactories m_previous;
};
