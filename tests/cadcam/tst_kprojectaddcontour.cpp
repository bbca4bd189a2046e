// The drawing import panel on a core object that loaded a fixture profile (millimetre and
// inch): its places in both orientations, the drawings of the job folder listed, a drawing read
// on its worker with the progress box and shown as layer rows, the unit guess, the scale and
// size edits, the parts handed out, the paths that are no drawing, the reader chosen by the
// file name, a refused drawing, a choice made while a read waits, and the folder and layer
// names readable on the factory profile's theme.
#include "importrig.h"

#include <cam/dxf/kdxf.h>
#include <cam/gui/klayerlabel.h>
#include <cam/importlayers.h>
#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <support/factorytheme.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QSvgRenderer>
#include <QtTest>

namespace
{

// The inch machine's items: inches shown, the work area 48 x `y` (the G-variables 5431 and
// 5432).
QByteArray inchItems(double x, double y)
{
    return QStringLiteral("<value name=\"cnc-display-dimension-linear\">1</value>\n"
                          "<value name=\"cnc-gvariable-5431\">%1</value>\n"
                          "<value name=\"cnc-gvariable-5432\">%2</value>\n")
        .arg(x)
        .arg(y)
        .toLatin1();
}

QRect panelRect(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

// The panel in a 1366 x 768 page, shown.
struct PanelHost {
    PanelHost()
    {
        page.resize(1366, 768);
        panel = new KProjectAddContour(&page);
        page.show();
    }
    // Reads `path` and waits for the read.
    bool read(const QString &path)
    {
        panel->showDxf(path);
        return QTest::qWaitFor([this] { return !panel->reading(); }, 20000);
    }
    QWidget page;
    KProjectAddContour *panel = nullptr;
};

QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

class TstKProjectAddContour : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void places_data();
    void places();
    void listsTheFolder();
    void showsTheDrawingOnceRead();
    void millimetreMachine();
    void edits_data();
    void edits();
    void inchMachine_data();
    void inchMachine();
    void partsHandedOut();
    void twoRowsOfOneName();
    void pathsThatAreNoDrawing();
    void readerChosenByFileName();
    void refusedDrawing();
    void laterChoiceWaitsForTheGuard();
    void namesReadOnTheFactoryTheme();
};

void TstKProjectAddContour::construction()
{
    ImportRig rig;
    // This program holds no built-in pictures: the skin comes from the art folder on disk.
    QVERIFY(!QFile::exists(QStringLiteral(":/art/buttons-no-theme/ucad/skin-cam.svg")));
    LogCapture debug;
    KProjectAddContour panel(nullptr);
    QVERIFY(debug.contains(QStringLiteral("Error:: Skin image wasn't found in resource!")));
    QCOMPARE(panel.name, QStringLiteral("CAM-Dxf-Import"));
    QCOMPARE(QSize(panel.baseWidth, panel.baseHeight), QSize(413, 664));
    QCOMPARE(panel.startPath, QDir::homePath() + QStringLiteral("/jobs/"));
    QCOMPARE(panel.dimensionText->text(),
             QStringLiteral("File Dimension: 16.5\"in (W) x 18.5\"in.(H)"));
    QVERIFY(panel.previewCanvas->previewMode);
    QCOMPARE(panel.scale, 1.0);
    QVERIFY(!panel.previewParts);
    QCOMPARE(panel.boundsMin, QPointF(0, 0));
    QCOMPARE(panel.boundsMax, QPointF(0, 0));
    // Before any drawing: an empty list.
    QVERIFY(panel.getParts()->isEmpty());
    // The close button hides the panel.
    panel.show();
    pressButton(panel.closeButton);
    QVERIFY(panel.isHidden());
}

void TstKProjectAddContour::places_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("base");
    QTest::addColumn<QRect>("preview");
    QTest::addColumn<QRect>("files");
    QTest::addColumn<QRect>("add");
    QTest::addColumn<QRect>("sizeY");
    QTest::newRow("landscape") << QSize(1366, 768) << QSize(413, 664) << QRect(12, 302, 388, 195)
                               << QRect(12, 81, 388, 195) << QRect(345, 598, 60, 55)
                               << QRect(72, 630, 69, 22);
    // A square page counts as portrait.
    QTest::newRow("square") << QSize(900, 900) << QSize(768, 480) << QRect(415, 21, 340, 440)
                            << QRect(12, 81, 388, 220) << QRect(345, 415, 60, 55)
                            << QRect(72, 450, 69, 22);
    QTest::newRow("portrait") << QSize(768, 1366) << QSize(768, 480) << QRect(415, 21, 340, 440)
                              << QRect(12, 81, 388, 220) << QRect(345, 415, 60, 55)
                              << QRect(72, 450, 69, 22);
}

void TstKProjectAddContour::places()
{
    QFETCH(QSize, page);
    QFETCH(QSize, base);
    QFETCH(QRect, preview);
    QFETCH(QRect, files);
    QFETCH(QRect, add);
    QFETCH(QRect, sizeY);
    ImportRig rig;
    PanelHost p;
    p.page.resize(page);
    p.panel->resize(page.width() > page.height() ? QSize(413, 664) : QSize(768, 480));
    QTRY_COMPARE(QSize(p.panel->baseWidth, p.panel->baseHeight), base);
    QCOMPARE(panelRect(p.panel, p.panel->previewCanvas), preview);
    QCOMPARE(panelRect(p.panel, p.panel->fileList), files);
    QCOMPARE(panelRect(p.panel, p.panel->addButton), add);
    QCOMPARE(panelRect(p.panel, p.panel->sizeYField), sizeY);
    // At design size the places are pixels.
    QCOMPARE(p.panel->previewCanvas->geometry(), preview);
}

void TstKProjectAddContour::listsTheFolder()
{
    ImportRig rig;
    KProjectAddContour panel(nullptr);
    panel.show();
    // Mixed-case extensions are not drawings here; the text file neither.
    QCOMPARE(listed(panel.fileList), (QStringList{QStringLiteral("A.DXF"), QStringLiteral("b.dxf")}));
    QCOMPARE(panel.folderLabel->text(), QStringLiteral("~/jobs"));
    QCOMPARE(panel.currentFolder, rig.jobs);
    // A chosen file path: its folder listed, its entry current, the drawing read.
    panel.folderSelected(rig.job(QStringLiteral("b.dxf")));
    QCOMPARE(panel.fileList->currentItem()->text(), QStringLiteral("b.dxf"));
    QCOMPARE(panel.currentFileName, QStringLiteral("b.dxf"));
    QTRY_VERIFY(!panel.reading());
    QVERIFY(panel.previewParts && !panel.previewParts->isEmpty());
    // A second dialog press while one is open makes no second dialog.
    panel.slotFolderSelect();
    QPointer<QFileDialog> first = panel.fileDialog.data();
    QVERIFY(first);
    panel.slotFolderSelect();
    QCOMPARE(panel.fileDialog.data(), first.data());
    panel.fileDialogRejected();
    QVERIFY(!panel.fileDialog);
    QTRY_VERIFY(!first);
}

void TstKProjectAddContour::showsTheDrawingOnceRead()
{
    ImportRig rig;
    PanelHost p;
    QVERIFY(p.read(rig.job(QStringLiteral("A.DXF"))));
    KProjectAddContour &panel = *p.panel;
    QCOMPARE(panel.layerNames, (QStringList{QStringLiteral("outline"), QStringLiteral("marks")}));
    // The rows in the names' order from the top; the lists hold them bottom-up.
    QCOMPARE(panel.layerLabels.size(), 2);
    QCOMPARE(panel.layerLayout->count(), 3);
    for (int row = 0; row < 2; ++row) {
        auto *layout = qobject_cast<QHBoxLayout *>(panel.layerLayout->itemAt(row)->layout());
        QVERIFY(layout);
        auto *label = qobject_cast<KLayerLabel *>(layout->itemAt(0)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), panel.layerNames.at(row));
        QCOMPARE(label, panel.layerLabels.at(1 - row));
        QCOMPARE(label->colorIndex, 0);
        QCOMPARE(label->palette().color(label->backgroundRole()), QColor("#000000"));
        QVERIFY(panel.layerBoxes.at(1 - row)->isChecked());
    }
    QCOMPARE(panel.previewParts->size(), 2);
    QCOMPARE(panel.previewCanvas->parts, panel.previewParts);
    // The box opened, stepped and closed once.
    const QStringList calls = rig.dialogs.calls;
    QCOMPARE(calls.count(QStringLiteral("open")), 1);
    QCOMPARE(calls.count(QStringLiteral("close")), 1);
    QCOMPARE(calls.first(), QStringLiteral("open"));
    QCOMPARE(calls.last(), QStringLiteral("close"));
    QVERIFY(calls.contains(QStringLiteral("inc")));
    QVERIFY(!importReadRunning());
}

void TstKProjectAddContour::millimetreMachine()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("b.dxf"))));
    QVERIFY(panel.mmRadio->isChecked());
    QVERIFY(panel.scaleRadio->isChecked());
    QCOMPARE(panel.scale, 1.0);
    QCOMPARE(panel.scaleField->text(), QStringLiteral("1.0000"));
    QCOMPARE(panel.sizeXField->text(), QStringLiteral("100.0"));
    QCOMPARE(panel.sizeYField->text(), QStringLiteral("50.0"));
    QCOMPARE(panel.dimensionText->text(),
             QStringLiteral("Original File Dimension: 100.0(W) x 50.0(H)"));
    QCOMPARE(panel.getScale(), 1.0);
    // The inch radio: the sizes times 25.4, S as it was.
    panel.inchRadio->click();
    QCOMPARE(panel.sizeXField->text(), QStringLiteral("2540.0"));
    QCOMPARE(panel.sizeYField->text(), QStringLiteral("1270.0"));
    QCOMPARE(panel.scale, 1.0);
    QCOMPARE(panel.getScale(), 25.4);
    QCOMPARE(panel.dimensionText->text(),
             QStringLiteral("Original File Dimension: 100.0(W) x 50.0(H)"));
}

void TstKProjectAddContour::edits_data()
{
    QTest::addColumn<QByteArray>("drawing");
    QTest::addColumn<bool>("inchRadio");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("scaleText");
    QTest::addColumn<QString>("sizeX");
    QTest::addColumn<QString>("sizeY");
    QTest::addColumn<double>("effective");
    const QByteArray plate = ImportRig::plate();
    QTest::newRow("size X 200, mm") << plate << false << "x" << "200" << "2.0000" << "200.0"
                                    << "100.0" << 2.0;
    // S = 2 / 25.4 = 0.07874; E = S x 25.4 = 2.
    QTest::newRow("size X 200, inch") << plate << true << "x" << "200" << "0.0787" << "200.0"
                                      << "100.0" << 2.0;
    QTest::newRow("size Y 25, mm") << plate << false << "y" << "25" << "0.5000" << "50.0"
                                   << "25.0" << 0.5;
    QTest::newRow("scale 3, mm") << plate << false << "scale" << " 3 " << "3.0000" << "300.0"
                                 << "150.0" << 3.0;
    // With the inch radio: E = 0.5 x 25.4 = 12.7.
    QTest::newRow("scale 0.5, inch") << plate << true << "scale" << "0.5" << "0.5000" << "1270.0"
                                     << "635.0" << 12.7;
    // Ignored: every field and S stay.
    QTest::newRow("size X below 0.001") << plate << false << "x" << "0.0009" << "1.0000"
                                        << "100.0" << "50.0" << 1.0;
    QTest::newRow("size X not a number") << plate << false << "x" << "abc" << "1.0000" << "100.0"
                                         << "50.0" << 1.0;
    QTest::newRow("size Y negative") << plate << false << "y" << "-5" << "1.0000" << "100.0"
                                     << "50.0" << 1.0;
    QTest::newRow("scale not a number") << plate << false << "scale" << "x2" << "1.0000"
                                        << "100.0" << "50.0" << 1.0;
    QTest::newRow("scale 0") << plate << false << "scale" << "0" << "1.0000" << "100.0" << "50.0"
                             << 1.0;
    QTest::newRow("scale infinite") << plate << false << "scale" << "1e400" << "1.0000" << "100.0"
                                    << "50.0" << 1.0;
    // A flat drawing takes no height, a drawing of no width no width.
    QTest::newRow("size Y of a flat drawing") << ImportRig::line(0, 0, 100, 0) << false << "y"
                                              << "50" << "1.0000" << "100.0" << "0.0" << 1.0;
    QTest::newRow("size X of a drawing of no width") << ImportRig::line(5, 0, 5, 40) << false
                                                     << "x" << "50" << "1.0000" << "0.0"
                                                     << "40.0" << 1.0;
}

void TstKProjectAddContour::edits()
{
    QFETCH(QByteArray, drawing);
    QFETCH(bool, inchRadio);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, scaleText);
    QFETCH(QString, sizeX);
    QFETCH(QString, sizeY);
    QFETCH(double, effective);
    ImportRig rig;
    QVERIFY(writeTestFile(rig.job(QStringLiteral("edit.dxf")), drawing));
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("edit.dxf"))));
    if (inchRadio)
        panel.inchRadio->click();
    KLabel *edited = field == QLatin1String("x")   ? panel.sizeXField
                     : field == QLatin1String("y") ? panel.sizeYField
                                                   : panel.scaleField;
    // As the keyboard gives it: the field shows the text, then the panel takes it.
    edited->qwertyAccepted(text);
    QCOMPARE(panel.scaleField->text(), scaleText);
    QCOMPARE(panel.sizeXField->text(), sizeX);
    QCOMPARE(panel.sizeYField->text(), sizeY);
    QVERIFY2(std::abs(panel.getScale() - effective) < 1e-9, qPrintable(QString::number(panel.getScale())));
    QVERIFY(std::isfinite(panel.scale) && panel.scale > 0);
    QCOMPARE(field == QLatin1String("scale") ? panel.scaleRadio->isChecked()
                                             : panel.sizeRadio->isChecked(),
             true);
}

void TstKProjectAddContour::inchMachine_data()
{
    QTest::addColumn<double>("areaX");
    QTest::addColumn<double>("areaY");
    QTest::addColumn<bool>("inchRadio");
    QTest::addColumn<QString>("sizeX");
    QTest::addColumn<QString>("sizeY");
    // Wider than the work area: taken as millimetres, 100 / 25.4 = 3.937 in.
    QTest::newRow("larger than the work area") << 48.0 << 48.0 << false << "3.94" << "1.97";
    QTest::newRow("higher than the work area") << 200.0 << 40.0 << false << "3.94" << "1.97";
    QTest::newRow("within the work area") << 200.0 << 100.0 << true << "100.00" << "50.00";
}

void TstKProjectAddContour::inchMachine()
{
    QFETCH(double, areaX);
    QFETCH(double, areaY);
    QFETCH(bool, inchRadio);
    QFETCH(QString, sizeX);
    QFETCH(QString, sizeY);
    ImportRig rig(inchItems(areaX, areaY));
    QCOMPARE(rig.core->inchDisplay(), 1);
    QCOMPARE(rig.core->getFVariable(5431), areaX);
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("b.dxf"))));
    QCOMPARE(panel.inchRadio->isChecked(), inchRadio);
    QCOMPARE(panel.mmRadio->isChecked(), !inchRadio);
    QCOMPARE(panel.scaleField->text(), QStringLiteral("1.0000"));
    QCOMPARE(panel.sizeXField->text(), sizeX);
    QCOMPARE(panel.sizeYField->text(), sizeY);
    QCOMPARE(panel.getScale(), inchRadio ? 1.0 : 1.0 / 25.4);
    if (!inchRadio) {
        // Size X 7.874 in with the mm radio: E = 7.874 / 100, S = E x 25.4 = 2.
        emit panel.sizeXField->dataChanged(QStringLiteral("7.874"));
        QCOMPARE(panel.scaleField->text(), QStringLiteral("2.0000"));
        QCOMPARE(panel.sizeYField->text(), QStringLiteral("3.94"));
    }
}

void TstKProjectAddContour::partsHandedOut()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("A.DXF"))));
    // The top row's label ("outline") clicked twice: layer 2, its colour; the lower row's box
    // ("marks") cleared.
    KLayerLabel *outline = panel.layerLabels.at(1);
    QCOMPARE(outline->text(), QStringLiteral("outline"));
    QTest::mouseClick(outline, Qt::LeftButton);
    QTest::mouseClick(outline, Qt::LeftButton);
    QCOMPARE(outline->colorIndex, 2);
    QCOMPARE(outline->palette().color(outline->backgroundRole()), QColor("#00c600"));
    QTest::mouseClick(outline, Qt::RightButton);
    QCOMPARE(outline->colorIndex, 2);
    panel.layerBoxes.at(0)->setChecked(false);
    QVector<KImportPart *> *parts = panel.getParts();
    QCOMPARE(parts, &panel.outputList);
    QCOMPARE(parts->size(), 1);
    KImportPart *copy = parts->first();
    QCOMPARE(copy->layer, QStringLiteral("outline"));
    QCOMPARE(copy->layer_id, 2);
    QVERIFY(!panel.previewParts->contains(copy));
    // Unscaled and unmoved, in drawing units.
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    copy->fillBound(&lo, &hi);
    QCOMPARE(lo, QPointF(0, 0));
    QCOMPARE(hi, QPointF(100, 50));
    // The preview parts carry the rows too.
    for (const KImportPart *part : qAsConst(*panel.previewParts))
        QCOMPARE(int(part->enabled), part->layer == QLatin1String("outline") ? 1 : 0);
    // A second call: a fresh set, the first deleted (the sanitizer build sees it).
    QVector<KImportPart *> *again = panel.getParts();
    QCOMPARE(again->size(), 1);
    QCOMPARE(again->first()->layer_id, 2);
    // Every layer off: an empty list, still the panel's.
    panel.layerBoxes.at(1)->setChecked(false);
    QVERIFY(panel.getParts()->isEmpty());
}

void TstKProjectAddContour::twoRowsOfOneName()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("b.dxf"))));
    panel.layerNames = QStringList{QStringLiteral("0"), QStringLiteral("0")};
    panel.loadLayers();
    // The upper row (listed second) one click, the lower row (listed first) three.
    QTest::mouseClick(panel.layerLabels.at(1), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(panel.layerLabels.at(0), Qt::LeftButton);
    for (const KImportPart *part : qAsConst(*panel.previewParts))
        QCOMPARE(part->layer_id, 3);
    // The upper row's box decides nothing either.
    panel.layerBoxes.at(1)->setChecked(false);
    QCOMPARE(panel.getParts()->size(), panel.previewParts->size());
}

void TstKProjectAddContour::pathsThatAreNoDrawing()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("b.dxf"))));
    emit panel.sizeXField->dataChanged(QStringLiteral("150"));
    QVector<KImportPart *> *preview = panel.previewParts;
    const QList<KImportPart *> parts = preview->toList();
    const int calls = rig.dialogs.calls.size();
    // The folder alone (an empty file name), a missing file.
    for (const QString &path : {rig.jobs + QLatin1Char('/'), rig.job(QStringLiteral("none.dxf"))}) {
        panel.showDxf(path);
        QVERIFY(!panel.reading());
        QCOMPARE(panel.previewParts, preview);
        QCOMPARE(panel.previewParts->toList(), parts);
        QCOMPARE(panel.layerLabels.size(), 1);
        QCOMPARE(panel.scaleField->text(), QStringLiteral("1.5000"));
        QCOMPARE(panel.sizeYField->text(), QStringLiteral("75.0"));
        QCOMPARE(panel.boundsMax, QPointF(100, 50));
    }
    QCOMPARE(rig.dialogs.calls.size(), calls);
    // A folder without drawings: no current name, the drawing stays.
    QVERIFY(QDir().mkpath(rig.job(QStringLiteral("empty"))));
    panel.folderSelected(rig.job(QStringLiteral("empty/")));
    QCOMPARE(panel.fileList->count(), 0);
    QCOMPARE(panel.currentFileName, QString());
    QCOMPARE(panel.previewParts->toList(), parts);
}

void TstKProjectAddContour::readerChosenByFileName()
{
    ImportRig rig;
    // A DXF in a folder named like a plotter file goes to the DXF reader.
    const QString inPlt = rig.job(QStringLiteral("x.plt/a.dxf"));
    QVERIFY(writeTestFile(inPlt, ImportRig::plate()));
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(inPlt));
    QVERIFY(panel.dxfReader && !panel.hpglReader && !panel.cdrReader);
    QCOMPARE(panel.previewParts->size(), 2);
    QCOMPARE(panel.boundsMax, QPointF(100, 50));
    // A name holding ".plt" is a plotter file: the DXF text is no plotter drawing.
    const QString plotter = rig.job(QStringLiteral("drawing.plt.dxf"));
    QVERIFY(writeTestFile(plotter, ImportRig::plate()));
    QVERIFY(p.read(plotter));
    QVERIFY(panel.hpglReader);
}

void TstKProjectAddContour::refusedDrawing()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    QVERIFY(p.read(rig.job(QStringLiteral("b.dxf"))));
    // Cut short inside its section.
    const QString cut = rig.job(QStringLiteral("cut.dxf"));
    QVERIFY(writeTestFile(cut, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n"));
    KDxf reader;
    QVERIFY(!reader.openDxf(cut));
    const QString reason = reader.lastError();
    QVERIFY(!reason.isEmpty());
    MessageCollector messages;
    QVERIFY(p.read(cut));
    QVERIFY(panel.previewParts && panel.previewParts->isEmpty());
    QVERIFY(panel.layerLabels.isEmpty());
    QCOMPARE(panel.previewCanvas->parts, panel.previewParts);
    QVERIFY(panel.getParts()->isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().text,
             QStringLiteral("Cannot import the drawing %1: %2.").arg(cut, reason));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstKProjectAddContour::laterChoiceWaitsForTheGuard()
{
    ImportRig rig;
    PanelHost p;
    KProjectAddContour &panel = *p.panel;
    // Another screen's read holds the guard: both choices wait, the later one replacing the
    // first.
    QVERIFY(beginImportRead());
    panel.showDxf(rig.job(QStringLiteral("b.dxf")));
    panel.showDxf(rig.job(QStringLiteral("A.DXF")));
    QVERIFY(panel.reading());
    QVERIFY(!panel.previewParts);
    QVERIFY(rig.dialogs.calls.isEmpty());
    endImportRead();
    QTRY_VERIFY(!panel.reading());
    QCOMPARE(panel.layerNames, (QStringList{QStringLiteral("outline"), QStringLiteral("marks")}));
    QCOMPARE(rig.dialogs.calls.count(QStringLiteral("open")), 1);
    QCOMPARE(rig.dialogs.calls.count(QStringLiteral("close")), 1);
}

// The folder and the layer names as a user sees them on the factory profile: each text reads
// against its background (the folder line's "##b-widget", a new layer's black) at a contrast
// of 4.5 or more. Both text codes once came out black, on black.
void TstKProjectAddContour::namesReadOnTheFactoryTheme()
{
    FactoryTheme theme(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../..")));
    QVERIFY(theme.loaded);
    QVERIFY2(theme.refused.isEmpty(), qPrintable(theme.refused.join('\n')));
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    PanelHost p;
    // At its design size, where the CAM page puts it.
    p.panel->setGeometry(0, 64, 413, 664);
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    KProjectAddContour &panel = *p.panel;
    // The drawing chosen in the folder dialog: its folder in the folder line, its layers read.
    panel.folderSelected(rig.job(QStringLiteral("A.DXF")));
    QVERIFY(p.read(rig.job(QStringLiteral("A.DXF"))));
    QCOMPARE(panel.layerLabels.size(), 2);
    // The rows shown and laid out at their fixed size.
    QTRY_VERIFY(panel.layerLabels.first()->isVisible() &&
                panel.layerLabels.first()->size() == QSize(120, 24));
    QVERIFY(!panel.folderLabel->text().isEmpty());
    QList<QLabel *> labels{panel.folderLabel};
    for (KLayerLabel *label : qAsConst(panel.layerLabels))
        labels << label;
    for (QLabel *label : qAsConst(labels)) {
        QVERIFY(!label->text().isEmpty());
        const double contrast = labelTextContrast(&p.page, label);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("\"%1\": %2").arg(label->text()).arg(contrast)));
    }
    // A click steps a layer through the seven layer colours and back to black: its name reads
    // on each (the theme's light text once read at 1.4 on the yellow layer).
    KLayerLabel *layer = panel.layerLabels.first();
    for (int step = 1; step <= LayerColourCount; ++step) {
        QTest::mouseClick(layer, Qt::LeftButton);
        QCOMPARE(layer->colorIndex, step % LayerColourCount);
        const double contrast = labelTextContrast(&p.page, layer);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("layer colour %1: %2")
                                                 .arg(QLatin1String(LayerColours[layer->colorIndex]))
                                                 .arg(contrast)));
    }
}

ZEL_TEST(TstKProjectAddContour)
#include "tst_kprojectaddcontour.moc"
