#pragma once

// The core object with its real status intake, message dispatch and alarms, and a record of
// the calls they make into job control, the PLC, the process control, the camera, the screens,
// the report and the alarm list.
#include <support/devicerig.h>
#include <support/packetrig.h>

#include <machine/zelalarmviewbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelreportbase.h>
#include <support/fakeboard.h>

#include <QByteArray>
#include <QStringList>

// What the report, the alarm list and the overlay were told, oldest first ("cutting 1",
// "point 0 0", "append 15", "remove 3").
struct StatusEvents {
    static QStringList &list()
    {
        static QStringList events;
        return events;
    }
};

class RecordingReport : public ZelReportBase
{
public:
    void cuttingEvent(int on) override
    {
        StatusEvents::list() << QStringLiteral("cutting %1").arg(on);
    }
    void appendPoint(double x, double y) override
    {
        StatusEvents::list() << QStringLiteral("point %1 %2").arg(x).arg(y);
    }
};

class RecordingAlarms : public ZelAlarmViewBase
{
public:
    void appendAlarm(int code) override
    {
        StatusEvents::list() << QStringLiteral("append %1").arg(code);
    }
    void removeAlarm(int code) override
    {
        StatusEvents::list() << QStringLiteral("remove %1").arg(code);
    }
};

// Installs the recording report factory and alarm view while it lives; made before the core
// object, so that the core object makes its report through it.
class StatusNeighbours
{
public:
    StatusNeighbours()
    {
        StatusEvents::list().clear();
        ZelHelperFactories factories;
        factories.report = [](ZelCNC *) { return new RecordingReport; };
        m_factories = setZelHelperFactories(factories);
        ZelGuiNeighbours neighbours;
        neighbours.alarms = &m_alarms;
        m_neighbours = setZelGuiNeighbours(neighbours);
    }
    ~StatusNeighbours()
    {
        setZelGuiNeighbours(m_neighbours);
        setZelHelperFactories(m_factories);
    }
    QStringList events() const { return StatusEvents::list(); }
    void clear() { StatusEvents::list().clear(); }

private:
    RecordingAlarms m_alarms;
    ZelHelperFactories m_factories;
    ZelGuiNeighbours m_neighbours;
};

class StatusCore : public RecordingCore
{
public:
    ~StatusCore() override { stopCoreThreads(*this); }
    StatusCore() { hwItemsTimer()->stop(); }

    // The calls made, as text ("sendAlarmStopJogging 1").
    QStringList made;
    bool motionBlocked = false;

    void zelcncData(const unsigned char *packet, int length) override
    {
        ZelCNC::zelcncData(packet, length);
    }
    void checkAlarmMessage(unsigned char code, unsigned value) override
    {
        ZelCNC::checkAlarmMessage(code, value);
    }
    void updateHWKeysItems(zelcnc_hw_t *record) override
    {
        made << QStringLiteral("updateHWKeysItems %1").arg(record->inputs[0]);
    }
    void checkForcedHoming(bool emergency) override
    {
        made << QStringLiteral("checkForcedHoming %1").arg(emergency);
    }
    void sendAlarmStopJogging(int reason) override
    {
        made << QStringLiteral("sendAlarmStopJogging %1").arg(reason);
    }
    bool isMotionBlocked(int *directions) override
    {
        made << QStringLiteral("isMotionBlocked %1").arg(directions[0]);
        return motionBlocked;
    }
    double spindleSpeedReceived(int value) override
    {
        made << QStringLiteral("spindleSpeedReceived %1").arg(value);
        return 0;
    }
    bool startSoftPLC(const QString &name) override
    {
        made << "startSoftPLC " + name;
        return false;
    }
    void showPLCUserMessage(int n) override
    {
        made << QStringLiteral("showPLCUserMessage %1").arg(n);
    }
    void dispatchPlcPause(zelcnc_hw_t *record) override
    {
        made << QStringLiteral("dispatchPlcPause %1").arg(record->msg_code);
    }
    void sendHControlStop() override { made << "sendHControlStop"; }
    void plasmaFailReceived(zelcnc_hw_t *record) override
    {
        made << QStringLiteral("plasmaFailReceived %1").arg(record->msg_code);
    }
    void sendRimMessage(int kind, int n) override
    {
        made << QStringLiteral("sendRimMessage %1 %2").arg(kind).arg(n);
    }
    void cameraTakeShot(int *args) override
    {
        made << QStringLiteral("cameraTakeShot %1 %2 %3 %4")
                    .arg(args[0])
                    .arg(args[1])
                    .arg(args[2])
                    .arg(args[3]);
    }
    void startCameraEvent() override { made << "startCameraEvent"; }
    void finishCameraEvent() override { made << "finishCameraEvent"; }
    void updateDisplay(const QString &name, double value) override
    {
        made << QStringLiteral("updateDisplay %1 %2").arg(name).arg(value);
    }
    void saveCurrentPoint(int kind, bool hold) override
    {
        made << QStringLiteral("saveCurrentPoint %1 %2").arg(kind).arg(hold);
    }
    void stopProgram(int reason) override
    {
        made << QStringLiteral("stopProgram %1").arg(reason);
        ZelCNC::stopProgram(reason);
    }

    // The calls of one kind ("stopProgram"), in order.
    QStringList madeOf(const QString &kind) const
    {
        QStringList out;
        for (const QString &call : made) {
            if (call == kind || call.startsWith(kind + QLatin1Char(' ')))
                out << call;
        }
        return out;
    }

    // Hands a status packet (from the letter on) as the board's record would bring it.
    void status(const QByteArray &packet) { hand(*this, frame(packet.at(0), packet.mid(1))); }
    void status(const FakeBoard::Status &s) { status(s.packet()); }
    // A status record carrying the message `code` with its eight parameter bytes.
    void message(quint16 code, const QByteArray &params)
    {
        zelcnc_hw_t record{};
        record.msg_code = code;
        std::memcpy(record.msg_param, params.constData(), size_t(qMin(8, int(params.size()))));
        dispatchMessage(&record);
    }
};
