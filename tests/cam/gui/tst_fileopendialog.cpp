/*
 * Writes jobs into the rig's folder, opens a chooser over them, makes an entry current and checks
 * what the dialog then reports. A preview follows the selection only after a delay, so a check
 * after a plain selection waits with QTRY, while one after chooseFile() can often read at once.
 * chosenFile() is the central result: it names the converted or generated job instead of the entry
 * where there is one, and it is what the owner reads on acceptance. One rig serves the whole run
 * and is reset before each test or data row; every chooser belongs to that row's owner widget and
 * goes with it.
 */
#include "browserrig.h"
#include "filesrig.h"

#include <cam/gui/fileopendialog.h>
#include <measure/zelmeasurement.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>
#include <support/zeltestregistry.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

// The job chooser offscreen on the fixture profile's core object: the preview, listing, size
// and file field of what the selection rests on (cutter files converted at every preview,
// alignment text files by #5810, large jobs sized but not drawn, a failed conversion handing
// nothing on), and the sizes and places of both variants.
class TstFileOpenDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots by name: init() and cleanup() surround every data row, not just
    // every test function, so each row starts with a reset rig and a new owner.
    void initTestCase();
    void init();
    void cleanup();
    void preview_data();
    void preview();
    void cutterFileConvertedAtEveryPreview();
    void pointFileOpensAsItsCutJob();
    void treeListsTheJobs();
    void returnRightAfterAClick();
    void geometry_data();
    void geometry();

private:
    // The standard chooser over an owner of 1000 x 700, shown, its tree loaded.
    FileOpenDialog *open(const QString &start = QString());
    // A job of exactly `size` bytes: moves, then a comment filling it up.
    static QByteArray jobOfSize(int size);

    // Declared before the owner, so it is destroyed after it: a dialog still alive at the end goes
    // before the core it was opened on.
    std::unique_ptr<FilesRig> m_rig;
    // Parent of every chooser the tests create with a bare new; nothing else deletes them.
    std::unique_ptr<QWidget> m_owner;
};

void TstFileOpenDialog::initTestCase()
{
    // Qt needs this explicit call when resources are linked in from a static library; it stands
    // before anything that could load an icon or skin.
    Q_INIT_RESOURCE(zelcnc);
    m_rig = std::make_unique<FilesRig>();
}

void TstFileOpenDialog::init()
{
    // Resetting first means that no dialog exists while the files, variables and messages of the
    // previous row are dropped: cleanup() has already deleted it.
    m_rig->reset();
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1000, 700);
    m_owner->show();
}

void TstFileOpenDialog::cleanup()
{
    // Deletes the row's chooser as well, as a child of the owner. Pointers returned by open() are
    // invalid from here on.
    m_owner.reset();
}

FileOpenDialog *TstFileOpenDialog::open(const QString &start)
{
    // The `true` selects the standard variant; geometry() passes a theme name in its place for the
    // skinned one.
    auto *dialog = new FileOpenDialog(start, m_owner.get(), true);
    dialog->show();
    return dialog;
}

QByteArray TstFileOpenDialog::jobOfSize(int size)
{
    QByteArray job("G0 X0 Y0\nG1 X10 Y0 F100\nG1 X10 Y10\n");
    // The 3 stands for the two parentheses and the line end. The moves take 35 bytes, so 300000
    // gives 299962 fill characters: 35 + 1 + 299962 + 2 = 300000. A size below 38 cannot be met.
    job += '(' + QByteArray(size - job.size() - 3, 'c') + ")\n";
    return job;
}

void TstFileOpenDialog::preview_data()
{
    // Paths in the jobs folder; "R" the folder itself.
    QTest::addColumn<QString>("chosen");
    // Set on the core before the dialog opens; the rows at 0.4 and 0.5 enclose the value from
    // which a text file is turned into a cut job.
    QTest::addColumn<double>("alignVariable"); // #5810
    QTest::addColumn<QString>("label");        // fileNameLabel afterwards; "" empty
    QTest::addColumn<QString>("drawn");        // the preview's program; "" cleared
    QTest::addColumn<QString>("firstLine");    // of the listing; "" empty
    // In bytes as the size label shows it; -1 stands for a converted job, whose length preview()
    // takes from the file on disk.
    QTest::addColumn<qint64>("size");
    // %1 is replaced by the jobs folder, which is known only at run time.
    QTest::addColumn<QString>("said"); // operator message; "" none

    // The three lines of a.nc take 9 + 14 + 4 = 27 bytes, line ends included.
    QTest::newRow("a job") << "a.nc" << 0.0 << "a.nc"
                           << "a.nc"
                           << "G0 X1 Y1" << qint64(27) << "";
    QTest::newRow("a cutter file: its converted job") << "part.uc" << 0.0 << "part.uc.nc"
                                                      << "part.uc.nc"
                                                      << "G90 G91.1 G21 G40" << qint64(-1) << "";
    QTest::newRow("upper-case suffix .UC converted too") << "big.UC" << 0.0 << "big.UC.nc"
                                                         << "big.UC.nc"
                                                         << "G90 G91.1 G21 G40" << qint64(-1) << "";
    // Only the suffixes .uc and .UC convert; the mixed spelling is listed and previewed as an
    // ordinary job.
    QTest::newRow("part.Uc as it is") << "part.Uc" << 0.0 << "part.Uc"
                                      << "part.Uc"
                                      << "G0 X2 Y2" << qint64(9) << "";
    QTest::newRow("part.LOG as it is") << "part.LOG" << 0.0 << "part.LOG"
                                       << "part.LOG"
                                       << "G0 X3 Y3" << qint64(9) << "";
    QTest::newRow("#5810 at 0.4: the text file as it is") << "align.txt" << 0.4 << "align.txt"
                                                          << "align.txt"
                                                          << "G0 X4 Y4" << qint64(9) << "";
    // The expected size and first line are those of FilesCore::alignJob(), not of align.txt: the
    // cut job replaces the text file in the label, the preview and the listing alike.
    QTest::newRow("#5810 at 0.5: the cut job generated")
        << "align.txt" << 0.5 << "align--CUT.nc"
        << "align--CUT.nc"
        << "G0 X1 Y1" << qint64(FilesCore::alignJob().size()) << "";
    // With the next row this fixes the limit from both sides: 300000 bytes still count as small
    // enough to draw. Above it the file stays chosen and its true size is shown, so it can still
    // be accepted.
    QTest::newRow("300,000 bytes: drawn") << "limit.nc" << 0.0 << "limit.nc"
                                          << "limit.nc"
                                          << "G0 X0 Y0" << qint64(300000) << "";
    QTest::newRow("300,001 bytes: sized, not drawn") << "over.nc" << 0.0 << "over.nc"
                                                     << ""
                                                     << "" << qint64(300001) << "";
    // The path stays in the file field although the file no longer exists; only the preview, the
    // listing and the size fall back to empty.
    QTest::newRow("a job gone since it was listed: cleared, no message")
        << "gone.nc" << 0.0 << "gone.nc"
        << ""
        << "" << qint64(0) << "";
    QTest::newRow("a folder: cleared, 0 bytes, its path") << "sub" << 0.0 << "sub"
                                                          << ""
                                                          << "" << qint64(0) << "";
    // The old broken.uc.nc beside it must not be offered as the result, so the chosen file is
    // empty and the operator gets a message.
    QTest::newRow("a cutter file that cannot be read: nothing, not the old job")
        << "broken.uc" << 0.0 << ""
        << ""
        << "" << qint64(0) << "Cannot convert the cutter file %1/broken.uc.";
}

// The selection rests: preview, listing, size and file field follow; accept hands the file
// field to the owner.
void TstFileOpenDialog::preview()
{
    QFETCH(QString, chosen);
    QFETCH(double, alignVariable);
    QFETCH(QString, label);
    QFETCH(QString, drawn);
    QFETCH(QString, firstLine);
    QFETCH(qint64, size);
    QFETCH(QString, said);
    const auto job = [](const QString &name) { return FilesRig::job(name); };
    QVERIFY(writeTestFile(job("a.nc"), "G0 X1 Y1\nG1 X2 Y2 F100\nM30\n"));
    QVERIFY(writeTestFile(job("part.uc"), "100 set_feedrate\n1 pendown\n1000 2000 acut\n"));
    QVERIFY(writeTestFile(job("big.UC"), "1 pendown\n500 500 acut\n"));
    // part.uc and part.Uc are two separate files, so the jobs folder has to be on a case-sensitive
    // file system; elsewhere this write would replace the cutter file.
    QVERIFY(writeTestFile(job("part.Uc"), "G0 X2 Y2\n"));
    QVERIFY(writeTestFile(job("part.LOG"), "G0 X3 Y3\n"));
    QVERIFY(writeTestFile(job("align.txt"), "G0 X4 Y4\n"));
    QVERIFY(writeTestFile(job("limit.nc"), jobOfSize(300000)));
    QVERIFY(writeTestFile(job("over.nc"), jobOfSize(300001)));
    QVERIFY(QDir().mkpath(job("sub")));
    // A folder in place of the cutter file, beside an old job of its name.
    QVERIFY(QDir().mkpath(job("broken.uc")));
    const QByteArray oldJob("G0 X7 Y7\n");
    // Known content under the name the conversion would write to, so that the end of the test can
    // tell whether the failed conversion touched it.
    QVERIFY(writeTestFile(job("broken.uc.nc"), oldJob));
    m_rig->core->setVariable(5810, alignVariable);

    // The order matters: written before the dialog opens so that the tree lists it, removed once
    // the window is up so that its entry outlives the file.
    QVERIFY(writeTestFile(job("gone.nc"), "G0 X5\n"));
    FileOpenDialog *dialog = open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(QFile::remove(job("gone.nc")));
    QCOMPARE(dialog->sizeValueLabel()->text(), QStringLiteral("0 bytes")); // the root folder
    // An entry that is not listed would make the next line clear the current item instead of
    // choosing one.
    QVERIFY(dialog->findItem(job(chosen)));
    dialog->tree()->setCurrentItem(dialog->findItem(job(chosen)));
    const QString expected = label.isEmpty() ? QString() : job(label);
    // Waits out the preview delay. The field and label checks after it need no wait of their own,
    // as they belong to the same update.
    QTRY_COMPARE(dialog->chosenFile(), expected);
    QCOMPARE(dialog->fileFieldText(), expected);
    QCOMPARE(dialog->fileNameLabel()->text(), expected);

    NCView *view = dialog->previewView();
    QVERIFY(view->isPreviewMode());
    QCOMPARE(view->shownProgramName(), drawn.isEmpty() ? QString() : job(drawn));
    if (size < 0)
        size = QFileInfo(job(drawn)).size();
    // QFileInfo gives 0 for a file that does not exist. Without this check a converted job that
    // was never written would match a label of "0 bytes".
    QVERIFY(size != 0 || drawn.isEmpty());
    QCOMPARE(dialog->sizeValueLabel()->text(), QString::number(size) + QStringLiteral(" bytes"));
    NCListView *listing = dialog->lineListView();
    if (firstLine.isEmpty()) {
        QTRY_COMPARE(listing->count(), 0);
    } else {
        // The listing is compared only after the program is drawn and its rows have arrived, since
        // both come later than the chosen file.
        QTRY_VERIFY(view->programDrawn());
        QTRY_VERIFY(listing->count() > 0);
        // Numbered from 1.
        QCOMPARE(listing->item(0)->text(), QStringLiteral("1: ") + firstLine);
    }
    // Exactly one call for the row at 0.5 and none for the others: a repeated preview of one
    // selection would show here.
    QCOMPARE(m_rig->core->alignCalls.size(), alignVariable >= 0.5 ? 1 : 0);
    QCOMPARE(m_rig->messages.texts(),
             said.isEmpty() ? QStringList() : QStringList{said.arg(FilesRig::jobs())});
    if (!said.isEmpty())
        QCOMPARE(m_rig->messages.messages().first().level, 1);
    // Holds in every row, but matters for broken.uc: a failed conversion leaves the earlier job as
    // it was.
    QCOMPARE(FilesRig::bytes(job("broken.uc.nc")), oldJob);

    // What the owner reads when the operator accepts.
    QString handed = QStringLiteral("<not read>");
    // Reads the file while the signal is being delivered, as an owner would. The "<not read>"
    // start value keeps an empty file handed on, which the broken.uc row expects, apart from a
    // signal that never came.
    connect(dialog, &KWidget::acceptedFirst, this, [&] { handed = dialog->chosenFile(); });
    emit dialog->acceptButton()->released();
    QCOMPARE(handed, expected);
}

// With the aligner on, a point file opens as the cut job the aligner makes of it; one whose
// cut job cannot be written stays the text file, and the operator is told.
void TstFileOpenDialog::pointFileOpensAsItsCutJob()
{
    // Puts a real ZelMeasurement behind the core, so the cut job here is computed from the points.
    m_rig->core->measurementHelper = std::make_unique<ZelMeasurement>(m_rig->core.get());
    m_rig->core->setVariable(5810, 1);
    // Comes back as Z20.0 in the first line of the cut job checked below.
    m_rig->core->setVariable(5814, 20);
    QVERIFY(writeTestFile(FilesRig::job("points.txt"), "0 0 0\n10 0 0\n10 10 0\n"));
    QVERIFY(writeTestFile(FilesRig::job("stuck.txt"), "0 0 0\n"));
    // A folder under the cut job's name makes writing that job fail.
    QVERIFY(QDir().mkpath(FilesRig::job("stuck--CUT.nc")));
    FileOpenDialog *dialog = open();
    QVERIFY(dialog->chooseFile("points.txt"));
    const QString cut = FilesRig::job("points--CUT.nc");
    QTRY_COMPARE(dialog->chosenFile(), cut);
    QCOMPARE(dialog->previewView()->shownProgramName(), cut);
    QTRY_VERIFY(dialog->lineListView()->count() > 0);
    QCOMPARE(dialog->lineListView()->item(0)->text(), QStringLiteral("1: G90G21 G90 G0 Z20.0"));
    // Checked before the second file is chosen, so the single message counted later can only come
    // from stuck.txt.
    QVERIFY(m_rig->messages.texts().isEmpty());

    QVERIFY(dialog->chooseFile("stuck.txt"));
    QTRY_COMPARE(dialog->chosenFile(), FilesRig::job("stuck.txt"));
    QCOMPARE(m_rig->messages.messages().size(), 1);
    QCOMPARE(m_rig->messages.messages().first().level, 1);
    QVERIFY(QFileInfo(FilesRig::job("stuck--CUT.nc")).isDir());
}

// The conversion runs at every preview of the cutter file: an old job beside it is written
// again.
void TstFileOpenDialog::cutterFileConvertedAtEveryPreview()
{
    QVERIFY(writeTestFile(FilesRig::job("part.uc"), "1 pendown\n1000 2000 acut\n"));
    QVERIFY(writeTestFile(FilesRig::job("b.nc"), "G0 X1\n"));
    FileOpenDialog *dialog = open();
    QVERIFY(dialog->chooseFile("part.uc"));
    const QString converted = FilesRig::job("part.uc.nc");
    // No wait is needed: once chooseFile() has returned, chosenFile() already names the converted
    // job.
    QCOMPARE(dialog->chosenFile(), converted);
    const QByteArray first = FilesRig::bytes(converted);
    QVERIFY(first.startsWith("G90 G91.1 G21 G40\n"));
    QVERIFY(first.endsWith("M30\n"));
    // Another conversion would write the same bytes as the first, so only foreign content can
    // prove that it ran again.
    QVERIFY(writeTestFile(converted, "stale\n"));
    QVERIFY(dialog->chooseFile("b.nc"));
    // Moving to another file must not convert; the job is rewritten only when the cutter file
    // itself is previewed again.
    QCOMPARE(FilesRig::bytes(converted), QByteArray("stale\n"));
    // b.nc sorts directly before part.uc, so one step down returns to the cutter file, this time
    // through the keyboard and the delayed preview.
    QTest::keyClick(dialog, Qt::Key_Down);
    QCOMPARE(dialog->currentPath(), FilesRig::job("part.uc"));
    QTRY_COMPARE(dialog->chosenFile(), converted);
    QCOMPARE(FilesRig::bytes(converted), first);
}

// The files are entries of the tree: the filter's jobs and the cutter files, the start file
// revealed and current.
void TstFileOpenDialog::treeListsTheJobs()
{
    QVERIFY(writeTestFile(FilesRig::job("sub/s.nc"), "G0 X1\n"));
    for (const char *name : {"b.nc", "a.nc", "c.uc", "notes.doc", "d.log"})
        QVERIFY(writeTestFile(FilesRig::job(QLatin1String(name)), "G0 X1\n"));
    FileOpenDialog *dialog = open(FilesRig::job("sub/s.nc"));
    QCOMPARE(dialog->foldersOnly, 0);
    QCOMPARE(dialog->fileFilter, QStringLiteral("*.nc;*.txt;*.uc;*.log;*.UC"));
    QCOMPARE(dialog->currentPath(), FilesRig::job("sub/s.nc"));
    // Covers just the folder of the start file, while the tree below also shows the jobs folder's
    // other entries.
    QCOMPARE(dialog->listedFiles(), QStringList{"s.nc"});
    // Folders come first, then files by name; notes.doc is missing because no pattern of the
    // filter matches it.
    QCOMPARE(childNames(dialog->tree(), dialog->findItem(FilesRig::jobs())),
             (QStringList{"sub", "a.nc", "b.nc", "c.uc", "d.log"}));
    // chooseFile() takes a bare name from the listed folder, which is still sub; a.nc lies one
    // level up and is refused until makeView() changes the folder.
    QVERIFY(!dialog->chooseFile("a.nc"));
    dialog->makeView(FilesRig::jobs());
    QCOMPARE(dialog->listedFiles(), (QStringList{"a.nc", "b.nc", "c.uc", "d.log"}));
    // Enter on the current file accepts it.
    QVERIFY(dialog->chooseFile("b.nc"));
    // Created after the choice, so it counts only what Return emits.
    QSignalSpy accepted(dialog, &KWidget::acceptedFirst);
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog->chosenFile(), FilesRig::job("b.nc"));
}

// A row clicked and Return pressed at once, before the preview's delay: the owner is handed the
// file clicked, not the one previewed before.
void TstFileOpenDialog::returnRightAfterAClick()
{
    for (const char *name : {"a.nc", "b.nc"})
        QVERIFY(writeTestFile(FilesRig::job(QLatin1String(name)), "G0 X1\n"));
    FileOpenDialog *dialog = open(FilesRig::job("b.nc"));
    // b.nc is fully previewed first; a dialog handing on its last preview would therefore return
    // b.nc and fail the test.
    QVERIFY(dialog->chooseFile("b.nc"));
    QCOMPARE(dialog->chosenFile(), FilesRig::job("b.nc"));
    QString handed;
    connect(dialog, &KWidget::acceptedFirst, this, [&] { handed = dialog->chosenFile(); });
    QTreeWidgetItem *row = dialog->findItem(FilesRig::job("a.nc"));
    QVERIFY(row);
    // Must precede visualItemRect(), which gives the row's place in viewport coordinates as
    // currently scrolled; a row out of view could not be hit. The click goes to the viewport
    // because that widget receives a tree's mouse events.
    dialog->tree()->scrollToItem(row);
    QTest::mouseClick(dialog->tree()->viewport(), Qt::LeftButton, {},
                      dialog->tree()->visualItemRect(row).center());
    QCOMPARE(dialog->currentPath(), FilesRig::job("a.nc"));
    // Nothing between the click and this key waits for the preview, so acceptance itself has to
    // bring the chosen file up to date.
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(handed, FilesRig::job("a.nc"));
}

void TstFileOpenDialog::geometry_data()
{
    QTest::addColumn<bool>("skinned");
    QTest::addColumn<QSize>("owner");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<bool>("portrait");

    // 30 x 1080 / 730 = 44.38: 44 px.
    QTest::newRow("skinned, 1920 x 1080")
        << true << QSize(1920, 1080) << QSize(1920, 1036) << false;
    // At the base height the strip keeps its full 30 px: 730 - 30 = 700.
    QTest::newRow("skinned, 1366 x 730: ratio 1")
        << true << QSize(1366, 730) << QSize(1366, 700) << false;
    // Shown higher than wide: the portrait base 768 x 1358, the ratio 1, 20 px.
    QTest::newRow("skinned, higher than wide")
        << true << QSize(768, 1358) << QSize(768, 1338) << true;
    // The standard variant leaves no strip free and, as the next row shows, follows its owner down
    // to 500 x 300 without a minimum size of its own.
    QTest::newRow("standard covers its owner")
        << false << QSize(1000, 700) << QSize(1000, 700) << false;
    QTest::newRow("standard over a small owner")
        << false << QSize(500, 300) << QSize(500, 300) << false;
}

void TstFileOpenDialog::geometry()
{
    QFETCH(bool, skinned);
    QFETCH(QSize, owner);
    QFETCH(QSize, dialog);
    QFETCH(bool, portrait);
    // Comes before the chooser is made, so that the owner already has the row's size when the
    // dialog works out its own.
    m_owner->resize(owner);
    // The explicit QString matters: a bare literal is a pointer, which C++ converts to bool ahead
    // of QString, and that would ask for the standard variant.
    FileOpenDialog *chooser = skinned
                                  ? new FileOpenDialog(QString(), m_owner.get(), QString("vestrum"))
                                  : new FileOpenDialog(QString(), m_owner.get(), true);
    QCOMPARE(chooser->isSkinned(), skinned);
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    // The dialog starts at the owner's top left corner, so the strip left free is at the bottom:
    // 1080 - 1036 = 44 px.
    QCOMPARE(chooser->geometry(), QRect(QPoint(0, 0), dialog));
    if (!skinned) {
        QVERIFY(chooser->backgroundSkin().isEmpty());
        QVERIFY(chooser->infoGrid());
        // File name, size, destination.
        int row = -1, column = -1, rows = 0, columns = 0;
        // For a label missing from the grid indexOf() gives -1 and row and column keep their -1,
        // which fails the comparison. The results arrive row first, while the QPoint is built as
        // column, row.
        chooser->infoGrid()->getItemPosition(
            chooser->infoGrid()->indexOf(chooser->sizeValueLabel()), &row, &column, &rows,
            &columns);
        QCOMPARE(QPoint(column, row), QPoint(1, 4));
        chooser->infoGrid()->getItemPosition(
            chooser->infoGrid()->indexOf(chooser->destinationLabel()), &row, &column, &rows,
            &columns);
        QCOMPARE(QPoint(column, row), QPoint(1, 8));
        QCOMPARE(chooser->sizeCaptionLabel()->text(), QStringLiteral("File size: "));
        return;
    }
    QCOMPARE(chooser->theme(), QStringLiteral("vestrum"));
    QCOMPARE(chooser->backgroundSkin(), portrait
                                            ? QStringLiteral("vestrum/logo/vestrum-skin-gimport-v")
                                            : QStringLiteral("vestrum/logo/vestrum-skin-gimport"));
    ZelItemsWidget *panel = chooser->panel();
    QCOMPARE(QSize(panel->baseWidth, panel->baseHeight),
             portrait ? QSize(768, 1358) : QSize(1366, 730));
    int x = 0, y = 0, w = 0, h = 0;
    // These are places in the panel's base size, not on screen: the 1920 x 1080 and 1366 x 730
    // rows expect the same rectangles, and only the portrait base has others.
    QVERIFY(panel->getFlexData(chooser->previewView(), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), portrait ? QRect(10, 760, 440, 580) : QRect(748, 91, 605, 308));
    QVERIFY(panel->getFlexData(chooser->acceptButton(), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), portrait ? QRect(660, 9, 46, 46) : QRect(1260, 10, 46, 46));
    QVERIFY(panel->getFlexData(chooser->dimensionsCaptionLabel(), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(17, 695, 150, 20));
    QCOMPARE(chooser->dimensionsCaptionLabel()->text(), QStringLiteral("File dimensions: "));
    // Expected in the 1920 x 1080 row too, so this font size does not grow with the panel.
    QCOMPARE(chooser->sizeValueLabel()->font().pixelSize(), 18);
}

// The moc output has to be included in this source, after the class, because the Q_OBJECT class is
// declared here and not in a header.
ZEL_TEST(TstFileOpenDialog)
#include "tst_fileopendialog.moc"
