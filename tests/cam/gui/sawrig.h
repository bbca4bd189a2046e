#pragma once

#include "../../machine/profilerig.h"
#include "../../machine/quietdialogs.h"
#include "../../machine/quietviews.h"

#include <machine/zelguineighbours.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>
#include <memory>

// The questions the core object asks, recorded; the last one's accept kept for the test.
class ConfirmingDialogs : public QuietDialogs
{
public:
    void askConfirmation(const QString &text, int, int, int,
                         std::function<void()> accepted) override
    {
        asked << text;
        pending = accepted;
    }
    QStringList asked;
    std::function<void()> pending;
};

// The core object with the jobs it is asked to load recorded as "path fromMachinePosition
// convert keepPhantom".
class SawCore : public TestCore
{
public:
    // The disk writer ends before this object's overrides go: it calls them on its thread.
    ~SawCore() override { stopHelperThreads(); }
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        loads << QStringLiteral("%1 %2 %3 %4")
                     .arg(name)
                     .arg(int(fromMachinePosition))
                     .arg(int(convert))
                     .arg(int(keepPhantom));
    }
    QStringList loads;
};

// A core object that has loaded the fixture profile (HOME a temporary folder) with `items` added
// to its variables, and the recording dialogs installed.
struct SawRig {
    explicit SawRig(const QByteArray &items = QByteArray())
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new SawCore);
        core->loadXMLs();
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
    }
    ~SawRig() { setZelGuiNeighbours(previous); }
    SawRig(const SawRig &) = delete;
    SawRig &operator=(const SawRig &) = delete;

    static QString home() { return QDir::homePath(); }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QByteArray crlf(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toLatin1() + "\r\n";
        return bytes;
    }

    ProfileRig profile;
    std::unique_ptr<SawCore> core;
    ConfirmingDialogs dialogs;
    QuietViews views;
    ZelGuiNeighbours previous;
};
