// The information tab of the configuration screen: its table rows from the board and system
// values, the refresh while shown, the current profile read from and written to the
// current-profile file in a HOME of its own (a question first, a failed write keeping the old
// name), and the settings lock panel on Ctrl+Alt+P.
#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/version.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/slabel.h>
#include <settings/infowidget.h>
#include <settings/kprofileslist.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace
{

// The core object over a profile of its own in a HOME of its own, the current-profile file
// there, and the page shown in a parent of 1024 x 600.
struct InfoPageRig : SettingsPageRig {
    // The member saved copies kglobal after the base class is built and before the body below
    // changes it, so the destructor can put back the values from before this rig's paths.
    InfoPageRig() : SettingsPageRig(QByteArray(), RigHome::Temporary), saved(kglobal)
    {
        // Despite its name, userProfileFolder is the path of a file here: it holds the name of the
        // current profile on one line, and profileFile and writeProfileFile work on it.
        kglobal.userProfileFolder = home.filePath(QStringLiteral("profile"));
        kglobal.profilesRoot = home.filePath(QStringLiteral("profiles"));
        // Both folders exist before the page is constructed, so its profile list can offer them
        // whenever it reads the disk. The blank in "plasma table" checks that a name is kept
        // whole.
        QDir(home.path()).mkpath(QStringLiteral("profiles/default"));
        QDir(home.path()).mkpath(QStringLiteral("profiles/plasma table"));
        parent = std::make_unique<QWidget>();
        parent->resize(1024, 600);
        // The parent widget owns the page. The raw pointer is valid until parent.reset() in the
        // destructor and must not be deleted on its own.
        page = new InfoWidget(parent.get());
        page->resize(1024, 600);
    }
    // A test that stops at a failed check can leave its question open. Content_CancelOk is shared
    // by the whole program, so the box is rejected here, or the next test would find it in
    // currentBox.
    ~InfoPageRig()
    {
        if (KMessageBox *open = KMessageBox::Content_CancelOk.currentBox)
            open->reject();
        // The page goes before kglobal is restored, so it lives its whole life with the paths of
        // this rig. The core object belongs to the base class and is destroyed after this body.
        parent.reset();
        kglobal = saved;
    }
    void show()
    {
        // A child widget is visible only while its parent is, so showing the page alone would
        // start nothing.
        parent->show();
        page->show();
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = page->table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    QByteArray profileFile() const
    {
        // A file that can't be opened gives "<unread>", so it is not mistaken for an empty one.
        QFile file(kglobal.userProfileFolder);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unread>");
    }
    void writeProfileFile(const QByteArray &bytes) const
    {
        writeTestFile(kglobal.userProfileFolder, bytes);
    }
    // The row of the profile list whose name is `name` selected alone.
    bool select(const QString &name) const
    {
        // An earlier selection is cleared first, so a name that is not in the list leaves nothing
        // selected and returns false. Callers check the result, or a later save would run without
        // a choice.
        KProfilesList *list = page->profiles();
        list->clearSelection();
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0) && list->item(row, 0)->text() == name) {
                list->selectRow(row);
                return true;
            }
        return false;
    }

    const kglobal_t saved;
    std::unique_ptr<QWidget> parent;
    InfoWidget *page = nullptr;
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data. Every
// run builds its own InfoPageRig, so no value, file or open question passes from one row to the
// next.
class TstInfoWidget : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowTheBoardAndSystemValues_data();
    void rowsShowTheBoardAndSystemValues();
    void tableRebuiltWhileShown();
    void lockPanelOnCtrlAltP();
    void saveAsksAndWritesTheProfile_data();
    void saveAsksAndWritesTheProfile();
    void failedWriteKeepsTheLabel();
    void anyCurrentProfileFileReads_data();
    void anyCurrentProfileFileReads();
};

void TstInfoWidget::rowsShowTheBoardAndSystemValues_data()
{
    // The field names the value to set before the load, and row is the table line where it must
    // appear. The value is a QVariant because the fields are numbers in some rows and text in
    // others.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // 90 minutes are 1 * 60 + 30, hence "01:30", with both parts padded to two digits.
    QTest::newRow("90 minutes") << "run" << QVariant(90.0) << 3 << "Odometer, hours"
                                << "01:30";
    // Hours neither wrap at a day nor stop at two digits: 6000 / 60 is 100.
    QTest::newRow("6000 minutes") << "run" << QVariant(6000.0) << 3 << "Odometer, hours"
                                  << "100:00";
    QTest::newRow("no run time") << "run" << QVariant(0.0) << 3 << "Odometer, hours"
                                 << "00:00";
    // Hours taken as a fraction of 60 would drop this minute.
    QTest::newRow("61 minutes") << "run" << QVariant(61.0) << 3 << "Odometer, hours"
                                << "01:01";
    // 754 is 12 * 60 + 34. The remaining 0.9 minute is dropped, as rounding would show 12:35.
    QTest::newRow("part of a minute") << "run" << QVariant(754.9) << 3 << "Odometer, hours"
                                      << "12:34";
    // The part after the point always has three digits in these rows: 1 + 23 / 1000.0 must keep
    // its leading zero, and 17.100 its trailing ones.
    QTest::newRow("firmware 1.023")
        << "firmware" << QVariant(1 + 23 / 1000.0) << 1 << "Firmware Version"
        << "1.023";
    QTest::newRow("firmware 17.100")
        << "firmware" << QVariant(17 + 100 / 1000.0) << 1 << "Firmware Version"
        << "17.100";
    // A comma with a blank on both sides becomes a slash. The next row has a comma without blanks,
    // which must stay.
    QTest::newRow("build words") << "build" << QVariant("a , b , c") << 2 << "Firmware Build"
                                 << "a/b/c";
    QTest::newRow("build comma kept") << "build" << QVariant("a,b") << 2 << "Firmware Build"
                                      << "a,b";
    QTest::newRow("mode 0") << "mode" << QVariant(0) << 6 << "Work Mode"
                            << "Simulator";
    QTest::newRow("mode 2") << "mode" << QVariant(2) << 6 << "Work Mode"
                            << "USB";
    QTest::newRow("mode 3") << "mode" << QVariant(3) << 6 << "Work Mode"
                            << "Ethernet TCP";
    // Mode 5 lies between two known modes, so a range check from 0 to 6 would not do.
    QTest::newRow("mode 5") << "mode" << QVariant(5) << 6 << "Work Mode"
                            << "Unknown";
    QTest::newRow("mode 6") << "mode" << QVariant(6) << 6 << "Work Mode"
                            << "Ethernet UDP";
    QTest::newRow("no mode given") << "mode" << QVariant(-1) << 6 << "Work Mode"
                                   << "Unknown";
    QTest::newRow("board address")
        << "address" << QVariant("192.168.1.120") << 7 << "Board IP Address"
        << "192.168.1.120";
    // Of the two lowest ports only -1 reads as disabled; 0 is shown as a number.
    QTest::newRow("port -1") << "port" << QVariant(-1) << 8 << "Server Listen Port"
                             << "Disabled";
    QTest::newRow("port 0") << "port" << QVariant(0) << 8 << "Server Listen Port"
                            << "0";
    QTest::newRow("port 8000") << "port" << QVariant(8000) << 8 << "Server Listen Port"
                               << "8000";
    // The field "none" sets nothing, so this row and the next check the text of an untouched core
    // object.
    QTest::newRow("joystick") << "none" << QVariant() << 9 << "Joystick Attached"
                              << "None";
    QTest::newRow("disk") << "none" << QVariant() << 0 << "Free disk space"
                          << "Not supported";
}

void TstInfoWidget::rowsShowTheBoardAndSystemValues()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    InfoPageRig rig;
    // The link mode is stored in kglobal and the other values in the core object; the rig restores
    // kglobal afterwards. A field that matches no branch leaves both as they are.
    if (field == QLatin1String("run"))
        rig.core->runTimeMinutes = value.toDouble();
    else if (field == QLatin1String("firmware"))
        rig.core->boardFirmwareVersion = value.toDouble();
    else if (field == QLatin1String("build"))
        rig.core->firmwareBuildText = value.toString();
    else if (field == QLatin1String("mode"))
        kglobal.linkMode = value.toInt();
    else if (field == QLatin1String("address"))
        rig.core->controllerAddress = value.toString();
    else if (field == QLatin1String("port"))
        rig.core->serverListenPort = value.toInt();
    // The page is never shown here, so this direct call fills the table without the refresh timer.
    rig.page->loadInfo();
    QCOMPARE(rig.page->table()->rowCount(), 10);
    QCOMPARE(rig.cell(row, 0), name);
    QCOMPARE(rig.cell(row, 1), shown);
    QCOMPARE(rig.page->table()->item(row, 1)->textAlignment(),
             int(Qt::AlignLeft | Qt::AlignVCenter));
}

void TstInfoWidget::tableRebuiltWhileShown()
{
    InfoPageRig rig;
    QTableWidget *table = rig.page->table();
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Parameter"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
    // The timer must not run for a page that has not been shown yet.
    QVERIFY(!rig.page->refreshTimer().isActive());
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QVERIFY(rig.page->refreshTimer().isActive());
    QCOMPARE(rig.page->refreshTimer().interval(), 1000);
    QCOMPARE(table->rowCount(), 10);
    // The program version heads its own row, not translated, with no value.
    QCOMPARE(rig.cell(4, 0), getVersion());
    QCOMPARE(rig.cell(4, 1), QString());
    QCOMPARE(rig.cell(5, 0), QStringLiteral("Controller Name"));
    // A row added by hand goes at the next refresh.
    int row = 9;
    // The eleventh row tells a rebuild from a mere update of cells: rewriting the ten known rows
    // would leave it standing.
    rig.page->addTextValue(QStringLiteral("x"), QStringLiteral("extra"), row);
    QCOMPARE(table->rowCount(), 11);
    // 135 minutes are 2 * 60 + 15. The test doesn't call loadInfo after this change, so "02:15"
    // can only come from the timer. QTRY_COMPARE keeps the event loop running for up to 5 seconds
    // by default, well over the interval of 1000 ms.
    rig.core->runTimeMinutes = 135;
    QTRY_COMPARE(table->rowCount(), 10);
    QTRY_COMPARE(rig.cell(3, 1), QStringLiteral("02:15"));
    // After the rebuild the first row is selected. With no selection, value(0) gives an invalid
    // index whose row is -1, so the comparison fails cleanly.
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 0);
    rig.page->hide();
    QVERIFY(!rig.page->refreshTimer().isActive());
    rig.page->show();
    QVERIFY(rig.page->refreshTimer().isActive());
}

void TstInfoWidget::lockPanelOnCtrlAltP()
{
    InfoPageRig rig;
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    LockWidget *lock = rig.page->lockPanel();
    QVERIFY(lock->isHidden());
    QCOMPARE(lock->parentWidget(), static_cast<QWidget *>(rig.page));
    QCOMPARE(lock->size(), QSize(840, 400));
    // The panel is centred: (1024 - 840) / 2 is 92 and (600 - 400) / 2 is 100.
    QCOMPARE(lock->pos(), QPoint((1024 - 840) / 2, (600 - 400) / 2));
    // sendEvent delivers straight to the page and returns when it is handled, so the result
    // doesn't depend on keyboard focus.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(rig.page, &key);
    QVERIFY(lock->isVisible());
    // Ctrl+P without Alt must not toggle the panel, which is open at this point and stays open.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QCoreApplication::sendEvent(rig.page, &plain);
    QVERIFY(lock->isVisible());
    QCoreApplication::sendEvent(rig.page, &key);
    QVERIFY(lock->isHidden());
    // A page smaller than the panel puts it at the corner.
    rig.page->resize(700, 300);
    // Centring would give (700 - 840) / 2 = -70 and (300 - 400) / 2 = -50; both are raised to 0,
    // so the panel's top left corner stays reachable.
    QCOMPARE(lock->pos(), QPoint(0, 0));
    // Hidden, the page takes no key.
    rig.page->hide();
    // A new event starts out as accepted, so the cleared flag below shows that it was refused.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(rig.page, &again);
    QVERIFY(lock->isHidden());
    QVERIFY(!again.isAccepted());
}

void TstInfoWidget::saveAsksAndWritesTheProfile_data()
{
    // A ">" separates names that are selected and saved one after the other. The file and label
    // columns hold what must be found at the end of the run.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("label");
    const QByteArray old("default\n");
    const QString oldLabel("Current profile: default");
    QTest::newRow("nothing selected") << ""
                                      << "" << old << oldLabel;
    QTest::newRow("confirmed") << "plasma table"
                               << "ok" << QByteArray("plasma table\n")
                               << "Current profile: plasma table";
    QTest::newRow("cancelled") << "plasma table"
                               << "cancel" << old << oldLabel;
    // A second press before the answer: the name of the second press is written.
    QTest::newRow("pressed twice")
        << "default>plasma table"
        << "ok" << QByteArray("plasma table\n") << "Current profile: plasma table";
}

void TstInfoWidget::saveAsksAndWritesTheProfile()
{
    QFETCH(QString, selected);
    QFETCH(QString, answer);
    QFETCH(QByteArray, file);
    QFETCH(QString, label);
    InfoPageRig rig;
    rig.writeProfileFile("default\n");
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QCOMPARE(rig.page->profileLabel()->text(), QStringLiteral("Current profile: default"));
    rig.page->profiles()->clearSelection();
    // "default>plasma table" gives two passes, the second with the first question still
    // unanswered.
    for (const QString &name : selected.split(QLatin1Char('>'), Qt::SkipEmptyParts)) {
        QVERIFY(rig.select(name));
        QTest::mousePress(rig.page->saveButton(), Qt::LeftButton);
        QTest::mouseRelease(rig.page->saveButton(), Qt::LeftButton);
        // The choice is stored at the press, not at the answer, which is why the later of two
        // presses decides what is written.
        QCOMPARE(rig.page->chosenProfile(), name);
    }
    KMessageBox *box = rig.page->question();
    if (selected.isEmpty()) {
        QVERIFY(!box);
        QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    } else {
        QVERIFY(box);
        QCOMPARE(KMessageBox::Content_CancelOk.currentBox, box);
        QCOMPARE(KMessageBox::Content_CancelOk.label->text(),
                 "Do you want to set profile \"" + rig.page->chosenProfile() + "\" as default ?");
        // Nothing is written before the answer.
        QCOMPARE(rig.profileFile(), QByteArray("default\n"));
        if (answer == QLatin1String("ok"))
            KMessageBox::Content_CancelOk.okButton->click();
        else
            KMessageBox::Content_CancelOk.cancelButton->click();
        // The box may be deleted only when the event loop runs again after the click, so its end
        // is awaited.
        QTRY_VERIFY(!rig.page->question());
    }
    QCOMPARE(rig.profileFile(), file);
    QCOMPARE(rig.page->profileLabel()->text(), label);
}

void TstInfoWidget::failedWriteKeepsTheLabel()
{
    InfoPageRig rig;
    rig.writeProfileFile("default\n");
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QCOMPARE(rig.page->profileLabel()->text(), QStringLiteral("Current profile: default"));
    // A folder in place of the file: nothing can be written there.
    QVERIFY(QFile::remove(kglobal.userProfileFolder));
    // mkpath makes a folder at the very path the page opens for writing, so the open fails
    // whatever rights the user has.
    QVERIFY(QDir().mkpath(kglobal.userProfileFolder));
    LogCapture log;
    QVERIFY(rig.select(QStringLiteral("plasma table")));
    // The slot is called directly; the way through the button is covered by the test before this
    // one.
    rig.page->eventSaveProfile();
    QVERIFY(rig.page->question());
    KMessageBox::Content_CancelOk.okButton->click();
    // The message carries the last part of the path, "profile", not the whole path.
    QVERIFY(log.contains(QStringLiteral("Error open for write file:profile")));
    QCOMPARE(rig.page->profileLabel()->text(), QStringLiteral("Current profile: default"));
    QVERIFY(QFileInfo(kglobal.userProfileFolder).isDir());
}

// Just the first line counts, with outer blanks removed and inner runs of blanks reduced to one.
// The binary row passes its length, 10, because QByteArray would otherwise stop at the zero byte;
// its byte 0xff is not valid UTF-8 and reads as U+FFFD.
void TstInfoWidget::anyCurrentProfileFileReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    // A file that yields no name must leave the label as it was.
    const QString before("Current profile: before");
    QTest::newRow("blanks around and between")
        << QByteArray("  two   words \nsecond line\n") << "Current profile: two words";
    QTest::newRow("no line end") << QByteArray("router") << "Current profile: router";
    QTest::newRow("empty") << QByteArray() << before;
    QTest::newRow("blanks only") << QByteArray(" \t \n") << before;
    // A zero byte ends the name.
    QTest::newRow("binary") << QByteArray("\x01\x02z\xff\x00tail\n", 10)
                            << "Current profile: " + QString::fromUtf16(u"\u0001\u0002z\uFFFD", 4);
    // Of the 1048576 bytes, 249 characters are taken, so a huge file cannot flood the label.
    QTest::newRow("1 MB, one line")
        << QByteArray(1 << 20, 'm') << "Current profile: " + QString(249, QLatin1Char('m'));
}

void TstInfoWidget::anyCurrentProfileFileReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    InfoPageRig rig;
    // A known text is set by hand, as otherwise an untouched label could not be told from one that
    // was written anew.
    rig.page->profileLabel()->setText(QStringLiteral("Current profile: before"));
    rig.writeProfileFile(bytes);
    rig.page->loadCurrentProfile();
    // The sizes are compared first: for the long row a failure then reports a number against 17 +
    // 249 = 266 instead of two long texts.
    QCOMPARE(rig.page->profileLabel()->text().size(), label.size());
    QCOMPARE(rig.page->profileLabel()->text(), label);
}

ZEL_TEST(TstInfoWidget)
#include "tst_infowidget.moc"
