// The CAM page's shape library panel on a core object that loaded a fixture profile with a
// library folder: the library button toggling it (the import panel and the canvas making room),
// and its add button bringing the chosen shape into the project through a shape run without a
// wait box, the run freeing the panel's parts at its end.
#include "librig.h"

#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/klibwidget.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucam.h>
#include <nc/cprogram.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <algorithm>
#include <memory>

#include <cmath>

namespace
{

struct LibPageHost {
    explicit LibPageHost(QSize size = QSize(1366, 768))
    {
        parent.resize(size);
        page = new UCAM(&parent, nullptr);
        parent.show();
    }
    QWidget parent;
    UCAM *page = nullptr;
};

} // namespace

class TstUCAMLibrary : public QObject
{
    Q_OBJECT

private slots:
    void panelToggle_data();
    void panelToggle();
    void addBringsTheShape_data();
    void addBringsTheShape();
    void endlessShapeAddsNothing();
    void factoryLibraryListsOurShapes();
};

void TstUCAMLibrary::panelToggle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QRect>("hidden");
    QTest::newRow("landscape") << QSize(1366, 768) << QRect(435, 66, 883, 680)
                               << QRect(22, 66, 1296, 680);
    QTest::newRow("portrait") << QSize(768, 1366) << QRect(22, 528, 746, 768)
                              << QRect(22, 48, 746, 1248);
}

void TstUCAMLibrary::panelToggle()
{
    QFETCH(QSize, size);
    QFETCH(QRect, shown);
    QFETCH(QRect, hidden);
    LibRig lib;
    LibRig::writeShape(QStringLiteral("a"), LibRig::oneVariable(100, 4), "G0 X0 Y0\nG1 X#100\n");
    LibPageHost host(size);
    UCAM &page = *host.page;
    QVERIFY(page.libWidget->isHidden());
    QCOMPARE(page.libWidget->name, QStringLiteral("CAM-Shape-Import"));
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isVisible());
    pressButton(page.libButton);
    QVERIFY(page.libWidget->isVisible());
    QVERIFY(page.addContour->isHidden());
    QCOMPARE(page.libButton->value, 1.0);
    QCOMPARE(page.addContourButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), shown);
    // Shown, it lists the library and chose its first shape.
    QCOMPARE(page.libWidget->shapeTable->rowCount(), 1);
    QCOMPARE(page.libWidget->shapeName, QStringLiteral("a"));
    // The import button takes the side again.
    pressButton(page.addContourButton);
    QVERIFY(page.libWidget->isHidden());
    QCOMPARE(page.libButton->value, 0.0);
    pressButton(page.addContourButton);
    pressButton(page.libButton);
    pressButton(page.libButton);
    QVERIFY(page.libWidget->isHidden());
    QCOMPARE(page.libButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), hidden);
}

void TstUCAMLibrary::addBringsTheShape_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("fixture profile") << QString();
    QTest::newRow("factory profile") << QStringLiteral("default");
}

void TstUCAMLibrary::addBringsTheShape()
{
    QFETCH(QString, profile);
    LibRig lib(profile);
    LibRig::writeShape(QStringLiteral("square"), LibRig::oneVariable(100, 30),
                       "G0 X0 Y0\nG1 X#100\nG1 Y#100\nG1 X0\nG1 Y0\n");
    LibPageHost host;
    UCAM &page = *host.page;
    pressButton(page.libButton);
    QCOMPARE(page.libWidget->shapeName, QStringLiteral("square"));
    LogCapture log;
    pressButton(page.libWidget->addButton);
    QVERIFY(log.contains(QStringLiteral("(2)thread->start()")));
    QVERIFY(page.waitBox->isHidden());
    QVERIFY(pageSettled(page));
    QVERIFY(UCAM::Parts);
    QCOMPARE(UCAM::Parts->size(), 1);
    const KImportPart *part = UCAM::Parts->first();
    // The 30 x 30 square of the shape's value, at the origin of the new project; on the
    // factory profile's sheet the kerf 0.75 and the lead length 5 from its edge.
    QVERIFY(std::fabs(part->x3pmax.x() - part->x3pmin.x() - 30) < 1e-6);
    QVERIFY(std::fabs(part->x3pmax.y() - part->x3pmin.y() - 30) < 1e-6);
    const double margin = profile.isEmpty() ? 0.0 : 5.75;
    QVERIFY2(std::fabs(page.projectMin.x() - margin) < 1e-6,
             qPrintable(QString::number(page.projectMin.x())));
    // A second add lands beside the first.
    pressButton(page.libWidget->addButton);
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    // Nothing while the project is busy.
    KCamProject::setBusy(QStringLiteral("a test"));
    pressButton(page.libWidget->addButton);
    QVERIFY(log.contains(QStringLiteral("UCAM::addShapeToProject() is not done")));
    KCamProject::clearBusy();
    QCOMPARE(UCAM::Parts->size(), 2);
}

void TstUCAMLibrary::endlessShapeAddsNothing()
{
    // The operator's road: the add-shape key with an endless shape first in the table, then the
    // panel's add key.
    LibRig lib;
    LibRig::writeShape(QStringLiteral("loop"), LibRig::oneVariable(100, 30), "N1 GOTO 1\n");
    LibPageHost host;
    UCAM &page = *host.page;
    MessageCollector messages;
    pressButton(page.libButton);
    QCOMPARE(page.libWidget->shapeName, QStringLiteral("loop"));
    const QString runaway = CProgram::resultText(CProgram::ParseRunaway);
    QVERIFY(page.libWidget->faultLine->isVisible());
    QVERIFY(page.libWidget->faultLine->text().contains(runaway));
    LogCapture log;
    messages.clear();
    pressButton(page.libWidget->addButton);
    QVERIFY(!log.contains(QStringLiteral("(2)thread->start()")));
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(!UCAM::Parts || UCAM::Parts->isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(messages.texts().first().contains(runaway));
    QCOMPARE(messages.messages().first().level, 1);
}

// The factory profile names the library folder ~/zelCNC/lib/shapes, which the first start fills
// with our shapes: the shape panel lists the flange and the rectangle, and the flange of its
// variables' values (outer 200, bore 60, four holes of 18 on a circle of 140) comes as six
// closed contours, each a full circle of its size.
void TstUCAMLibrary::factoryLibraryListsOurShapes()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    forgetLibFolders();
    const QString source = QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../../resources/library/shapes"));
    const QString shapes = QDir::homePath() + QStringLiteral("/zelCNC/lib/shapes");
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QVERIFY(writeTestFile(shapes + QLatin1Char('/') + name, readTestFile(source + QLatin1Char('/') + name)));
    LibPageHost host;
    UCAM &page = *host.page;
    pressButton(page.libButton);
    QVERIFY(page.libWidget->isVisible());
    QCOMPARE(page.libWidget->shapeTable->pictures().size(), 2);
    page.libWidget->selectionChanged(0, 0);
    QCOMPARE(page.libWidget->shapeName, QStringLiteral("flange"));
    QCOMPARE(page.libWidget->variables.size(), 4);
    std::unique_ptr<QVector<KImportPart *>> parts(page.libWidget->getParts());
    QVERIFY(parts);
    QList<double> widths;
    for (const KImportPart *part : *parts) {
        QPointF min(1e20, 1e20), max(-1e20, -1e20);
        part->fillBound(&min, &max);
        if (max.x() > min.x())
            widths << max.x() - min.x();
    }
    std::sort(widths.begin(), widths.end());
    const QList<double> expected = {18, 18, 18, 18, 60, 200};
    QCOMPARE(widths.size(), expected.size());
    for (int i = 0; i < widths.size(); ++i)
        QVERIFY2(std::fabs(widths.at(i) - expected.at(i)) < 1e-3, qPrintable(QString::number(widths.at(i))));
    qDeleteAll(*parts);
    page.libWidget->selectionChanged(0, 1);
    QCOMPARE(page.libWidget->shapeName, QStringLiteral("rectangle"));
    forgetLibFolders();
}

ZEL_TEST(TstUCAMLibrary)
#include "tst_ucam_library.moc"
