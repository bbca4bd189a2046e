// CAM project files on the CAM page over a core object that loaded a profile: the open and save
// dialogs (one at a time, the filter, the first job folder), a plate saved and read back with
// its hole, kerf, lead size and a linked sequence behind the wait box, and files that cannot be
// opened, written or are no project files leaving the project as it was.
#include "importrig.h"

#include <cam/kcamprojectfile.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/kundorecord.h>
#include <cam/screens/kprojectaddcontour.h>
#include <cam/screens/kprojectsettings.h>
#include <cam/screens/ucam.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFileDialog>
#include <QRandomGenerator>
#include <QtTest>

namespace
{

// Qt's parent ownership destroys the page together with the parent member, so the page pointer
// needs no delete and must not be used once the host is gone. The tests declare their ImportRig
// before the host, so the page goes away before the core object the rig holds.
struct FileHost {
    FileHost()
    {
        parent.resize(1366, 768);
        page = new UCAM(&parent, nullptr);
        // A child widget counts as visible only while its ancestors are shown, so the isVisible()
        // checks on the wait box and the settings popup depend on this call.
        parent.show();
    }
    QWidget parent;
    UCAM *page = nullptr;
};

// The plate imported through the panel, the run awaited.
bool importPlate(ImportRig &rig, UCAM &page)
{
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    panel->folderSelected(rig.job(QStringLiteral("b.dxf")));
    // The add press has to wait for the read that folderSelected() started, because the panel adds
    // nothing while it is reading.
    if (!QTest::qWaitFor([panel] { return !panel->reading(); }, 20000))
        return false;
    pressButton(panel->addButton);
    // A finished run means both that the busy state is cleared and that the wait box is hidden.
    // The count of exactly one part means this helper only succeeds on a project that was empty
    // before; a null Parts gives false.
    return QTest::qWaitFor(
               [&page] { return !KCamProject::projectBusy() && page.waitBox->isHidden(); },
               20000) &&
           UCAM::Parts && UCAM::Parts->size() == 1;
}

// Kerf 1, lead size 8 and a sheet the plate fits on.
QByteArray RoadItemsForFiles()
{
    return "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>\n"
           "<value name=\"cnc-cfg-nesting\" sheet_x=\"1000\" sheet_y=\"1000\" "
           "distance=\"0.2\">0</value>\n";
}

// The first vertex of every entry's cut path, in sequence order.
QVector<QPointF> sequenceStarts()
{
    QVector<QPointF> starts;
    for (const KSequencePart *entry : qAsConst(SequenceList)) {
        // One entry without a path or vertices empties the whole result, so the caller's size
        // comparison with SequenceList fails instead of a null path being read.
        if (!entry->path || entry->path->vertices.isEmpty())
            return {};
        starts.append(QPointF(entry->path->vertices.first().x, entry->path->vertices.first().y));
    }
    return starts;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and the slot ending in _data supplies
// the rows for the test of the same name. Each test builds its own rig and page.
class TstUCAMFile : public QObject
{
    Q_OBJECT

private slots:
    void dialogs();
    void saveAndLoad();
    void badFilesKeepTheProject_data();
    void badFilesKeepTheProject();
    void saveOntoADirectory();
    void reorderedSequenceComesBack();
    void factoryProfileRoad();
};

void TstUCAMFile::dialogs()
{
    ImportRig rig;
    FileHost host;
    UCAM &page = *host.page;
    pressButton(page.openProjectButton);
    // findChildren searches the whole tree below the page, so a count of one shows that the press
    // made a single dialog.
    QList<QFileDialog *> shown = page.findChildren<QFileDialog *>();
    QCOMPARE(shown.size(), 1);
    QFileDialog *dialog = shown.first();
    QCOMPARE(page.fileDialog, dialog);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("VEstrum CAM files (*.ucam)")});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // Canonical paths resolve links and relative parts, so two spellings of the same folder
    // compare equal.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(rig.jobs).canonicalPath());
    // Shown: the open and the save button do nothing.
    pressButton(page.openProjectButton);
    pressButton(page.saveProjectButton);
    QCOMPARE(page.fileDialog, dialog);
    // The signal is emitted by hand in place of a user cancelling. The page's handler runs within
    // the emit, so fileDialog must be null on the very next line, which lets the save press open a
    // new dialog.
    emit dialog->rejected();
    QVERIFY(!page.fileDialog);
    pressButton(page.saveProjectButton);
    QVERIFY(page.fileDialog && page.fileDialog != dialog);
    QCOMPARE(page.fileDialog->acceptMode(), QFileDialog::AcceptSave);
}

void TstUCAMFile::saveAndLoad()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    const int entries = SequenceList.size();
    QVERIFY(entries > 0);
    // The vertex is copied by value because the new project press further down empties the parts
    // the entry refers to.
    const QPointF start(SequenceList.last()->path->vertices.first().x,
                        SequenceList.last()->path->vertices.first().y);
    pressButton(page.saveProjectButton);
    QVERIFY(page.fileDialog);
    // The name is given without a suffix, and the file is then expected at job1.ucam, so this also
    // covers the suffix being added on saving.
    emit page.fileDialog->fileSelected(rig.job(QStringLiteral("job1")));
    QVERIFY(!page.fileDialog);
    QVERIFY(pageSettled(page));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    QVERIFY(QFileInfo(path).isFile());

    pressButton(page.newProjectButton);
    QVERIFY(UCAM::Parts->isEmpty());
    // 0.25 and 3 differ from the saved 1 and 8. Without this change the kerf and lead size checks
    // after the load would pass even if the file's values were ignored.
    rig.core->hpgl_kerf = 0.25;
    rig.core->hpgl_lead_size = 3;

    pressButton(page.openProjectButton);
    emit page.fileDialog->fileSelected(path);
    // These checks come straight after the emit, with no event loop run between, so the load is
    // still going on when the second one is tried.
    QVERIFY(page.projectLoading);
    QVERIFY(page.waitBox->isVisible());
    {
        // A second load meanwhile reads nothing.
        DebugCollector log;
        page.loadJProject(path);
        QVERIFY(DebugCollector::lines().join('\n').contains(
            QStringLiteral("LoadCamProjectProcess==true ?? double click?")));
    }
    QVERIFY(pageSettled(page));
    QVERIFY(!page.projectLoading);
    QCOMPARE(UCAM::Parts->size(), 1);
    QVERIFY(UCAM::Parts->first()->children && UCAM::Parts->first()->children->size() == 1);
    // QCOMPARE needs the same type on both sides, hence the conversions to double.
    QCOMPARE(double(rig.core->hpgl_kerf), 1.0);
    QCOMPARE(double(rig.core->hpgl_lead_size), 8.0);
    QCOMPARE(SequenceList.size(), entries);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part && entry->path);
    QCOMPARE(SequenceList.last()->path->vertices.first().x, start.x());
    QCOMPARE(SequenceList.last()->path->vertices.first().y, start.y());
    QVERIFY(UndoList.isEmpty() && RedoList.isEmpty());
}

// The message column is the beginning of the expected text, with %1 standing for the file's path.
// The directory row stops after the colon because the reason that follows it is not compared.
void TstUCAMFile::badFilesKeepTheProject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("random bytes") << "random"
                                  << "%1 is not a CAM project file.";
    QTest::newRow("text JSON") << "text"
                               << "%1 is not a CAM project file.";
    QTest::newRow("truncated") << "truncated"
                               << "%1 is not a CAM project file.";
    QTest::newRow("a directory") << "directory"
                                 << "Cannot open the CAM project %1: ";
}

void TstUCAMFile::badFilesKeepTheProject()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    // The pointer is kept, not a copy: a refused load must leave the very same part object in
    // place, and an equal part built anew would fail the comparison.
    KImportPart *plate = UCAM::Parts->first();
    const QList<KSequencePart *> sequence = SequenceList;
    const int undo = UndoList.size();

    const QString path = rig.job(QStringLiteral("bad.ucam"));
    if (kind == "random") {
        // The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
        QRandomGenerator random(1206);
        QByteArray bytes(300, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        QVERIFY(writeTestFile(path, bytes));
    } else if (kind == "text") {
        // This is well-formed JSON with project-like keys, but as text and not in the binary form
        // that toBytes() writes.
        QVERIFY(writeTestFile(path, "{\"kerf\": 1, \"parts_list\": [], \"sequence_list\": []}"));
    } else if (kind == "truncated") {
        QList<KSequencePart *> none;
        const QByteArray whole =
            KCamProjectFile::toBytes(KCamProjectFile::projectObject(1, 8, *UCAM::Parts, &none));
        // The bytes are a complete project of the current parts with an empty sequence, less the
        // last 9, so the beginning of the file is still intact and only its end is missing.
        QVERIFY(writeTestFile(path, whole.left(whole.size() - 9)));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    // Collecting starts after the import, so the count of one message below covers the load alone.
    MessageCollector messages;
    page.loadJProject(path);
    QVERIFY(pageSettled(page));
    QVERIFY(!page.projectLoading);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UCAM::Parts->first(), plate);
    QCOMPARE(SequenceList, sequence);
    QCOMPARE(UndoList.size(), undo);
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(message.arg(path)),
             qPrintable(messages.texts().first()));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMFile::saveOntoADirectory()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    // The directory takes the name the save will want, and its subdirectory keeps it from being
    // empty. That subdirectory must still be there after the refused save.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/kept")));
    MessageCollector messages;
    page.saveJProject(rig.job(QStringLiteral("job1")));
    QVERIFY(pageSettled(page));
    QVERIFY(QFileInfo(path + QStringLiteral("/kept")).isDir());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(
                 QStringLiteral("Cannot save the CAM project %1: ").arg(path)),
             qPrintable(messages.texts().first()));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMFile::reorderedSequenceComesBack()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    // A second plate beside the first, then the sequence rebuilt, as its toolbar rebuilds it
    // before the operator orders it.
    pressButton(page.addContour->addButton);
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    page.generateSequenceList(&SequenceList);
    QVERIFY(!ProjectChanged.load());
    // The second plate's entries first.
    KImportPart *plate2 = UCAM::Parts->at(1);
    QList<KSequencePart *> first, second;
    for (KSequencePart *entry : qAsConst(SequenceList)) {
        // A hole is a part of its own among its plate's children, so an entry belongs to the
        // second plate if its part is that plate or one of its holes.
        const bool onSecond =
            entry->part == plate2 || (plate2->children && plate2->children->contains(entry->part));
        (onSecond ? second : first).append(entry);
    }
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Both groups keep their inner order: entries a1 a2 b1 b2, with b on the second plate, become
    // b1 b2 a1 a2.
    SequenceList = second + first;
    const QVector<QPointF> order = sequenceStarts();
    QCOMPARE(order.size(), SequenceList.size());

    const QString path = rig.job(QStringLiteral("order.ucam"));
    page.saveJProject(path);
    QVERIFY(pageSettled(page));
    pressButton(page.newProjectButton);
    QVERIFY(SequenceList.isEmpty());
    page.loadJProject(path);
    QVERIFY(page.waitBox->isVisible());
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    // Loading builds new entries, so pointers cannot be compared. The start points, taken in
    // sequence order, identify the entries instead, and an order regenerated on load would show up
    // here.
    QCOMPARE(sequenceStarts(), order);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part);
}

void TstUCAMFile::factoryProfileRoad()
{
    // The operator's road on the factory profile: the kerf set in the popup (from its 0.75), the project saved,
    // a new one, the file opened again, and the kerf still there after a restart.
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    {
        FileHost host;
        UCAM &page = *host.page;
        QVERIFY(importPlate(rig, page));
        const int holes =
            UCAM::Parts->first()->children ? UCAM::Parts->first()->children->size() : 0;
        QCOMPARE(holes, 1);
        // The extents are copied before the kerf changes and compared again after the load, so
        // neither the kerf nor the round trip through the file may move them.
        const QPointF low = page.projectMin, high = page.projectMax;
        pressButton(page.settingsButton);
        KProjectSettings *popup = page.projectSettings;
        QVERIFY(popup->isVisible());
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(page));
        // The second press waits until the page has settled from the first. Together the two take
        // the display from 0.75 to 0.760.
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(page));
        QCOMPARE(popup->kerfDisplay->text(), QStringLiteral("0.760"));
        pressButton(popup->closeButton);

        pressButton(page.saveProjectButton);
        QVERIFY(page.fileDialog);
        emit page.fileDialog->fileSelected(path);
        QVERIFY(pageSettled(page));
        QVERIFY(QFileInfo(path).isFile());
        pressButton(page.newProjectButton);
        QVERIFY(UCAM::Parts->isEmpty());
        pressButton(page.openProjectButton);
        QVERIFY(page.fileDialog);
        emit page.fileDialog->fileSelected(path);
        QVERIFY(pageSettled(page));
        QCOMPARE(UCAM::Parts->size(), 1);
        QVERIFY(UCAM::Parts->first()->children);
        QCOMPARE(UCAM::Parts->first()->children->size(), holes);
        QCOMPARE(page.projectMin, low);
        QCOMPARE(page.projectMax, high);
        QVERIFY(!SequenceList.isEmpty());
        for (const KSequencePart *entry : qAsConst(SequenceList))
            QVERIFY(entry->part && entry->path);
        QCOMPARE(rig.core->importKerf(), 0.76);
    }
    // The next start reads the profile from disk.
    rig.core.reset();
    // The old core object was already released by the plain reset above, so the two never exist at
    // once, and the page went with the block before it. The kerf read next can therefore only come
    // from the stored profile.
    rig.core.reset(new ImportCore);
    rig.core->loadXMLs();
    QCOMPARE(rig.core->importKerf(), 0.76);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
ZEL_TEST(TstUCAMFile)
#include "tst_ucam_file.moc"
