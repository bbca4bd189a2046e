// The support page on a real core object over a profile of its own: its layout sizes and
// hidden widgets, the host and access switch from "cnc-tech-support-config", the fields filled
// on show (profile name, controller identifier, ports), the board preselected from the
// board's identity text, the administrator section and the model codes it sends to a fake
// board's boot loader, the timers on show and hide, and Return or Escape in a field keeping
// every block on the page.
#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/zelendpoints.h>
#include <machine/zelsystemserialport.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ktabsupport.h>
#include <support/fakeboard.h>
#include <support/logcapture.h>
#include <support/packetrig.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>
#include <csignal>

namespace
{

// Two pseudo-terminals with descriptions, or none, in place of the system's ports.
class SupportListedPorts : public ZelSystemSerialPort
{
public:
    // With `none` set, availablePorts() is empty, while description() still answers for any path
    // it is given.
    explicit SupportListedPorts(bool none = false) : m_none(none) {}
    QStringList availablePorts() const override
    {
        if (m_none)
            return {};
        return {QStringLiteral("/dev/pts/7"), QStringLiteral("/dev/pts/8")};
    }
    QString description(const QString &location) const override
    {
        // Only the last character decides: "/dev/pts/7" gives "A", any other ending gives "B".
        // fieldsFilledOnShow() expects both in the entries, as "/dev/pts/7(A)" and
        // "/dev/pts/8(B)".
        return location.endsWith(QLatin1Char('7')) ? QStringLiteral("A") : QStringLiteral("B");
    }

private:
    bool m_none;
};

// The attributes go into the element as they are, so the caller writes the quotes. An empty text
// gives an item with neither host nor enabled, which is a different case from a profile with no
// item at all.
QByteArray supportItem(const char *attributes)
{
    return QByteArray("<value name=\"cnc-tech-support-config\" ") + attributes + ">0</value>";
}

// The page over a profile holding `items`, in a parent of 1000 x 800, not shown yet; the
// current profile's name is "plasma-3015" while the rig lives.
struct SupportPageRig {
    explicit SupportPageRig(const QByteArray &items = QByteArray(), bool noPorts = false)
        : settings(items, RigHome::Temporary), savedProfile(kglobal.currentProfile)
    {
        // Set before the page is built, so both its constructor and its show event run under this
        // name.
        kglobal.currentProfile = QStringLiteral("plasma-3015");
        parent.resize(1000, 800);
        page = new KTabSupport(&parent, std::make_unique<SupportListedPorts>(noPorts));
        page->resize(1000, 800);
    }
    ~SupportPageRig()
    {
        // The page is also a child of `parent`; deleting it here takes it off the parent's list,
        // so it is not deleted twice, and it goes while `settings` is still whole. A null page is
        // fine, since deleting null does nothing.
        delete page;
        kglobal.currentProfile = savedProfile;
    }
    void show()
    {
        // A child counts as visible only when its ancestors are shown, so the parent has to be up
        // for the isVisible() checks and for the page's later hide and show to take effect.
        parent.show();
        page->show();
    }
    QWidget *blockOf(QWidget *w) const { return w->parentWidget(); }

    // Declared first, so it is built before savedProfile reads the global name and is destroyed
    // after the other members.
    SettingsPageRig settings;
    QString savedProfile;
    QWidget parent;
    // A test that deletes the page itself must set this to null, or the destructor would delete it
    // again.
    KTabSupport *page = nullptr;
};

// Searches all descendants, not just direct children, and wants the exact text. The first match is
// returned, or null when there is none.
QPushButton *supportPushButton(KTabSupport *page, const QString &text)
{
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Entries in list order, so comparing the result with a QStringList checks order and number as
// well as the texts.
QStringList supportComboEntries(const KomboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Each case a loopback address of its own: the boot loader's ports are fixed (4242, 4243) and
// the machine tests use addresses from 127.0.0.21 on.
QHostAddress nextSupportLoaderAddress()
{
    static int last = 210;
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(++last));
}

} // namespace

// Qt Test runs each slot once for every row its `_data` partner adds. The tests that look at a
// page build their own SupportPageRig, so no page state passes from one test or row to the next.
class TstKTabSupport : public QObject
{
    Q_OBJECT

private slots:
    void layoutOfTheBlocks();
    void accessFromTheItem_data();
    void accessFromTheItem();
    void defaultSettingRestoresTheDefaultHost();
    void fieldsFilledOnShow();
    void boardPreselection_data();
    void boardPreselection();
    void boardPreselectedFromTheBoardsIdentity_data();
    void boardPreselectedFromTheBoardsIdentity();
    void adminToggleShowsAndHides();
    void boardNameModels_data();
    void boardNameModels();
    void boardNamesSentToTheLoader();
    void timersOnHide();
    void showFollowsTheItemAgain();
    void returnAndEscapeKeepTheBlocks_data();
    void returnAndEscapeKeepTheBlocks();
    void noSerialPort();
    void tunnelsEndWithThePage();
};

void TstKTabSupport::layoutOfTheBlocks()
{
    SupportPageRig rig;
    rig.show();
    KTabSupport *page = rig.page;
    QCOMPARE(page->accessLabel->text(),
             QStringLiteral("Enable Access to CNC Host Computer for Technical Support Team"));
    QCOMPARE(page->accessLabel->size(), QSize(450, 40));
    QVERIFY(page->accessLabel->wordWrap());
    QCOMPARE(page->tunnelView->size(), QSize(485, 150));
    QCOMPARE(page->firmwareLog->size(), QSize(485, 150));
    QCOMPARE(page->softwareLog->size(), QSize(485, 150));
    // Button text and expected width. The button is looked up by its text, so a changed caption
    // fails at the lookup with that text as the message.
    const QList<QPair<QString, int>> buttons{
        {QStringLiteral("Default Support Setting"), 440},
        {QStringLiteral("Store Profile on zelCNC Server"), 485},
        {QStringLiteral("Load Profile from zelCNC Server"), 485},
        {QStringLiteral("Update Firmware"), 485},
        {QStringLiteral("Check Updates"), 485},
        {QStringLiteral("Download and Update Software"), 485}};
    for (const auto &b : buttons) {
        QPushButton *button = supportPushButton(page, b.first);
        QVERIFY2(button, qPrintable(b.first));
        QCOMPARE(button->width(), b.second);
        QVERIFY(button->isVisible());
    }
    // isHidden() is true only for a widget that is hidden itself; !isVisible() would also hold if
    // merely a parent were hidden.
    QVERIFY(page->downloadBar->isHidden());
    QCOMPARE(page->downloadBar->maximum(), 100);
    // QProgressBar replaces %p with the percentage done: in a range of 0 to 100, a value of 40
    // reads "Download: 40%".
    QCOMPARE(page->downloadBar->format(), QStringLiteral("Download: %p%"));
    QVERIFY(page->sendBoardNameButton->isHidden());
    QVERIFY(page->boardNameField->isHidden());
    QCOMPARE(page->adminToggle->size(), QSize(30, 30));
    QVERIFY(page->adminToggle->isVisible());
    QCOMPARE(supportComboEntries(page->firmwareChannel),
             (QStringList{"Release", "Night Build", "Testing"}));
    // The preselection tests expect some of these exact texts, such as "QX6-R4/R5/R6 (QX8)", so an
    // entry renamed here has to be renamed there too.
    QCOMPARE(supportComboEntries(page->boardList),
             (QStringList{"QX1", "QX2", "QX3", "QX4", "QX5", "QX6", "QX6-R4/R5/R6 (QX8)", "QX7",
                          "QX7-R4/R5/R6 (QX9)", "QX10", "QX10-R4/R5 (QX12)", "QX10-PWM"}));
    QCOMPARE(supportComboEntries(page->baudRate),
             (QStringList{"9600", "19200", "38400", "57600", "115200", "230400"}));
    QCOMPARE(page->baudRate->currentText(), QStringLiteral("115200"));
    QCOMPARE(page->controllerUIDField->toolTip(),
             QStringLiteral("Load profile content for control board with this id EXACTLY.\r\n"
                            "Put \"*\" here if you need to load DEFAULT profile content"));
    // The scroll area is the page's size, also after a resize.
    QCOMPARE(page->scrollArea->size(), QSize(1000, 800));
    // A visible widget gets its resize event within the call, so the new size can be checked at
    // once without running the event loop.
    page->resize(1280, 700);
    QCOMPARE(page->scrollArea->size(), QSize(1280, 700));
    // Built as the tunnels start from.
    QCOMPARE(page->tunnelState, 1);
    // This rig has no support item, a case in which accessFromTheItem() expects no tunnel timer,
    // so these are still the values the page was built with.
    QCOMPARE(page->sshPort, 42000);
    QCOMPARE(page->noMachinePort, 41000);
    // With merged channels a client's error output arrives in the same stream as its normal
    // output.
    QCOMPARE(page->sshProcess->processChannelMode(), QProcess::MergedChannels);
    QCOMPARE(page->noMachineProcess->processChannelMode(), QProcess::MergedChannels);
    QCOMPARE(page->sshProcess->state(), QProcess::NotRunning);
    QVERIFY(!page->flasher);
}

void TstKTabSupport::accessFromTheItem_data()
{
    // Read when the rows are built, so they follow the configured default instead of repeating its
    // text.
    const QString defaultHost = ZelEndpoints::instance().supportHost;
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("on");
    QTest::newRow("open") << supportItem("host=\"h.test\" enabled=\"yes\"") << "h.test" << true;
    QTest::newRow("Yes is not yes")
        << supportItem("host=\"h.test\" enabled=\"Yes\"") << "h.test" << false;
    QTest::newRow("no") << supportItem("host=\"support.example.test\" enabled=\"no\"")
                        << "support.example.test" << false;
    // An empty host is replaced by the default and does not affect the switch. A missing host
    // attribute acts the same way in the next row, where the missing enabled attribute leaves
    // access off. Without any item the host stays empty and the default is not used.
    QTest::newRow("empty host") << supportItem("host=\"\" enabled=\"yes\"") << defaultHost << true;
    QTest::newRow("no attributes") << supportItem("") << defaultHost << false;
    QTest::newRow("no item") << QByteArray() << QString() << false;
}

void TstKTabSupport::accessFromTheItem()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, host);
    QFETCH(bool, on);
    // With an empty default, falling back to it would look the same as the empty host of the "no
    // item" row.
    QVERIFY(!ZelEndpoints::instance().supportHost.isEmpty());
    SupportPageRig rig(items);
    // Already at construction, then again on show.
    QCOMPARE(rig.page->supportHostField->text(), host);
    QCOMPARE(rig.page->accessSwitch->isChecked(), on);
    // -1 stands for no timer. The tunnel timer has to run exactly when the switch is on, even
    // before the page is first shown.
    QCOMPARE(rig.page->tunnelTimerId != -1, on);
    rig.show();
    QCOMPARE(rig.page->supportHostField->text(), host);
    QVERIFY(rig.page->supportHostField->isReadOnly());
    QCOMPARE(rig.page->accessSwitch->isChecked(), on);
    QCOMPARE(rig.page->tunnelTimerId != -1, on);
}

void TstKTabSupport::defaultSettingRestoresTheDefaultHost()
{
    SupportPageRig rig(supportItem("host=\"h.test\" enabled=\"yes\""));
    rig.show();
    // Only a press is sent, with no release, so the button has to act on the press itself.
    QTest::mousePress(supportPushButton(rig.page, QStringLiteral("Default Support Setting")),
                      Qt::LeftButton);
    QCOMPARE(rig.page->supportHostField->text(), ZelEndpoints::instance().supportHost);
    // Nothing is stored: the item keeps its host, and the next show reads it again.
    QCOMPARE(rig.settings.attribute("cnc-tech-support-config", "host"), QStringLiteral("h.test"));
    // Showing a visible widget does nothing; it must be hidden first for the page to go through
    // its show handling again.
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.page->supportHostField->text(), QStringLiteral("h.test"));
}

void TstKTabSupport::fieldsFilledOnShow()
{
    SupportPageRig rig;
    // Still empty here: the identifier is filled in by the show, not by the constructor.
    QCOMPARE(rig.page->controllerUIDField->text(), QString());
    rig.show();
    QCOMPARE(rig.page->controllerUIDField->text(), QStringLiteral("ffffffffffffffff"));
    QCOMPARE(rig.page->profileNameField->text(), QStringLiteral("plasma-3015"));
    QCOMPARE(supportComboEntries(rig.page->serialPortBox),
             (QStringList{"/dev/pts/7(A)", "/dev/pts/8(B)"}));
    // The plain paths stand in the same order as the entries, so an entry's index also finds its
    // path without the description.
    QCOMPARE(rig.page->serialPorts, (QStringList{"/dev/pts/7", "/dev/pts/8"}));
    // The high 32 bits first, each as eight lower-case digits.
    rig.settings.core->controllerUID = 0x00A1B2C3000000FFull;
    // Both fields are spoiled on purpose, so the checks after the next show pass only if the page
    // fills them again.
    rig.page->profileNameField->setText(QStringLiteral("typed"));
    rig.page->serialPortBox->clear();
    rig.page->hide();
    rig.page->show();
    // The high half 0x00A1B2C3 gives "00a1b2c3" and the low half 0x000000FF gives "000000ff".
    // Without the padding of each half the text would shrink to "a1b2c3ff" and no longer show
    // where the halves meet.
    QCOMPARE(rig.page->controllerUIDField->text(), QStringLiteral("00a1b2c3000000ff"));
    QCOMPARE(rig.page->profileNameField->text(), QStringLiteral("plasma-3015"));
    QCOMPARE(rig.page->serialPortBox->count(), 2);
    rig.page->serialPortBox->clear();
    // Called directly, it has to refill the emptied list without a hide and show.
    rig.page->refreshUARTList(3);
    QCOMPARE(rig.page->serialPortBox->itemText(1), QStringLiteral("/dev/pts/8(B)"));
}

void TstKTabSupport::boardPreselection_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("entry");
    QTest::newRow("QX006") << "000QX006" << "QX6";
    QTest::newRow("QX006R04") << "000QX006R04" << "QX6-R4/R5/R6 (QX8)";
    QTest::newRow("QX007") << "000QX007" << "QX7";
    QTest::newRow("QX007R04") << "000QX007R041" << "QX7-R4/R5/R6 (QX9)";
    QTest::newRow("QX010R04") << "000QX010R04" << "QX10-R4/R5 (QX12)";
    // Characters after the code that are no R04 revision are ignored, so "AB" still gives the
    // plain QX10 entry.
    QTest::newRow("QX010") << "000QX010AB" << "QX10";
    QTest::newRow("QX001") << "000QX001" << "QX1";
    QTest::newRow("QX005") << "000QX005" << "QX5";
    QTest::newRow("first code wins") << "000QX006QX007R04" << "QX6";
    // QX010 stands first in the text, yet QX006 wins, so position does not decide. The revision
    // counts only directly behind its own code: here R04 follows QX006, while in the row above it
    // follows QX007 and the result stays the plain QX6.
    QTest::newRow("revision of another code") << "QX010 QX006R04" << "QX6-R4/R5/R6 (QX8)";
    // An empty result means no preselection, even though the list has a QX4 entry.
    QTest::newRow("QX004 keeps") << "000QX004" << "";
    QTest::newRow("lower case keeps") << "000qx006" << "";
    QTest::newRow("none") << "" << "";
}

void TstKTabSupport::boardPreselection()
{
    QFETCH(QString, identity);
    QFETCH(QString, entry);
    QCOMPARE(KTabSupport::preselectedBoard(identity), entry);
}

void TstKTabSupport::boardPreselectedFromTheBoardsIdentity_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("selected");
    QTest::newRow("QX006") << QByteArray("000QX006") << "QX6";
    QTest::newRow("QX006R04") << QByteArray("000QX006R04") << "QX6-R4/R5/R6 (QX8)";
    QTest::newRow("QX007") << QByteArray("000QX007") << "QX7";
    QTest::newRow("QX010R04") << QByteArray("000QX010R04") << "QX10-R4/R5 (QX12)";
    // The operator's choice stays.
    QTest::newRow("QX004") << QByteArray("000QX004") << "QX10-PWM";
    QTest::newRow("no identity") << QByteArray() << "QX10-PWM";
}

void TstKTabSupport::boardPreselectedFromTheBoardsIdentity()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, selected);
    SupportPageRig rig;
    // The "no identity" row hands over no packet, so the page is shown with a core that has
    // received no board name.
    if (!name.isEmpty()) {
        hand(*rig.settings.core, versionPacket(17, 5, name));
        QCOMPARE(rig.settings.core->boardName(), QString::fromLatin1(name));
    }
    // No identity in the rows leads to this entry, so a kept choice can be told from a preselected
    // one. It is set before the show because the show does the preselection.
    rig.page->boardList->setCurrentText(QStringLiteral("QX10-PWM"));
    rig.show();
    QCOMPARE(rig.page->boardList->currentText(), selected);
}

void TstKTabSupport::adminToggleShowsAndHides()
{
    SupportPageRig rig;
    rig.show();
    LogCapture log;
    // Press and release together must toggle once: the log count of 1 would be 2 if both events
    // acted, and the section would be hidden again.
    QTest::mousePress(rig.page->adminToggle, Qt::LeftButton);
    QTest::mouseRelease(rig.page->adminToggle, Qt::LeftButton);
    QVERIFY(rig.page->sendBoardNameButton->isVisible());
    QVERIFY(rig.page->boardNameField->isVisible());
    QCOMPARE(log.count(QStringLiteral("KTabSupport::toggleAdminSection()")), 1);
    QTest::mousePress(rig.page->adminToggle, Qt::LeftButton);
    QTest::mouseRelease(rig.page->adminToggle, Qt::LeftButton);
    QVERIFY(rig.page->sendBoardNameButton->isHidden());
    QVERIFY(rig.page->boardNameField->isHidden());
    QCOMPARE(log.count(QStringLiteral("KTabSupport::toggleAdminSection()")), 2);
}

void TstKTabSupport::boardNameModels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("model");
    // The models come from a table, not from arithmetic on the typed number: 5 gives 0x850 while 7
    // gives 0x700. A result of 0 means the text names no model.
    QTest::newRow("5") << "setboardname:5" << 0x850;
    QTest::newRow("7") << "setboardname:7" << 0x700;
    QTest::newRow("8") << "setboardname:8" << 0x800;
    QTest::newRow("9") << "setboardname:9" << 0x900;
    QTest::newRow("10") << "setboardname:10" << 0x1000;
    QTest::newRow("12") << "setboardname:12" << 0x1200;
    QTest::newRow("rb1, blanks trimmed") << "  setboardname:rb1 " << 0x810;
    // Removing every "setboardname:" leaves "5", hence 0x850.
    QTest::newRow("every occurrence removed") << "setboardname:setboardname:5" << 0x850;
    QTest::newRow("RB1") << "setboardname:RB1" << 0;
    // Only the blanks around the whole text are trimmed. Once the prefix is gone " 5" remains, and
    // with its blank it matches no code.
    QTest::newRow("blank before the code") << "setboardname: 5" << 0;
    QTest::newRow("capital B") << "setBoardName:5" << 0;
    QTest::newRow("not at the start") << "x setboardname:5" << 0;
    QTest::newRow("code only") << "5" << 0;
    QTest::newRow("nothing after") << "setboardname:" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TstKTabSupport::boardNameModels()
{
    QFETCH(QString, text);
    QFETCH(int, model);
    QCOMPARE(KTabSupport::boardNameModel(text), model);
}

void TstKTabSupport::boardNamesSentToTheLoader()
{
    SupportPageRig rig;
    const QHostAddress address = nextSupportLoaderAddress();
    FakeBoard board;
    // The fake loader listens before any button is pressed, since a datagram sent to a closed port
    // is lost.
    QVERIFY(board.listenAsLoader(address));
    rig.settings.core->controllerAddress = address.toString();
    rig.show();
    // The name field and its button start hidden, so the section is opened first, as an operator
    // would do.
    QTest::mouseClick(rig.page->adminToggle, Qt::LeftButton);
    LogCapture log;
    // Texts outside the table first, then one that sends: the loader sees only the codes of
    // the table, in the order sent.
    const QStringList texts{"setboardname:RB1", "setboardname:5",  "setboardname: 5",
                            "  setboardname:rb1 ", "setBoardName:5", "setboardname:12"};
    for (const QString &text : texts) {
        rig.page->boardNameField->setText(text);
        QTest::mousePress(rig.page->sendBoardNameButton, Qt::LeftButton);
    }
    // One log line per press, six in all: the texts that send nothing still reach the handler and
    // are turned down there.
    QCOMPARE(log.count(QStringLiteral("KTabSupport::sendBoardName()")), texts.size());
    // Three of the six texts have a model: the second, fourth and sixth. Waiting for at least
    // three ends the wait even if more arrive, and the exact count below then reports the surplus.
    QVERIFY(QTest::qWaitFor([&board] { return board.loaderDatagrams().size() >= 3; }, 10000));
    // The model datagram: 0x55, the code's high and low byte.
    const QList<QByteArray> expected{QByteArray("\x55\x08\x50", 3), QByteArray("\x55\x08\x10", 3),
                                     QByteArray("\x55\x12\x00", 3)};
    QCOMPARE(board.loaderDatagrams().size(), 3);
    // 0x850 is sent as 0x08 0x50. Only the first three bytes are compared, whatever follows them.
    // The expected arrays are given their length because 0x1200 ends in a zero byte, which a plain
    // C string would lose.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(board.loaderDatagrams()[i].bytes.left(3), expected[i]);
    QVERIFY(log.contains(QStringLiteral("sent::model 0x850")));
    QVERIFY(log.contains(QStringLiteral("sent::model 0x810")));
    QVERIFY(log.contains(QStringLiteral("sent::model 0x1200")));
}

void TstKTabSupport::timersOnHide()
{
    SupportPageRig rig(supportItem("host=\"h.test\" enabled=\"yes\""));
    rig.show();
    QVERIFY(rig.page->tunnelTimerId != -1);
    QVERIFY(rig.page->firmwareTimer.isActive());
    QCOMPARE(rig.page->firmwareTimer.interval(), 100);
    // Remote access open: the tunnels keep their timer on a hidden page.
    rig.page->hide();
    QVERIFY(rig.page->tunnelTimerId != -1);
    QVERIFY(!rig.page->firmwareTimer.isActive());
    rig.page->show();
    QVERIFY(rig.page->firmwareTimer.isActive());
    // Switched off: hiding stops both.
    rig.page->accessSwitch->setChecked(false);
    // The timers are looked at only after the hide, so the test leaves open whether the switch or
    // the hide ends the tunnel timer.
    rig.page->hide();
    QCOMPARE(rig.page->tunnelTimerId, -1);
    QVERIFY(!rig.page->firmwareTimer.isActive());
}

void TstKTabSupport::showFollowsTheItemAgain()
{
    SupportPageRig open(supportItem("host=\"h.test\" enabled=\"yes\""));
    open.show();
    // The click changes the switch on the page but not the stored item, which still says "yes", so
    // the next show turns access on again.
    QTest::mouseClick(open.page->accessSwitch, Qt::LeftButton);
    QVERIFY(!open.page->accessSwitch->isChecked());
    open.page->hide();
    open.page->show();
    QVERIFY(open.page->accessSwitch->isChecked());
    QVERIFY(open.page->tunnelTimerId != -1);

    // The first rig is still alive, so this one saves "plasma-3015" as the name to restore. Locals
    // are destroyed in reverse order: this rig goes first, and the first rig then puts the real
    // name back.
    SupportPageRig closed(supportItem("host=\"h.test\" enabled=\"no\""));
    closed.show();
    QTest::mouseClick(closed.page->accessSwitch, Qt::LeftButton);
    QVERIFY(closed.page->accessSwitch->isChecked());
    closed.page->hide();
    closed.page->show();
    QVERIFY(!closed.page->accessSwitch->isChecked());
    // A hide keeps the tunnel timer while the switch is on, as timersOnHide() shows, so here it is
    // the show that has to leave no timer running.
    QCOMPARE(closed.page->tunnelTimerId, -1);
}

void TstKTabSupport::returnAndEscapeKeepTheBlocks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("profile name, Return") << "profile" << int(Qt::Key_Return);
    QTest::newRow("profile name, Escape") << "profile" << int(Qt::Key_Escape);
    QTest::newRow("controller UID, Enter") << "uid" << int(Qt::Key_Enter);
    QTest::newRow("host, Return") << "host" << int(Qt::Key_Return);
    QTest::newRow("board name, Return") << "board" << int(Qt::Key_Return);
    QTest::newRow("board name, Escape") << "board" << int(Qt::Key_Escape);
}

void TstKTabSupport::returnAndEscapeKeepTheBlocks()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    SupportPageRig rig;
    rig.show();
    // Without this the board name field is hidden and its rows would fail the visibility checks.
    QTest::mouseClick(rig.page->adminToggle, Qt::LeftButton);
    QLineEdit *edit = field == "profile" ? rig.page->profileNameField
                      : field == "uid"   ? rig.page->controllerUIDField
                      : field == "host"  ? rig.page->supportHostField
                                         : rig.page->boardNameField;
    QWidget *block = rig.blockOf(edit);
    QVERIFY(block->isVisible());
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    edit->setFocus();
    // The host field is read-only and takes no text, but Return must still finish its editing
    // once.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key(key));
    // A key that a line edit leaves unhandled goes on to its parent widget, and a QDialog there
    // would close on Escape. The block has to be visible still after the key.
    QVERIFY(block->isVisible());
    QVERIFY(edit->isVisible());
    // Escape does not finish editing in a QLineEdit, so no count is expected for it.
    if (key != Qt::Key_Escape)
        QCOMPARE(finished.count(), 1);
}

void TstKTabSupport::noSerialPort()
{
    // Access is on while the port list is empty; the remaining fields must be filled all the same.
    SupportPageRig rig(supportItem("host=\"h.test\" enabled=\"yes\""), true);
    rig.show();
    QCOMPARE(rig.page->serialPortBox->count(), 0);
    QVERIFY(rig.page->serialPorts.isEmpty());
    QCOMPARE(rig.page->controllerUIDField->text(), QStringLiteral("ffffffffffffffff"));
    QCOMPARE(rig.page->baudRate->currentText(), QStringLiteral("115200"));
}

void TstKTabSupport::tunnelsEndWithThePage()
{
    SupportPageRig rig;
    // A client that runs until it is ended: it reads its input, which never ends.
    rig.page->sshProcess->start(QStringLiteral("cat"), QStringList());
    rig.page->noMachineProcess->start(QStringLiteral("cat"), QStringList());
    // processId() is 0 until the process runs, and kill() with 0 addresses the test's own process
    // group, which would make the check below succeed for the wrong reason.
    QVERIFY(rig.page->sshProcess->waitForStarted());
    QVERIFY(rig.page->noMachineProcess->waitForStarted());
    // Copied now, because the QProcess objects go with the page.
    const qint64 ssh = rig.page->sshProcess->processId();
    const qint64 noMachine = rig.page->noMachineProcess->processId();
    // Signal 0 sends nothing and only asks whether the process exists, which proves the client was
    // running before the page is deleted.
    QVERIFY(::kill(pid_t(ssh), 0) == 0);
    delete rig.page;
    rig.page = nullptr;
    // -1 means the process no longer exists. An ended process that nobody has waited for would
    // still be found, so the page has to both end its clients and collect them before its deletion
    // returns.
    QCOMPARE(::kill(pid_t(ssh), 0), -1);
    QCOMPARE(::kill(pid_t(noMachine), 0), -1);
}

ZEL_TEST(TstKTabSupport)
#include "tst_ktabsupport.moc"
