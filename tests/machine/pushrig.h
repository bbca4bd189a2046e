#pragma once

// The configuration push by hand: a core object whose senders of later subsystems record their
// calls, recording screens and helpers, and a profile folder holding the PLC ROM image.
#include <support/devicerig.h>

#include <core/kglobal.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// The recording coordinator, with the PLC, job-control, cutting-process and EtherCAT senders
// of the push kept as calls, and the board messages' dispatch of the core object itself.
class PushCore : public RecordingCore
{
public:
    ~PushCore() override { stopCoreThreads(*this); }
    void sendPLCEvents(int mode) override { note(QStringLiteral("sendPLCEvents %1").arg(mode)); }
    void sendPLCPidTasks(bool force) override
    {
        note(QStringLiteral("sendPLCPidTasks %1").arg(force));
    }
    void sendPLCPidCfg() override { note("sendPLCPidCfg"); }
    void thcConfigure() override { note("thcConfigure"); }
    void updateLaserCfg() override { note("updateLaserCfg"); }
    void sendInputMPGs() override { note("sendInputMPGs"); }
    void sendTangentKnifeConfig() override { note("sendTangentKnifeConfig"); }
    void sendHControlConfig() override { note("sendHControlConfig"); }
    void sendHardPendant() override { note("sendHardPendant"); }
    void updateLaserGuideOffset() override { note("updateLaserGuideOffset"); }
    void sendECATCmd(int code) override { note(QStringLiteral("sendECATCmd %1").arg(code)); }
    void checkForcedHoming(bool force) override
    {
        note(QStringLiteral("checkForcedHoming %1").arg(force));
        ZelCNC::checkForcedHoming(force);
    }
    void messageData(const unsigned char *message, int length) override
    {
        ZelCNC::messageData(message, length);
    }

    int setMotionOverspeed(double v) override
    {
        note(QStringLiteral("setMotionOverspeed %1").arg(v));
        return RecordingCore::setMotionOverspeed(v);
    }
    void setMotionOverspeedG0(double v) override
    {
        note(QStringLiteral("setMotionOverspeedG0 %1").arg(v));
        RecordingCore::setMotionOverspeedG0(v);
    }
    void updateDisplay(KXmlItem *item) override
    {
        note(QStringLiteral("updateDisplay ") + item->attribute(QStringLiteral("name")));
    }
    void configureToolNumber() override
    {
        note("configureToolNumber");
        RecordingCore::configureToolNumber();
    }

    // The calls of the senders above, in call order.
    QStringList notes;

    // Everything a push step leaves behind, in one order: the calls above and the core
    // records, one line each.
    QStringList trace() const { return m_journal; }
    void clearTrace()
    {
        clear();
        notes.clear();
        m_journal.clear();
    }

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const CoreRecord r = CoreRecord::of(*cmd);
        journal(QStringLiteral("record %1 %2 %3")
                    .arg(r.type, 0, 16)
                    .arg(r.code, 0, 16)
                    .arg(QString::fromLatin1(r.data.toHex())));
        RecordingCore::passToCoordinator(cmd);
    }

private:
    void note(const QString &text)
    {
        notes << text;
        journal(text);
    }
    void journal(const QString &text) { m_journal << text; }
    QStringList m_journal;
};

// The screens the core object opens, as calls.
class DialogsRecorder : public ZelDialogsBase
{
public:
    DialogsRecorder()
    {
        ZelGuiNeighbours n;
        n.dialogs = this;
        m_previous = setZelGuiNeighbours(n);
    }
    ~DialogsRecorder() override { setZelGuiNeighbours(m_previous); }
    void showPopupMessage(int n) override { calls << QStringLiteral("showPopup %1").arg(n); }
    void hidePopupMessage(int n) override { calls << QStringLiteral("hidePopup %1").arg(n); }
    void showMessageBox(const QString &text, int style) override
    {
        calls << "messageBox";
        boxes << Box{text, style, nullptr, nullptr};
    }
    // A box with answers: "answerBox", kept with its callbacks for the test to answer.
    void showAnswerBox(const QString &text, int style, std::function<void()> accepted,
                       std::function<void()> rejected) override
    {
        calls << "answerBox";
        boxes << Box{text, style, accepted, rejected};
    }
    bool messageBoxOpen() const override { return boxOpen; }
    void openProgressBox(const QString &text) override { calls << "openProgress " + text; }
    void incProgress() override { calls << "incProgress"; }
    void closeProgressBox() override { calls << "closeProgress"; }
    void showPanel(int) override {}
    void hidePanel(int) override {}
    void showZelWidget(const QString &) override {}
    void hideZelWidget(const QString &) override {}
    void showForcedHomingDialog(KXmlItem *item) override
    {
        calls << QStringLiteral("forcedHoming ") + item->attribute(QStringLiteral("name"));
    }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

    QStringList calls;
    // The message boxes shown, in order, with their answers (null where none was given).
    struct Box {
        QString text;
        int style;
        std::function<void()> accepted;
        std::function<void()> rejected;
    };
    QList<Box> boxes;
    // What messageBoxOpen() answers.
    bool boxOpen = false;

private:
    ZelGuiNeighbours m_previous;
};

// The flat-bed correction's init and the calibration objects made, counted while it lives.
class PushHelpers
{
public:
    PushHelpers()
    {
        s_self = this;
        ZelHelperFactories f;
        f.flatbedCorrection = [](ZelCNC *) { return new Flatbed; };
        m_previous = setZelHelperFactories(f);
    }
    ~PushHelpers()
    {
        setZelHelperFactories(m_previous);
        s_self = nullptr;
    }
    int flatbedInits = 0;

private:
    struct Flatbed : KFlatbedCorrectionBase {
        flatbed_correction_cfg_t &config() override { return m_config; }
        void init() override { ++s_self->flatbedInits; }
        flatbed_correction_cfg_t m_config{};
    };
    static inline PushHelpers *s_self = nullptr;
    ZelHelperFactories m_previous;
};

// The current profile in a temporary folder, with "plc/hard/eeprom.rom" holding `image`, and
// the link mode; both restored when it goes.
// "123456789" padded with zeros to one block of 128 bytes: an image the flasher takes, whose
// one block carries the same bytes as the nine-byte image padded.
inline QByteArray wholeBlockImage()
{
    return QByteArrayLiteral("123456789") + QByteArray(128 - 9, '\0');
}

class PushProfile
{
public:
    explicit PushProfile(int linkMode = 6, const QByteArray &image = QByteArrayLiteral("123456789"))
        : m_saved(kglobal)
    {
        kglobal.profilesRoot = m_dir.path();
        kglobal.currentProfile = QStringLiteral("push");
        kglobal.linkMode = linkMode;
        QDir().mkpath(hardFolder());
        if (!image.isNull()) {
            QFile file(romPath());
            if (file.open(QIODevice::WriteOnly))
                file.write(image);
        }
    }
    ~PushProfile() { kglobal = m_saved; }
    QString hardFolder() const { return m_dir.path() + QStringLiteral("/push/plc/hard"); }
    QString romPath() const { return hardFolder() + QStringLiteral("/eeprom.rom"); }

private:
    QTemporaryDir m_dir;
    kglobal_t m_saved;
};

// The fixture of the push: firmware 17.005, EtherCAT off, "cnc-skip-burn-plc-romfs" 1, the
// PLC builder mode on.
inline void setUpPush(ZelCNC &cnc, double firmware = 17.005, int skipBurn = 1)
{
    cnc.boardFirmwareVersion = firmware;
    cnc.ecat_enabled = 0;
    cnc.addItem(QStringLiteral("cnc-skip-burn-plc-romfs"), double(skipBurn));
    cnc.setPLCBuilder(true);
}
