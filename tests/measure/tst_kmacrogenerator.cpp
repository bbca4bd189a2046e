/*
 * Runs the probing-macro generators on a text that already holds a title line and compares what
 * they append with hand-written files, down to the line endings. A data row names its generator by
 * a string; generateRow() looks that string up in generatorsByName() and calls the member on the
 * global kgenerator. The same rows drive a second test that feeds the text to CProgram, so a new
 * generator needs a map entry and a row to get both checks. The sensor tests build their own
 * KMacroGenerator and change the probe item in m_cnc. The rig and the ZelCNC are built anew for
 * each data row.
 */
#include "macroprofilerig.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/kmacrogenerator.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <functional>
#include <memory>

// The probing macros: every generator against its macro written out by hand in
// data/probing/, the header and footer lines, the sensor parameters from the profile item and
// the building blocks; and every generated macro read by the program parser.
class TstKMacroGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void generators_data();
    void generators();
    void generatedMacrosParse_data();
    void generatedMacrosParse();
    void headerAndFooterLines_data();
    void headerAndFooterLines();
    void sensorParameters_data();
    void sensorParameters();
    void sensorKeptWithoutItem();
    void blocks_data();
    void blocks();

private:
    // Runs the row's generator on a text holding a title line; returns the text.
    QString generateRow();

    // Declared before m_cnc, so that even without cleanup() the rig would be destroyed last.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
};

namespace
{

using Generator = std::function<void(QString &, QString, QString, bool *, int)>;

// Brings a three-argument generator to the common five-argument signature; the axis flags and the
// reset flag are dropped. Only the member pointer is captured, the object is the global kgenerator
// at the time of the call.
Generator plain(void (KMacroGenerator::*member)(QString &, QString, QString))
{
    return [member](QString &text, QString header, QString footer, bool *, int) {
        (kgenerator.*member)(text, header, footer);
    };
}

// The keys are the strings that generators_data() puts in its "generator" column, and the two must
// match exactly. The map is built on the first call and then shared by all rows.
const QMap<QString, Generator> &generatorsByName()
{
    static const QMap<QString, Generator> map{
        {"XMinus", plain(&KMacroGenerator::generateXMinus)},
        {"XPlus", plain(&KMacroGenerator::generateXPlus)},
        {"YMinus", plain(&KMacroGenerator::generateYMinus)},
        {"YPlus", plain(&KMacroGenerator::generateYPlus)},
        {"ZMinus", plain(&KMacroGenerator::generateZMinus)},
        {"IntCornerYM_XP", plain(&KMacroGenerator::generateIntCornerYM_XP)},
        {"IntCornerYP_XP", plain(&KMacroGenerator::generateIntCornerYP_XP)},
        {"IntCornerYM_XM", plain(&KMacroGenerator::generateIntCornerYM_XM)},
        {"IntCornerYP_XM", plain(&KMacroGenerator::generateIntCornerYP_XM)},
        {"ExtCornerYM_XP", plain(&KMacroGenerator::generateExtCornerYM_XP)},
        {"ExtCornerYP_XP", plain(&KMacroGenerator::generateExtCornerYP_XP)},
        {"ExtCornerYM_XM", plain(&KMacroGenerator::generateExtCornerYM_XM)},
        {"ExtCornerYP_XM", plain(&KMacroGenerator::generateExtCornerYP_XM)},
        {"ExtCenter", [](QString &text, QString header, QString footer, bool *axes,
                         int) { kgenerator.generateExtCenter(text, header, footer, axes); }},
        {"IntCenter",
         [](QString &text, QString header, QString footer, bool *axes, int noReset) {
             // The one entry that passes the reset flag on; the others ignore it.
             kgenerator.generateIntCenter(text, header, footer, axes, noReset);
         }},
    };
    return map;
}

// Returns the lines without their endings, or an empty list when the file cannot be opened, so
// callers have to check for emptiness before they compare.
QStringList readExpected(const QString &name)
{
    // The path is joined from adjacent literals at compile time, so ZEL_TEST_DATA has to be a
    // string literal.
    QFile file(QStringLiteral(ZEL_TEST_DATA "/probing/") + name);
    // Text mode turns CR LF into a plain newline on reading, so the data files give the same lines
    // with either line ending.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The newline that ends the file leaves an empty last piece: "a\nb\n" splits into "a", "b" and
    // "". Just that one piece is removed, so blank lines inside a macro still count.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Ends each line with CR LF, the last one included; an empty list gives an empty text.
QString crlf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Stands without its line ending, so that it serves both as an element of an expected list and,
// with CR LF added, as the start of a text.
const QString Title = QStringLiteral("(M999: Title)");

} // namespace

// QtTest calls this before each data row, not once per test function, so an item that one row adds
// to the ZelCNC is gone in the next.
void TstKMacroGenerator::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
}

// Takes the objects down in the reverse order of init(): the ZelCNC goes while the rig still
// exists.
void TstKMacroGenerator::cleanup()
{
    m_cnc.reset();
    m_rig.reset();
}

void TstKMacroGenerator::generators_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<bool>("x");
    QTest::addColumn<bool>("y");
    QTest::addColumn<int>("noReset");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QStringList>("headerLines");
    QTest::addColumn<QStringList>("footerLines");
    QTest::addColumn<QString>("file");

    // Both fields carry a trap for the splitting: the double separator must not give an empty
    // line, and the blank before the last separator must stay. Hence two header lines, and one
    // footer line "G4 P0 " with its trailing blank.
    const QString h = QStringLiteral("G90;;G21");
    const QString f = QStringLiteral("G4 P0 ;");
    const QStringList hl{"G90", "G21"};
    const QStringList fl{"G4 P0 "};
    const auto row = [&](const char *name, const char *generator, bool x, bool y, int noReset,
                         const char *file) {
        QTest::newRow(name) << generator << x << y << noReset << h << f << hl << fl << file;
    };

    // With empty fields the two markers in the file expand to nothing, so the same file serves
    // this row and the next.
    QTest::newRow("edge X- without header or footer")
        << "XMinus" << false << false << 0 << QString() << QString() << QStringList()
        << QStringList() << "xminus.txt";
    row("edge X-", "XMinus", false, false, 0, "xminus.txt");
    row("edge X+", "XPlus", false, false, 0, "xplus.txt");
    row("edge Y-", "YMinus", false, false, 0, "yminus.txt");
    row("edge Y+", "YPlus", false, false, 0, "yplus.txt");
    row("surface Z-", "ZMinus", false, false, 0, "zminus.txt");
    QTest::newRow("internal corner Y- X+ without header or footer")
        << "IntCornerYM_XP" << false << false << 0 << QString() << QString() << QStringList()
        << QStringList() << "intcorner_ym_xp.txt";
    row("internal corner Y- X+", "IntCornerYM_XP", false, false, 0, "intcorner_ym_xp.txt");
    row("internal corner Y+ X+", "IntCornerYP_XP", false, false, 0, "intcorner_yp_xp.txt");
    row("internal corner Y- X-", "IntCornerYM_XM", false, false, 0, "intcorner_ym_xm.txt");
    row("internal corner Y+ X-", "IntCornerYP_XM", false, false, 0, "intcorner_yp_xm.txt");
    row("external corner Y- X+", "ExtCornerYM_XP", false, false, 0, "extcorner_ym_xp.txt");
    row("external corner Y+ X+", "ExtCornerYP_XP", false, false, 0, "extcorner_yp_xp.txt");
    row("external corner Y- X-", "ExtCornerYM_XM", false, false, 0, "extcorner_ym_xm.txt");
    row("external corner Y+ X-", "ExtCornerYP_XM", false, false, 0, "extcorner_yp_xm.txt");
    // The reset flag is the internal centre's alone: the external one ignores it.
    for (int noReset : {0, 1}) {
        // The suffix keeps the row names distinct between the two passes. The joined name is a
        // temporary that lives until the call ends, which is enough because newRow() copies it.
        const QByteArray n = noReset ? " (reset flag 1)" : "";
        row("external centre, no axis" + n, "ExtCenter", false, false, noReset,
            "extcenter_none.txt");
        row("external centre X" + n, "ExtCenter", true, false, noReset, "extcenter_x.txt");
        row("external centre Y" + n, "ExtCenter", false, true, noReset, "extcenter_y.txt");
        row("external centre X and Y" + n, "ExtCenter", true, true, noReset, "extcenter_xy.txt");
        row("internal centre, no axis" + n, "IntCenter", false, false, noReset, "headerfooter.txt");
    }
    row("internal centre X", "IntCenter", true, false, 0, "intcenter_x.txt");
    row("internal centre Y", "IntCenter", false, true, 0, "intcenter_y.txt");
    row("internal centre X and Y", "IntCenter", true, true, 0, "intcenter_xy.txt");
    row("internal centre X and Y, no reset", "IntCenter", true, true, 1,
        "intcenter_xy_noreset.txt");
    // A flag of 7 expects the same file as 1: what counts is that the flag is not zero, not its
    // value.
    row("internal centre X and Y, no reset 7", "IntCenter", true, true, 7,
        "intcenter_xy_noreset.txt");
}

// QFETCH reads the current data row, so this works only while a test function runs whose table has
// these columns.
QString TstKMacroGenerator::generateRow()
{
    QFETCH(QString, generator);
    QFETCH(bool, x);
    QFETCH(bool, y);
    QFETCH(int, noReset);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    // An unknown name gives an empty function, and calling that would throw. The empty text
    // returned instead is what both callers check for.
    const Generator run = generatorsByName().value(generator);
    if (!run)
        return QString();
    // Only the first two flags are read.
    bool axes[3] = {x, y, true};
    QString text = Title + QStringLiteral("\r\n");
    run(text, header, footer, axes, noReset);
    return text;
}

void TstKMacroGenerator::generators()
{
    QFETCH(QStringList, headerLines);
    QFETCH(QStringList, footerLines);
    QFETCH(QString, file);

    const QStringList written = readExpected(file);
    // Without this check a missing file would leave the title as the whole expectation, and the
    // failure would not name the file.
    QVERIFY2(!written.isEmpty(), qPrintable(file));
    QStringList expected{Title};
    // A marker line is replaced by as many lines as the field yields: "<header>" becomes G90 and
    // G21 in most rows and vanishes where the field is empty.
    for (const QString &line : written) {
        if (line == QLatin1String("<header>"))
            expected << headerLines;
        else if (line == QLatin1String("<footer>"))
            expected << footerLines;
        else
            expected << line;
    }

    const QString text = generateRow();
    QVERIFY(!text.isEmpty());
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    // The text ends in CR LF, as just checked, so the last piece is empty and can be dropped
    // without losing a line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    // The lists are compared before the whole text because a mismatch is then reported by its line
    // index.
    QCOMPARE(lines, expected);
    // No line ending but CR LF.
    QCOMPARE(text, crlf(expected));
    // Equal counts mean that no newline stands without its carriage return.
    QCOMPARE(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
}

void TstKMacroGenerator::generatedMacrosParse_data()
{
    // Uses the same table; the parse test simply leaves the expected lines and the file name
    // unread.
    generators_data();
}

void TstKMacroGenerator::generatedMacrosParse()
{
    const QString text = generateRow();
    QVERIFY(!text.isEmpty());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();

    // Stands before the parser is created and stays until the end, so the last check covers the
    // whole run.
    MessageCollector messages;
    CProgram parser(nullptr);
    // The probing parameters as the centring run sets them before it calls a macro: feeds,
    // rebound x 100, depth, lift, feature size x 100; and the probe ball.
    for (const auto &value : {qMakePair(20, 3000.0), qMakePair(22, 500.0), qMakePair(23, 200.0),
                              qMakePair(25, 100.0), qMakePair(27, 5.0), qMakePair(28, 10.0),
                              qMakePair(50, 4000.0), qMakePair(51, 3000.0), qMakePair(7075, 2.0)})
        parser.setVariable(value.first, value.second);
    // The test owns the records. The guard frees them on every way out, which matters because a
    // failing QVERIFY2 returns at once; it captures the vector by reference and so sees what it
    // holds at that moment.
    QVector<QCmdRec *> records;
    const auto release = qScopeGuard([&records] { qDeleteAll(records); });
    parser.cprog = &records;
    NCList list;
    list.load(&lines);
    parser.loadSubList(&list);
    const int result = parser.MakeProgram(&list, true);
    // Zero is success; on failure the message gives the result's text and the line the parser had
    // reached.
    QVERIFY2(result == 0, qPrintable(CProgram::resultText(result) +
                                     QStringLiteral(" at line %1").arg(parser.parseLine)));
    // A zero result is not enough: the macro must also be read without a message.
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" | ")));
}

void TstKMacroGenerator::headerAndFooterLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("two lines") << "G90;G21" << QStringList{"G90", "G21"};
    QTest::newRow("only separators") << ";;" << QStringList();
    QTest::newRow("blanks kept") << " a " << QStringList{" a "};
    // Splits into "", "M3", "", "M5 " and "": the three empty pieces go, the blank after M5 stays.
    QTest::newRow("empty pieces dropped") << ";M3;;M5 ;" << QStringList{"M3", "M5 "};
    QTest::newRow("a blank piece is a line") << "G90; ;G21" << QStringList{"G90", " ", "G21"};
}

// The field's lines stand after the title line and before the body as header, after the body
// as footer.
void TstKMacroGenerator::headerAndFooterLines()
{
    QFETCH(QString, field);
    QFETCH(QStringList, lines);

    // Skips the file's first line and takes the six after it as the body. The count is fixed, so a
    // macro body that grows or shrinks needs it changed here.
    const QStringList body = readExpected(QStringLiteral("xminus.txt")).mid(1, 6);
    // A missing or short file gives fewer than six lines and stops here.
    QCOMPARE(body.size(), 6);

    QString text = Title + QStringLiteral("\r\n");
    kgenerator.generateXMinus(text, field, QString());
    QCOMPARE(text, crlf(QStringList{Title} + lines + body));

    // Started afresh, because generators append and the first macro would otherwise still be in
    // the text.
    text = Title + QStringLiteral("\r\n");
    kgenerator.generateXMinus(text, QString(), field);
    QCOMPARE(text, crlf(QStringList{Title} + body + lines));
}

void TstKMacroGenerator::sensorParameters_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("hasType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("sensorType");

    // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, while 2.4 gives 2.
    QTest::newRow("2.5 rounds up, type 1") << 2.5 << true << "1" << 3 << 1;
    QTest::newRow("-2.5 rounds away from zero, type 2") << -2.5 << true << "2" << -3 << 2;
    QTest::newRow("2.4, type 0") << 2.4 << true << "0" << 2 << 0;
    // A type that is no number, is empty or is missing altogether counts as 0, and the sensor
    // number is still taken from the value.
    QTest::newRow("type not a number") << 7.0 << true << "nc" << 7 << 0;
    QTest::newRow("type empty") << 7.0 << true << "" << 7 << 0;
    QTest::newRow("type missing") << 7.0 << false << "" << 7 << 0;
}

// The sensor block of the generator that read the item; a generator refreshes it first.
void TstKMacroGenerator::sensorParameters()
{
    QFETCH(double, value);
    QFETCH(bool, hasType);
    QFETCH(QString, type);
    QFETCH(int, number);
    QFETCH(int, sensorType);

    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-probe-sensor-cfg"), value);
    QVERIFY(item);
    // The attribute is left unset in the last row, which tells a missing type from an empty one.
    if (hasType)
        item->setAttribute(QStringLiteral("type"), type);

    // A generator of its own, so that the sensor read here does not stay behind in the shared
    // kgenerator.
    KMacroGenerator generator;
    QString text;
    generator.generateZMinus(text, QString(), QString());
    QCOMPARE(generator.sensorNumber(), number);
    QCOMPARE(generator.sensorType(), sensorType);
    // The macro itself does not show the sensor.
    QVERIFY(!text.contains(QLatin1String("Sensor Nr")));

    // The first line shows that addSensor() appends and leaves earlier text alone.
    text = QStringLiteral("keep\r\n");
    generator.addSensor(text);
    // Type 0 expects the opened pair, other types the closed one, so type 2 gives #11=0 and #12=1
    // just as type 1 does. The two values swap between the pairs.
    const QStringList closed{"#11=0 (Sensor Normally closed)", "#12=1 (Sensor Normally closed)"};
    const QStringList open{"#11=1 (Sensor Normally opened)", "#12=0 (Sensor Normally opened)"};
    QCOMPARE(text, crlf(QStringList{"keep", QStringLiteral("#10= %1 (Sensor Nr)").arg(number)} +
                        (sensorType ? closed : open)));
}

// Checks a refresh with no item twice: on a new generator, which stays at sensor 0, normally
// opened, and on one that has read an item, which keeps those values instead of falling back to 0.
void TstKMacroGenerator::sensorKeptWithoutItem()
{
    KMacroGenerator generator;
    QString text;
    generator.updateProbeParams();
    generator.addSensor(text);
    QCOMPARE(text, crlf({"#10= 0 (Sensor Nr)", "#11=1 (Sensor Normally opened)",
                         "#12=0 (Sensor Normally opened)"}));

    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-probe-sensor-cfg"), 5.0);
    QVERIFY(item);
    item->setAttribute(QStringLiteral("type"), 1);
    // Has to come before the item is removed, as this is the call that stores 5 and 1.
    generator.updateProbeParams();
    m_cnc->removeItem(QStringLiteral("cnc-probe-sensor-cfg"));
    // If the item were still there, the next refresh would read 5 and 1 again and the checks below
    // would prove nothing.
    QVERIFY(!m_cnc->getItem(QStringLiteral("cnc-probe-sensor-cfg")));
    generator.updateProbeParams();
    QCOMPARE(generator.sensorNumber(), 5);
    QCOMPARE(generator.sensorType(), 1);
}

void TstKMacroGenerator::blocks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("lines");

    // Expects that this block adds no line at all.
    QTest::newRow("speeds") << "speeds" << QStringList();
    QTest::newRow("height") << "height"
                            << QStringList{"M288 P4 L1 (Probe Z-)", "G91 G0 Z#28 F#20 (Lift)",
                                           "M109 (Sensor Protection)"};
    // The height block with two lines between the probing and the lift: Z is zeroed and a pause
    // made before the lift moves the axis away.
    QTest::newRow("height zero") << "heightZero"
                                 << QStringList{"M288 P4 L1 (Probe Z-)", "G10L70 P#5220 Z (Zero Z)",
                                                "G4 P0.3 (Pause)", "G91 G0 Z#28 F#20 (Lift)",
                                                "M109 (Sensor Protection)"};
    // In these rows P names the axis, 1 for X, 2 for Y and 4 for Z, and L the direction, 0 for
    // plus and 1 for minus.
    QTest::newRow("X+") << "X+" << QStringList{"(X Plus)", "M288 P1 L0 (Axis X+)"};
    QTest::newRow("X-") << "X-" << QStringList{"(X Minus)", "M288 P1 L1 (Axis X-)"};
    QTest::newRow("Y+") << "Y+" << QStringList{"(Y Plus)", "M288 P2 L0 (Axis Y+)"};
    QTest::newRow("Y-") << "Y-" << QStringList{"(Y Minus)", "M288 P2 L1 (Axis Y-)"};
    QTest::newRow("Z-") << "Z-" << QStringList{"(Z Minus)", "M288 P4 L1 (Axis Z-)"};
}

void TstKMacroGenerator::blocks()
{
    QFETCH(QString, block);
    QFETCH(QStringList, lines);

    const QMap<QString, void (KMacroGenerator::*)(QString &) const> members{
        {"speeds", &KMacroGenerator::addSpeeds},         {"height", &KMacroGenerator::addHeight},
        {"heightZero", &KMacroGenerator::addHeightZero}, {"X+", &KMacroGenerator::addProbeXPlus},
        {"X-", &KMacroGenerator::addProbeXMinus},        {"Y+", &KMacroGenerator::addProbeYPlus},
        {"Y-", &KMacroGenerator::addProbeYMinus},        {"Z-", &KMacroGenerator::addProbeZMinus},
    };
    // For a key not in the map value() would return a null member pointer, and calling through it
    // is undefined.
    QVERIFY(members.contains(block));
    QString text = Title + QStringLiteral("\r\n");
    (kgenerator.*members.value(block))(text);
    QCOMPARE(text, crlf(QStringList{Title} + lines));
}

ZEL_TEST(TstKMacroGenerator)
#include "tst_kmacrogenerator.moc"
