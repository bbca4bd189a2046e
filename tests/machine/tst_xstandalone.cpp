// The wireless pendant's stand-alone menus (XStandAlone) and the pendant display's number
// formats: the pages drawn into XHCLines, the file list of the first job folder, the menu and
// main-display keys, the wheel, and the ways out of the menus. The core object records what
// the menus ask of it; the pendant record says model 0xEB91 (the PHB04B). Expected lines are
// worked out by hand from the formats and page layouts.
#include <support/devicerig.h>
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <core/kxmlitem.h>
#include <machine/print2lcd.h>
#include <machine/xhc_data_t.h>
#include <machine/xstandalone.h>
#include <motion/zel_xhc_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>

namespace
{

// Everything the menus ask of the core object and the views, in order.
QStringList &standAloneJournal()
{
    // One list serves both the core and the views, so calls made on either end up in the order
    // they happened. It lives as long as the process, which is why MenuRig clears it before each
    // use.
    static QStringList journal;
    return journal;
}

// Apart from setGVariable, the overrides only write to the journal and do not call the base class:
// no line runs, no job loads and no override changes. A test therefore checks what the menus asked
// for, not its effect.
class StandAloneCore : public RecordingCore
{
public:
    // A start (playerPlay) leaves the soft-limit checker's pass running.
    ~StandAloneCore() override { stopCoreThreads(*this); }
    using RecordingCore::setGVariable;
    // The using declaration above keeps the other setGVariable overloads visible, which this
    // override would otherwise hide.
    void setGVariable(int n, double value) override
    {
        // The tests compare the journal exactly, so just the three variables they care about are
        // logged. A leave also puts 0 into 8160, but the expected journals hold no such entry:
        // that zero must not arrive through this call.
        if (n == 7020 || n == 8010 || n == 8160)
            standAloneJournal() << QStringLiteral("setGVariable %1 %2").arg(n).arg(value);
        // The write has to reach the real variable: the menu page reads the lift height 7020 back
        // when it redraws, and a write to 8160 is what makes the menus leave.
        RecordingCore::setGVariable(n, value);
    }
    bool directRun(QStringList *lines) override
    {
        // A block of several lines becomes one entry, so the two lines #10=0 and M980 read as
        // "directRun #10=0;M980".
        standAloneJournal() << QStringLiteral("directRun ") + lines->join(QLatin1Char(';'));
        return true;
    }
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        // The flags print as 1 or 0, which gives entries such as "loadJobFile <path> 1 0 0".
        standAloneJournal() << QStringLiteral("loadJobFile %1 %2 %3 %4")
                                   .arg(name)
                                   .arg(fromMachinePosition)
                                   .arg(convert)
                                   .arg(keepPhantom);
    }
    void resetProgramState(bool reload) override
    {
        standAloneJournal() << QStringLiteral("resetProgramState %1").arg(reload);
    }
    void playerNcReset() override { standAloneJournal() << QStringLiteral("playerNcReset"); }
    int setMotionOverspeed(double v) override
    {
        // The value asked for is logged without being applied; with an override of 100 and a step
        // of 5, key 4 leaves "setMotionOverspeed 105" here.
        standAloneJournal() << QStringLiteral("setMotionOverspeed %1").arg(v);
        return 0;
    }
    void directPLC(const QString &name, const QString &parameter, bool) override
    {
        // The third argument is not recorded, so a change in it would not show in the journal.
        standAloneJournal() << QStringLiteral("directPLC %1 %2").arg(name, parameter);
    }
};

// The view side of the journal. Its entries mix with those of the core, which lets the load test
// check that the file dialogs are closed before the job is loaded.
class StandAloneViews : public QuietViews
{
public:
    void viewCommand(ZelViewCommand command) override
    {
        // The command is logged as its enumerator's number. The expected text is built from the
        // same enumerator, so renumbering the enum does not break the comparison.
        standAloneJournal() << QStringLiteral("viewCommand %1").arg(int(command));
    }
    void fitToView() override { standAloneJournal() << QStringLiteral("fitToView"); }
};

// The core object, the views and a pendant record of the PHB04B on its page 3, with HOME in a
// temporary folder; the display lines and the journal start empty, G-variable 8160 at 5 (a
// leave writes 0).
struct MenuRig {
    // The display lines and the pendant record are globals that outlive a test, so they are set
    // here to a known state. The members are already built at this point, which is what makes
    // cnc.standAlone() usable.
    MenuRig()
    {
        standAloneJournal().clear();
        for (QString &line : XHCLines)
            line.clear();
        pendant.product_id.store(0xEB91);
        pendant.page.store(3);
        menu = cnc.standAlone();
        // setVariable stores the number quietly. setGVariable would add a journal entry and make
        // the menus leave.
        cnc.setVariable(8160, 5);
    }
    // Puts the global pendant record back to "no pendant found", so that a later test does not
    // inherit the PHB04B model or page 3. This runs before the core and the screens are destroyed.
    ~MenuRig()
    {
        pendant.product_id.store(0);
        pendant.page.store(0);
    }
    // A copy would share the global pendant record, and whichever rig was destroyed first would
    // clear it for the other.
    MenuRig(const MenuRig &) = delete;
    MenuRig &operator=(const MenuRig &) = delete;

    // The menus on page `mode`, the pendant on its page 3 and G-variable 8160 at 5.
    void open(int mode)
    {
        // The fields are set directly instead of going through the menus' own calls, because
        // setDisplayMode leaves the menus whatever page it is given.
        menu->menuActive = 1;
        menu->mode = mode;
        pendant.page.store(3);
        cnc.setVariable(8160, 5);
    }
    // True when all four traces of a leave are there. open() puts page 3 and the value 5 in place
    // first, so the zeros found here must have been written by the leave itself.
    bool left()
    {
        return menu->menuActive == 0 && menu->mode == 0 && pendant.page.load() == 0 &&
               cnc.getFVariable(8160) == 0.0;
    }
    // Not simply the opposite of left(): after a leave that resets only some of the four values
    // both functions return false, so a half-done leave fails either check.
    bool stayed(int mode)
    {
        return menu->menuActive == 1 && menu->mode == mode && pendant.page.load() == 3 &&
               cnc.getFVariable(8160) == 5.0;
    }
    // Copies the four global lines, so that a failed comparison prints the whole display at once.
    static QStringList lines() { return {XHCLines[0], XHCLines[1], XHCLines[2], XHCLines[3]}; }
    // Writes empty files of these names into the job folder "jobs" under HOME and reads it.
    void writeJobs(const QStringList &names)
    {
        // Files from an earlier call stay in the folder, so a second call adds to the list: three
        // names and then one more give four files.
        QDir(screens.dir.path()).mkpath("jobs");
        for (const QString &name : names) {
            QFile f(screens.path("jobs/" + name));
            // On failure this macro returns from writeJobs only. The calling test is marked as
            // failed but carries on with its next line.
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(name));
        }
        // The folder is given with "~" so that each use also goes through the home folder
        // replacement. It must be set before fillFiles, which reads it.
        cnc.xml_cfg.dnc_folder = QStringLiteral("~/jobs");
        menu->fillFiles();
    }

    // Declared before the core on purpose: members are built in this order and destroyed in
    // reverse, so the temporary HOME and the views exist before the core is made and until after
    // it is gone.
    ScopedScreens<QuietDialogs, StandAloneViews> screens;
    StandAloneCore cnc;
    // A reference to the global record the menus work with, not a record of the rig's own.
    zel_xhc_t &pendant = ::xhc;
    // Fetched from the core in the constructor; the rig does not delete it.
    XStandAlone *menu = nullptr;
};

// The left half of the fourth line of the main page, which has no status text. It is as wide as
// "S: 1200 " and "F: 100% ", so the A value stands below Y and Z.
const QString MenuBlank8(8, QLatin1Char(' '));

} // namespace

// A slot with a matching _data slot runs once per row. The menu tests build a new MenuRig each
// time, so no row sees the lines, journal or selection of the one before.
class TstXStandAlone : public QObject
{
    Q_OBJECT

private slots:
    void numberFormats_data();
    void numberFormats();
    void integerFormats_data();
    void integerFormats();
    void numbersOutsideTheTable();
    void constructed();
    void mainPage_data();
    void mainPage();
    void questionPages_data();
    void questionPages();
    void filePage_data();
    void filePage();
    void fileList();
    void fileListChanges();
    void oddFileNames();
    void fileKeysAndWheel();
    void menuPage();
    void pageKeys_data();
    void pageKeys();
    void loadFromTheFilePage();
    void pagesOfAnUnlistedFile();
    void mainDisplayKeys_data();
    void mainDisplayKeys();
    void mainDisplayKeysNeedTheModel();
    void inactiveMenusTakeNothing();
    void leavingThroughTheVariable();
};

void TstXStandAlone::numberFormats_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *prefix, double x, const char *expected) {
        QTest::newRow(name) << QString(prefix) << x << QString(expected);
    };
    // Positive numbers lose decimals as they grow: three up to 100, two up to 1000, one up to
    // 10000 and none above. The text is then filled with blanks to eight characters, so X12.500
    // gets one blank.
    row("12.5", "X", 12.5, "X12.500 ");
    row("-5, the format's blank", "X", -5, "X-5.000 ");
    row("12345.6 rounded", "X", 12345.6, "X12346  ");
    row("0, the format's blank and one more", "Y", 0, "Y0.000  ");
    row("100", "X", 100, "X100.000");
    row("100.5", "X", 100.5, "X100.50 ");
    row("-10", "X", -10, "X-10.00 ");
    // Each side of every boundary of the table.
    row("10000.5, halves away from zero", "X", 10000.5, "X10001  ");
    row("10000.4", "X", 10000.4, "X10000  ");
    // A positive bound belongs to the range with more decimals: 10000 itself still shows one,
    // while 10000.4 above shows none. The same holds at 1000 and 100 below.
    row("10000", "X", 10000, "X10000.0");
    row("1000.04", "X", 1000.04, "X1000.0 ");
    row("1000", "X", 1000, "X1000.00");
    row("100.004", "X", 100.004, "X100.00 ");
    // A long prefix shows the blank of the range up to 0.
    row("0.001", "AB:", 0.001, "AB:0.001");
    // The prefix, the number and the format's own blank make nine characters. Nothing is cut off:
    // eight is the least length, not the greatest.
    row("0 with its blank", "AB:", 0, "AB:0.000 ");
    row("-9.999", "X", -9.999, "X-9.999 ");
    // The minus sign takes a place, so below zero the steps come one digit earlier, at -10, -100
    // and -1000. Here the bound belongs to the range with fewer decimals: -9.999 shows three, -10
    // shows two.
    row("-99.99", "X", -99.99, "X-99.99 ");
    row("-100", "X", -100, "X-100.0 ");
    // The range is chosen before rounding. -999.96 is still above -1000 and gets one decimal,
    // which rounds to -1000.0, while -1000 itself is shown without decimals.
    row("-999.96", "X", -999.96, "X-1000.0");
    row("-1000", "X", -1000, "X-1000  ");
    row("-1000.5, halves away from zero", "X", -1000.5, "X-1001  ");
}

void TstXStandAlone::numberFormats()
{
    QFETCH(QString, prefix);
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(print2lcd(prefix, x), expected);
}

void TstXStandAlone::integerFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The number is set right-aligned in five places and the whole is filled to eight: "S:" and "
    // 1200" make seven characters, so one blank follows. A six-digit number outgrows its places
    // but keeps all its digits.
    QTest::newRow("five places, padded") << print5Int2lcd("S:", 1200) << "S: 1200 ";
    QTest::newRow("five places, full") << print5Int2lcd("S:", 123456) << "S:123456";
    QTest::newRow("five places, negative") << print5Int2lcd("", -5) << "   -5   ";
    // The three-place form aligns the number in the same way but adds no blanks at the end, so
    // this text stays at six characters.
    QTest::newRow("three places, not padded") << print3Int2lcd("F: ", 5) << "F:   5";
    QTest::newRow("three places, full") << print3Int2lcd("F: ", 1000) << "F: 1000";
}

void TstXStandAlone::integerFormats()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TstXStandAlone::numbersOutsideTheTable()
{
    // Far past the int range and not a number: the whole number as text, no crash.
    QCOMPARE(print2lcd("X", 1e12), QString("X1000000000000"));
    QCOMPARE(print2lcd("X", -3e10), QString("X-30000000000"));
    // Comparisons with a NaN are false, so no range of the table can claim it by its bounds. The
    // text must still be filled to eight characters.
    QCOMPARE(print2lcd("X", std::nan("")), QString("Xnan    "));
}

// Uses a bare core instead of MenuRig, because the rig changes the pendant and the variables, and
// the point here is the state the menus have straight after the core made them.
void TstXStandAlone::constructed()
{
    StandAloneCore cnc;
    XStandAlone *menu = cnc.standAlone();
    QVERIFY(menu);
    // Without a parent, no QObject deletes the menus along with its children.
    QVERIFY(!menu->parent());
    QCOMPARE(menu->menuEntries, (QStringList{"Reset Program", "Lift:", "Power Off"}));
    // The job folder is not read during construction; files and folder stay empty until fillFiles
    // runs.
    QVERIFY(menu->files.isEmpty());
    QVERIFY(menu->folder.isEmpty());
    QCOMPARE(menu->selectedFile, 0);
    QCOMPARE(menu->menuActive, 0);
    QCOMPARE(menu->machineCoordinates, 0);
    QCOMPARE(menu->mode, 0);
    QCOMPARE(menu->selectedMenuEntry, 0);
}

void TstXStandAlone::mainPage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("expected");
    // Each line ends in an axis value of eight characters from the number format. On the first
    // line three characters stand before it, on the others eight. Pages 0, 7 and 8 share this
    // drawing.
    const QStringList work{"W  X1.000  ", "S: 1200 Y2.000  ", "F: 100% Z3.000  ",
                           MenuBlank8 + "A4.000  "};
    QTest::newRow("work") << 0 << false << false << work;
    QTest::newRow("work, mode 7") << 7 << false << false << work;
    QTest::newRow("work, mode 8") << 8 << false << false << work;
    QTest::newRow("work, Shift") << 0 << false << true
                                 << QStringList{"W *X1.000  ", "S: 1200 Y2.000  ",
                                                "F: 100% Z3.000  ", MenuBlank8 + "A4.000  "};
    // These positions have different sizes, so the row also shows the decimals changing within one
    // page: -5 has three, 100.5 has two and 12345.6 is rounded to a whole number.
    QTest::newRow("machine") << 0 << true << false
                             << QStringList{"M  X-5.000 ", "S: 1200 Y12.500 ", "F: 100% Z100.50 ",
                                            MenuBlank8 + "A12346  "};
}

void TstXStandAlone::mainPage()
{
    QFETCH(int, mode);
    QFETCH(bool, machine);
    QFETCH(bool, shift);
    QFETCH(QStringList, expected);
    MenuRig rig;
    // The work positions go to variables 5041 to 5044 and the machine positions to 5021 to 5024.
    // No value occurs in both sets, so a mix-up of the two shows in the lines.
    const double work[] = {1, 2, 3, 4};
    const double machinePosition[] = {-5, 12.5, 100.5, 12345.6};
    for (int i = 0; i < 4; ++i) {
        rig.cnc.setVariable(5041 + i, work[i]);
        rig.cnc.setVariable(5021 + i, machinePosition[i]);
    }
    // The spindle speed setting is truncated.
    rig.cnc.spindle_default_speed[0] = 1200.9;
    // Shown as "F: 100%" on the third line.
    rig.cnc.setVariable(7072, 100);
    rig.cnc.jogShiftMode = shift;
    rig.open(mode);
    rig.menu->machineCoordinates = machine ? 1 : 0;
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), expected);
}

void TstXStandAlone::questionPages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](int mode, bool shift, const QStringList &expected) {
        // addRow formats its name like printf, giving "mode 9" or "mode 9, Shift". The suffix
        // keeps the two rows of page 9 apart.
        QTest::addRow("mode %d%s", mode, shift ? ", Shift" : "") << mode << shift << expected;
    };
    // Homing pages have no Shift mark: the row for page 3 has Shift on and still expects an empty
    // first line.
    row(2, false, {"", "  Homing X,Y,Z", "  Press START", ""});
    row(3, true, {"", "  Homing X,Y,Z", "  Press START", ""});
    // On these pages the first line holds "*" with Shift on and a single blank with it off, so it
    // is never empty. The blanks at the end of some questions are compared too.
    row(9, false, {" ", "", " Reset Work X?", ""});
    row(9, true, {"*", "", " Reset Work X?", ""});
    row(10, false, {" ", "", " Reset Work Y?  ", ""});
    row(11, false, {" ", "", " Reset Work Z?  ", ""});
    row(12, false, {" ", "", "Reset Work XYZ?  ", ""});
    row(13, false, {" ", "", "  Move to X0Y0?", ""});
    row(16, true, {"*", "", "Probing Surface?", "   (M400)"});
    row(17, false, {" ", "", " Reset Program?", ""});
    row(18, false, {" ", "", " Lift Spindle?", "    (M309)"});
    row(19, false, {" ", "", "  Power Off?", ""});
    row(20, false, {"", " Cannot Start.", "    No File.", ""});
    // These keep what was drawn.
    const QStringList before{"a", "b", "c", "d"};
    row(4, false, before);
    row(5, false, before);
    row(6, false, before);
    row(22, false, before);
}

void TstXStandAlone::questionPages()
{
    QFETCH(int, mode);
    QFETCH(bool, shift);
    QFETCH(QStringList, expected);
    MenuRig rig;
    // Filled beforehand so that a line the page empties can be told from one it does not touch.
    const char *before[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        XHCLines[i] = before[i];
    rig.cnc.jogShiftMode = shift;
    rig.open(mode);
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), expected);
    // Drawing alone must not leave the menus, not even on the page that says the job cannot start.
    QVERIFY(rig.stayed(mode));
}

void TstXStandAlone::filePage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selectedAfter");
    // Three of the five names fit. The first one shown is the selected one, but at most index
    // count - 3: selection 2 starts at 2, while 3 and 4 also start at 5 - 3 = 2. With fewer than
    // three files the start is 0.
    const QStringList five{"f0", "F1", "f2", "f3", "f4"};
    QTest::newRow("5 files, the last")
        << five << 4 << QStringList{"File Open:", " f2", " f3", ">f4"} << 4;
    QTest::newRow("5 files, the first")
        << five << 0 << QStringList{"File Open:", ">f0", " F1", " f2"} << 0;
    QTest::newRow("5 files, the third")
        << five << 2 << QStringList{"File Open:", ">f2", " f3", " f4"} << 2;
    QTest::newRow("5 files, the fourth")
        << five << 3 << QStringList{"File Open:", " f2", ">f3", " f4"} << 3;
    // The corrected index is written back to selectedFile, not just used for the drawing.
    QTest::newRow("below 0 becomes 0")
        << five << -2 << QStringList{"File Open:", ">f0", " F1", " f2"} << 0;
    QTest::newRow("2 files") << QStringList{"a", "b"} << 1
                             << QStringList{"File Open:", " a", ">b", ""} << 1;
    QTest::newRow("no files") << QStringList{} << 0 << QStringList{"File Open:", "", "", ""} << 0;
}

void TstXStandAlone::filePage()
{
    QFETCH(QStringList, files);
    QFETCH(int, selected);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedAfter);
    MenuRig rig;
    rig.open(1);
    // The list is filled in directly, so this test depends on the drawing and not on the folder
    // reader.
    rig.menu->files = files;
    rig.menu->selectedFile = selected;
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), expected);
    QCOMPARE(rig.menu->selectedFile, selectedAfter);
}

void TstXStandAlone::fileList()
{
    MenuRig rig;
    // The first non-empty job folder, with "~" the home folder; a folder inside is no file.
    QDir(rig.screens.dir.path()).mkpath("jobs/sub");
    rig.writeJobs({"f3", "F1", "f0", "f4", "f2"});
    QCOMPARE(rig.menu->folder, rig.screens.path("jobs"));
    // Sorted without regard to case: a case-sensitive order would put F1 ahead of f0. The folder
    // "sub" is left out.
    QCOMPARE(rig.menu->files, (QStringList{"f0", "F1", "f2", "f3", "f4"}));
    rig.menu->selectedFile = 4;
    rig.open(1);
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), (QStringList{"File Open:", " f2", " f3", ">f4"}));

    // The text before the first ";" is empty and is passed over. "jobs/sub" is then taken although
    // it holds no files: what counts is an entry that has text, not a folder that has files.
    rig.cnc.xml_cfg.dnc_folder =
        ";" + rig.screens.path("jobs/sub") + ";" + rig.screens.path("jobs");
    rig.menu->fillFiles();
    QCOMPARE(rig.menu->folder, rig.screens.path("jobs/sub"));
    QVERIFY(rig.menu->files.isEmpty());
    // A folder that does not exist lists nothing.
    rig.cnc.xml_cfg.dnc_folder = rig.screens.path("none");
    rig.menu->fillFiles();
    QVERIFY(rig.menu->files.isEmpty());
}

void TstXStandAlone::fileListChanges()
{
    MenuRig rig;
    rig.writeJobs({"a.nc", "b.nc", "c.nc"});
    rig.menu->selectedFile = 2;
    // Unchanged: the selection stays.
    rig.menu->fillFiles();
    QCOMPARE(rig.menu->selectedFile, 2);
    // One more file.
    rig.writeJobs({"d.nc"});
    QCOMPARE(rig.menu->files.size(), 4);
    // The old index could now stand for a different file, so a changed list sends the selection
    // back to the first one.
    QCOMPARE(rig.menu->selectedFile, 0);
    // As many files, one name changed.
    rig.menu->selectedFile = 3;
    // The count stays at four, so comparing list sizes alone would miss this change and leave the
    // selection on a file that has another name.
    QVERIFY(QFile::rename(rig.screens.path("jobs/d.nc"), rig.screens.path("jobs/e.nc")));
    rig.menu->fillFiles();
    QCOMPARE(rig.menu->files, (QStringList{"a.nc", "b.nc", "c.nc", "e.nc"}));
    QCOMPARE(rig.menu->selectedFile, 0);
}

void TstXStandAlone::oddFileNames()
{
    MenuRig rig;
    // Written as UTF-8 bytes so that the name does not depend on the encoding of the source file.
    // It has to come through the folder, the list and the display unchanged.
    const QString wide = QString::fromUtf8("\xce\xa9-\xe2\x82\xac.nc");
    rig.writeJobs({wide});
    QCOMPARE(rig.menu->files, QStringList{wide});
    // Longer than a file name may be, as a list might still hold it.
    const QString longName(300, QLatin1Char('n'));
    rig.menu->files << longName;
    rig.menu->selectedFile = 1;
    rig.open(1);
    rig.menu->displayHandler();
    // The long name is drawn in full; the page does not shorten it to the width of the display.
    QCOMPARE(MenuRig::lines(), (QStringList{"File Open:", " " + wide, ">" + longName, ""}));
    rig.open(14);
    rig.menu->displayHandler();
    QCOMPARE(XHCLines[2], longName);
    rig.menu->selectedFile = 0;
    rig.open(15);
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), (QStringList{"", "  Start Job:", wide, " Are you sure?"}));
}

void TstXStandAlone::fileKeysAndWheel()
{
    MenuRig rig;
    rig.open(1);
    rig.menu->files = QStringList{"a", "b", "c"};
    // Key 5 the next file, key 4 the previous, each redrawn; none past the ends.
    QVERIFY(rig.menu->keyPressHandler(5));
    QCOMPARE(rig.menu->selectedFile, 1);
    QCOMPARE(MenuRig::lines(), (QStringList{"File Open:", " a", ">b", " c"}));
    QVERIFY(rig.menu->keyPressHandler(5));
    // A press at the last file still counts as taken, although the selection cannot move.
    QVERIFY(rig.menu->keyPressHandler(5));
    QCOMPARE(rig.menu->selectedFile, 2);
    QVERIFY(rig.menu->keyPressHandler(4));
    QVERIFY(rig.menu->keyPressHandler(4));
    QVERIFY(rig.menu->keyPressHandler(4));
    QCOMPARE(rig.menu->selectedFile, 0);
    QVERIFY(!rig.menu->keyPressHandler(6));

    // The wheel: a turn up the next file, 0 or down the previous; at the ends taken, no redraw.
    QVERIFY(rig.menu->wheelHandler(10, 14));
    // The two arguments are the earlier and the later wheel reading. The turn of 4 moves the
    // selection by one file: only the direction matters on this page.
    QCOMPARE(rig.menu->selectedFile, 1);
    QCOMPARE(XHCLines[2], QString(">b"));
    QVERIFY(rig.menu->wheelHandler(14, 14));
    QCOMPARE(rig.menu->selectedFile, 0);
    QCOMPARE(XHCLines[1], QString(">a"));
    // A marker that a redraw would overwrite, so it shows whether the page was drawn again.
    XHCLines[1] = "kept";
    QVERIFY(rig.menu->wheelHandler(14, 11));
    QCOMPARE(rig.menu->selectedFile, 0);
    QCOMPARE(XHCLines[1], QString("kept"));
    rig.menu->selectedFile = 2;
    // The turn from the lowest to the highest int is 4294967295, which an int cannot hold. Wrapped
    // around it would be -1 and move the selection back to 1; as a turn up it stays on the last
    // file.
    QVERIFY(rig.menu->wheelHandler(-2147483647 - 1, 2147483647));
    QCOMPARE(rig.menu->selectedFile, 2);
    QCOMPARE(XHCLines[1], QString("kept"));
    // The same distance downwards: wrapped around it would be +1 and look like a turn up, which
    // would leave the selection at 2.
    QVERIFY(rig.menu->wheelHandler(2147483647, -2147483647 - 1));
    QCOMPARE(rig.menu->selectedFile, 1);
    // Stop and start leave.
    QVERIFY(rig.menu->keyPressHandler(2));
    QVERIFY(rig.left());
    rig.open(1);
    QVERIFY(rig.menu->keyPressHandler(3));
    QVERIFY(rig.left());
    // Start on the file page only leaves; the loading is done from page 14.
    QVERIFY(standAloneJournal().isEmpty());
    // Other pages take no wheel turn.
    rig.open(9);
    QVERIFY(!rig.menu->wheelHandler(0, 5));
}

void TstXStandAlone::menuPage()
{
    MenuRig rig;
    rig.cnc.setVariable(7020, 12);
    rig.open(21);
    rig.menu->selectedMenuEntry = 2;
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(),
             (QStringList{" Menu", " Reset Program", " Lift:   12", ">Power Off"}));
    // Key 1: the next entry, after the last the first.
    QList<int> entries;
    // The entry starts at 2, so the first press already wraps round to 0.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(rig.menu->keyPressHandler(1));
        entries << rig.menu->selectedMenuEntry;
    }
    QCOMPARE(entries, (QList<int>{0, 1, 2}));
    // Keys 4 and 5 and the wheel change the lift height on its entry only.
    rig.menu->selectedMenuEntry = 0;
    // Off the lift entry the key is still taken without doing anything, whereas the wheel turn
    // below is refused.
    QVERIFY(rig.menu->keyPressHandler(4));
    QVERIFY(!rig.menu->wheelHandler(0, 3));
    QCOMPARE(rig.cnc.getFVariable(7020), 12.0);
    rig.menu->selectedMenuEntry = 1;
    QVERIFY(rig.menu->keyPressHandler(4));
    QCOMPARE(rig.cnc.getFVariable(7020), 13.0);
    QCOMPARE(XHCLines[2], QString(">Lift:   13"));
    QVERIFY(rig.menu->keyPressHandler(5));
    QVERIFY(rig.menu->keyPressHandler(5));
    QCOMPARE(rig.cnc.getFVariable(7020), 11.0);
    // Here the size of the turn counts, unlike on the file page: 100 to 103 adds 3 to 11. The
    // later turn from 103 to 96 takes 7 off 14.
    QVERIFY(rig.menu->wheelHandler(100, 103));
    QCOMPARE(rig.cnc.getFVariable(7020), 14.0);
    QCOMPARE(XHCLines[2], QString(">Lift:   14"));
    QVERIFY(rig.menu->wheelHandler(103, 96));
    QCOMPARE(rig.cnc.getFVariable(7020), 7.0);
    // One write per key press or wheel turn. The key pressed on the first entry left none.
    QCOMPARE(standAloneJournal(),
             (QStringList{"setGVariable 7020 13", "setGVariable 7020 12", "setGVariable 7020 11",
                          "setGVariable 7020 14", "setGVariable 7020 7"}));
    QVERIFY(!rig.menu->keyPressHandler(7));
    QVERIFY(rig.stayed(21));
    // Start on any entry leaves; so does stop.
    QVERIFY(rig.menu->keyPressHandler(3));
    QVERIFY(rig.left());
    rig.open(21);
    rig.menu->selectedMenuEntry = 0;
    QVERIFY(rig.menu->keyPressHandler(2));
    QVERIFY(rig.left());
    rig.open(21);
    // An index past the three entries: startMenu must do nothing and keep the page.
    rig.menu->selectedMenuEntry = 5;
    rig.menu->startMenu();
    QCOMPARE(rig.menu->mode, 21);
    rig.menu->selectedMenuEntry = 2;
    rig.menu->startMenu();
    QVERIFY(rig.left());
}

void TstXStandAlone::pageKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QStringList>("journal");
    const auto row = [](int mode, int key, bool consumed, bool leaves, const QStringList &journal) {
        QTest::addRow("mode %d, key %d", mode, key) << mode << key << consumed << leaves << journal;
    };
    // Start on the homing pages sends M138 and keeps the page open; only stop leaves it.
    row(2, 3, true, false, {"directRun M138"});
    row(3, 3, true, false, {"directRun M138"});
    row(2, 2, true, true, {});
    row(3, 6, false, false, {});
    // The axis number in #10 is the page number minus 9: 0 for X, 1 for Y and 2 for Z. It is set
    // in the line before M980.
    row(9, 3, true, true, {"directRun #10=0;M980"});
    row(10, 3, true, true, {"directRun #10=1;M980"});
    row(11, 3, true, true, {"directRun #10=2;M980"});
    row(9, 2, true, true, {});
    row(11, 6, false, false, {});
    row(13, 3, true, true, {"directRun M310"});
    row(13, 2, true, true, {});
    row(13, 6, false, false, {});
    row(15, 3, true, true, {"setGVariable 8010 1"});
    row(15, 2, true, true, {});
    // Pages 15, 17, 18 and 19 take a key they have no use for, while 11, 13, 16 and 20 pass it on.
    // In both cases the page stays and nothing is journaled.
    row(15, 6, true, false, {});
    row(16, 3, true, true, {"directRun M400"});
    row(16, 6, false, false, {});
    row(17, 3, true, true, {"playerNcReset"});
    row(17, 6, true, false, {});
    row(18, 3, true, true, {"directRun M309"});
    row(18, 2, true, true, {});
    row(18, 6, true, false, {});
    row(19, 3, true, true, {});
    row(19, 2, true, true, {});
    row(19, 6, true, false, {});
    row(20, 3, true, true, {});
    row(20, 2, true, true, {});
    row(20, 6, false, false, {});
    row(21, 2, true, true, {});
    // Pages without keys.
    row(4, 3, false, false, {});
    row(5, 3, false, false, {});
    row(6, 2, false, false, {});
    row(12, 3, false, false, {});
    row(22, 3, false, false, {});
}

void TstXStandAlone::pageKeys()
{
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(bool, consumed);
    QFETCH(bool, leaves);
    QFETCH(QStringList, journal);
    MenuRig rig;
    rig.open(mode);
    // Begins after the page was opened, so the messages checked below come from the key press.
    LogCapture log;
    QCOMPARE(rig.menu->keyPressHandler(key), consumed);
    QCOMPARE(standAloneJournal(), journal);
    if (leaves)
        QVERIFY(rig.left());
    else
        QVERIFY(rig.stayed(mode));
    QVERIFY(log.contains(
        QStringLiteral("XStandAlone::keyPressHandler(int key) %1 1 %2").arg(key).arg(mode)));
    // Compared in both directions: the pages listed must log the message, and the others must not.
    const bool unknown = mode == 4 || mode == 5 || mode == 6 || mode == 12 || mode > 21;
    QCOMPARE(log.contains(QStringLiteral("Unknown XHC Display Mode: %1").arg(mode)), unknown);
    // In this table the condition is met by pages 2 and 3 with start, the two rows that send M138.
    QCOMPARE(log.contains("zelcnc->directRun(&homing);"), mode <= 3 && key == 3);
}

void TstXStandAlone::loadFromTheFilePage()
{
    MenuRig rig;
    rig.writeJobs({"a.nc", "b.nc"});
    rig.menu->selectedFile = 1;
    rig.open(14);
    rig.menu->displayHandler();
    QCOMPARE(MenuRig::lines(), (QStringList{"", "  Load File:", "b.nc", " Are you sure?"}));
    QVERIFY(rig.menu->keyPressHandler(6));
    QVERIFY(rig.stayed(14));
    QVERIFY(standAloneJournal().isEmpty());

    QVERIFY(rig.menu->keyPressHandler(3));
    QVERIFY(rig.left());
    const QString dialogs =
        QStringLiteral("viewCommand %1").arg(int(ZelViewCommand::RemoveFileOpenDialogs));
    const QString load = "loadJobFile " + rig.screens.path("jobs") + "/b.nc 1 0 0";
    // Right after the key press there are exactly two entries, the dialogs first. The other two
    // calls come later from the event loop, which the waiting comparison below keeps running.
    QCOMPARE(standAloneJournal(), (QStringList{dialogs, load}));
    // The program state is reset, then the toolpath fitted, each once.
    QTRY_COMPARE(standAloneJournal().size(), 4);
    QCOMPARE(standAloneJournal().mid(2), (QStringList{"resetProgramState 0", "fitToView"}));

    // With the selection no longer listed start does nothing.
    standAloneJournal().clear();
    rig.open(14);
    // One past the last of the two files. The key is still taken, but the page stays and nothing
    // is loaded.
    rig.menu->selectedFile = 2;
    QVERIFY(rig.menu->keyPressHandler(3));
    QCOMPARE(rig.menu->mode, 14);
    QVERIFY(standAloneJournal().isEmpty());
    QVERIFY(rig.menu->keyPressHandler(2));
    QVERIFY(rig.left());
}

void TstXStandAlone::pagesOfAnUnlistedFile()
{
    for (int mode : {14, 15}) {
        MenuRig rig;
        rig.menu->files = QStringList{"a.nc"};
        // One index past the single file and one below the first. The file page corrects a
        // negative selection, but these pages must leave, because there is no name to ask about.
        for (int selected : {1, -1}) {
            rig.open(mode);
            rig.menu->selectedFile = selected;
            // Shows that the page left without drawing a name first.
            XHCLines[2] = "kept";
            rig.menu->displayHandler();
            QVERIFY2(rig.left(), qPrintable(QString::number(mode)));
            QCOMPARE(XHCLines[2], QString("kept"));
        }
    }
}

void TstXStandAlone::mainDisplayKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selector");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("1, idle") << 1 << 17 << true << true << QStringList{};
    QTest::newRow("3") << 3 << 17 << true << true << QStringList{};
    QTest::newRow("10") << 10 << 17 << true << true << QStringList{};
    QTest::newRow("12") << 12 << 17 << true << true << QStringList{};
    // 8160 = 7 and 8 leave through the variable.
    QTest::newRow("4") << 4 << 17 << true << true
                       << QStringList{"setMotionOverspeed 105", "setGVariable 8160 7"};
    QTest::newRow("5") << 5 << 17 << true << true
                       << QStringList{"setMotionOverspeed 95", "setGVariable 8160 7"};
    QTest::newRow("11") << 11 << 17 << true << true
                        << QStringList{"directPLC M03 #5524", "setGVariable 8160 8"};
    // The selector is the axis field of the pendant record. With none, X, Y or Z chosen key 9
    // leaves; with the other selectors tested it is taken but the menus stay.
    QTest::newRow("9, no axis") << 9 << 0 << true << true << QStringList{};
    QTest::newRow("9, X") << 9 << 17 << true << true << QStringList{};
    QTest::newRow("9, Y") << 9 << 18 << true << true << QStringList{};
    QTest::newRow("9, Z") << 9 << 19 << true << true << QStringList{};
    QTest::newRow("9, spindle speed") << 9 << 20 << true << false << QStringList{};
    QTest::newRow("9, A") << 9 << 24 << true << false << QStringList{};
    QTest::newRow("9, other") << 9 << 16 << true << false << QStringList{};
    QTest::newRow("2") << 2 << 17 << false << false << QStringList{};
    QTest::newRow("6") << 6 << 17 << false << false << QStringList{};
    QTest::newRow("14") << 14 << 17 << false << false << QStringList{};
}

void TstXStandAlone::mainDisplayKeys()
{
    QFETCH(int, key);
    QFETCH(int, selector);
    QFETCH(bool, consumed);
    QFETCH(bool, leaves);
    QFETCH(QStringList, journal);
    MenuRig rig;
    // Starts at 100 with a step of 5 and bounds of 0 and 300, so neither key is limited: key 4
    // asks for 105 and key 5 for 95.
    KXmlItem *item = rig.cnc.addItem(QStringLiteral("motion-overspeed"), 100.0);
    item->setAttribute(QStringLiteral("min"), QStringLiteral("0"));
    item->setAttribute(QStringLiteral("max"), QStringLiteral("300"));
    item->setAttribute(QStringLiteral("step"), QStringLiteral("5"));
    item->updateRange();
    rig.open(0);
    xhc_data_t event;
    event.key = key;
    event.axis = selector;
    QCOMPARE(rig.menu->keyPressHandler0(key, &event), consumed);
    // The override item's own reader applies the stepped override as well.
    QStringList calls = standAloneJournal();
    // Keeps the first of equal entries, so the order of the different calls is still checked.
    calls.removeDuplicates();
    QCOMPARE(calls, journal);
    if (leaves)
        QVERIFY(rig.left());
    else
        QVERIFY(rig.stayed(0));
    // Key 11 flips the spindle state from 0 to 1; no other key may touch it.
    QCOMPARE(rig.cnc.spindleToggleState, key == 11 ? 1 : 0);
}

void TstXStandAlone::mainDisplayKeysNeedTheModel()
{
    MenuRig rig;
    rig.open(0);
    // Key 13 flips the coordinates the main page shows.
    QVERIFY(rig.menu->keyPressHandler0(13, nullptr));
    QCOMPARE(rig.menu->machineCoordinates, 1);
    rig.menu->displayHandler();
    QVERIFY(XHCLines[0].startsWith("M "));
    QVERIFY(rig.menu->keyPressHandler0(13, nullptr));
    QCOMPARE(rig.menu->machineCoordinates, 0);
    QVERIFY(rig.stayed(0));

    // A busy machine keeps the menus on key 1.
    rig.cnc.setWorkStatus(1);
    // The key counts as taken although nothing happens, unlike in the idle row of the table above,
    // where it leaves.
    QVERIFY(rig.menu->keyPressHandler0(1, nullptr));
    QVERIFY(rig.stayed(0));
    rig.cnc.setWorkStatus(0);

    // Through the menu keys on the main pages the same keys act; key 9 has no record and
    // leaves.
    for (int mode : {0, 7, 8}) {
        rig.open(mode);
        QVERIFY(!rig.menu->keyPressHandler(6));
        // Flips the coordinates once per page. Over the three pages they go from 0 to 1, to 0 and
        // back to 1, which is the value expected after the loop.
        QVERIFY(rig.menu->keyPressHandler(13));
        QVERIFY(rig.menu->keyPressHandler(9));
        QVERIFY(rig.left());
    }
    QCOMPARE(rig.menu->machineCoordinates, 1);

    // Another pendant model: nothing is consumed.
    rig.pendant.product_id.store(0xEB93);
    for (int mode : {0, 7}) {
        rig.open(mode);
        for (int key : {1, 3, 4, 9, 11, 13}) {
            QVERIFY(!rig.menu->keyPressHandler0(key, nullptr));
            QVERIFY(!rig.menu->keyPressHandler(key));
        }
        QVERIFY(rig.stayed(mode));
    }
    // Key 13 was pressed four times under the other model, twice per page. Since an even number of
    // flips would cancel out, the refused calls in the loop carry the proof.
    QCOMPARE(rig.menu->machineCoordinates, 1);
    // No pendant found yet.
    rig.pendant.product_id.store(0);
    QVERIFY(!rig.menu->keyPressHandler0(3, nullptr));
    QVERIFY(standAloneJournal().isEmpty());
}

void TstXStandAlone::inactiveMenusTakeNothing()
{
    MenuRig rig;
    rig.menu->files = QStringList{"a", "b"};
    for (int mode : {0, 1, 9, 14, 15, 18, 21}) {
        rig.menu->mode = mode;
        // The lift entry is selected so that a key or wheel turn acting by mistake on page 21
        // would write 7020 and show in the journal.
        rig.menu->selectedMenuEntry = 1;
        for (int key : {1, 2, 3, 4, 5, 9, 11, 13}) {
            QVERIFY(!rig.menu->keyPressHandler(key));
            QVERIFY(!rig.menu->keyPressHandler0(key, nullptr));
        }
        QVERIFY(!rig.menu->wheelHandler(0, 4));
    }
    QCOMPARE(rig.menu->selectedFile, 0);
    QCOMPARE(rig.menu->machineCoordinates, 0);
    // Nothing left the menus either, as a leave would have set this to 0. The rig never called
    // open(), so menuActive has been 0 throughout.
    QCOMPARE(rig.cnc.getFVariable(8160), 5.0);
    QVERIFY(standAloneJournal().isEmpty());
}

void TstXStandAlone::leavingThroughTheVariable()
{
    MenuRig rig;
    rig.open(18);
    // The value written does not survive: left() asks for 0 in 8160, so the leave has to overwrite
    // the 3.4.
    rig.cnc.setGVariable(8160, 3.4);
    QVERIFY(rig.left());
    // setDisplayMode leaves whatever it is given.
    rig.open(21);
    // Even the number of the page already open does not keep it open.
    rig.menu->setDisplayMode(21);
    QVERIFY(rig.left());
    // Before any pendant was found the rest still goes back.
    rig.pendant.product_id.store(0);
    rig.open(9);
    rig.menu->setDisplayMode(0);
    // left() is not used here because it also asks for pendant page 0; without a pendant only the
    // menus' own two fields are checked.
    QCOMPARE(rig.menu->menuActive, 0);
    QCOMPARE(rig.menu->mode, 0);
}

ZEL_TEST(TstXStandAlone)
#include "tst_xstandalone.moc"
