// String variables: stored texts and the hidden text, the numbers read from the tool changer,
// the laser modes and the run time, the effects of their writes, and the text writes of board
// variables.
#include <support/devicerig.h>
#include "quiettoolmanager.h"

#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <atomic>
#include <thread>

namespace
{

// A pot manager whose texts name the getter: "current name", "selected label".
class NamedTools : public QuietToolManager
{
public:
    QString getCurrentToolID() const override { return "current id"; }
    QString getCurrentToolName() const override { return "current name"; }
    QString getCurrentToolMaterial() const override { return "current material"; }
    QString getCurrentToolDiamter() const override { return "current diameter"; }
    QString getCurrentToolWorkTime() const override { return "current work time"; }
    QString getCurrentToolMaxTime() const override { return "current max time"; }
    QString selectedToolId() const override { return "selected id"; }
    QString selectedToolName() const override { return "selected name"; }
    QString selectedToolMaterial() const override { return "selected material"; }
    QString selectedToolDiameter() const override { return "selected diameter"; }
    QString selectedToolWorkTime() const override { return "selected work time"; }
    QString selectedToolNumber() const override { return "selected label"; }
};

// Installs the pot manager factory for its lifetime.
class NamedToolsFactory
{
public:
    NamedToolsFactory()
    {
        // Starts from the factories in force and replaces one, so the other helpers are made as
        // before.
        ZelHelperFactories f = zelHelperFactories();
        f.toolManager = [](ZelCNC *) { return new NamedTools; };
        m_previous = setZelHelperFactories(f);
    }
    // An object of this class has to be declared before the core, so that the core is built with
    // the factory and gone before it is taken out.
    ~NamedToolsFactory() { setZelHelperFactories(m_previous); }

private:
    ZelHelperFactories m_previous;
};

} // namespace

class TstZelCNCSVars : public QObject
{
    Q_OBJECT

private slots:
    void storedTexts();
    void processText_data();
    void processText();
    void gasAndMaterialTexts_data();
    void gasAndMaterialTexts();
    void computedNumbers_data();
    void computedNumbers();
    void computedNumbersWithoutToolManager();
    void runTime_data();
    void runTime();
    void laserModeName();
    void laserModesFromAnotherThread();
    void setCNCvariable_data();
    void setCNCvariable();
    void setCNCvariableJogSettings();
};

// Texts are stored by number, negative ones included; a later write replaces the earlier, and an
// unwritten number reads as empty.
void TstZelCNCSVars::storedTexts()
{
    RecordingCore cnc;
    QCOMPARE(cnc.getSVariable(100), QString());
    cnc.setSVariable(100, "first");
    cnc.setSVariable(-4, "negative");
    cnc.setSVariable(100, "second");
    QCOMPARE(cnc.getSVariable(100), QString("second"));
    QCOMPARE(cnc.getSVariable(-4), QString("negative"));
    // Exactly three asterisks read back as empty; two are ordinary text.
    cnc.setSVariable(100, "***");
    QCOMPARE(cnc.getSVariable(100), QString());
    cnc.setSVariable(100, "**");
    QCOMPARE(cnc.getSVariable(100), QString("**"));
    // String variables are apart from the G-variables.
    QCOMPARE(cnc.getFVariable(100), 0.0);
}

void TstZelCNCSVars::processText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("decimal") << "42" << 42.0;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("hidden") << "***" << 0.0;
    QTest::newRow("letters after digits") << "4x" << 0.0;
    QTest::newRow("hexadecimal is no decimal") << "0x10" << 0.0;
}

// A text written to string variable 7675 also sets the G-variable of that number, and the whole
// text must be a decimal number or the result is 0.
void TstZelCNCSVars::processText()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    RecordingCore cnc;
    // Starts at 5, so that an expected 0 proves a write rather than the value a fresh variable
    // has.
    cnc.setVariable(7675, 5);
    cnc.setSVariable(7675, text);
    QCOMPARE(cnc.getFVariable(7675), expected);
    // The text itself is kept as typed even where the number came out as 0.
    QCOMPARE(cnc.getSVariable(7675), text == "***" ? QString() : text);
}

void TstZelCNCSVars::gasAndMaterialTexts_data()
{
    QTest::addColumn<QString>("gas");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no ga") << "Argon"
                           << "argon";
    QTest::newRow("ga once lowered") << "Gas Mix"
                                     << "GAS MIX";
    QTest::newRow("ga inside") << "nGAr"
                               << "NGAR";
    QTest::newRow("g and a apart") << "G-A"
                                   << "g-a";
}

// A gas text that contains "ga" in any case is stored in capitals, another one in small letters.
// "nGAr" becomes "NGAR", while "G-A" has a sign between the letters and becomes "g-a".
void TstZelCNCSVars::gasAndMaterialTexts()
{
    QFETCH(QString, gas);
    QFETCH(QString, stored);
    RecordingCore cnc;
    cnc.setSVariable(7681, "Steel");
    QCOMPARE(cnc.laserMaterialName(), QString("Steel"));
    // String variable 7690 joins material and gas; with no gas yet, the comma and the blank still
    // stand.
    QCOMPARE(cnc.getSVariable(7690), QString("Steel, "));
    cnc.setSVariable(7602, gas);
    QCOMPARE(cnc.getSVariable(7602), stored);
    QCOMPARE(cnc.getSVariable(7690), "Steel, " + stored);
    // A new material leaves the gas part as it was, so 7690 is put together from both current
    // texts.
    cnc.setSVariable(7681, "Inox");
    QCOMPARE(cnc.getSVariable(7690), "Inox, " + stored);
    QCOMPARE(cnc.getSVariable(7681), QString("Inox"));
}

void TstZelCNCSVars::computedNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("5419") << 5419 << "current id";
    // Numbers 5419 and 8100 both give the current tool's id.
    QTest::newRow("8100") << 8100 << "current id";
    QTest::newRow("8101") << 8101 << "current name";
    QTest::newRow("8102") << 8102 << "current material";
    QTest::newRow("8103") << 8103 << "current diameter";
    QTest::newRow("8104") << 8104 << "current work time";
    QTest::newRow("8105") << 8105 << "current max time";
    QTest::newRow("9630") << 9630 << "selected id";
    QTest::newRow("9631") << 9631 << "selected name";
    QTest::newRow("9632") << 9632 << "selected material";
    QTest::newRow("9633") << 9633 << "selected diameter";
    QTest::newRow("9636") << 9636 << "selected work time";
    QTest::newRow("9637") << 9637 << "selected label";
    // This number and 8106 lie next to the computed ones but have no text of their own, so they
    // read as empty.
    QTest::newRow("9634") << 9634 << "";
    QTest::newRow("8106") << 8106 << "";
}

void TstZelCNCSVars::computedNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    // Must stand above the core, which then gets the named pot manager.
    NamedToolsFactory tools;
    RecordingCore cnc;
    QCOMPARE(cnc.getSVariable(number), text);
    // A written text hides the computed one.
    cnc.setSVariable(number, "written");
    QCOMPARE(cnc.getSVariable(number), QString("written"));
}

void TstZelCNCSVars::computedNumbersWithoutToolManager()
{
    // With no factory set, the core has no pot manager, and the tool texts must come back empty
    // instead of failing.
    ZelHelperFactories none;
    const ZelHelperFactories previous = setZelHelperFactories(none);
    {
        // The inner block ends the core's life before the former factories return.
        RecordingCore cnc;
        QCOMPARE(cnc.getSVariable(8101), QString());
        QCOMPARE(cnc.getSVariable(9637), QString());
    }
    setZelHelperFactories(previous);
}

void TstZelCNCSVars::runTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // 3725.4 seconds are one hour, two minutes and 5.4 seconds; the seconds are rounded to the
    // nearest whole, so 59.5 in the next row fills the minute.
    QTest::newRow("an hour and more") << 3725.4 << "01:02:05";
    QTest::newRow("rounded up") << 59.5 << "00:01:00";
    QTest::newRow("none") << 0.0 << "00:00:00";
    // Less than nothing is shown as zero, without a sign.
    QTest::newRow("negative") << -5.0 << "00:00:00";
}

// G-variable 8182 holds the seconds, and the string variable of the same number formats them on
// reading.
void TstZelCNCSVars::runTime()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    RecordingCore cnc;
    cnc.setVariable(8182, seconds);
    QCOMPARE(cnc.getSVariable(8182), text);
}

// Two numbers select a mode: 8472 the one being edited, whose name 8474 sets, and 8470 the current
// one, whose name 7682 reads.
void TstZelCNCSVars::laserModeName()
{
    RecordingCore cnc;
    // The fraction is dropped: 3.2 selects mode 3.
    cnc.setVariable(8472, 3.2);
    LogCapture log;
    // No mode 3: the name goes nowhere and no mode is made.
    cnc.setSVariable(8474, "Thin steel");
    QVERIFY(!cnc.getLaserMode(3));
    QVERIFY(!cnc.getItem("cnc-svariable-8474"));
    QVERIFY(!log.contains("8474==CurrentMode="));
    // The text is stored under 8474 all the same, although no mode took it.
    QCOMPARE(cnc.getSVariable(8474), QString("Thin steel"));
    QCOMPARE(cnc.getSVariable(7682), QString());

    // Once the mode exists, the same write names it, logs it and stores the name as an item.
    cnc.getOrCreateLaserMode(3)->ModeId = 3;
    cnc.setSVariable(8474, "Thick steel");
    QCOMPARE(cnc.getLaserMode(3)->ModeName, QString("Thick steel"));
    QVERIFY(log.contains("8474==CurrentMode= 3 3"));
    KXmlItem *item = cnc.getItem("cnc-svariable-8474");
    QVERIFY(item);
    QCOMPARE(item->TextValue, QString("Thick steel"));
    // String variable 7682 names the current mode (G-variable 8470), not the edited one.
    QCOMPARE(cnc.getSVariable(7682), QString());
    cnc.setVariable(8470, 3);
    // The edited mode moves on to 5, and 7682 still names mode 3.
    cnc.setVariable(8472, 5);
    QCOMPARE(cnc.getSVariable(7682), QString("Thick steel"));
    QCOMPARE(cnc.getLaserModeName(), QString("Thick steel"));
    // Another current mode: its own name.
    cnc.setVariable(8470, 4);
    QCOMPARE(cnc.getSVariable(7682), QString());
    // Naming a mode that does not exist reports failure.
    QVERIFY(!cnc.setLaserModeName(4, "none"));
}

// One thread looks modes up, one adds them, and the test's own thread renames mode 1. Without
// locking around the shared modes, an addition could move or change what the reader is looking at.
void TstZelCNCSVars::laserModesFromAnotherThread()
{
    RecordingCore cnc;
    cnc.getOrCreateLaserMode(1);
    // Mode 1 is both the edited and the current one, so the renames go to the very name the reader
    // asks for.
    cnc.setVariable(8472, 1);
    cnc.setVariable(8470, 1);
    std::atomic<bool> done{false};
    // The reader only counts; the checks are made on the test's own thread after the joins.
    std::atomic<int> found{0};
    // The parser's lookups and the interpreter's appends run beside the renames; the reader
    // looks at least once, however late the machine schedules it.
    std::thread reader([&] {
        do {
            if (cnc.getLaserMode(1))
                found.fetch_add(1);
            cnc.getLaserModeName();
        } while (!done.load());
    });
    std::thread creator([&] {
        for (int n = 2; n < 2000; ++n)
            cnc.getOrCreateLaserMode(n);
    });
    for (int i = 0; i < 2000; ++i)
        cnc.setSVariable(8474, QString::number(i));
    // The creator is awaited before the reader is told to stop, so lookups go on through all the
    // additions. Both joins come before the checks: leaving the function with a thread not joined
    // would end the program.
    creator.join();
    done.store(true);
    reader.join();
    QVERIFY(found.load() > 0);
    // The name is the last text of the rename loop; the mode number 1999 checked next is the last
    // one the creator made.
    QCOMPARE(cnc.getLaserModeName(), QString("1999"));
    QVERIFY(cnc.getLaserMode(1999));
}

void TstZelCNCSVars::setCNCvariable_data()
{
    QTest::addColumn<uint>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("write"); // first, mask, value; empty: none
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("error");
    QTest::newRow("scan data") << 300u << "0x10" << QVector<int>{}
                               << QStringList{"parseD4data 300 16"} << false;
    // Number 272 is where the scan data begin; 271, in the last row, is still a board variable.
    QTest::newRow("first scan number")
        << 272u << "5" << QVector<int>{} << QStringList{"parseD4data 272 5"} << false;
    QTest::newRow("letters") << 20u << "abc" << QVector<int>{} << QStringList{} << true;
    // The text is parsed before the number decides the way, so scan data with a bad text raise the
    // message too.
    QTest::newRow("letters to scan data")
        << 300u << "zz" << QVector<int>{} << QStringList{} << true;
    QTest::newRow("a fraction") << 20u << "1.5" << QVector<int>{} << QStringList{} << true;
    // The prefix picks the base: a leading 0 means octal, and 017 is 8 + 7 = 15.
    QTest::newRow("octal") << 20u << "017" << QVector<int>{20, 1, 15} << QStringList{} << false;
    // Only 16 bits are sent: 0x12345 loses its top digit and leaves 0x2345.
    QTest::newRow("low 16 bits") << 255u << "0x12345" << QVector<int>{255, 1, 0x2345}
                                 << QStringList{} << false;
    // From 256 on, the address is the number less 16 and the mask moves up by 16 bits: 260 goes to
    // 244 with mask 65536. The low 16 bits of -1 are 65535.
    QTest::newRow("260 through the mask offset")
        << 260u << "-1" << QVector<int>{244, 1 << 16, 65535} << QStringList{} << false;
    QTest::newRow("271") << 271u << "1" << QVector<int>{255, 1 << 16, 1} << QStringList{} << false;
}

// A text ends in one of three ways: an error message, a call for scan data, or a single write to
// the board.
void TstZelCNCSVars::setCNCvariable()
{
    QFETCH(uint, number);
    QFETCH(QString, text);
    QFETCH(QVector<int>, write);
    QFETCH(QStringList, calls);
    QFETCH(bool, error);
    RecordingCore cnc;
    MessageCollector messages;
    cnc.setCNCvariable(number, text);
    QCOMPARE(cnc.calls(), calls);
    if (error) {
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().at(0).text, "(**)Error parsing: setCNC variable():" + text);
        QCOMPARE(messages.messages().at(0).level, 1);
    } else {
        QVERIFY(messages.messages().isEmpty());
    }
    const QList<VariableWrite> w = cnc.writes();
    // Neither scan data nor a bad text may send anything to the board.
    if (write.isEmpty()) {
        QVERIFY(cnc.records().isEmpty());
    } else {
        QCOMPARE(w.size(), 1);
        // Each accepted text makes one write of one 16-bit value to slave 2.
        QCOMPARE(w[0].slave, 2);
        QCOMPARE(w[0].first, write[0]);
        QCOMPARE(w[0].mask, uint(write[1]));
        QCOMPARE(w[0].values, QVector<quint16>{quint16(write[2])});
    }
}

// Numbers 208 and 209 are jog settings kept in the core: they take another way than the board
// variables and send nothing.
void TstZelCNCSVars::setCNCvariableJogSettings()
{
    RecordingCore cnc;
    MessageCollector messages;
    LogCapture log;
    cnc.setCNCvariable(208, "0.5");
    QVERIFY(log.contains("setVariable(GVAR_JOG_STEP_SIZE,dval)= 0.5"));
    // A text that is no number is passed over silently: the call list still holds only the 0.5,
    // and no error message follows.
    cnc.setCNCvariable(208, "fast");
    QCOMPARE(cnc.calls(), QStringList{"setJogSize 0.5"});
    cnc.setVariable(5523, 42);
    // The text does not matter for 209: G-variable 5522 takes the value of 5523, here 42.
    cnc.setCNCvariable(209, "ignored");
    QCOMPARE(cnc.getFVariable(5522), 42.0);
    QVERIFY(messages.messages().isEmpty());
    QVERIFY(cnc.records().isEmpty());
}

ZEL_TEST(TstZelCNCSVars)
#include "tst_zelcnc_svars.moc"
