#include "filesrig.h"

#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/importlayers.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

// The drawing import dialog offscreen on the fixture profile's core object, HOME in a
// temporary folder whose job folder holds the drawings: the start path, the reader chosen per
// file name, the table's rows and the preview of what the selection rests on, the side list
// with the V-knife switch, the width, refused drawings and the job generateImport hands on.
namespace
{

const char TwoPens[] = "IN;SP1;PU0,0;PD400,0,400,400;SP2;PU800,0;PD1200,0;PU;\n";

QByteArray plateDrawing()
{
    return readTestFile(QStringLiteral(ZEL_MACHINE_TEST_DATA "/../../cam/data/dxf/plate.dxf"));
}

// The number of drawn records of the view's program.
int drawnRecords(const NCView *view)
{
    return view->shownRecords() ? view->shownRecords()->size() : 0;
}

} // namespace

class TstDXFImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startPath_data();
    void startPath();
    void startRevealsTheDrawing();
    void kinds_data();
    void kinds();
    void rowsAndPreview();
    void sideSelection_data();
    void sideSelection();
    void width();
    void refusedDrawing_data();
    void refusedDrawing();
    void generatesTheChosenDrawing();
    void failedGeneration();
    void keysMoveTheBrowser();

private:
    // The dialog over an owner of 1000 x 700 (none with `owned` false), shown.
    DXFImportDialog *open(const QString &start = QString(), bool owned = true);
    // Makes the file entry `name` of the jobs folder current; the table reads it once the
    // selection has rested.
    bool select(DXFImportDialog *dialog, const QString &name);

    std::unique_ptr<FilesRig> m_rig;
    std::unique_ptr<QWidget> m_owner;
    QPointer<DXFImportDialog> m_dialog;
};

void TstDXFImportDialog::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    m_rig = std::make_unique<FilesRig>();
}

void TstDXFImportDialog::init()
{
    m_rig->reset();
    m_rig->core->dxf_knife45 = true;
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1000, 700);
    m_owner->show();
}

void TstDXFImportDialog::cleanup()
{
    delete m_dialog.data();
    m_owner.reset();
    clearImportLayers();
    // The move list the last preview was made from goes with the test.
    qDeleteAll(PreviewList);
    PreviewList.clear();
}

DXFImportDialog *TstDXFImportDialog::open(const QString &start, bool owned)
{
    m_dialog = new DXFImportDialog(start, owned ? m_owner.get() : nullptr, true);
    m_dialog->show();
    return m_dialog;
}

bool TstDXFImportDialog::select(DXFImportDialog *dialog, const QString &name)
{
    QTreeWidgetItem *entry = dialog->findItem(FilesRig::job(name));
    if (!entry)
        return false;
    dialog->tree()->setCurrentItem(entry);
    return true;
}

void TstDXFImportDialog::startPath_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("drawing");
    QTest::newRow("generated job") << "/jobs/a.dxf.nc" << "/jobs/a.dxf";
    QTest::newRow("every .nc") << "/jobs/x.nc.nc" << "/jobs/x";
    QTest::newRow("drawing") << "/jobs/a.dxf" << "/jobs/a.dxf";
    QTest::newRow("upper case suffix") << "/jobs/a.dxf.NC" << "/jobs/a.dxf.NC";
    QTest::newRow("none") << "" << "";
}

void TstDXFImportDialog::startPath()
{
    QFETCH(QString, job);
    QFETCH(QString, drawing);
    QCOMPARE(DXFImportDialog::drawingOfJob(job), drawing);
    DXFImportDialog *dialog = open(job);
    QCOMPARE(dialog->startFile, job);
    QCOMPARE(dialog->startPath, drawing);
}

void TstDXFImportDialog::startRevealsTheDrawing()
{
    const QString plate = FilesRig::job("a.dxf");
    QVERIFY(writeTestFile(plate, plateDrawing()));
    QVERIFY(writeTestFile(plate + ".nc", "G0 X0 Y0\r\n"));
    DXFImportDialog *dialog = open(plate + ".nc");
    QCOMPARE(dialog->currentPath(), plate);
    // The drawing is read at once: its layer, the preview, the file field.
    QCOMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    QCOMPARE(dialog->fileNameLabel()->text(), plate);
    // Only drawings are listed, the job beside it not.
    const QTreeWidgetItem *folder = dialog->tree()->currentItem()->parent();
    QCOMPARE(folder->childCount(), 1);
}

void TstDXFImportDialog::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plotter");
    QTest::addColumn<int>("kind");
    QTest::newRow("logo.PLT") << "logo.PLT" << true << 2;
    QTest::newRow("logo.hpgl") << "logo.hpgl" << true << 2;
    QTest::newRow("logo.cdr") << "logo.cdr" << false << 3;
    QTest::newRow("logo.dxf") << "logo.dxf" << false << 1;
    QTest::newRow("logo.DXF") << "logo.DXF" << false << 1;
    QTest::newRow("logo.Plt, read as DXF") << "logo.Plt" << true << 1;
    QTest::newRow("plt/a.dxf") << "plt/a.dxf" << false << 1;
    QTest::newRow("old.plt/a.dxf") << "old.plt/a.dxf" << false << 1;
}

void TstDXFImportDialog::kinds()
{
    QFETCH(QString, name);
    QFETCH(bool, plotter);
    QFETCH(int, kind);
    const QString path = FilesRig::job(name);
    QVERIFY(writeTestFile(path, plotter ? QByteArray(TwoPens) : plateDrawing()));
    DXFImportDialog *dialog = open();
    // Every name is listed, whatever the case of its suffix.
    QVERIFY(dialog->findItem(path));
    dialog->showProgram(path);
    QCOMPARE(dialog->pensTable->fileKind, kind);
    QCOMPARE(dialog->pensTable->drawingFile, path);
    // The reader that matches the content gives rows; the others refuse it.
    const bool read = (kind == 2) == plotter && kind != 3;
    QCOMPARE(dialog->pensTable->layerNames.isEmpty(), !read);
    QCOMPARE(m_rig->messages.messages().size(), read ? 0 : 1);
}

void TstDXFImportDialog::rowsAndPreview()
{
    QVERIFY(writeTestFile(FilesRig::job("plate.dxf"), plateDrawing()));
    QVERIFY(writeTestFile(FilesRig::job("pens.plt"), TwoPens));
    QDir().mkpath(FilesRig::job("sub"));
    DXFImportDialog *dialog = open();
    QVERIFY(select(dialog, "plate.dxf"));
    QTRY_COMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    QCOMPARE(dialog->layerList, QStringList{"0"});
    QCOMPARE(dialog->fileNameLabel()->text(), FilesRig::job("plate.dxf"));
    // The rectangle's four lines and the hole's four quarter arcs.
    QTRY_VERIFY(drawnRecords(dialog->preview) >= 8);

    QVERIFY(select(dialog, "pens.plt"));
    QTRY_COMPARE(dialog->pensTable->layerNames, QStringList({"1", "2"}));
    QCOMPARE(dialog->pensTable->fileKind, 2);

    // A folder: the preview empty, the rows of the last drawing kept.
    QVERIFY(select(dialog, "sub"));
    QTRY_COMPARE(dialog->fileNameLabel()->text(), FilesRig::job("sub"));
    QCOMPARE(drawnRecords(dialog->preview), 0);
    QCOMPARE(dialog->pensTable->layerNames, QStringList({"1", "2"}));
    QCOMPARE(m_rig->messages.messages().size(), 0);
}

void TstDXFImportDialog::sideSelection_data()
{
    QTest::addColumn<bool>("knife45");
    QTest::newRow("V-knife off") << false;
    QTest::newRow("V-knife on") << true;
}

void TstDXFImportDialog::sideSelection()
{
    QFETCH(bool, knife45);
    m_rig->core->dxf_knife45 = knife45;
    DXFImportDialog *dialog = open();
    QCOMPARE(dialog->pensTable->sideSelection, dialog->sideSelection);
    QCOMPARE(dialog->pensTable->view, dialog->preview);
    QCOMPARE(dialog->preview->name, QStringLiteral("dxfncview"));
    QVERIFY(dialog->preview->isPreviewMode());
    if (!knife45) {
        QVERIFY(!dialog->sideSelection);
        QVERIFY(dialog->findChildren<K45SideSelection *>().isEmpty());
        return;
    }
    QVERIFY(dialog->sideSelection);
    QTRY_COMPARE(dialog->sideSelection->width(), 100);
    const QRect list = dialog->sideSelection->geometry();
    const QRect view = dialog->preview->geometry();
    QVERIFY(list.left() > view.right());
    QCOMPARE(list.top(), view.top());
    // Both stand below the tree, left of the table.
    QVERIFY(view.top() > dialog->tree()->geometry().bottom());
    QVERIFY(list.right() < dialog->pensTable->geometry().left());
}

void TstDXFImportDialog::width()
{
    DXFImportDialog *dialog = open();
    QCOMPARE(dialog->width(), 1000);
    delete dialog;
    // The offscreen screen is 800 px wide.
    QCOMPARE(QGuiApplication::primaryScreen()->size().width(), 800);
    dialog = open(QString(), false);
    QCOMPARE(dialog->width(), 800);
}

void TstDXFImportDialog::refusedDrawing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n");
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe garbage", 14);
    QTest::newRow("no layers") << QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
}

void TstDXFImportDialog::refusedDrawing()
{
    QFETCH(QByteArray, content);
    const QString bad = FilesRig::job("bad.dxf");
    QVERIFY(writeTestFile(bad, content));
    QVERIFY(writeTestFile(FilesRig::job("plate.dxf"), plateDrawing()));
    DXFImportDialog *dialog = open();
    dialog->showProgram(FilesRig::job("plate.dxf"));
    QCOMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    m_rig->messages.clear();
    dialog->showProgram(bad);
    QVERIFY(dialog->pensTable->layerNames.isEmpty());
    QVERIFY(dialog->layerList.isEmpty());
    const bool refused = !QByteArray(QTest::currentDataTag()).startsWith("no layers");
    QCOMPARE(m_rig->messages.messages().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(m_rig->messages.messages().first().level, 1);
        QVERIFY(m_rig->messages.texts().first().contains(bad));
    }
    // The empty job of no layers: the header and M02.
    QCOMPARE(dialog->generateImport(), bad + ".nc");
    const QByteArray job = FilesRig::bytes(bad + ".nc");
    QVERIFY2(job.startsWith("G90 G91.1 G40 G17\r\n") && job.endsWith("M02\r\n"), job.constData());
    QVERIFY(!job.contains("G1 "));
}

void TstDXFImportDialog::generatesTheChosenDrawing()
{
    // OK pressed right after a click: the job is made of the drawing clicked, not of the one
    // the table held before.
    QVERIFY(writeTestFile(FilesRig::job("plate.dxf"), plateDrawing()));
    QVERIFY(writeTestFile(FilesRig::job("pens.plt"), TwoPens));
    DXFImportDialog *dialog = open(FilesRig::job("plate.dxf"));
    QCOMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    QVERIFY(select(dialog, "pens.plt"));
    QVERIFY(dialog->updateTimer()->isActive());
    QCOMPARE(dialog->generateImport(), FilesRig::job("pens.plt.nc"));
    QVERIFY(!QFileInfo::exists(FilesRig::job("plate.dxf.nc")));
    QCOMPARE(dialog->pensTable->layerNames, QStringList({"1", "2"}));
}

void TstDXFImportDialog::failedGeneration()
{
    QVERIFY(writeTestFile(FilesRig::job("part.dxf"), plateDrawing()));
    QVERIFY(QDir().mkpath(FilesRig::job("part.dxf.nc")));
    DXFImportDialog *dialog = open(FilesRig::job("part.dxf"));
    QCOMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    QCOMPARE(dialog->generateImport(), QString());
    QVERIFY(QFileInfo(FilesRig::job("part.dxf.nc")).isDir());
}

void TstDXFImportDialog::keysMoveTheBrowser()
{
    QVERIFY(writeTestFile(FilesRig::job("a.dxf"), plateDrawing()));
    QVERIFY(writeTestFile(FilesRig::job("b.dxf"), plateDrawing()));
    DXFImportDialog *dialog = open(FilesRig::job("a.dxf"));
    QCOMPARE(dialog->currentPath(), FilesRig::job("a.dxf"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dialog, &down);
    QCOMPARE(dialog->currentPath(), FilesRig::job("b.dxf"));
    QTRY_COMPARE(dialog->pensTable->drawingFile, FilesRig::job("b.dxf"));
}

ZEL_TEST(TstDXFImportDialog)
#include "tst_dxfimportdialog.moc"
