// The built-in PLC templates: each procedure, expanded over the constants header and the
// include templates of its group, compiles and ends with exit(99); each include expands with
// every include it names; all are ASCII; and the telling ones do what their titles say on the
// virtual machine. Every template is compiled once, for all cases.
#include "recordinghost.h"

#include <plc/engine/cplccompiler.h>
#include <plc/engine/vmachine.h>
#include <plc/gui/kimporthardplcwidget.h>
#include <plc/kplcbuilder.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// What a template's expansion met.
class TemplateReporter : public KPLCBuildReporter
{
public:
    void includeNotFound(const QString &program, const QString &name) override
    {
        calls << "notFound " + program + " " + name;
    }
    void defineRepeated(const QString &program, const QString &name, const QString &first,
                        const QString &second) override
    {
        calls << "twice " + program + " " + name + " " + first + " " + second;
    }
    void includeTooDeep(const QString &name) override { calls << "tooDeep " + name; }
    void includeTooLarge(const QString &name) override { calls << "tooLarge " + name; }
    void programTooLarge(const QString &name) override { calls << "programTooLarge " + name; }
    QStringList calls;
};

struct CompiledTemplate {
    plc_src_import_t record;
    QString group;
    bool include = false;
    bool expanded = false;
    int result = -2;
    QByteArray code;
    QStringList reports;
    QStringList messages;
};

// The group of a row: the folder of its source among the resources.
QString groupOf(int row)
{
    const QString resource = KImportHardPLCWidget::templateResource(row);
    return resource.section('/', -2, -2);
}

// The include templates a group's procedures expand over: the Mill's for the Modbus mill too.
QList<int> includeRowsOf(const QString &group)
{
    const QString own = group == QLatin1String("millmodbus") ? QStringLiteral("mill") : group;
    QList<int> rows;
    for (int row = 0; row < KImportHardPLCWidget::TemplateCount; ++row) {
        if (groupOf(row) == own &&
            KImportHardPLCWidget::builtInTemplate(row).fileName.endsWith(".h"))
            rows << row;
    }
    return rows;
}

QList<CompiledTemplate> compileAll()
{
    QList<CompiledTemplate> out;
    KPLCBuilder builder(nullptr);
    builder.installConstantsHeader();
    CPLCCompiler compiler;
    for (int row = 0; row < KImportHardPLCWidget::TemplateCount; ++row) {
        CompiledTemplate t;
        t.record = KImportHardPLCWidget::builtInTemplate(row);
        t.group = groupOf(row);
        t.include = t.record.fileName.endsWith(".h");
        builder.clearModel();
        for (int includeRow : includeRowsOf(t.group)) {
            auto *include = new plc_file_record_t;
            const plc_src_import_t source = KImportHardPLCWidget::builtInTemplate(includeRow);
            include->name = source.fileName;
            include->text = source.source;
            include->kind = plc_file_record_t::Include;
            builder.includes().append(include);
        }
        TemplateReporter reporter;
        QStringList lines;
        t.expanded = builder.expandProgram(t.record.fileName, t.record.source, lines, reporter);
        t.reports = reporter.calls;
        if (!t.include) {
            t.result = compiler.CompilePrg(lines);
            t.code = compiler.GetArray();
            t.messages = CompilatorMessages;
        }
        out << t;
    }
    return out;
}

// Runs slices until the machine stops or `limit` slices ran; the slices run, the last result
// in `result`.
int runSlices(VMachine &vm, int limit, int &result)
{
    int slices = 0;
    result = 0;
    while (slices < limit && vm.isRunning()) {
        result = vm.Execute();
        ++slices;
    }
    return slices;
}

// A template's code on the virtual machine with a recording host, `eparam` (register 12) set.
struct TemplateMachine {
    TemplateMachine(const QByteArray &bytes, int eparam) : code(bytes)
    {
        vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
        vm.setReg(12, eparam);
    }
    QByteArray code;
    RecordingHost host;
    VMachine vm{&host};
};

} // namespace

class TstPlcTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsAndTitles();
    void everyTemplateCompiles();
    void templatesAreAscii();
    void stops();
    void ports_data();
    void ports();
    void pwm_data();
    void pwm();
    void waitPinOn();
    void waitPinOffTimesOut();
    void stateMirrors_data();
    void stateMirrors();
    void millEmergencyStop();
    void millStopHandler();

private:
    // The code of the first template with that file name in `group`.
    QByteArray codeOf(const QString &group, const QString &fileName) const;
    QList<CompiledTemplate> m_compiled;
};

void TstPlcTemplates::initTestCase()
{
    m_compiled = compileAll();
    QCOMPARE(m_compiled.size(), 53);
}

QByteArray TstPlcTemplates::codeOf(const QString &group, const QString &fileName) const
{
    for (const CompiledTemplate &t : m_compiled) {
        if (t.group == group && t.record.fileName == fileName)
            return t.code;
    }
    return {};
}

// The rows the page lists, in order: a few by their place, and the title with its blank.
void TstPlcTemplates::rowsAndTitles()
{
    QCOMPARE(m_compiled.first().record.fileName, QStringLiteral("M00"));
    QCOMPARE(m_compiled.first().record.title, QStringLiteral("Stop"));
    QCOMPARE(m_compiled.at(12).record.fileName, QStringLiteral("pins.h"));
    QCOMPARE(m_compiled.at(17).record.title, QStringLiteral("Mill (Modbus): Spindle CCW Turn-ON "));
    QCOMPARE(m_compiled.at(27).record.fileName, QStringLiteral("func-plasma.h"));
    QCOMPARE(m_compiled.at(51).record.title, QStringLiteral("Oxy Fuel: Emergency Stop Handler"));
    QCOMPARE(m_compiled.last().record.fileName, QStringLiteral("PWM"));
    QCOMPARE(m_compiled.last().record.title, QStringLiteral("Set value to selected PWM channel"));
    // Each source names its row first.
    for (const CompiledTemplate &t : qAsConst(m_compiled))
        QVERIFY2(
            t.record.source.startsWith("// " + t.record.fileName + " \"" + t.record.title + "\""),
            qPrintable(t.record.fileName));
}

void TstPlcTemplates::everyTemplateCompiles()
{
    int procedures = 0;
    for (const CompiledTemplate &t : qAsConst(m_compiled)) {
        const QString what = t.group + "/" + t.record.fileName;
        QVERIFY2(t.expanded, qPrintable(what));
        QVERIFY2(t.reports.isEmpty(), qPrintable(what + ": " + t.reports.join(", ")));
        if (t.include)
            continue;
        ++procedures;
        QVERIFY2(t.result == 0, qPrintable(what + ": " + t.messages.join("\n")));
        // push 99, exit
        QVERIFY2(t.code.endsWith(QByteArray::fromHex("066300")), qPrintable(what));
    }
    QCOMPARE(procedures, 48);
}

// The writer converts to Latin-1: a template keeps only ASCII, so nothing is lost.
void TstPlcTemplates::templatesAreAscii()
{
    for (const CompiledTemplate &t : qAsConst(m_compiled)) {
        QVERIFY(!t.record.source.isEmpty());
        for (const QChar c : t.record.source)
            QVERIFY2(c.unicode() < 128, qPrintable(t.record.fileName));
    }
}

// M00 always, M01 only with a non-zero parameter: the motion break (1033) in `message`
// (register 3) and the normal exit (99) in `vexit` (register 2).
void TstPlcTemplates::stops()
{
    struct Case {
        const char *file;
        int eparam;
        int message;
        int vexit;
    };
    for (const Case &c :
         {Case{"M00", 0, 1033, 99}, Case{"M01", 0, 0, 0}, Case{"M01", 1, 1033, 99}}) {
        TemplateMachine m(codeOf("general", c.file), c.eparam);
        QCOMPARE(m.vm.Execute(), 99);
        QCOMPARE(m.vm.reg(3), c.message);
        QCOMPARE(m.vm.reg(2), c.vexit);
        QVERIFY(m.host.calls.isEmpty());
    }
}

void TstPlcTemplates::ports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("M62") << "M62" << QStringList{"output 5 on"};
    QTest::newRow("M63") << "M63" << QStringList{"output 5 off"};
}

void TstPlcTemplates::ports()
{
    QFETCH(QString, file);
    QFETCH(QStringList, calls);
    TemplateMachine m(codeOf("general", file), 5);
    RecordingHost &host = m.host;
    VMachine &vm = m.vm;
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE(host.calls, calls);
}

void TstPlcTemplates::pwm_data()
{
    QTest::addColumn<int>("eparam");
    QTest::addColumn<QVector<int>>("pwm");
    QTest::newRow("channel 2") << ((2 << 12) | 300) << QVector<int>{0, 0, 300, 0};
    QTest::newRow("channel 0") << 4095 << QVector<int>{4095, 0, 0, 0};
    QTest::newRow("channel 3") << ((3 << 12) | 1) << QVector<int>{0, 0, 0, 1};
    QTest::newRow("channel 4") << ((4 << 12) | 300) << QVector<int>{0, 0, 0, 0};
}

// Registers 4 to 7 are pwm01 to pwm04.
void TstPlcTemplates::pwm()
{
    QFETCH(int, eparam);
    QFETCH(QVector<int>, pwm);
    TemplateMachine m(codeOf("general", "PWM"), eparam);
    VMachine &vm = m.vm;
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE((QVector<int>{vm.reg(4), vm.reg(5), vm.reg(6), vm.reg(7)}), pwm);
}

void TstPlcTemplates::waitPinOn()
{
    TemplateMachine m(codeOf("general", "M167"), 7);
    RecordingHost &host = m.host;
    VMachine &vm = m.vm;
    host.inputs[0] = 1u << 7;
    int result = 0;
    QCOMPARE(runSlices(vm, 10, result), 1);
    QCOMPARE(result, 99);
    QCOMPARE(vm.reg(3), 0);
}

// Input 7 stays on: one pass a slice, and the pass after the 5000th stops the motion.
void TstPlcTemplates::waitPinOffTimesOut()
{
    TemplateMachine m(codeOf("general", "M166"), 0);
    RecordingHost &host = m.host;
    VMachine &vm = m.vm;
    host.inputs[0] = 1u << 7;
    // The parameter's high bits are not the pin's.
    vm.setReg(12, 0x30007);
    int result = 0;
    QCOMPARE(runSlices(vm, 5000, result), 5000);
    QCOMPARE(result, 0);
    QVERIFY(vm.isRunning());
    QCOMPARE(vm.reg(3), 0);
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE(vm.reg(3), 1033);

    // With the input off it ends at once.
    host.inputs[0] = 0;
    vm.vm_reset();
    QCOMPARE(vm.Execute(), 99);
}

void TstPlcTemplates::stateMirrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("eparam");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("dac");
    QTest::newRow("M07 mist") << "M07" << 0 << QStringList{"set 7373 1"} << -1;
    QTest::newRow("M08 flood") << "M08" << 0 << QStringList{"set 7372 1"} << -1;
    QTest::newRow("M09 both off") << "M09" << 0 << QStringList{"set 7373 0", "set 7372 0"} << -1;
    // 12000 of 24000 rpm: 12000 * 4095 / 24000 = 2047 on DAC 1.
    QTest::newRow("M03 clockwise")
        << "M03" << 12000 << QStringList{"set 7370 1", "set 7371 12000"} << 2047;
    QTest::newRow("M04 counter-clockwise")
        << "M04" << 6000 << QStringList{"set 7370 2", "set 7371 6000"} << 1023;
    QTest::newRow("M05 off") << "M05" << 0 << QStringList{"set 7370 0", "set 7371 0"} << 0;
    QTest::newRow("SPN above the top speed")
        << "SPN" << 30000 << QStringList{"set 7371 24000"} << 4095;
}

// Each write of a mirror, then 30 timer steps: the board counts `timer` (register 1) down,
// here between the slices.
void TstPlcTemplates::stateMirrors()
{
    QFETCH(QString, file);
    QFETCH(int, eparam);
    QFETCH(QStringList, writes);
    QFETCH(int, dac);
    TemplateMachine m(codeOf("mill", file), eparam);
    m.vm.setReg(8, 77);
    RecordingHost &host = m.host;
    VMachine &vm = m.vm;
    const auto countDown = [&vm] { vm.setReg(1, vm.reg(1) - 1); };
    const auto variableWrites = [&host] {
        QStringList out;
        for (const QString &call : qAsConst(host.calls)) {
            if (call.startsWith("set "))
                out << call;
        }
        return out;
    };
    for (int i = 0; i < writes.size(); ++i) {
        QCOMPARE(vm.Execute(), 0);
        QCOMPARE(variableWrites(), writes.mid(0, i + 1));
        QCOMPARE(vm.reg(1), 30);
        // 29 more slices wait; the 30th goes on.
        for (int step = 0; step < 29; ++step) {
            countDown();
            QCOMPARE(vm.Execute(), 0);
        }
        QCOMPARE(vm.reg(1), 1);
        QCOMPARE(variableWrites(), writes.mid(0, i + 1));
        countDown();
    }
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE(variableWrites(), writes);
    // Register 8 is dac01.
    QCOMPARE(vm.reg(8), dac < 0 ? 77 : dac);
}

// Everything off, the mirrors to 0, the process idle (register 0), the motion stopped.
void TstPlcTemplates::millEmergencyStop()
{
    TemplateMachine m(codeOf("mill", "EST"), 0);
    m.vm.setReg(0, 70);
    m.vm.setReg(8, 2000);
    QCOMPARE(m.vm.Execute(), 99);
    QCOMPARE(m.host.calls,
             (QStringList{"output 3 off", "output 4 off", "output 1 off", "output 2 off",
                          "set 7370 0", "set 7371 0", "set 7372 0", "set 7373 0"}));
    QCOMPARE(m.vm.reg(0), 0);
    QCOMPARE(m.vm.reg(8), 0);
    QCOMPARE(m.vm.reg(3), 1033);
}

// Trigger 4 on (1063), then two timer steps.
void TstPlcTemplates::millStopHandler()
{
    TemplateMachine m(codeOf("mill", "OFF"), 0);
    QCOMPARE(m.vm.Execute(), 0);
    QCOMPARE(m.vm.reg(3), 1063);
    QCOMPARE(m.vm.reg(1), 2);
    m.vm.setReg(1, 1);
    QCOMPARE(m.vm.Execute(), 0);
    m.vm.setReg(1, 0);
    QCOMPARE(m.vm.Execute(), 99);
}

ZEL_TEST(TstPlcTemplates)
#include "tst_plctemplates.moc"
