#pragma once

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>

#include <QDir>
#include <QDirIterator>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The fixture profile lies in the machine tests' data folder: a program of another folder names
// it with ZEL_MACHINE_TEST_DATA, and its own ZEL_TEST_DATA stays its own folder's.
#if defined(ZEL_MACHINE_TEST_DATA)
#define ZEL_PROFILE_RIG_DATA ZEL_MACHINE_TEST_DATA
#else
#define ZEL_PROFILE_RIG_DATA ZEL_TEST_DATA
#endif

// An ordered record of what happened on which thread.
class EventLog
{
public:
    void add(const QString &event)
    {
        QMutexLocker lock(&m_mutex);
        m_events << event;
    }
    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

// The core object with its stand-ins recorded: the writes it serves, the settings readers, the
// position saves, and a tools write that a test can hold on the writer thread.
class TestCore : public ZelCNC
{
public:
    ~TestCore() override
    {
        if (QSemaphore *destroying = externalDestroying.load())
            destroying->release();
        releaseToolsWrite();
        stopHelperThreads();
    }

    void holdToolsWrite() { m_holdTools = true; }
    void releaseToolsWrite()
    {
        m_holdTools = false;
        m_toolsGate.release(1000);
    }

    bool onGuiThread() const { return QThread::currentThread() == thread(); }

    void saveXmlXConfig_thread(bool reserve) override
    {
        events.add(onGuiThread() ? "X on GUI thread" : "X on writer");
        ZelCNC::saveXmlXConfig_thread(reserve);
        ++xWrites;
    }
    void saveXmlTConfig_thread() override
    {
        events.add("T begins");
        toolsWriteEntered = true;
        coreDuringWrite = zelcnc;
        if (m_holdTools)
            m_toolsGate.acquire();
        if (QSemaphore *gate = externalGate.load())
            gate->acquire();
        ZelCNC::saveXmlTConfig_thread();
        events.add("T ends");
        if (EventLog *log = externalEvents.load())
            log->add("T ends");
        ++tWrites;
    }

    std::function<void(TestCore &)> settingsReaders;
    bool hasStartPoint = false;
    ZelXPoint startPoint;
    EventLog events;
    std::atomic<int> xWrites{0};
    std::atomic<int> tWrites{0};
    std::atomic<int> positionSaves{0};
    std::atomic<bool> toolsWriteEntered{false};
    std::atomic<ZelCNCBase *> coreDuringWrite{nullptr};
    QList<int> serverStarts;
    // A gate and a log that outlive the core object, and a semaphore released as its
    // destructor begins (the teardown test).
    std::atomic<QSemaphore *> externalGate{nullptr};
    std::atomic<EventLog *> externalEvents{nullptr};
    std::atomic<QSemaphore *> externalDestroying{nullptr};

protected:
    bool jobStartPoint(ZelXPoint &point) override
    {
        if (hasStartPoint)
            point = startPoint;
        return hasStartPoint;
    }
    void runSettingsReaders() override
    {
        events.add("settings readers");
        ZelCNC::runSettingsReaders();
        if (settingsReaders)
            settingsReaders(*this);
    }
    void startZelServer(int port) override
    {
        serverStarts << port;
        ZelCNC::startZelServer(port);
    }
    void savePositionData() override { ++positionSaves; }

private:
    std::atomic<bool> m_holdTools{false};
    QSemaphore m_toolsGate;
};

// Holds a tools write on the writer thread, runs `action` on the calling thread and lets the
// write finish from a third thread 200 ms after the action began ("released" is logged
// first). False when the write never began.
inline bool whileToolsWriteHeld(TestCore &core, const std::function<void()> &action)
{
    core.holdToolsWrite();
    core.saveXmlTConfig();
    if (!QTest::qWaitFor([&core] { return core.toolsWriteEntered.load(); }, 10000))
        return false;
    QSemaphore acting;
    std::thread releaser([&core, &acting] {
        acting.acquire();
        // The time is what is measured: an action that waits for the write is still waiting
        // 200 ms after it began.
        QThread::msleep(200);
        core.events.add("released");
        core.releaseToolsWrite();
    });
    acting.release();
    action();
    releaser.join();
    return true;
}

// A profile "test" copied from the fixture into a temporary home (HOME and the working
// directory point into it), its variables file padded with a comment. Or the profile `name`
// copied from the folder `source` as it stands. kglobal and the command-line overrides are
// restored afterwards.
struct ProfileRig {
    enum { PaddedSize = 24000 };

    ProfileRig()
        : ProfileRig(QStringLiteral("test"), QStringLiteral(ZEL_PROFILE_RIG_DATA "/profile"))
    {
        writeTestFile(path("cnc-variables.xml"), variables("main"));
    }
    ProfileRig(const QString &name, const QString &source) : saved(kglobal)
    {
        QDir(tmp.path()).mkpath("home");
        QDir(tmp.path()).mkpath("work");
        env.reset(new ScopedHomeAndWorkingDir(tmp.filePath("home"), tmp.filePath("work")));
        kglobal.profilesRoot = tmp.filePath("home/zelCNC/profiles");
        kglobal.currentProfile = name;
        dir = kglobal.profileFolder(kglobal.currentProfile);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            writeTestFile(dir + from.mid(source.size()), readTestFile(from));
            ++files;
        }
    }
    ~ProfileRig()
    {
        env.reset();
        kglobal = saved;
        forced_server_port.clear();
        forced_lan_address.clear();
        forced_lan_interface.clear();
    }

    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
    QString workingDir() const { return tmp.filePath("work"); }

    static QByteArray fixture(const QString &name)
    {
        return readTestFile(QStringLiteral(ZEL_PROFILE_RIG_DATA "/profile/") + name);
    }
    // The fixture `name` marked as the copy `copy` (its "-copy" item), padded with a comment
    // to `size` bytes when `size` is larger.
    static QByteArray markedCopy(const QString &name, const QString &copy, int size)
    {
        QByteArray bytes = fixture(name);
        bytes.replace(">main<", ">" + copy.toUtf8() + "<");
        const int end = bytes.lastIndexOf("</");
        const int missing = size - bytes.size() - 8;
        if (missing > 0)
            bytes.insert(end, "<!--" + QByteArray(missing, 'x') + "-->\n");
        return bytes;
    }
    static QByteArray variables(const QString &copy, int size = PaddedSize)
    {
        return markedCopy("cnc-variables.xml", copy, size);
    }

    // Writes one copy of a fallback chain: "good" (marked with `copy`, at least `minSize`
    // bytes), "small" (a whole document, as small as the fixture), "empty", "garbage",
    // "truncated" (a good copy cut short), "folder" (a folder in its place) or "missing".
    static void writeCopy(const QString &path, const QString &kind, const QString &fixtureName,
                          const QString &copy, int minSize)
    {
        const int size = qMax(minSize + 400, fixture(fixtureName).size() + 200);
        QFile::remove(path);
        if (kind == "good")
            writeTestFile(path, markedCopy(fixtureName, copy, size));
        else if (kind == "small")
            writeTestFile(path, markedCopy(fixtureName, copy, 0));
        else if (kind == "empty")
            writeTestFile(path, QByteArray());
        else if (kind == "garbage")
            writeTestFile(path, QByteArray("this is no XML at all; ").repeated(size / 23 + 1));
        else if (kind == "truncated")
            writeTestFile(path, markedCopy(fixtureName, copy, size).left(size - 100));
        else if (kind == "folder")
            QDir().mkpath(path);
    }

    QTemporaryDir tmp;
    kglobal_t saved;
    std::unique_ptr<ScopedHomeAndWorkingDir> env;
    MessageCollector messages;
    QString dir;
    int files = 0;
};
