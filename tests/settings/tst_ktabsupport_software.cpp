// The support page's software update, offscreen: "Check Updates" and "Download and Update
// Software" against a TLS server of the test's own serving "lastbuild" and a shell script as
// the program, the program file in a temporary folder; the labels, the question, the bar and
// the software log view.
#include "settingspagerig.h"

#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ktabsupport.h>
#include <support/softwareupdaterig.h>
#include <support/zeltestregistry.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace
{
// The support page shown on a core object of its own, beside the update server and the
// program file.
struct SupportUpdateRig {
    // Members are destroyed in reverse order, so the parent widget and the page in it go first,
    // while the update server, the program file and the core object still exist.
    SettingsPageRigOf<SettingsPageCore> settings{QByteArray(), RigHome::Temporary};
    SoftwareUpdateRig files;
    QWidget parent;
    // The parent widget owns the page and deletes it.
    KTabSupport *page = new KTabSupport(&parent);

    SupportUpdateRig()
    {
        // The parent really is shown, because isVisible() of the progress bar is true only when
        // all its ancestors are visible.
        parent.resize(1000, 800);
        page->resize(1000, 800);
        parent.show();
    }
    // An update runs through these three one after the other: the line with the version, the
    // program and its installation. The page is idle when none of them is left.
    bool idle() const
    {
        return !page->lastbuildDownload && !page->softwareDownload && !page->softwareInstall;
    }
    // Runs the event loop until the page is idle and gives false after 20 seconds. It returns at
    // once if nothing is running, so the update tests first wait for the program's download to
    // appear.
    bool waitIdle() { return QTest::qWaitFor([this] { return idle(); }, 20000); }
    QString log() const { return page->softwareLog->toPlainText(); }
    // "Download and Update Software", then OK on its question.
    bool confirmUpdate()
    {
        emit page->updateSoftwareButton->pressed();
        KMessageBox *box = KMessageBox::Content_CancelOk.currentBox;
        // The content object is shared, so its current box has to be the very one the page
        // remembers. Otherwise the click would answer some other question.
        if (!box || box != page->questionBox || !KMessageBox::Content_CancelOk.okButton)
            return false;
        KMessageBox::Content_CancelOk.okButton->click();
        return true;
    }
};
} // namespace

// Every test builds its own rig and so starts with an empty log, no open question and the old
// program in place.
class TstKTabSupportSoftware : public QObject
{
    Q_OBJECT

private slots:
    void checkShowsVersion_data();
    void checkShowsVersion();
    void questionOpensOnce();
    void updatesWithBackup();
    void wrongSizeWritesNothing();
    void failedTestKeepsProgram();
    void httpHostRefused();
    void unreadableServerIsSaid();
};

void TstKTabSupportSoftware::checkShowsVersion_data()
{
    QTest::addColumn<QByteArray>("lastbuild");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("version");
    // Fields are separated by blanks. The fifth is the size, the sixth the date and the seventh
    // the time, which is cut at the full stop: 10:11:12.5 is shown as 10:11:12, two blanks after
    // the date.
    QTest::newRow("eight fields") << QByteArray("a b c d 123456 2024-01-02 10:11:12.5 x")
                                  << qint64(123456) << "2024-01-02  10:11:12";
    // The time is missing, so the line is rejected as a whole: the label stays empty and the size
    // keeps the 4711 set by the test, although the fifth field holds a valid number.
    QTest::newRow("six fields") << QByteArray("a b c d 123456 2024-01-02") << qint64(4711)
                                << QString();
    // A size that is not a number becomes 0 and does not reject the line, so the version still
    // appears.
    QTest::newRow("size not a number") << QByteArray("a b c d 12a 2024-01-02 10:11:12")
                                       << qint64(0) << "2024-01-02  10:11:12";
}

void TstKTabSupportSoftware::checkShowsVersion()
{
    QFETCH(QByteArray, lastbuild);
    QFETCH(qint64, size);
    QFETCH(QString, version);
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    rig.files.server.serve(SoftwareUpdateRig::LastbuildPath, lastbuild);
    // A value that no served line contains, so a size left untouched can be told from one that was
    // read.
    SoftwareFileSize = 4711;
    emit rig.page->checkUpdatesButton->pressed();
    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.page->versionLabel->text(), version);
    QCOMPARE(rig.page->buildLabel->text(), QStringLiteral("MS Windows 64Bit (MinGW)"));
    QCOMPARE(SoftwareFileSize, size);
    // A check alone downloads nothing.
    QCOMPARE(rig.files.server.requests.size(), 1);
    // Only the program itself is in the folder: no test copy and no backup.
    QCOMPARE(listTree(rig.files.tmp.filePath("bin")), QStringList{"zelcnc"});
}

void TstKTabSupportSoftware::questionOpensOnce()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    emit rig.page->updateSoftwareButton->pressed();
    // A QPointer becomes null when its box is deleted. With a plain pointer the comparison at the
    // end could fail by chance, if the new box got the memory of the old one.
    QPointer<KMessageBox> box = KMessageBox::Content_CancelOk.currentBox;
    QVERIFY(box);
    QCOMPARE(rig.page->questionBox.data(), box.data());
    QCOMPARE(box->style(), 0);
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(),
             QStringLiteral("Download and Install the last version of zelCNC binary?"));
    emit rig.page->updateSoftwareButton->pressed();
    // The second press finds the question open and must neither replace it nor put another on top.
    QCOMPARE(KMessageBox::Content_CancelOk.currentBox, box.data());

    // Cancel forgets the question and fetches nothing; the next press asks again.
    KMessageBox::Content_CancelOk.cancelButton->click();
    QVERIFY(!rig.page->questionBox);
    QVERIFY(rig.idle());
    emit rig.page->updateSoftwareButton->pressed();
    QVERIFY(rig.page->questionBox);
    QVERIFY(rig.page->questionBox != box);
    QVERIFY(rig.files.server.requests.isEmpty());
}

void TstKTabSupportSoftware::updatesWithBackup()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    const QByteArray served = SoftwareUpdateRig::versionScript();
    rig.files.serve(served);
    // Replaces the plain answer for the program with one sent in four pieces, so the bar has steps
    // to show. The line with the version stays as served above.
    HttpFixture::Serve slow{served};
    slow.pieces = 4;
    rig.files.server.serve(SoftwareUpdateRig::ProgramPath, slow);
    QList<int> shown;
    connect(rig.page->downloadBar, &QProgressBar::valueChanged, rig.page,
            [&shown, &rig](int value) {
                // Values set while the bar is hidden are not progress the user sees, so they are
                // left out of the list.
                if (rig.page->downloadBar->isVisible())
                    shown << value;
            });
    QVERIFY(rig.confirmUpdate());
    // OK only starts the fetch of the version line. The program's download follows when that line
    // has been read, so it has to be waited for.
    QVERIFY(QTest::qWaitFor([&rig] { return rig.page->softwareDownload; }, 20000));
    QVERIFY(rig.page->downloadBar->isVisible());
    QVERIFY(rig.waitIdle());

    QVERIFY(!rig.page->downloadBar->isVisible());
    // If the bar never showed a value, the index is -1 and value() gives 0 for the message instead
    // of failing.
    QVERIFY2(shown.contains(100), qPrintable(QString::number(shown.value(shown.size() - 1))));
    // The bar may repeat a value but must not run backwards.
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QCOMPARE(rig.page->downloadPercent, 100);
    QCOMPARE(rig.page->versionLabel->text(), QStringLiteral("2024-01-02  10:11:12"));
    QCOMPARE(readTestFile(rig.files.program), served);
    // The old program is kept twice, as .last and as a backup with a time stamp in its name.
    QCOMPARE(readTestFile(rig.files.file(".last")), SoftwareUpdateRig::oldProgram());
    const QStringList stamps = rig.files.backupStamps();
    QCOMPARE(stamps.size(), 1);
    QVERIFY(SoftwareUpdateRig::isBackupStamp(stamps.at(0)));

    const QStringList lines = rig.log().split('\n');
    // The last line of the log also ends with a line break, so the split gives an empty fifth
    // element. The stamp in the third line has to be the one found on the disk.
    QCOMPARE(lines, (QStringList{"Start download update...DONE",
                                 QStringLiteral("Downloaded %1 bytes").arg(served.size()),
                                 "Backup saved: " + rig.files.file(".backup-" + stamps.at(0)),
                                 "The software updated: " + rig.files.program, ""}));
    QVERIFY(!rig.page->questionBox);
    QVERIFY(!rig.page->updateRequested);
}

void TstKTabSupportSoftware::wrongSizeWritesNothing()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // The version line announces 1000 bytes and the server sends 999, so the download itself
    // succeeds and only the comparison of the sizes can stop the update.
    rig.files.serve(QByteArray(999, 'x'), 1000);
    QVERIFY(rig.confirmUpdate());
    QVERIFY(QTest::qWaitFor([&rig] { return rig.page->softwareDownload; }, 20000));
    QVERIFY(rig.waitIdle());
    QVERIFY2(rig.log().endsWith("Error: Wrong Size: 1000!=999. Download failed!\n"),
             qPrintable(rig.log()));
    // The sizes are compared before anything is written, so not even a test copy is left.
    QCOMPARE(listTree(rig.files.tmp.filePath("bin")), QStringList{"zelcnc"});
    QVERIFY(!rig.page->downloadBar->isVisible());
}

void TstKTabSupportSoftware::failedTestKeepsProgram()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // The size of this script is right, so it gets as far as the trial run, where it prints what
    // the loader of a program with a missing library would print.
    const QByteArray served = SoftwareUpdateRig::script(
        "zelcnc: error while loading shared libraries: libQt5Core.so.5");
    rig.files.serve(served);
    QVERIFY(rig.confirmUpdate());
    QVERIFY(QTest::qWaitFor([&rig] { return rig.page->softwareDownload; }, 20000));
    QVERIFY(rig.waitIdle());
    QVERIFY2(rig.log().endsWith("zelcnc: error while loading shared libraries: libQt5Core.so.5\n"
                                "The new version cannot be loaded. Process Aborted!\n"),
             qPrintable(rig.log()));
    QCOMPARE(readTestFile(rig.files.program), SoftwareUpdateRig::oldProgram());
    // The new program is written under the .test name and tried there. It stays after the failure,
    // while the installed program is untouched and no backup is made, since that step comes after
    // the trial.
    QCOMPARE(readTestFile(rig.files.file(".test")), served);
    QVERIFY(rig.files.backupStamps().isEmpty());

    // The download was released: a second try runs again.
    QVERIFY(rig.confirmUpdate());
    QVERIFY(QTest::qWaitFor([&rig] { return rig.page->softwareDownload; }, 20000));
    QVERIFY(rig.waitIdle());
    // Two tries with two requests each, the version line and the program.
    QCOMPARE(rig.files.server.requests.size(), 4);
}

void TstKTabSupportSoftware::httpHostRefused()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(rig.files.server.serverPort());
    ZelEndpoints::instance().updateHost = host;
    QVERIFY(rig.confirmUpdate());
    // Checked without running the event loop in between: the refusal falls within the click
    // itself, before a download object exists.
    QVERIFY(rig.idle());
    QCOMPARE(rig.log(), "Download refused: " + host
                            + "/downloads/update/win64_3d/lastbuild is not an https address.\n");
    // The request to update is dropped together with the refused download and does not linger
    // until the next check.
    QVERIFY(!rig.page->updateRequested);
    QVERIFY(rig.files.server.requests.isEmpty());
    QCOMPARE(listTree(rig.files.tmp.filePath("bin")), QStringList{"zelcnc"});
}

// A check the server does not answer with the line tells the operator so in the log view.
void TstKTabSupportSoftware::unreadableServerIsSaid()
{
    SupportUpdateRig rig;
    QVERIFY2(rig.files.ready(), qPrintable(rig.files.server.errorText()));
    // Nothing served at the line's path: the server answers 404.
    emit rig.page->checkUpdatesButton->pressed();
    QVERIFY(rig.waitIdle());
    // The text after the colon depends on the network error, so only the start and the closing
    // line break are compared.
    QVERIFY2(rig.log().startsWith(QLatin1String("The update server could not be read: ")),
             qPrintable(rig.log()));
    QVERIFY(rig.log().endsWith(QLatin1Char('\n')));
    // A failed check must not show a version.
    QCOMPARE(rig.page->versionLabel->text(), QString());
}

ZEL_TEST(TstKTabSupportSoftware)
#include "tst_ktabsupport_software.moc"
