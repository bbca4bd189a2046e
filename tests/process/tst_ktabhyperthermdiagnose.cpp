// The power-supply diagnostics page on the real link with a recording transport, offscreen:
// the replies are fed to the link as the supply frames them and the page's polls are driven by
// the test (refresh). Frames worked out by hand: wake 0 "0850" 205 = 0xCD, "072" 0x99, "028"
// 0x9A, "003" 0x93, "079" 0xA0, "100" 0x91, "098" 0xA1, "094" 0x9D, "099" 0xA2, "001" 0x91,
// "097" 0xA0, "002" 0x92.
#include "supplypagesrig.h"

#include <process/gui/ktabhyperthermdiagnose.h>
#include <screen/kframe.h>
#include <screen/slabel.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace
{

// These are the six frames that one refresh() queues, in order. Command 100 is also among the
// requests of show(), so after a show it may already be waiting when the first poll comes.
const QStringList Polls{">0850CD<", ">07299<", ">0289A<", ">00393<", ">079A0<", ">10091<"};

// The value labels by the names the tables below use.
SLabel *field(KTabHyperthermDiagnose &page, const QString &name)
{
    // Captions alone would not do as keys: "Chopper A" stands in both the status and the
    // temperatures frame, so temperatures carry a "T " in front. "Plasma Cutflow" and its like
    // mean the manual pressures, while the automatic ones go by the part in brackets, such as "Cut
    // Gas #1".
    const QHash<QString, SLabel *> fields{
        {"Line Voltage", page.lineVoltage},
        {"Current Setpoint", page.currentSetpoint},
        {"Corner Current", page.cornerCurrent},
        {"Chopper A", page.chopperACurrent},
        {"Chopper B", page.chopperBCurrent},
        {"PWM A", page.pwmA},
        {"PWM B", page.pwmB},
        {"WorkLead", page.workLead},
        {"Coolant Flow", page.coolantFlow},
        {"PS State Code", page.stateCode},
        {"Last Error Codes", page.lastErrorCodes},
        {"T Chopper A", page.chopperATemperature},
        {"T Chopper B", page.chopperBTemperature},
        {"T Coolant", page.coolantTemperature},
        {"T Transformer", page.transformerTemperature},
        {"Plasma Inlet Gas", page.plasmaInletGas},
        {"Shield Inlet Gas", page.shieldInletGas},
        {"Power Supply Rev", page.supplyRevision},
        {"Gas Console Rev", page.gasConsoleRevision},
        {"Plasma Cutflow", page.manualPlasmaCutflow},
        {"Plasma Preflow", page.manualPlasmaPreflow},
        {"Shield Cutflow", page.manualShieldCutflow},
        {"Shield Preflow", page.manualShieldPreflow},
        {"Cut Gas #1", page.autoPlasmaCutflow},
        {"Cut Gas #2", page.autoPlasmaPreflow},
        {"Mixed Gas #1", page.autoShieldCutflow},
        {"Mixed Gas #2", page.autoShieldPreflow},
    };
    // An unknown name gives a null pointer, so a caller has to check the result before using it,
    // or a misspelt table row would crash the test.
    return fields.value(name);
}

// Presses `key` on `page`; whether the page took the press.
bool pressKey(QWidget &page, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Qt creates an event as accepted. Clearing that first means isAccepted() is true afterwards
    // only if a receiver really accepted the key.
    press.ignore();
    QCoreApplication::sendEvent(&page, &press);
    return press.isAccepted();
}

} // namespace

// Data passes through the page in two steps. A reply is first parsed and stored by the link, and
// the labels change only at the next refresh(), so the tests feed replies and then poll. In the
// other direction show(), refresh() and the buttons put frames into the link's queue, where the
// tests read them before or after driving ticks by hand.
class TstKTabHyperthermDiagnose : public QObject
{
    Q_OBJECT

private slots:
    void showQueuesItsRequests();
    void layout();
    void repliesFillTheLabels_data();
    void repliesFillTheLabels();
    void gasFlowsOfWrongShapeAreReported();
    void eachTickPollsAndHideStops();
    void aWaitingPollIsNotQueuedAgain();
    void testButtons_data();
    void testButtons();
    void spaceReplaysTheRecordedOutput_data();
    void spaceReplaysTheRecordedOutput();
    void replayFolderWithoutTheSetting();
    void hiddenPagePassesKeysOn();
    void silentOrGarbledSupplyShows();
    void replyViewFollowsNewLines();
};

// Each show queues the one-time requests again but keeps the widgets, which the unchanged
// statusFrame pointer confirms. The link state, set to 3 before the show, must still be 3 after
// it.
void TstKTabHyperthermDiagnose::showQueuesItsRequests()
{
    SupplyPagesRig rig;
    rig.core->plasma_control = 3;
    rig.drain();
    rig.link().setLinkState(3);
    KTabHyperthermDiagnose page;
    page.show();
    QVERIFY(page.built);
    QVERIFY(page.refreshTimer() != 0);
    const QStringList requests{">00191<", ">097A0<", ">10091<", ">095130 100 0 0 0 0 0 0 E3<",
                               ">098A1<", ">0949D<", ">099A2<", ">00292<"};
    QCOMPARE(rig.link().queuedTexts(), requests);
    // The handshake is the communication page's business.
    QCOMPARE(rig.link().linkState(), 3);
    KFrame *frame = page.statusFrame;
    page.hide();
    rig.drain();
    rig.core->plasma_control = 0;
    page.show();
    QCOMPARE(page.statusFrame, frame);
    QStringList withoutProcess = requests;
    // Index 3 is the cut process frame. With plasma_control at 0 it is left out and the other
    // seven requests keep their order.
    withoutProcess.removeAt(3);
    QCOMPARE(rig.link().queuedTexts(), withoutProcess);
}

void TstKTabHyperthermDiagnose::layout()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    // One entry for each frame of the page: where it sits in the page's grid, how wide it is, and
    // the captions of its own grid from row 0 down. The first caption is the title.
    struct Cell {
        KFrame *frame;
        int row, column, rowSpan, width;
        QStringList rows;
    };
    // The row spans interlock: the status frame fills rows 0 and 1 of column 0, so the statistics
    // start in row 2, while the pressures fill rows 1 and 2 of column 2 below the gas types.
    // Changing one span moves its neighbours.
    const QList<Cell> cells{
        {page.statusFrame,
         0,
         0,
         2,
         335,
         {"Power Supply Status", "Line Voltage", "Current Setpoint", "Corner Current",
          "Chopper A", "Chopper B", "PWM A", "PWM B", "WorkLead", "Coolant Flow",
          "PS State Code", "Last Error Codes"}},
        {page.temperaturesFrame,
         0,
         1,
         1,
         305,
         {"Temperatures", "Chopper A", "Chopper B", "Coolant", "Transformer"}},
        {page.gasTypesFrame, 0, 2, 1, 365, {"Gas Types", "Plasma Inlet Gas", "Shield Inlet Gas"}},
        {page.revisionsFrame,
         1,
         1,
         1,
         305,
         {"Software Revisions", "Power Supply Rev", "Gas Console Rev"}},
        {page.pressuresFrame,
         1,
         2,
         2,
         365,
         {"Gas Pressures (Manual)", "Plasma Cutflow", "Plasma Preflow", "Shield Cutflow",
          "Shield Preflow", "Gas Pressures (Auto)", "Plasma Cutflow (Cut Gas #1)",
          "Plasma Preflow (Cut Gas #2)", "Shield Cutflow (Mixed Gas #1)",
          "Shield Preflow (Mixed Gas #2)"}},
        {page.statisticsFrame,
         2,
         0,
         1,
         335,
         {"Power Supply Statistics", "Arc On Time", "System On Time", "Total Starts Counter",
          "Total Start Errors", "Total Ramp Errors"}},
    };
    for (const Cell &cell : cells) {
        const QString title = cell.rows.first();
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        page.grid->getItemPosition(page.grid->indexOf(cell.frame), &row, &column, &rowSpan,
                                   &columnSpan);
        QCOMPARE(QList<int>({row, column, rowSpan}),
                 QList<int>({cell.row, cell.column, cell.rowSpan}));
        QCOMPARE(cell.frame->width(), cell.width);
        QCOMPARE(cell.frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(cell.frame->frameShadow(), QFrame::Raised);
        QCOMPARE(cell.frame->lineWidth(), 2);
        auto *g = qobject_cast<QGridLayout *>(cell.frame->layout());
        QVERIFY(g);
        for (int r = 0; r < cell.rows.size(); ++r) {
            auto *caption = qobject_cast<QLabel *>(g->itemAtPosition(r, 0)->widget());
            QVERIFY2(caption, qPrintable(title));
            QCOMPARE(caption->text(), cell.rows.at(r));
            // The pressures frame has a second heading in the middle, "Gas Pressures (Auto)" in
            // row 5, so testing for row 0 alone is not enough.
            const bool heading = r == 0 || cell.rows.at(r).startsWith("Gas Pressures");
            if (heading) {
                // On the 0 to 99 weight scale 75 is QFont::Bold. A heading spans both columns and
                // has no value label, hence the continue before column 1 is read.
                QCOMPARE(caption->font().weight(), 75);
                int span = 0, rr = 0, cc = 0, rs = 0;
                g->getItemPosition(g->indexOf(caption), &rr, &cc, &rs, &span);
                QCOMPARE(span, 2);
                continue;
            }
            auto *value = qobject_cast<QLabel *>(g->itemAtPosition(r, 1)->widget());
            QVERIFY2(value, qPrintable(cell.rows.at(r)));
            QCOMPARE(value->width(), 100);
            QCOMPARE(value->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            // Before a reply has come the values are empty, not zero, so the operator can tell
            // "nothing known" from a reading of 0.
            QCOMPARE(value->text(), QString());
        }
    }
    // The list of error codes can be longer than the 100 px of its label, so it wraps inside a
    // fixed height of 30.
    QVERIFY(page.lastErrorCodes->wordWrap());
    QCOMPARE(page.lastErrorCodes->height(), 30);
    const QList<QPair<QPushButton *, QString>> buttons{{page.cutflowOnButton, "Test Cutflow ON"},
                                                       {page.cutflowOffButton, "Test Cutflow OFF"},
                                                       {page.preflowOnButton, "Test Preflow ON"},
                                                       {page.preflowOffButton, "Test Preflow OFF"}};
    for (int i = 0; i < buttons.size(); ++i) {
        // Two buttons a row from row 3, ON at the left and OFF at the right: i = 1 gives row 3,
        // column 1 and i = 2 gives row 4, column 0.
        QCOMPARE(page.grid->itemAtPosition(3 + i / 2, i % 2)->widget(), buttons.at(i).first);
        QCOMPARE(buttons.at(i).first->text(), buttons.at(i).second);
    }
    QCOMPARE(qobject_cast<QLabel *>(page.grid->itemAtPosition(5, 0)->widget())->text(),
             QString("Hypertherm Reply Log"));
    QCOMPARE(page.grid->itemAtPosition(6, 1)->widget(), page.replyLog);
    QCOMPARE(page.replyLog->height(), 300);
    QCOMPARE(page.grid->rowStretch(6), 1);
    QCOMPARE(page.grid->columnStretch(2), 1);
}

// A reply is a three-digit command followed directly by its data, so "0027" is command 002 with
// the data 7, and "028130" is command 028 with 130.
void TstKTabHyperthermDiagnose::repliesFillTheLabels_data()
{
    // Replies by their data part, as the supply frames them; "|" is a poll between them. Then
    // the labels as "name=text" after a last poll.
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("status 7") << QStringList{"0027"} << QStringList{"PS State Code=Steady State"};
    QTest::newRow("status 0") << QStringList{"0020"} << QStringList{"PS State Code=Idle"};
    QTest::newRow("status 18")
        << QStringList{"00218"} << QStringList{"PS State Code=System Leak Check"};
    // The code 19 has no text. The label keeps the one from the poll before and is neither cleared
    // nor filled with the number.
    QTest::newRow("status 19 leaves it")
        << QStringList{"0027", "|", "00219"} << QStringList{"PS State Code=Steady State"};
    QTest::newRow("control data")
        << QStringList{"100LVO230 CAT45"} << QStringList{"Line Voltage=230", "T Chopper A=45"};
    // Command 072 has priority for the line voltage: its 231 beats the LVO230 of the same poll,
    // and the LVO229 of a later poll does not replace it either.
    QTest::newRow("control voltage wins")
        << QStringList{"100LVO230 CAT45", "072231", "|", "100LVO229"}
        << QStringList{"Line Voltage=231", "T Chopper A=45"};
    // The parts are found by their tag and not by their place, so the order is free, and the
    // unknown XYZ12 is passed over.
    QTest::newRow("control data tags")
        << QStringList{"100CAT1 CBT2 LVO3 CFL4 CTP5 TTP6 CAC7 CBC8 WLC9 PWMA10 PWMB11 XYZ12"}
        << QStringList{"T Chopper A=1", "T Chopper B=2", "Line Voltage=3", "Coolant Flow=4",
                       "T Coolant=5",   "T Transformer=6", "Chopper A=7",  "Chopper B=8",
                       "WorkLead=9",    "PWM A=10",        "PWM B=11"};
    // Every occurrence of the tag goes.
    QTest::newRow("tag removed everywhere")
        << QStringList{"100CAT4CAT5"} << QStringList{"T Chopper A=45"};
    // The data "1 6" holds two gas numbers, plasma first and shield second: 1 is shown as Oxygen
    // and 6 as Nitrogen.
    QTest::newRow("inlet gases") << QStringList{"0981 6"}
                                 << QStringList{"Plasma Inlet Gas=Oxygen", "Shield Inlet Gas=Nitrogen"};
    // Exactly two numbers are wanted. "2 3 4" is dropped as a whole, so not even its first two
    // reach the labels.
    QTest::newRow("three gases change nothing")
        << QStringList{"0981 6", "|", "0982 3 4"}
        << QStringList{"Plasma Inlet Gas=Oxygen", "Shield Inlet Gas=Nitrogen"};
    // The two numbers are judged apart: 9 is not in the table and leaves Oxygen standing, while 2
    // still changes the shield gas to Methane.
    QTest::newRow("gas outside the table")
        << QStringList{"0981 6", "|", "0989 2"}
        << QStringList{"Plasma Inlet Gas=Oxygen", "Shield Inlet Gas=Methane"};
    // The reply has six numbers. The first four go to the labels in the order Cut Gas #1, Cut Gas
    // #2, Mixed Gas #1, Mixed Gas #2.
    QTest::newRow("gas flows") << QStringList{"09910 20 30 40 50 60"}
                               << QStringList{"Cut Gas #1=10", "Cut Gas #2=20", "Mixed Gas #1=30",
                                              "Mixed Gas #2=40"};
    QTest::newRow("versions") << QStringList{"001A1 B2 C3"}
                              << QStringList{"Power Supply Rev=A1", "Gas Console Rev=B2"};
    // A single part fills neither label, not even the supply's own revision, which would be the
    // first part.
    QTest::newRow("one version part") << QStringList{"001A1"}
                                      << QStringList{"Power Supply Rev=", "Gas Console Rev="};
    QTest::newRow("corner current") << QStringList{"09750"} << QStringList{"Corner Current=50"};
    // The text begins with a blank, so the expected value after "=" has one too. Trimming it in
    // the page would fail this row.
    QTest::newRow("error codes")
        << QStringList{"13412 0 7"} << QStringList{"Last Error Codes= 12 0 7"};
    QTest::newRow("current setpoint") << QStringList{"028130"}
                                      << QStringList{"Current Setpoint=130"};
    // Both replies arrive before the same poll and the ST value of command 079 wins. It is shown
    // as the bare number 3, without a text as for command 002.
    QTest::newRow("state after status")
        << QStringList{"0027", "079ST3"} << QStringList{"PS State Code=3"};
    QTest::newRow("ps information")
        << QStringList{"079PC1 PP2 SC3 SP4 CS150"}
        << QStringList{"Plasma Cutflow=1", "Plasma Preflow=2", "Shield Cutflow=3",
                       "Shield Preflow=4", "Current Setpoint=150"};
    // For CG the place in the reply decides the label. Counted from 0, "A B C D CG55" has it at
    // place 4, which means Cut Gas #1; at another place, as in the next row, it goes to Cut Gas
    // #2.
    QTest::newRow("cut gas at 4") << QStringList{"079A B C D CG55"}
                                  << QStringList{"Cut Gas #1=55", "Cut Gas #2="};
    QTest::newRow("cut gas elsewhere") << QStringList{"079CG55"}
                                       << QStringList{"Cut Gas #1=", "Cut Gas #2=55"};
    // The same rule for MG with both in one reply: MG2 at place 4 fills Mixed Gas #1 and MG1 at
    // place 0 fills Mixed Gas #2, so the numbers come out crossed.
    QTest::newRow("mixed gas at 4 and 0")
        << QStringList{"079MG1 B C D MG2"} << QStringList{"Mixed Gas #1=2", "Mixed Gas #2=1"};
    QTest::newRow("error code in ps information")
        << QStringList{"13412 0 7", "079ER9"} << QStringList{"Last Error Codes=9"};
    // ER0 stands for no error and must not wipe the codes already shown, whereas the ER9 of the
    // row above replaces them.
    QTest::newRow("error code 0 in ps information")
        << QStringList{"13412 0 7", "079ER0"} << QStringList{"Last Error Codes= 12 0 7"};
}

void TstKTabHyperthermDiagnose::repliesFillTheLabels()
{
    QFETCH(QStringList, replies);
    QFETCH(QStringList, labels);
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    for (const QString &reply : replies) {
        // A poll in between makes the page show the first replies before the next ones arrive.
        // That is how the rows tell "left as it was" from "never filled".
        if (reply == "|")
            page.refresh();
        else
            rig.reply(reply);
    }
    page.refresh();
    for (const QString &expected : labels) {
        const QString name = expected.section('=', 0, 0);
        SLabel *label = field(page, name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(name + "=" + label->text(), expected);
    }
    // Another poll with nothing new keeps them.
    page.refresh();
    // The labels were checked for null in the loop above, so they are used directly here.
    for (const QString &expected : labels)
        QCOMPARE(field(page, expected.section('=', 0, 0))->text(), expected.section('=', 1));
}

void TstKTabHyperthermDiagnose::gasFlowsOfWrongShapeAreReported()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    LogCapture log;
    // Command 099 with five numbers where six are wanted: the reply is reported in the log with
    // its data, and none of the four labels is touched.
    rig.reply("0991 2 3 4 5");
    page.refresh();
    QVERIFY(log.contains("Error in GET_GAS_FLOWS format: 1 2 3 4 5"));
    for (SLabel *label : {page.autoPlasmaCutflow, page.autoPlasmaPreflow, page.autoShieldCutflow,
                          page.autoShieldPreflow})
        QCOMPARE(label->text(), QString());
    // Seven parts, an empty one among them, are no better.
    rig.reply("0991 2  3 4 5 6");
    page.refresh();
    // The capture still holds the first report, so two means that each bad reply was reported
    // once.
    QCOMPARE(log.count("Error in GET_GAS_FLOWS format:"), 2);
    QCOMPARE(page.autoPlasmaCutflow->text(), QString());
}

void TstKTabHyperthermDiagnose::eachTickPollsAndHideStops()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    rig.drain();
    page.refresh();
    // The show's own requests were drained before, so the queue holds one poll and nothing else.
    QCOMPARE(rig.link().queuedTexts(), Polls);
    rig.drain();
    // The page's own timer polls while shown.
    QTRY_COMPARE(rig.link().queuedTexts(), Polls);
    page.hide();
    QCOMPARE(page.refreshTimer(), 0);
}

void TstKTabHyperthermDiagnose::aWaitingPollIsNotQueuedAgain()
{
    // A silent supply with the repeat on: each command holds the link for 40 ticks while the
    // page polls every 6.25 ticks.
    SupplyPagesRig rig;
    rig.link().setResendIfNoReply(true);
    KTabHyperthermDiagnose page;
    page.show();
    // Ten polls of six frames would make sixty, while the 60 ticks driven here free the link only
    // once. Without the check for waiting frames the queue would keep growing.
    for (int poll = 0; poll < 10; ++poll) {
        page.refresh();
        for (int tick = 0; tick < 6; ++tick)
            rig.link().hprCheck();
    }
    const QStringList queued = rig.link().queuedTexts();
    // ">10091<" was queued by show() as well, so its count of 1 also shows that a poll recognises
    // a frame that something else put there.
    for (const QString &frame : Polls)
        QVERIFY2(queued.count(frame) == 1,
                 qPrintable(frame + " " + QString::number(queued.count(frame))));
}

void TstKTabHyperthermDiagnose::testButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::newRow("cutflow on") << "Test Cutflow ON" << ">0669C<";
    QTest::newRow("cutflow off") << "Test Cutflow OFF" << ">0679D<";
    QTest::newRow("preflow on") << "Test Preflow ON" << ">0649A<";
    QTest::newRow("preflow off") << "Test Preflow OFF" << ">0659B<";
}

void TstKTabHyperthermDiagnose::testButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, frame);
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    rig.drain();
    QPushButton *pressed = buttonNamed(page, button);
    QVERIFY(pressed);
    QTest::mousePress(pressed, Qt::LeftButton);
    QCOMPARE(rig.link().queuedTexts(), QStringList{frame});
}

// The file column says what is put at the replay path: a file with frames, nothing, or a folder of
// that name, which exists but cannot be opened as a file. An empty debug text means the replay is
// expected to work.
void TstKTabHyperthermDiagnose::spaceReplaysTheRecordedOutput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("debug");
    QTest::newRow("present") << "frames" << QString();
    QTest::newRow("missing") << "" << "HPR file not found, return.";
    QTest::newRow("a folder in its place") << "folder" << "Error Open file:";
}

void TstKTabHyperthermDiagnose::spaceReplaysTheRecordedOutput()
{
    QFETCH(QString, file);
    QFETCH(QString, debug);
    QTemporaryDir dev;
    QVERIFY(QDir(dev.path()).mkpath("hpr-data"));
    const QString path = dev.filePath("hpr-data/hpr-to.txt");
    if (file == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (file == "frames") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A frame a line, two in one line, and a line that is no frame. "0981 6" with its
        // blank 296 mod 256 = 0x28, "09750" 261 mod 256 = 0x05.
        out.write(">0027C9<\n");
        out.write(">0981 628<>0975005<\n");
        out.write("noise\n");
    }
    // The variable belongs to the whole process and other tests run in it, so its value is kept
    // here and put back at the end.
    const QByteArray saved = qgetenv(KTabHyperthermDiagnose::DevDirVariable);
    qputenv(KTabHyperthermDiagnose::DevDirVariable, dev.path().toLocal8Bit());
    // Each data row has its own temporary folder, so the path must be worked out from the variable
    // at the time of the call and not remembered from an earlier one.
    QCOMPARE(KTabHyperthermDiagnose::replayFile(), path);
    {
        SupplyPagesRig rig;
        KTabHyperthermDiagnose page;
        page.show();
        LogCapture log;
        QVERIFY(pressKey(page, Qt::Key_Space, " "));
        QVERIFY(log.contains("KTabHeperthermDiagnose::keyPressEvent()::SPACE"));
        if (debug.isEmpty()) {
            // Frames are picked out by their signs and not by lines: the two in one line become
            // two entries and "noise" leaves none. They take the same way as received ones, so the
            // parsed replies are filled and the checksums are counted.
            QCOMPARE(rig.link().replyLog(), (QStringList{">0027C9<", ">0981 628<", ">0975005<"}));
            QCOMPARE(rig.link().statusReply, QString("7"));
            QCOMPARE(rig.link().inletGasesReply, QString("1 6"));
            QCOMPARE(rig.link().cornerCurrentReply, QString("50"));
            QCOMPARE(rig.link().crcErrorCount(), 0);
            QVERIFY(!log.contains("HPR file"));
        } else {
            QVERIFY(log.contains(debug));
            QVERIFY(rig.link().replyLog().isEmpty());
        }
        // Other keys are taken and do nothing.
        QVERIFY(pressKey(page, Qt::Key_A, "a"));
    }
    // A null value means the variable was not set before. It is then removed, as setting it to an
    // empty text would be a different state.
    if (saved.isNull())
        qunsetenv(KTabHyperthermDiagnose::DevDirVariable);
    else
        qputenv(KTabHyperthermDiagnose::DevDirVariable, saved);
}

// Without the developer setting a debug build replays from ~/zelcnc-dev; a release build has no
// replay file, and Space does nothing there.
void TstKTabHyperthermDiagnose::replayFolderWithoutTheSetting()
{
    const QByteArray saved = qgetenv(KTabHyperthermDiagnose::DevDirVariable);
    qunsetenv(KTabHyperthermDiagnose::DevDirVariable);
    {
        SupplyPagesRig rig;
        KTabHyperthermDiagnose page;
        page.show();
        LogCapture log;
        // The key is taken in both kinds of build, even where no replay follows.
        QVERIFY(pressKey(page, Qt::Key_Space, " "));
#ifndef QT_NO_DEBUG
        QCOMPARE(KTabHyperthermDiagnose::replayFile(),
                 QDir::homePath() + "/zelcnc-dev/hpr-data/hpr-to.txt");
        // This relies on the home folder of the account that runs the test having no such replay
        // file; with one there, the page would replay it and this message would not come.
        QVERIFY(log.contains("HPR file not found, return."));
#else
        QCOMPARE(KTabHyperthermDiagnose::replayFile(), QString());
        QVERIFY(!log.contains("SPACE"));
        QVERIFY(!log.contains("HPR file"));
#endif
    }
    if (!saved.isNull())
        qputenv(KTabHyperthermDiagnose::DevDirVariable, saved);
}

void TstKTabHyperthermDiagnose::hiddenPagePassesKeysOn()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    page.hide();
    LogCapture log;
    // Once hidden, the page has to leave the key unaccepted, so that it can go on to another
    // widget, and must not start a replay.
    QVERIFY(!pressKey(page, Qt::Key_Space, " "));
    QVERIFY(!log.contains("SPACE"));
}

void TstKTabHyperthermDiagnose::silentOrGarbledSupplyShows()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    rig.reply("0027");
    page.refresh();
    QCOMPARE(page.stateCode->text(), QString("Steady State"));
    QCOMPARE(page.linkState->text(), QString());
    QCOMPARE(page.checksumErrors->text(), QString("0"));
    const QList<KFrame *> frames{page.statusFrame,    page.temperaturesFrame, page.gasTypesFrame,
                                 page.revisionsFrame, page.pressuresFrame,    page.statisticsFrame};
    for (KFrame *frame : frames)
        QVERIFY(frame->isEnabled());

    // The supply stalls: the ticks send the polls, nothing comes back. Six ticks after the
    // first unanswered frame, more than the repeat time, the values are greyed.
    for (int tick = 0; tick < 6; ++tick)
        rig.link().hprCheck();
    page.refresh();
    QCOMPARE(page.linkState->text(), QString());
    // The first of the six ticks above sent the frame, so only five had passed since. This seventh
    // tick makes it six, and the next refresh() shows the message.
    rig.link().hprCheck();
    page.refresh();
    QCOMPARE(page.linkState->text(), QString("No reply from the power supply"));
    // The message label stands outside the six frames. Inside one it would be greyed together with
    // the values it explains.
    QVERIFY(page.linkState->isEnabled());
    for (KFrame *frame : frames)
        QVERIFY(!frame->isEnabled());
    // Only the frames are switched; Qt disables the children of a disabled widget, so the labels
    // follow.
    QVERIFY(!page.stateCode->isEnabled());
    // The last values stay, greyed.
    QCOMPARE(page.stateCode->text(), QString("Steady State"));

    // A garbled supply: 28 replies with a wrong checksum are counted; they are replies.
    for (int i = 0; i < 28; ++i)
        receive(rig.link(), ">0031200<");
    page.refresh();
    QCOMPARE(page.checksumErrors->text(), QString("28"));
    QCOMPARE(page.linkState->text(), QString());
    for (KFrame *frame : frames)
        QVERIFY(frame->isEnabled());
}

void TstKTabHyperthermDiagnose::replyViewFollowsNewLines()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.show();
    // The page's widgets are shown once the layout has placed them.
    QTRY_VERIFY(page.replyLog->isVisible());
    QScrollBar *bar = page.replyLog->verticalScrollBar();
    // A hundred replies are far more than the 300 px of the view can show, which gives the scroll
    // bar a range to test with.
    for (int i = 0; i < 100; ++i)
        rig.reply(QStringLiteral("125%1").arg(i));
    page.refresh();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // The old maximum is kept to show that the new line really lengthened the text. Otherwise
    // "still at the bottom" could pass without the view having moved.
    const int before = bar->maximum();
    rig.reply("0027");
    page.refresh();
    QVERIFY(bar->maximum() > before);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(page.replyLog->toPlainText().endsWith(">0027C9<"));
    // Scrolled back to read: the view stays where the operator put it.
    bar->setValue(0);
    rig.reply("0020");
    page.refresh();
    // The view follows only while it stands at the bottom. The page must therefore look at the bar
    // before it appends, since afterwards the maximum has already grown.
    QCOMPARE(bar->value(), 0);
}

ZEL_TEST(TstKTabHyperthermDiagnose)
#include "tst_ktabhyperthermdiagnose.moc"
