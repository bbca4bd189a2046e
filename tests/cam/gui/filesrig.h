#pragma once

// The world of the file operation and job chooser tests: the fixture profile loaded by a real
// core object, HOME and the working directory in a temporary folder, the job folder "~/jobs"
// (made empty before every test), operator messages collected.
#include "../../machine/profilerig.h"

#include <machine/zelmeasurementbase.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

// The core object whose alignment cut generator writes a small job beside the text file and
// records the paths it was asked for; with a measurement helper set, that helper's generator
// runs instead.
class FilesCore : public TestCore
{
public:
    QString loadAlignCut(const QString &path) override
    {
        alignCalls << path;
        if (measurementHelper)
            return measurementHelper->loadAlignCut(path);
        if (!path.endsWith(QLatin1String(".txt")))
            return QString();
        const QString job = path.left(path.size() - 4) + QStringLiteral("--CUT.nc");
        return writeTestFile(job, alignJob()) ? job : QString();
    }
    static QByteArray alignJob() { return "G0 X1 Y1\nG1 X5 Y5 F100\nG1 X1 Y5\n"; }

    QStringList alignCalls;
    std::unique_ptr<ZelMeasurementBase> measurementHelper;
};

struct FilesRig {
    FilesRig()
    {
        core = std::make_unique<FilesCore>();
        core->loadXMLs();
    }
    ~FilesRig() { core.reset(); }
    FilesRig(const FilesRig &) = delete;
    FilesRig &operator=(const FilesRig &) = delete;

    // Before every test: one root "~/jobs", empty; jobs "*.nc" and text files listed.
    void reset()
    {
        QDir(jobs()).removeRecursively();
        QDir().mkpath(jobs());
        QDir::setCurrent(profile.workingDir());
        core->xml_cfg.dnc_folder = QStringLiteral("~/jobs");
        core->xml_cfg.network_folders.clear();
        core->xml_cfg.dnc_filter = QStringLiteral("*.nc;*.txt");
        core->setVariable(5810, 0);
        core->alignCalls.clear();
        core->measurementHelper.reset();
        messages.clear();
    }

    static QString home() { return QDir::homePath(); }
    static QString jobs() { return home() + QStringLiteral("/jobs"); }
    // A path of the jobs folder: "R" the folder itself.
    static QString job(const QString &name)
    {
        return name == QLatin1String("R") ? jobs() : jobs() + QLatin1Char('/') + name;
    }
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    ProfileRig profile;
    std::unique_ptr<FilesCore> core;
    MessageCollector messages;
};
