#pragma once

// The world of the drawing import tests: a core object that has loaded the machine tests'
// fixture profile (HOME and the working directory in a temporary folder) with the job-folder
// list "~/jobs/" and the test's own items among its variables, the progress box recorded, a job
// of the test's own; the job folder holding b.dxf (the plate), A.DXF (a 100 x 50 drawing on
// the layers "outline" and "marks"), c.Dxf and a text file.
#include <support/corethreads.h>
#include "../machine/profilerig.h"
#include "../machine/quietdialogs.h"
#include "../machine/quietviews.h"
#include "../machine/scopedjob.h"

#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/ksequencepart.h>
#include <machine/zelguineighbours.h>
#include <support/testfiles.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

// The machine tests' fixture profile.
// (The test data folder need not exist: the path is cleaned before use.)
#define ZEL_IMPORT_PROFILE ZEL_TEST_DATA "/../../machine/data/profile"

inline QString importProfileFolder()
{
    return QDir::cleanPath(QStringLiteral(ZEL_IMPORT_PROFILE));
}

// A press of the button as its pressed() signal.
inline void pressButton(QAbstractButton *button)
{
    emit button->pressed();
}

class ImportCore : public ZelCNC
{
public:
    ~ImportCore() override { stopCoreThreads(*this); }
};

// Whether the page's runs end and its wait box goes, within 20 s.
template <class Page>
bool pageSettled(Page &page)
{
    return QTest::qWaitFor(
        [&page] { return !KCamProject::projectBusy() && page.waitBox->isHidden(); }, 20000);
}

class CountingFits : public QuietViews
{
public:
    void fitToView() override { ++fits; }
    int fits = 0;
};

struct ImportRig {
    explicit ImportRig(const QByteArray &items = QByteArray(), const QString &profileName = QString())
        : profile(profileName.isEmpty() ? QStringLiteral("test") : profileName,
                  profileName.isEmpty() ? importProfileFolder()
                                        : QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA
                                                                         "/../../../resources/"
                                                                         "profiles/") +
                                                          profileName))
    {
        if (profileName.isEmpty()) {
            QByteArray vars = readTestFile(importProfileFolder() + QStringLiteral("/cnc-variables.xml"));
            vars.insert(vars.lastIndexOf("</"),
                        "<text-value name=\"cnc-dnc-folder\">~/jobs/</text-value>\n" + items);
            // The loader takes a copy of a plausible size only.
            const int missing = ProfileRig::PaddedSize - vars.size() - 8;
            if (missing > 0)
                vars.insert(vars.lastIndexOf("</"), "<!--" + QByteArray(missing, 'x') + "-->\n");
            writeTestFile(profile.path(QStringLiteral("cnc-variables.xml")), vars);
        }
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, nullptr});
        core.reset(new ImportCore);
        core->loadXMLs();
        jobs = QDir::homePath() + QStringLiteral("/jobs");
        writeTestFile(jobs + QStringLiteral("/b.dxf"), plate());
        writeTestFile(jobs + QStringLiteral("/A.DXF"), twoLayers());
        writeTestFile(jobs + QStringLiteral("/c.Dxf"), plate());
        writeTestFile(jobs + QStringLiteral("/notes.txt"), "not a drawing\n");
    }
    ~ImportRig()
    {
        KCamProject::clearBusy();
        core.reset();
        setZelGuiNeighbours(previous);
        qDeleteAll(SequenceList);
        SequenceList.clear();
        // The layers of the last drawing read.
        clearImportLayers();
    }
    ImportRig(const ImportRig &) = delete;
    ImportRig &operator=(const ImportRig &) = delete;

    QString job(const QString &name) const { return jobs + QLatin1Char('/') + name; }

    // The plate of the CAM tests: a closed 100 x 50 outline with a hole of radius 10 at
    // (50, 25), both on layer "0".
    static QByteArray plate()
    {
        return readTestFile(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../cam/data/dxf/plate.dxf")));
    }
    // A 100 x 50 outline on the layer "outline" and a line inside it on the layer "marks".
    static QByteArray twoLayers()
    {
        return dxfEntities("0\nLWPOLYLINE\n8\noutline\n90\n4\n70\n1\n"
                           "10\n0\n20\n0\n10\n100\n20\n0\n10\n100\n20\n50\n10\n0\n20\n50\n"
                           "0\nLINE\n8\nmarks\n10\n10\n20\n10\n11\n90\n21\n40\n");
    }
    // A line of the given ends on layer "0".
    static QByteArray line(double x0, double y0, double x1, double y1)
    {
        return dxfEntities(QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                               .arg(x0)
                               .arg(y0)
                               .arg(x1)
                               .arg(y1)
                               .toLatin1());
    }
    static QByteArray dxfEntities(const QByteArray &entities)
    {
        return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    }

    ProfileRig profile;
    ZelGuiNeighbours previous;
    ProgressDialogs dialogs;
    CountingFits views;
    ScopedJob scopedJob;
    std::unique_ptr<ImportCore> core;
    QString jobs;
};
