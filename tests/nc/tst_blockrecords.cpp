// Golden cases of the block interpretation: every data/<case>.nc is parsed by the line loop on
// a fresh parser (metric mill in G1 G17 G21 G90 G54 unless the case sets otherwise) and the
// records it makes are compared with data/<case>.expected, written by hand.
//
// The .expected format, one entry per line:
//   # text                  a comment
//   set <key> <value>       set-up before the parse (see applySetting below)
//   result <code>           the result of the parse (default 0, a normal end)
//   message <text>          an operator message, in the order posted; all must be listed
//   macro <name> <lines>    a file of the profile's "macros" folder, its lines separated by
//                           "|"; the parse looks macros up in a macro list of that folder
//   stop <reason>           a stopProgram call of the parse, in order; all must be listed
//   <code> key=value ...    one record, in list order; all records must be listed
// Record keys: s, e, c start, end and centre point as x,y,z; d arc direction; m axis mask;
// f feed of the state; n and v the number and parameter of a 200/201 record; p its point.
// Optional state keys, compared when given: pm path mode, pt path tolerance, rc radius
// compensation, lc and lcp lathe compensation request and side, tv technology value, abs the
// distance mode, rf and rfs the own rapid feed and whether it is set, mac the macro mark, co
// the cutting-on code, fly the on-the-fly code; for G-code records l, pf and q the G10 L, P and
// Q fields, mk the axis mask, cc the centre point, e the end point. Numbers compare within
// 0.000002.
//
// ESSI cases: every data/essi/<case>.essi is parsed as a line list (parseList, ESSI defaults
// of incremental moves in tenths of a millimetre) and compared with data/essi/<case>.expected
// in the same format. Extra state keys: u the linear unit, co the tool-on code.
#include <core/kglobal.h>
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <nc/macrolist.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <cmath>

namespace
{

constexpr double Tolerance = 0.000002;

QString number(double v)
{
    return QString::number(v, 'f', 6);
}

QString pointText(const ZelXPoint &p)
{
    return number(p.x) + QLatin1Char(',') + number(p.y) + QLatin1Char(',') + number(p.z);
}

// The fields of a record by key, as the expected lines name them.
QMap<QString, QString> recordFields(const QCmdRec *r)
{
    QMap<QString, QString> f;
    if (r->code == QCmdRec::CodeTechnology || r->code == QCmdRec::CodeGCode) {
        f["n"] = number(r->techCode);
        f["v"] = number(r->techValue);
        f["p"] = pointText(r->start);
        f["e"] = pointText(r->end);
        f["cc"] = pointText(r->center);
        f["l"] = QString::number(r->param1);
        f["pf"] = QString::number(r->param2);
        f["q"] = number(r->paramValue);
        f["mk"] = QString::number(r->axisMask);
    } else {
        f["s"] = pointText(r->start);
        f["e"] = pointText(r->end);
        f["c"] = pointText(r->center);
        f["d"] = QString::number(r->arcDir);
        f["m"] = QString::number(r->axisMask);
        f["f"] = number(r->state.feed);
        f["tv"] = number(r->techValue);
    }
    f["pm"] = QString::number(r->state.pathMode);
    f["pt"] = number(r->state.pathTolerance);
    f["rc"] = QString::number(r->state.radiusComp);
    f["lc"] = QString::number(r->state.latheComp);
    f["lcp"] = QString::number(r->state.latheCompPrev);
    f["abs"] = QString::number(r->state.absolute);
    f["rf"] = number(r->state.rapidFeed);
    f["rfs"] = QString::number(r->state.rapidFeedSet);
    f["mac"] = QString::number(r->state.inMacro);
    f["fly"] = QString::number(r->state.flyCode);
    f["tool"] = QString::number(r->state.prgState ? r->state.prgState->toolNumber : -1);
    f["next"] = QString::number(r->state.prgState ? r->state.prgState->nextTool : -1);
    f["tech"] = QString::number(r->state.prgState ? r->state.prgState->technology : -1);
    f["kb"] = QString::number(r->state.knifeMode) + QString::number(r->state.knifeJob);
    // State keys of the ESSI cases.
    f["u"] = QString::number(r->state.units);
    f["co"] = QString::number(r->state.processCode);
    return f;
}

bool sameValues(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(QLatin1Char(','));
    const QStringList b = actual.split(QLatin1Char(','));
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        bool ok = false;
        const double x = a[i].toDouble(&ok);
        if (!ok || std::fabs(x - b[i].toDouble()) > Tolerance)
            return false;
    }
    return true;
}

// Empty when the record matches the expected line, else what differs.
QString compareRecord(const QString &expected, const QCmdRec *record)
{
    const QStringList tokens = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.first().toInt() != record->code)
        return QStringLiteral("code %1").arg(record->code);
    const QMap<QString, QString> fields = recordFields(record);
    const bool motion =
        record->code != QCmdRec::CodeTechnology && record->code != QCmdRec::CodeGCode;
    const QStringList required =
        motion ? QStringList{"s", "e", "c", "d", "m", "f"} : QStringList{"n", "v"};
    QStringList seen;
    QString differences;
    for (int i = 1; i < tokens.size(); ++i) {
        const int eq = tokens[i].indexOf(QLatin1Char('='));
        const QString key = tokens[i].left(eq);
        const QString value = tokens[i].mid(eq + 1);
        seen << key;
        if (eq < 0 || !fields.contains(key)) {
            differences += QStringLiteral(" unknown key ") + tokens[i];
            continue;
        }
        if (!sameValues(value, fields[key]))
            differences += QStringLiteral(" %1=%2").arg(key, fields[key]);
    }
    for (const QString &key : required)
        if (!seen.contains(key))
            differences += QStringLiteral(" missing ") + key;
    return differences;
}

void applySetting(FakeCoreBase &core, CProgram &parser, const QString &key, const QString &value)
{
    const double v = value.toDouble();
    if (key == "machine")
        core.machine = int(v);
    else if (key == "xdiameter")
        core.xDiameter = v != 0.0;
    else if (key == "dwell")
        core.dwell = v;
    else if (key == "tolerance")
        core.velocityTolerance = v;
    else if (key == "g18switch")
        core.g18Switch = v != 0.0;
    else if (key == "feedflags")
        core.feedFlags = int(v);
    else if (key == "dieboard")
        core.dieBoard = int(v);
    else if (key == "machineposition") {
        const QStringList p = value.split(QLatin1Char(','));
        for (int i = 0; i < p.size(); ++i)
            core.machinePos.set(i, p[i].toDouble());
    } else if (key == "laserspeed") {
        const QStringList p = value.split(QLatin1Char(','));
        core.laserModes[0].speed = p.value(0).toDouble();
        core.laserModes[0].speed_y = p.value(1).toDouble();
    } else if (key == "toolradius") {
        core.currentToolRadius = v;
    } else if (key == "feedz") {
        // The Z feed of the settings: the default feed of the axis mapped z1.
        core.variables[7033] = v;
    } else if (key == "rapidz") {
        // The Z rapid speed, with a maximum speed that does not cap it.
        core.variables[7043] = v;
        core.maxSpeeds[2] = qMax(core.maxSpeeds[2], v);
    } else if (key == "encoder") {
        core.maxEncoder = int(v);
    } else if (key == "slowdown") {
        core.slowDown = v;
    } else if (key == "clearance") {
        core.clearance = v;
    } else if (key == "fusion") {
        core.fusion = v != 0.0;
    } else if (key == "infeed") {
        core.infeed = int(v);
    } else if (key.startsWith("gvar")) {
        core.variables[key.mid(4).toInt()] = v;
    } else if (key.startsWith("var")) {
        parser.setVariable(key.mid(3).toInt(), v);
    } else if (key == "m6") {
        core.m6 = int(v);
    } else if (key == "m50") {
        core.m50 = int(v);
    } else if (key == "cuttingon" || key == "cuttingoff" || key == "mlist1" ||
               key == "mlist2") {
        QVector<int> codes;
        for (const QString &c : value.split(QLatin1Char(',')))
            codes << c.toInt();
        if (key == "cuttingon")
            core.cuttingOn = codes;
        else if (key == "cuttingoff")
            core.cuttingOff = codes;
        else if (key == "mlist1")
            core.printerMList1 = codes;
        else
            core.printerMList2 = codes;
    } else if (key == "ntc1") {
        core.ntc1Factor = v;
    } else if (key == "printer3d") {
        core.printer3d = v != 0.0;
    } else if (key == "camera") {
        core.camera = v != 0.0;
    } else if (key == "knifesupport") {
        core.knifeSupport = v != 0.0;
    } else if (key.startsWith("tool")) {
        // tool<n> x,y,z,c
        const int t = key.mid(4).toInt();
        const QStringList p = value.split(QLatin1Char(','));
        core.toolX[t] = p.value(0).toDouble();
        core.toolY[t] = p.value(1).toDouble();
        core.toolZ[t] = p.value(2).toDouble();
        core.toolC[t] = p.value(3).toDouble();
    } else if (key.startsWith("cutchart")) {
        core.cutchartSpeeds[key.mid(8).toInt()] = value;
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown setting ") + key));
    }
    Q_UNUSED(parser);
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

} // namespace

class TstBlockRecords : public QObject
{
    Q_OBJECT

private slots:
    void goldenCases_data();
    void goldenCases();
};

void TstBlockRecords::goldenCases_data()
{
    QTest::addColumn<QString>("name");
    const QDir dir(QStringLiteral(ZEL_TEST_DATA));
    const QStringList cases = dir.entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
    QVERIFY(!cases.isEmpty());
    for (const QString &file : cases) {
        const QString name = file.chopped(3);
        QTest::newRow(qPrintable(name)) << name;
    }
    // The ESSI cases, named after their folder.
    const QDir essiDir(QStringLiteral(ZEL_TEST_DATA "/essi"));
    const QStringList essiCases =
        essiDir.entryList({QStringLiteral("*.essi")}, QDir::Files, QDir::Name);
    QVERIFY(!essiCases.isEmpty());
    for (const QString &file : essiCases) {
        const QString name = QStringLiteral("essi/") + file.chopped(5);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TstBlockRecords::goldenCases()
{
    QFETCH(QString, name);
    const QString base = QStringLiteral(ZEL_TEST_DATA "/") + name;
    const bool essi = name.startsWith(QLatin1String("essi/"));
    const QStringList program =
        readLines(base + (essi ? QStringLiteral(".essi") : QStringLiteral(".nc")));
    const QStringList expected = readLines(base + QStringLiteral(".expected"));
    QVERIFY2(!program.isEmpty(), "no program");
    QVERIFY2(!expected.isEmpty(), "no expected records");

    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    MessageCollector messages;
    CProgram parser(nullptr);

    // The profile of the case's macros; the previous profile record comes back afterwards.
    QTemporaryDir profiles;
    QVERIFY(profiles.isValid());
    const kglobal_t savedGlobal = kglobal;
    const auto restoreGlobal = qScopeGuard([savedGlobal] { kglobal = savedGlobal; });
    kglobal.profilesRoot = profiles.path();
    kglobal.currentProfile = QStringLiteral("case");

    QStringList expectedRecords;
    QStringList expectedMessages;
    QVector<int> expectedStops;
    int expectedResult = 0;
    for (const QString &line : expected) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("macro "))) {
            const int blank = line.indexOf(QLatin1Char(' '), 6);
            QVERIFY(blank > 6);
            const QString text = line.mid(blank + 1).split(QLatin1Char('|')).join('\n');
            QVERIFY(writeTestFile(MacroList::macroFolder() + QLatin1Char('/') +
                                      line.mid(6, blank - 6),
                                  text.toLocal8Bit() + '\n'));
            continue;
        }
        if (line.startsWith(QLatin1String("stop "))) {
            expectedStops << line.mid(5).toInt();
            continue;
        }
        if (line.startsWith(QLatin1String("set "))) {
            const QStringList t = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(t.size(), 3);
            applySetting(core, parser, t[1], t[2]);
            if (QTest::currentTestFailed())
                return;
        } else if (line.startsWith(QLatin1String("result "))) {
            expectedResult = line.mid(7).toInt();
        } else if (line.startsWith(QLatin1String("message "))) {
            expectedMessages << line.mid(8);
        } else {
            expectedRecords << line;
        }
    }

    MacroList macros(nullptr);
    core.macroLookup = [&macros](char letter, int number) {
        return macros.macroText(letter, number);
    };

    QVector<QCmdRec *> records;
    const auto release = qScopeGuard([&records] { qDeleteAll(records); });
    parser.cprog = &records;
    NCList list;
    list.load(&program);
    // The list parser scans the bodies of an ESSI list itself and returns no result.
    int result = 0;
    if (essi) {
        parser.parseList(&list, &records, false);
    } else {
        parser.loadSubList(&list);
        result = parser.MakeProgram(&list, true);
    }

    QCOMPARE(result, expectedResult);
    QCOMPARE(messages.texts(), expectedMessages);
    QCOMPARE(core.stopProgramCalls, expectedStops);
    QStringList actual;
    for (const QCmdRec *r : records) {
        const QMap<QString, QString> f = recordFields(r);
        QString text = QString::number(r->code);
        for (auto it = f.cbegin(); it != f.cend(); ++it)
            text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
        actual << text;
    }
    const QString all = actual.join(QLatin1Char('\n'));
    QVERIFY2(records.size() == expectedRecords.size(),
             qPrintable(QStringLiteral("%1 records:\n").arg(records.size()) + all));
    for (int i = 0; i < records.size(); ++i) {
        const QString difference = compareRecord(expectedRecords[i], records[i]);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("record %1:%2\n").arg(i).arg(difference) + all));
    }
}

ZEL_TEST(TstBlockRecords)
#include "tst_blockrecords.moc"
