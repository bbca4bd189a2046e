// The power-supply communication page on the real link with a recording transport, offscreen;
// the link's ticks are driven by the test. Frames worked out by hand: wake 0 "0850" 205 = 0xCD,
// wake 1 "0851" 0xCE, wake 3 "0853" 0xD0, the current "058130" 305 mod 256 = 0x31; the cut
// process of an empty record at 130 A "095130100000000" (blanks left out) 739 mod 256 = 0xE3.
#include "supplypagesrig.h"

#include <process/gui/ktabhyperthermcom.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QtTest>

namespace
{

// These are the ten frames that one show of the page queues, in this order. Each frame is ">", a
// three-digit command, its data if it has some, two hex digits of checksum and "<". The checksum
// is the sum of the character codes modulo 256: "004" gives 48 + 48 + 52 = 148 = 0x94, hence
// ">00494<". The tests compare the whole list, so a changed order fails as much as a missing
// frame.
const QStringList Handshake{">00494<", ">0850CD<", ">05813031<", ">00393<", ">00292<",
                            ">00191<", ">097A0<",  ">10091<",    ">07299<", ">00090<"};

} // namespace

// Each test declares its rig before its page, so the page is destroyed while the rig still stands.
// Showing the page fills the link's queue with the handshake; tests that look at later frames
// drain it first. The other direction runs through refresh(), called by the test or by the page's
// timer, which carries the link's log and state into the widgets.
class TstKTabHyperthermCom : public QObject
{
    Q_OBJECT

private slots:
    void showBuildsOnceAndQueuesTheHandshake_data();
    void showBuildsOnceAndQueuesTheHandshake();
    void layout();
    void buttonsQueueOnPress_data();
    void buttonsQueueOnPress();
    void custom_data();
    void custom();
    void resendSwitch();
    void repliesWhileHiddenAppearOnTheNextShow();
    void linkStateShown();
};

// Control 3 expects one frame more than control 0, the cut process at the end. Its blanks are sent
// but not summed: "095" is 158, "130" 148, "100" 145 and the six zeros 288, together 739, and 739
// - 512 = 227 = 0xE3.
void TstKTabHyperthermCom::showBuildsOnceAndQueuesTheHandshake_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QStringList>("queued");
    QTest::newRow("control 0") << 0 << Handshake;
    QTest::newRow("control 3") << 3
                               << (QStringList(Handshake) << ">095130 100 0 0 0 0 0 0 E3<");
}

// The widgets are made by the first show and not by the constructor, so built and replyLog are
// looked at before show(). The second show must find them again: the same log pointer and the same
// number of grid items mean nothing was built twice.
void TstKTabHyperthermCom::showBuildsOnceAndQueuesTheHandshake()
{
    QFETCH(int, control);
    QFETCH(QStringList, queued);
    SupplyPagesRig rig;
    rig.core->plasma_control = control;
    rig.drain();
    // The state is set to 4 here and to 3 before the second show, both different from the expected
    // 1, so the comparisons pass only if show() itself puts the link back to 1.
    rig.link().setLinkState(4);
    KTabHyperthermCom page;
    QVERIFY(!page.built);
    QVERIFY(!page.replyLog);
    page.show();
    QVERIFY(page.built);
    QCOMPARE(rig.link().linkState(), 1);
    QCOMPARE(rig.link().queuedTexts(), queued);
    QVERIFY(page.refreshTimer() != 0);
    QTextBrowser *log = page.replyLog;
    const int widgets = page.grid->count();

    page.hide();
    QCOMPARE(page.refreshTimer(), 0);
    rig.link().setLinkState(3);
    page.show();
    QCOMPARE(page.replyLog, log);
    QCOMPARE(page.grid->count(), widgets);
    QCOMPARE(rig.link().linkState(), 1);
    // Nothing drained the queue between the two shows, so the second handshake stands behind the
    // first: 20 frames with control 0, 22 with control 3. Repeated handshake frames are not
    // merged.
    QCOMPARE(rig.link().queuedTexts(), QStringList(queued) + queued);
    // Nothing goes out from the page itself.
    QVERIFY(rig.core->sent.size() == 2);
}

void TstKTabHyperthermCom::layout()
{
    SupplyPagesRig rig;
    KTabHyperthermCom page;
    page.show();
    // itemAtPosition() returns null for an empty cell. Passing that on as a null widget lets a
    // misplaced widget fail a comparison and not crash the test.
    const auto at = [&page](int row, int column) {
        QLayoutItem *item = page.grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    const QStringList captions{"Resend if no Reply", "HT Id String", "HT Version",
                               "Actual Current, Amps"};
    for (int row = 0; row < captions.size(); ++row) {
        auto *label = qobject_cast<QLabel *>(at(row, 0));
        QVERIFY(label);
        QCOMPARE(label->text(), captions.at(row));
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    QCOMPARE(at(0, 1), page.resendBox);
    for (QLabel *value : {page.idValue, page.versionValue, page.currentValue}) {
        QCOMPARE(value->width(), 180);
        QCOMPARE(value->text(), QString());
    }
    const QList<QPair<QPushButton *, QString>> buttons{
        {page.remoteButton, "Remote"},
        {page.helloButton, "Hello"},
        {page.wakeButton, "Wake"},
        {page.sleepButton, "Sleep"},
        {page.preflowStartButton, "Test Preflow Start"},
        {page.cutflowStartButton, "Test Cutflow Start"},
        {page.customButton, "Custom"}};
    // The buttons start below the four caption rows: Remote (i = 0) is in row 4, Wake (i = 2) in
    // row 6 and Custom (i = 6) in row 10. Column 1 holds what belongs to the button on its left,
    // so the wake id, the two stop buttons and the custom text must keep to rows 6, 8, 9 and 10.
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(at(4 + i, 0), buttons.at(i).first);
        QCOMPARE(buttons.at(i).first->text(), buttons.at(i).second);
    }
    for (QPushButton *fixed : {page.remoteButton, page.helloButton, page.wakeButton,
                               page.sleepButton, page.customButton})
        QCOMPARE(fixed->width(), 130);
    QCOMPARE(at(6, 1), page.wakeId);
    QCOMPARE(page.wakeId->minimum(), 0);
    QCOMPARE(page.wakeId->maximum(), 4);
    QCOMPARE(at(8, 1), page.preflowStopButton);
    QCOMPARE(page.preflowStopButton->text(), QString("Test Preflow Stop"));
    QCOMPARE(at(9, 1), page.cutflowStopButton);
    QCOMPARE(page.cutflowStopButton->text(), QString("Test Cutflow Stop"));
    QCOMPARE(at(10, 1), page.customText);
    QCOMPARE(qobject_cast<QLabel *>(at(0, 2))->text(), QString("Hypertherm Reply Log"));
    QCOMPARE(at(1, 2), page.replyLog);
    QCOMPARE(page.replyLog->size(), QSize(400, 400));
    // Row 11, just below the last button, and the log's column 2 take the spare space, which keeps
    // the captions and buttons together at the top left.
    QCOMPARE(page.grid->rowStretch(11), 1);
    QCOMPARE(page.grid->columnStretch(2), 1);
}

// The wake id counts only in the Wake rows. The box accepts 0 to 4, but 4 has to give the frame of
// 0, ">0850CD<"; a plain "0854" would sum to 209 = 0xD1.
void TstKTabHyperthermCom::buttonsQueueOnPress_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("wakeId");
    QTest::addColumn<QString>("frame");
    QTest::newRow("remote") << "Remote" << 0 << ">00494<";
    QTest::newRow("hello") << "Hello" << 0 << ">00090<";
    QTest::newRow("wake 1") << "Wake" << 1 << ">0851CE<";
    QTest::newRow("wake 3") << "Wake" << 3 << ">0853D0<";
    QTest::newRow("wake 4 is wake 0") << "Wake" << 4 << ">0850CD<";
    QTest::newRow("sleep") << "Sleep" << 0 << ">0869E<";
    QTest::newRow("preflow start") << "Test Preflow Start" << 0 << ">0649A<";
    QTest::newRow("preflow stop") << "Test Preflow Stop" << 0 << ">0659B<";
    QTest::newRow("cutflow start") << "Test Cutflow Start" << 0 << ">0669C<";
    QTest::newRow("cutflow stop") << "Test Cutflow Stop" << 0 << ">0679D<";
}

void TstKTabHyperthermCom::buttonsQueueOnPress()
{
    QFETCH(QString, button);
    QFETCH(int, wakeId);
    QFETCH(QString, frame);
    SupplyPagesRig rig;
    KTabHyperthermCom page;
    page.show();
    // show() has just queued the handshake. Without this drain the queue could not equal the
    // single frame of the button.
    rig.drain();
    page.wakeId->setValue(wakeId);
    QPushButton *pressed = buttonNamed(page, button);
    QVERIFY(pressed);
    // Pressed down is enough; the release adds nothing.
    QTest::mousePress(pressed, Qt::LeftButton);
    QCOMPARE(rig.link().queuedTexts(), QStringList{frame});
    QTest::mouseRelease(pressed, Qt::LeftButton);
    QCOMPARE(rig.link().queuedTexts(), QStringList{frame});
}

// Blank or empty text queues nothing even with the password accepted. Other text is queued
// unchanged, with no frame signs, checksum or trimming. Without the password nothing is queued and
// the log view gets one line saying so.
void TstKTabHyperthermCom::custom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("log");
    QTest::newRow("blanks") << " \t  " << true << QStringList() << QString();
    QTest::newRow("empty") << "" << true << QStringList() << QString();
    QTest::newRow("frame as typed") << ">00494<" << true << QStringList{">00494<"} << QString();
    // Not framed, blanks kept: what was typed goes on the wire.
    QTest::newRow("no framing added") << " 003 " << true << QStringList{" 003 "} << QString();
    QTest::newRow("without the password")
        << ">0669C<" << false << QStringList()
        << QString(KTabHyperthermCom::CustomLockedLine);
}

void TstKTabHyperthermCom::custom()
{
    QFETCH(QString, text);
    QFETCH(bool, password);
    QFETCH(QStringList, queued);
    QFETCH(QString, log);
    SupplyPagesRig rig;
    // The answer to the password question is fixed before the press. The refusal line must then
    // stand in the view without a call of refresh().
    rig.core->setPasswordAccepted(password);
    KTabHyperthermCom page;
    page.show();
    rig.drain();
    page.customText->setText(text);
    QTest::mousePress(page.customButton, Qt::LeftButton);
    QCOMPARE(rig.link().queuedTexts(), queued);
    QCOMPARE(page.replyLog->toPlainText(), log);
}

// A click moves the box only between unchecked and checked, so the partial state is handed
// straight to changeResend().
void TstKTabHyperthermCom::resendSwitch()
{
    SupplyPagesRig rig;
    KTabHyperthermCom page;
    page.show();
    page.resendBox->click();
    QVERIFY(page.resendBox->isChecked());
    QVERIFY(rig.link().resendIfNoReply());
    page.resendBox->click();
    QVERIFY(!rig.link().resendIfNoReply());
    // Any state but unchecked switches the repeat on.
    page.changeResend(Qt::PartiallyChecked);
    QVERIFY(rig.link().resendIfNoReply());
    page.changeResend(Qt::Unchecked);
    QVERIFY(!rig.link().resendIfNoReply());
}

void TstKTabHyperthermCom::repliesWhileHiddenAppearOnTheNextShow()
{
    SupplyPagesRig rig;
    KTabHyperthermCom page;
    page.show();
    page.hide();
    // With the repeat on and no answer, "remote" goes out and is repeated after five ticks.
    rig.link().setResendIfNoReply(true);
    // The first tick sends the head of the queue, ">00494<"; the next five use up the repeat time,
    // so the sixth writes the "repeat to HT:" line that opens the expected log.
    for (int tick = 0; tick < 6; ++tick)
        rig.link().hprCheck();
    rig.reply("0027");
    // Error code 12 with a wrong checksum, in two chunks.
    receive(rig.link(), ">003");
    // The link has to keep ">003" until the rest arrives, since the log expects one line and not
    // two pieces. "00312" sums to 246 = 0xF6, so the "00" at its end is wrong, yet the frame is
    // logged.
    receive(rig.link(), "1200<");
    rig.reply("004");
    // The reply to 004 makes two lines, the frame itself and the "REMOTE ACCEPTED!" message.
    const QString expected = "repeat to HT:\t>00494<\n>0027C9<\n>0031200<\n>00494<\n"
                             "REMOTE ACCEPTED!";
    QCOMPARE(rig.link().replyLog().join('\n'), expected);
    QCOMPARE(page.replyLog->toPlainText(), QString());

    page.show();
    QTRY_COMPARE(page.replyLog->toPlainText(), expected);
    // The page takes the lines out of the link as it shows them. That is why a further refresh()
    // adds nothing, and why lines that came while it was hidden wait in the link.
    QVERIFY(rig.link().replyLog().isEmpty());
    // Later frames come after, each once.
    rig.reply("0020");
    QTRY_COMPARE(page.replyLog->toPlainText(), expected + "\n>0020C2<");
    page.refresh();
    QCOMPARE(page.replyLog->toPlainText(), expected + "\n>0020C2<");
}

void TstKTabHyperthermCom::linkStateShown()
{
    SupplyPagesRig rig;
    KTabHyperthermCom page;
    page.show();
    page.refresh();
    QCOMPARE(page.linkState->text(), QString());
    QCOMPARE(page.checksumErrors->text(), QString("0"));
    QCOMPARE(page.grid->itemAtPosition(13, 1)->widget(), page.checksumErrors);
    // Remote goes out and nothing answers for seven ticks.
    for (int tick = 0; tick < 7; ++tick)
        rig.link().hprCheck();
    page.refresh();
    QCOMPARE(page.linkState->text(), QString("No reply from the power supply"));
    for (QLabel *value : {page.idValue, page.versionValue, page.currentValue})
        QVERIFY(!value->isEnabled());
    // A frame with a wrong checksum is still an answer: it raises the error count to 1 and at the
    // same time clears the message and enables the values again.
    receive(rig.link(), ">0031200<");
    page.refresh();
    QCOMPARE(page.linkState->text(), QString());
    QCOMPARE(page.checksumErrors->text(), QString("1"));
    QVERIFY(page.idValue->isEnabled());
}

ZEL_TEST(TstKTabHyperthermCom)
#include "tst_ktabhyperthermcom.moc"
