// The saw-cutting strip on a real core object and the fixture profile: the program built from
// the item "cnc-saw-cutting" (lift rule, X and Y saw, first cut left out, plunge, tool change),
// the direct run asked through the core object, the job file written into the first writable
// job folder and loaded, the displays' validation colours, storing and loading the item.
#include "sawrig.h"

#include <cam/gui/ksawcutting.h>
#include <core/kxmlitem.h>
#include <screen/k2display.h>
#include <screen/ksvgtoggleswitch.h>
#include <support/factorytheme.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QtTest>

namespace
{

// Drives the saw-cutting strip through its own displays, switch and play(), then compares what
// reaches the core object with literal program lines. A test sets up a rig with an optional stored
// item, builds the strip on it, presses play and reads back the confirmed direct run, the loads,
// the question asked or the messages. The expected programs are put together from Head, one block
// per cut and Tail, so a change in number padding or line order fails the comparison. The rig has
// to exist before the strip, because the strip takes its values from the rig's item while it is
// being constructed.
const QString Question = QStringLiteral("Run Saw cutting macro. Are you sure?");
const QString Lift = QStringLiteral("G90 G53 G0 Z [#5433 - 0.5]");
const QStringList Head = {"G90", "N01 G90 G53 G0 Z [#5433 - 0.5]", "M220 (turn on saw-X)"};
const QStringList Tail = {"M222 (turn off saw)", "M420 (go to parking)", "M30"};

// The attributes go into the element as raw XML, so callers pass them complete with names and
// quotes. An attribute that is left out stays absent from the item, which is how the rows below
// reach the defaults.
QByteArray sawItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-saw-cutting\" " + attributes + ">0</value>\n";
}

// One cut along X at `y` from X 0 to X 1000 with the machine-coordinate lift.
QStringList xCut(const char *y)
{
    // The caller passes `y` already padded to five characters, such as "  0.0" or " 10.0", because
    // the lines are compared as exact text. F1000.0 is the feed expected when the item has no
    // cut-speed, and there is no plunge line because no thickness is set.
    return {QStringLiteral("G90 G0 X  0.0 Y%1").arg(QLatin1String(y)), "G90 G0 Z0",
            QStringLiteral("G90 G1 X1000.0 Y%1 F1000.0").arg(QLatin1String(y)), Lift};
}

// Validation colours are read from the palette's Window role, as lower-case "#rrggbb" text.
QString background(const K2Display *display)
{
    return display->palette().color(QPalette::Window).name();
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row.
// Every test makes its own rig, so no item, folder setting or recorded call carries over to the
// next one.
class TstKSawCutting : public QObject
{
    Q_OBJECT

private slots:
    void directRunLines_data();
    void directRunLines();
    void notBuilt_data();
    void notBuilt();
    void typedValuesStored();
    void invalidDisplayBlocksPlay();
    void initShowsItem();
    void lineEndsRepaired();
    void jobWrittenAndLoaded();
    void jobWriteFails();
    void noWritableFolder();
    void fieldsAndCaptionsRead();
};

void TstKSawCutting::directRunLines_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("three cuts") << QByteArray("cuts=\"3\" distance=\"10\" axis=\"0\"")
                                << Head + xCut("  0.0") + xCut(" 10.0") + xCut(" 20.0") + Tail;
    // Leaving out the first cut shifts the series by one distance and keeps the count: three cuts
    // at distance 10 land on Y 10, 20 and 30, not on 10 and 20. The missing axis attribute selects
    // the X saw.
    QTest::newRow("first left out") << QByteArray("cuts=\"3\" distance=\"10\" skip-1st=\"1\"")
                                    << Head + xCut(" 10.0") + xCut(" 20.0") + xCut(" 30.0") + Tail;
    // With zero cuts the saw still moves to the start of the first line, but there is no descent
    // to Z0, no cutting move and no second lift.
    QTest::newRow("no cuts") << QByteArray("cuts=\"0\" distance=\"10\"")
                             << Head + QStringList{"G90 G0 X  0.0 Y  0.0"} + Tail;
    // A negative count acts as no cuts, and leaving out the first one also drops the positioning
    // move, so only the head and tail remain.
    QTest::newRow("no cuts, first left out")
        << QByteArray("cuts=\"-2\" distance=\"10\" skip-1st=\"1\"") << Head + Tail;
    QTest::newRow("cuts not a number: one")
        << QByteArray("cuts=\"many\" distance=\"10\"") << Head + xCut("  0.0") + Tail;
    // A thickness of 2 adds a separate move down to Z-2.00 at down-speed, between the rapid to Z0
    // and the cut. The cut itself runs at cut-speed, so the two feeds must not be swapped.
    QTest::newRow("plunge") << QByteArray("cuts=\"1\" distance=\"10\" thickness=\"2\" "
                                          "down-speed=\"500\" cut-speed=\"800\"")
                            << Head +
                                   QStringList{"G90 G0 X  0.0 Y  0.0", "G90 G0 Z0",
                                               "G90 G1 Z-2.00 F500.0",
                                               "G90 G1 X1000.0 Y  0.0 F800.0", Lift} +
                                   Tail;
    // With move-to-top at 0 and a tool-lift of 5, "Z 5.00" in work coordinates replaces the
    // machine-coordinate lift in both places: on the N01 line and after each cut.
    const QStringList toolLift = {"G90",
                                  "N01 G90 G0 Z 5.00",
                                  "M220 (turn on saw-X)",
                                  "G90 G0 X  0.0 Y  0.0",
                                  "G90 G0 Z0",
                                  "G90 G1 X1000.0 Y  0.0 F1000.0",
                                  "G90 G0 Z 5.00",
                                  "G90 G0 X  0.0 Y 10.0",
                                  "G90 G0 Z0",
                                  "G90 G1 X1000.0 Y 10.0 F1000.0",
                                  "G90 G0 Z 5.00"};
    QTest::newRow("tool lift")
        << QByteArray("cuts=\"2\" distance=\"10\" move-to-top=\"0\" tool-lift=\"5\"")
        << toolLift + Tail;
    // Without a tool-lift value there is no height to lift to, so the machine-coordinate lift is
    // used even though move-to-top is 0.
    QTest::newRow("tool lift missing") << QByteArray("cuts=\"1\" distance=\"10\" move-to-top=\"0\"")
                                       << Head + xCut("  0.0") + Tail;
    // A move-to-top of 1 takes precedence, and the tool-lift of 5 has no effect.
    QTest::newRow("move to top not zero")
        << QByteArray("cuts=\"1\" distance=\"10\" move-to-top=\"1\" tool-lift=\"5\"")
        << Head + xCut("  0.0") + Tail;
    // The X saw takes its tool from tool-x, so T3 is expected and the 4 in tool-y is ignored. The
    // change comes after the lift and before the saw is turned on.
    QTest::newRow("tool change X")
        << QByteArray("cuts=\"1\" distance=\"10\" tool-x=\"3\" tool-y=\"4\"")
        << QStringList{"G90", "N01 G90 G53 G0 Z [#5433 - 0.5]", "M6 T3", "M220 (turn on saw-X)"} +
               xCut("  0.0") + Tail;
    QTest::newRow("tool zero") << QByteArray("cuts=\"1\" distance=\"10\" tool-x=\"0\"")
                               << Head + xCut("  0.0") + Tail;
    // The Y saw swaps the roles of the axes: cuts run along Y from min-y 20 to max-y 900 and step
    // along X by the distance, to 0 and 10. The tool comes from tool-y, and min-x 5 and max-x 7
    // leave no trace in the program.
    QTest::newRow("Y saw") << QByteArray(
                                  "cuts=\"2\" distance=\"10\" axis=\"1\" tool-x=\"3\" tool-y=\"2\" "
                                  "min-x=\"5\" max-x=\"7\" min-y=\"20\" max-y=\"900\"")
                           << QStringList{"G90",
                                          "N01 G90 G53 G0 Z [#5433 - 0.5]",
                                          "M6 T2",
                                          "M221 (turn on saw-Y)",
                                          "G90 G0 X  0.0 Y 20.0",
                                          "G90 G0 Z0",
                                          "G90 G1 X  0.0 Y900.0 F1000.0",
                                          Lift,
                                          "G90 G0 X 10.0 Y 20.0",
                                          "G90 G0 Z0",
                                          "G90 G1 X 10.0 Y900.0 F1000.0",
                                          Lift} +
                                  Tail;
}

// With the strip hidden, play builds from the values last stored in the item and asks the
// operator before the core object runs them.
void TstKSawCutting::directRunLines()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QStringList, lines);
    // Declared before the strip so that it is destroyed after it.
    SawRig rig(sawItem(attributes));
    KSawCutting strip(nullptr, nullptr);
    strip.play();
    QCOMPARE(rig.dialogs.asked, QStringList{Question});
    QCOMPARE(rig.core->confirmedDirectRun, lines);
    // The direct run and the job file exclude each other: without the generate attribute nothing
    // is loaded.
    QVERIFY(rig.core->loads.isEmpty());
}

void TstKSawCutting::notBuilt_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("message");

    QTest::newRow("no item") << QByteArray() << QString();
    QTest::newRow("distance empty") << sawItem("cuts=\"3\" distance=\"\"") << QString();
    QTest::newRow("distance not a number") << sawItem("cuts=\"3\" distance=\"ten\"") << QString();
    // One above the limit, to pin the boundary: 100000 is the largest count the message allows.
    QTest::newRow("too many cuts") << sawItem("cuts=\"100001\" distance=\"1\"")
                                   << "Too many saw cuts: 100001 (at most 100000).";
}

void TstKSawCutting::notBuilt()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, message);
    SawRig rig(items);
    MessageCollector messages;
    KSawCutting strip(nullptr, nullptr);
    strip.play();
    QVERIFY(rig.dialogs.asked.isEmpty());
    QVERIFY(rig.core->confirmedDirectRun.isEmpty());
    // An empty message column means that no message at all may appear, so the rows without text
    // check for a silent refusal.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(messages.messages().first().level, 1);
}

// The operator's entries reach the item before the program is built, and the item is created
// when the profile has none.
void TstKSawCutting::typedValuesStored()
{
    SawRig rig;
    KSawCutting strip(nullptr, nullptr);
    // The strip must be visible here, because a hidden one builds from the stored item and would
    // not take over the entries.
    strip.show();
    strip.cutsDisplay->qwertyAccepted(QStringLiteral("2"));
    strip.distanceDisplay->qwertyAccepted(QStringLiteral("10"));
    strip.cutSpeedDisplay->qwertyAccepted(QStringLiteral("700"));
    strip.axisSwitch->setChecked(true);
    // The counter is read before play(), so that the wait at the end can only be satisfied by a
    // write that came later.
    const int writes = rig.core->xWrites.load();
    strip.play();
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-saw-cutting"));
    QVERIFY(item);
    QCOMPARE(item->attribute("cuts"), QString("2"));
    QCOMPARE(item->attribute("distance"), QString("10"));
    QCOMPARE(item->attribute("cut-speed"), QString("700"));
    QCOMPARE(item->attribute("axis"), QString("1"));
    // QString compares null and empty as equal, so this holds whether the attribute is absent or
    // stored as empty text.
    QCOMPARE(item->attribute("thickness"), QString());
    QCOMPARE(
        rig.core->confirmedDirectRun,
        QStringList({"G90", "N01 G90 G53 G0 Z [#5433 - 0.5]", "M221 (turn on saw-Y)",
                     "G90 G0 X  0.0 Y  0.0", "G90 G0 Z0", "G90 G1 X  0.0 Y1000.0 F700.0", Lift,
                     "G90 G0 X 10.0 Y  0.0", "G90 G0 Z0", "G90 G1 X 10.0 Y1000.0 F700.0", Lift}) +
            Tail);
    // The write may finish after play() has returned, so the check keeps the event loop running
    // until the counter rises or the wait times out.
    QTRY_VERIFY(rig.core->xWrites.load() > writes);
}

void TstKSawCutting::invalidDisplayBlocksPlay()
{
    SawRig rig(sawItem("cuts=\"1\" distance=\"10\""));
    KSawCutting strip(nullptr, nullptr);
    QVERIFY(strip.dataValid);
    // The second character is the letter o, so the text starts like a number but is not one.
    strip.distanceDisplay->qwertyAccepted(QStringLiteral("1o"));
    QVERIFY(!strip.dataValid);
    QCOMPARE(background(strip.distanceDisplay), QString("#f04040"));
    QCOMPARE(background(strip.cutsDisplay), QString("#f0f0f0"));
    // The strip is hidden and the stored distance is still a valid 10, yet play is refused: one
    // invalid display blocks it whatever the item holds.
    strip.play();
    QVERIFY(rig.dialogs.asked.isEmpty());

    // An empty text is valid; a corrected display turns back.
    strip.thicknessDisplay->qwertyAccepted(QString());
    // Blanks around the number are accepted.
    strip.distanceDisplay->qwertyAccepted(QStringLiteral(" 10 "));
    QVERIFY(strip.dataValid);
    QCOMPARE(background(strip.distanceDisplay), QString("#f0f0f0"));
    strip.play();
    // A single question in the list also proves that the blocked press above asked nothing.
    QCOMPARE(rig.dialogs.asked, QStringList{Question});
}

void TstKSawCutting::initShowsItem()
{
    SawRig rig(sawItem("cuts=\"4\" distance=\"12.5\" thickness=\"x\" cut-speed=\"900\" "
                       "down-speed=\"300\" axis=\"1\""));
    KSawCutting strip(nullptr, nullptr);
    QCOMPARE(strip.cutsDisplay->text(), QString("4"));
    QCOMPARE(strip.distanceDisplay->text(), QString("12.5"));
    // The stored "x" is not a number, so the display starts empty instead of showing it.
    QCOMPARE(strip.thicknessDisplay->text(), QString());
    QCOMPARE(strip.cutSpeedDisplay->text(), QString("900"));
    QCOMPARE(strip.downSpeedDisplay->text(), QString("300"));
    QVERIFY(strip.axisSwitch->isChecked());

    // The first rig is still alive with axis 1, so a switch that is off shows that the second
    // strip read the newer rig. It also shows that "yes" does not count as on.
    SawRig other(sawItem("axis=\"yes\""));
    KSawCutting second(nullptr, nullptr);
    QVERIFY(!second.axisSwitch->isChecked());
}

// Cut-line ends that are no integers go back into the item as 0 and 1000.
void TstKSawCutting::lineEndsRepaired()
{
    SawRig rig(sawItem("cuts=\"1\" distance=\"10\" min-x=\"1.5\" max-x=\"x\" min-y=\"3\""));
    KSawCutting strip(nullptr, nullptr);
    strip.play();
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-saw-cutting"));
    QCOMPARE(item->attribute("min-x"), QString("0"));
    QCOMPARE(item->attribute("max-x"), QString("1000"));
    QCOMPARE(item->attribute("min-y"), QString("3"));
    QCOMPARE(item->attribute("max-y"), QString("1000"));
    // The repaired ends 0 and 1000 are used in the same press. The valid min-y of 3 belongs to the
    // Y saw's line, so the X cut still lies at Y 0.0.
    QCOMPARE(rig.core->confirmedDirectRun, Head + xCut("  0.0") + Tail);
}

// The job goes into the first existing job folder, through a write test that leaves the
// operator's files alone.
void TstKSawCutting::jobWrittenAndLoaded()
{
    SawRig rig(sawItem("cuts=\"1\" distance=\"10\" generate=\"yes\""));
    const QString jobs = SawRig::home() + QStringLiteral("/jobs");
    QVERIFY(QDir().mkpath(jobs));
    // A file that already bears this name must survive the choice of folder with its content
    // unchanged.
    writeTestFile(jobs + QStringLiteral("/___temp___.nc"), "G0 X1\n");
    // The list is split at semicolons: "~/none" does not exist, the empty entry is passed over,
    // and "~/jobs" is the first usable one. The home folder in network_folders is usable too, but
    // comes later.
    rig.core->xml_cfg.dnc_folder = QStringLiteral("~/none;;~/jobs");
    rig.core->xml_cfg.network_folders = QStringList{SawRig::home()};
    KSawCutting strip(nullptr, nullptr);
    // The name stays empty until a press has chosen a folder.
    QVERIFY(strip.getFilename().isEmpty());
    strip.play();
    const QString job = jobs + QStringLiteral("/_saw_cutting_.nc");
    QCOMPARE(strip.getFilename(), job);
    QCOMPARE(SawRig::fileBytes(job), SawRig::crlf(Head + xCut("  0.0") + Tail));
    QCOMPARE(rig.core->loads, QStringList{job + QStringLiteral(" 1 0 0")});
    QVERIFY(rig.dialogs.asked.isEmpty());
    // Hidden files are listed as well, so a leftover from the write test would show up here.
    QCOMPARE(QDir(jobs).entryList(QDir::Files | QDir::Hidden),
             QStringList({"___temp___.nc", "_saw_cutting_.nc"}));
    QCOMPARE(SawRig::fileBytes(jobs + QStringLiteral("/___temp___.nc")), QByteArray("G0 X1\n"));

    // A second press replaces the job.
    rig.core->getItem(QStringLiteral("cnc-saw-cutting"))->setAttribute("cuts", "0");
    strip.play();
    QCOMPARE(SawRig::fileBytes(job),
             SawRig::crlf(Head + QStringList{"G90 G0 X  0.0 Y  0.0"} + Tail));
    QCOMPARE(rig.core->loads.size(), 2);
}

// A job file that cannot be written is reported by the writer and not loaded; no other folder
// is tried.
void TstKSawCutting::jobWriteFails()
{
    SawRig rig(sawItem("cuts=\"1\" distance=\"10\" generate=\"yes\""));
    const QString jobs = SawRig::home() + QStringLiteral("/jobs");
    // A directory with the job's own name makes opening the file fail while the job folder itself
    // stays writable.
    QVERIFY(QDir().mkpath(jobs + QStringLiteral("/_saw_cutting_.nc")));
    rig.core->xml_cfg.dnc_folder = QStringLiteral("~/jobs");
    // The home folder could take the job, so the last check can tell a fallback to it from a plain
    // failure.
    rig.core->xml_cfg.network_folders = QStringList{SawRig::home()};
    MessageCollector messages;
    KSawCutting strip(nullptr, nullptr);
    strip.play();
    QVERIFY(rig.core->loads.isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(jobs + QStringLiteral("/_saw_cutting_.nc")));
    QVERIFY(!QFile::exists(SawRig::home() + QStringLiteral("/_saw_cutting_.nc")));
}

void TstKSawCutting::noWritableFolder()
{
    SawRig rig(sawItem("cuts=\"1\" distance=\"10\" generate=\"yes\""));
    // An existing path that is a plain file does not qualify as a job folder.
    writeTestFile(SawRig::home() + QStringLiteral("/plain"), "x");
    rig.core->xml_cfg.dnc_folder = QStringLiteral("~/none;~/plain");
    rig.core->xml_cfg.network_folders.clear();
    KSawCutting strip(nullptr, nullptr);
    strip.play();
    QVERIFY(rig.core->loads.isEmpty());
    // With no folder for the job, the press does not turn into a direct run either.
    QVERIFY(rig.dialogs.asked.isEmpty());
    QVERIFY(strip.getFilename().isEmpty());
}

// On the work screen's dark ground the strip's captions read, and its value fields show as
// fields of their own: a dark frame line at the edge of each field where it meets the next one
// beside or below it, not one light bar across the strip.
void TstKSawCutting::fieldsAndCaptionsRead()
{
    SawRig rig;
    QWidget screen;
    screen.setObjectName(QStringLiteral("screen"));
    // The selector limits the dark ground to the outer widget, so that the strip's own children do
    // not inherit it.
    screen.setStyleSheet(QStringLiteral("QWidget#screen { background-color: #2e3436; }"));
    auto *layout = new QVBoxLayout(&screen);
    layout->setContentsMargins(0, 0, 0, 0);
    // The parent widget owns the strip and deletes it, so it is not deleted here.
    auto *strip = new KSawCutting(&screen, nullptr);
    layout->addWidget(strip);
    screen.resize(1200, 80);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QImage shot = screen.grab().toImage();
    const auto lightness = [&](QWidget *field, int x, int y) {
        return shot.pixelColor(field->mapTo(&screen, QPoint(x, y))).lightness();
    };
    const struct {
        const char *what;
        K2Display *field;
        bool below; // the next field is below, not beside
    } edges[] = {{"cuts", strip->cutsDisplay, false},
                 {"down speed", strip->downSpeedDisplay, true},
                 {"cut speed", strip->cutSpeedDisplay, false},
                 {"distance", strip->distanceDisplay, false}};
    for (const auto &edge : edges) {
        K2Display *field = edge.field;
        // A field of almost no size would put the edge and centre samples on nearly the same
        // pixel.
        QVERIFY(field->width() > 20 && field->height() > 4);
        // Samples the middle of the last pixel row when the neighbour is below, otherwise the
        // middle of the last pixel column.
        const int l = edge.below ? lightness(field, field->width() / 2, field->height() - 1)
                                 : lightness(field, field->width() - 1, field->height() / 2);
        QVERIFY2(l < 100, qPrintable(QStringLiteral("%1: %2").arg(edge.what).arg(l)));
        // Inside, the field's own light ground.
        QVERIFY(lightness(field, field->width() / 2, field->height() / 2) > 200);
    }
    const QStringList captions = {"Cuts number", "Down/Cut Speed", "Distance", "Thickness"};
    int seen = 0;
    for (QLabel *label : strip->findChildren<QLabel *>()) {
        if (!captions.contains(label->text()))
            continue;
        ++seen;
        const double contrast = labelTextContrast(&screen, label);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(label->text() + QLatin1Char(' ') + QString::number(contrast)));
    }
    // Labels with other texts are skipped in the loop, so without this count a renamed or missing
    // caption would pass unnoticed.
    QCOMPARE(seen, captions.size());
}

ZEL_TEST(TstKSawCutting)
#include "tst_ksawcutting.moc"
