// The work screen's rollback list, offscreen: its layout, the backups it lists from the
// working folder's "bin", and the rollback behind its confirmation box.
#include "rollbacklistrig.h"

#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{
// The two contents differ, so comparing a file's bytes tells which program it holds after a
// rollback.
const QByteArray RollbackRunning("the program running now\n");
const QByteArray RollbackOlder("the program of 2 January 2024\n");
// Serves both as the suffix of the backup's file name, after "zelcnc.backup-", and as the exact
// text of its entry in the list.
const QString RollbackStamp = QStringLiteral("2024-0102-101010");

// The list shown, its entry `text` selected, the button pressed and the box's OK clicked.
bool rollBackTo(RollbackListRig &rig, const QString &text)
{
    // An entry that isn't listed ends the helper here, before a box can open.
    const QList<QListWidgetItem *> found = rig.list->backupList->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    rig.list->backupList->setCurrentItem(found.first());
    // The box is looked up straight after this emit, with no event loop in between, so the
    // button's handler has to open it within the call.
    emit static_cast<QAbstractButton *>(rig.list->rollbackButton)->pressed();
    KMessageBox *box = KMessageBox::Content_CancelOk.currentBox;
    // A hidden box counts as none, so one already answered can't pass for the box of this press.
    if (!box || box->isHidden() || !KMessageBox::Content_CancelOk.okButton)
        return false;
    KMessageBox::Content_CancelOk.okButton->click();
    // True means only that the box closed on OK, not that files changed. Rollbacks that fail or
    // find no program return true as well, so callers check the folder themselves.
    return box->isHidden();
}
} // namespace

// Each test builds its own rig and so starts with its own files, but Content_CancelOk is static
// and shared by all of them.
class TstRollbackList : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void listsDatedBackups_data();
    void listsDatedBackups();
    void asksBeforeRollingBack();
    void rollsBackTwice();
    void failedCopyRestoresProgram();
    void missingFilesChangeNothing();
};

void TstRollbackList::layout()
{
    RollbackListRig rig;
    QCOMPARE(rig.list->name, QStringLiteral("Rollback-Software"));
    QCOMPARE(rig.list->baseWidth, 185);
    QCOMPARE(rig.list->baseHeight, 100);
    // Starting at -1 makes the comparison fail if getFlexData returns true without filling the
    // values in.
    int x = -1, y = -1, width = -1, height = -1;
    QVERIFY(rig.list->getFlexData(rig.list->backupList, x, y, width, height));
    // The list and the button fill the height without a gap: 80 + 20 = 100.
    QCOMPARE(QRect(x, y, width, height), QRect(0, 0, 185, 80));
    QVERIFY(rig.list->getFlexData(rig.list->rollbackButton, x, y, width, height));
    QCOMPARE(QRect(x, y, width, height), QRect(0, 80, 185, 20));
    QCOMPARE(rig.list->rollbackButton->baseSize(), QSize(185, 20));
    QCOMPARE(rig.list->rollbackButton->getSkin(), QStringLiteral("support/rollback"));
}

void TstRollbackList::listsDatedBackups_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("inBin");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("programBase");
    // "backup-old" has the backup prefix but no date, so one of the four files is listed.
    QTest::newRow("dated and undated") << QStringList{"zelcnc", "zelcnc.backup-2024-0102-101010",
                                                      "zelcnc.backup-old", "zelcnc.last"}
                                       << true << QStringList{"2024-0102-101010"} << "zelcnc";
    // The files are given newest first and expected oldest first. "ZelCNC" still counts as a
    // backup, and the base name is expected in lower case.
    QTest::newRow("name order ignoring case")
        << QStringList{"zelcnc.backup-2025-0630-235959", "ZelCNC.backup-2024-1231-080000",
                       "zelcnc.test"}
        << true << QStringList{"2024-1231-080000", "2025-0630-235959"} << "zelcnc";
    QTest::newRow("no bin folder: the working folder")
        << QStringList{"zelcnc.backup-2026-0101-000001"} << false
        << QStringList{"2026-0101-000001"} << "zelcnc";
    // Without a dated backup the base name stays empty, although a file "zelcnc" is there.
    QTest::newRow("nothing to list") << QStringList{"zelcnc", "zelcnc.last"} << true
                                     << QStringList{} << "";
}

void TstRollbackList::listsDatedBackups()
{
    QFETCH(QStringList, files);
    QFETCH(bool, inBin);
    QFETCH(QStringList, listed);
    QFETCH(QString, programBase);
    RollbackListRig rig;
    // rmdir removes only an empty folder, so this runs before any file is written.
    if (!inBin)
        QVERIFY(QDir(rig.tmp.path()).rmdir("bin"));
    for (const QString &name : files)
        QVERIFY(writeTestFile(rig.tmp.filePath((inBin ? "bin/" : "") + name), "x"));
    // Showing the parent fills the list, so the files have to exist by now.
    rig.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.parent));
    QCOMPARE(rig.entries(), listed);
    QCOMPARE(rig.list->programBaseName, programBase);
    rig.list->hide();
    QCOMPARE(rig.list->backupList->count(), 0);
}

void TstRollbackList::asksBeforeRollingBack()
{
    RollbackListRig rig;
    QVERIFY(rig.write("zelcnc", RollbackRunning));
    QVERIFY(rig.write("zelcnc.backup-" + RollbackStamp, RollbackOlder));
    rig.parent.show();
    rig.list->backupList->setCurrentRow(0);
    emit static_cast<QAbstractButton *>(rig.list->rollbackButton)->pressed();
    // A QPointer turns null when its box is deleted, so the check below proves a live box.
    QPointer<KMessageBox> box = KMessageBox::Content_CancelOk.currentBox;
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    QVERIFY(!box->isHidden());
    QCOMPARE(box->popup()->size(), QSize(600, 150));
    QVERIFY(KMessageBox::Content_CancelOk.label);
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(),
             QStringLiteral("Rollback the CNC software to selected date. Are you sure?"));
    // Cancel changes nothing.
    KMessageBox::Content_CancelOk.cancelButton->click();
    QCOMPARE(readTestFile(rig.bin("zelcnc")), RollbackRunning);
    QVERIFY(!QFileInfo::exists(rig.bin("zelcnc.roll")));
}

void TstRollbackList::rollsBackTwice()
{
    RollbackListRig rig;
    QVERIFY(rig.write("zelcnc", RollbackRunning));
    QVERIFY(rig.write("zelcnc.backup-" + RollbackStamp, RollbackOlder));
    rig.parent.show();
    QVERIFY(rollBackTo(rig, RollbackStamp));
    // The replaced program is kept as ".roll", while the backup is copied rather than moved and so
    // stays listed.
    QCOMPARE(readTestFile(rig.bin("zelcnc.roll")), RollbackRunning);
    QCOMPARE(readTestFile(rig.bin("zelcnc")), RollbackOlder);
    QCOMPARE(readTestFile(rig.bin("zelcnc.backup-" + RollbackStamp)), RollbackOlder);
    QCOMPARE(rig.entries(), QStringList{RollbackStamp});

    // The second time the ".roll" file is the program just replaced, the first one gone.
    QVERIFY(rig.write("zelcnc", "a program between the two\n"));
    QVERIFY(rollBackTo(rig, RollbackStamp));
    // A ".roll" left by the first rollback must not block the second.
    QCOMPARE(readTestFile(rig.bin("zelcnc.roll")), QByteArray("a program between the two\n"));
    QCOMPARE(readTestFile(rig.bin("zelcnc")), RollbackOlder);
    QCOMPARE(QDir(rig.tmp.filePath("bin")).entryList({"*.roll"}, QDir::Files).size(), 1);
}

void TstRollbackList::failedCopyRestoresProgram()
{
    RollbackListRig rig;
    QVERIFY(rig.write("zelcnc", RollbackRunning));
    // A folder under the backup's name gets listed like a file but can't be copied as one, which
    // forces the copy to fail.
    QVERIFY(QDir().mkpath(rig.bin("zelcnc.backup-" + RollbackStamp)));
    rig.parent.show();
    QVERIFY(rollBackTo(rig, RollbackStamp));
    // After the failure the program is back under its own name and no ".roll" remains.
    QCOMPARE(readTestFile(rig.bin("zelcnc")), RollbackRunning);
    QVERIFY(!QFileInfo::exists(rig.bin("zelcnc.roll")));
}

void TstRollbackList::missingFilesChangeNothing()
{
    RollbackListRig rig;
    QVERIFY(rig.write("zelcnc.backup-" + RollbackStamp, RollbackOlder));
    rig.parent.show();
    // No program beside the backup: nothing is made.
    QVERIFY(rollBackTo(rig, RollbackStamp));
    // Comparing the whole folder also catches a stray "zelcnc" or ".roll".
    QCOMPARE(listTree(rig.tmp.filePath("bin")), QStringList{"zelcnc.backup-" + RollbackStamp});

    // Nothing selected: no backup of that name.
    QVERIFY(rig.write("zelcnc", RollbackRunning));
    // clearSelection leaves the view's current item as it is; only the selection goes.
    rig.list->backupList->clearSelection();
    // Pressed by hand, since rollBackTo would select an entry first. The question opens even with
    // nothing selected.
    emit static_cast<QAbstractButton *>(rig.list->rollbackButton)->pressed();
    QVERIFY(KMessageBox::Content_CancelOk.okButton);
    KMessageBox::Content_CancelOk.okButton->click();
    QCOMPARE(readTestFile(rig.bin("zelcnc")), RollbackRunning);
    QVERIFY(!QFileInfo::exists(rig.bin("zelcnc.roll")));
}

ZEL_TEST(TstRollbackList)
#include "tst_rollbacklist.moc"
