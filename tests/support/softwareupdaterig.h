#pragma once

#include <core/zelendpoints.h>
#include <machine/softwareupdate.h>
#include <machine/zelglobals.h>
#include <support/httpfixture.h>
#include <support/testfiles.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The update server and the files of a software update: a TLS server of the test's own as the
// update host, serving "lastbuild" and the program file, and the running program's file
// "bin/zelcnc" in a temporary folder that is also the working directory. The served program
// is a shell script that prints its version line for "-v". Everything is put back at the end.
struct SoftwareUpdateRig {
    static constexpr const char *LastbuildPath = "/downloads/update/win64_3d/lastbuild";
    static constexpr const char *ProgramPath = "/downloads/update/win64_3d/zelCNC";
    static QByteArray oldProgram() { return QByteArrayLiteral("the program as installed\n"); }

    QTemporaryDir tmp;
    QString savedWorkingDir = QDir::currentPath();
    HttpFixture server{HttpFixture::Tls};
    ZelEndpoints savedEndpoints = ZelEndpoints::instance();
    qint64 savedSize = SoftwareFileSize;
    QString program;

    SoftwareUpdateRig()
    {
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        QDir::setCurrent(tmp.path());
        program = tmp.filePath(QStringLiteral("bin/zelcnc"));
        writeTestFile(program, oldProgram());
        SoftwareUpdate::setProgramFile(program);
        ZelEndpoints::instance().updateHost = server.base();
    }
    ~SoftwareUpdateRig()
    {
        SoftwareUpdate::setProgramFile(QString());
        SoftwareUpdate::setTestTimeLimitMs(0);
        SoftwareUpdate::setRenameHook({});
        ZelEndpoints::instance() = savedEndpoints;
        SoftwareFileSize = savedSize;
        QDir::setCurrent(savedWorkingDir);
    }
    bool ready() const { return tmp.isValid() && server.isReady(); }

    // A program whose "-v" run prints `output` and ends with `exitCode`.
    static QByteArray script(const QByteArray &output, int exitCode = 0)
    {
        return "#!/bin/sh\necho '" + output + "'\nexit " + QByteArray::number(exitCode) + "\n";
    }
    static QByteArray versionScript() { return script("zelCNC 2024-01-02 10:11:12"); }

    // Serves `program` and a "lastbuild" line announcing `announced` bytes (its own size when
    // below 0).
    void serve(const QByteArray &program, qint64 announced = -1)
    {
        const qint64 size = announced < 0 ? program.size() : announced;
        server.serve(LastbuildPath, "zelcnc win64 3d build " + QByteArray::number(size)
                                        + " 2024-01-02 10:11:12.5 mingw");
        server.serve(ProgramPath, program);
    }

    QString file(const QString &suffix) const { return program + suffix; }
    // The date-time parts of the program's ".backup-" files, in name order.
    QStringList backupStamps() const
    {
        QStringList stamps;
        const QString prefix = QStringLiteral("zelcnc.backup-");
        for (const QString &name : QDir(tmp.filePath(QStringLiteral("bin")))
                                       .entryList({prefix + '*'}, QDir::Files, QDir::Name))
            stamps << name.mid(prefix.size());
        return stamps;
    }
    static bool isBackupStamp(const QString &stamp)
    {
        return QRegularExpression(QStringLiteral("^\\d{4}-\\d{4}-\\d{6}$")).match(stamp).hasMatch();
    }
    // Waits until a backup made now would not be named as `stamp` (a new second).
    static bool nextBackupSecond(const QString &stamp)
    {
        return QTest::qWaitFor(
            [&stamp] {
                return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MMdd-HHmmss"))
                    != stamp;
            },
            3000);
    }
};
