// Fuzz target: a hard-PLC folder through the PLC builder. The input up to a line "%%" is the
// program "P.plc", the part after it up to a second such line the include file "inc.h", the
// rest the pins header "pins.h" (a part that is not there is the whole input again). The
// builder's headless build-all runs on the folder (the pins update, the load, the constants
// header, includes and defines, the compile, the disk image and its save), then the program
// alone through the expansion and the core object's readPinsH. The expansion must end with
// no line that is blank or a directive and within the text limit; the pins header must end
// every line with CR LF, keep no blank line but the first and name OUTPUT_ENABLE_SERVO; a
// saved image is a whole one; the pins table holds only "#" names.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <support/testfiles.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

namespace
{

void checkPins(const QByteArray &pins)
{
    if (!pins.isEmpty() && !pins.endsWith("\r\n"))
        zelFuzzFail("a pins header whose last line has no CR LF");
    const QList<QByteArray> lines = pins.split('\n');
    bool servo = false;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (!line.endsWith('\r') || line.count('\r') != 1)
            zelFuzzFail("a pins line without its one CR", QString::fromLatin1(line));
        if (i > 0 && line == "\r")
            zelFuzzFail("a blank pins line after the first");
        const QList<QByteArray> words = line.trimmed().split(' ');
        servo = servo || (words.size() >= 2 && words.at(1) == "OUTPUT_ENABLE_SERVO");
    }
    if (!servo)
        zelFuzzFail("a pins header without OUTPUT_ENABLE_SERVO");
}

} // namespace

ZEL_FUZZ_TARGET(plcbuild)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static const QString folder = zelFuzzFolder() + QStringLiteral("/fuzz/plc/hard");
    static bool once = [] {
        kglobal.profilesRoot = zelFuzzFolder();
        kglobal.currentProfile = QStringLiteral("fuzz");
        ZelHelperFactories factories = zelHelperFactories();
        factories.plcCompiler = ZelPLCCompiler::make;
        factories.plcBuilder = KPLCBuilder::make;
        setZelHelperFactories(factories);
        return QDir().mkpath(folder);
    }();
    (void)once;
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc([] {
        auto *core = new ZelCNC;
        core->addItem(QStringLiteral("macro-config-homing-0"), QString())
            ->setAttribute(QStringLiteral("input"), QStringLiteral("7"));
        core->addItem(QStringLiteral("macro-config-homing-2"), QString());
        core->addItem(QStringLiteral("cnc-probe-sensor-cfg"), QString())->Value = 11.5;
        core->addItem(QStringLiteral("plc-hardware-cfg"), QString())
            ->setAttribute(QStringLiteral("aliases"), QStringLiteral("Q;P;R/"));
        core->servo_on_output = 10;
        core->boardFirmwareVersion = 15.0;
        return core;
    }());
    auto *builder = dynamic_cast<KPLCBuilder *>(PLCBuilder);
    if (!builder)
        zelFuzzFail("no PLC builder");

    const QByteArray bytes = zelFuzzBytes(data, size);
    QList<QByteArray> parts;
    int from = 0;
    for (int at = bytes.indexOf("\n%%\n"); at >= 0 && parts.size() < 2;
         at = bytes.indexOf("\n%%\n", from)) {
        parts << bytes.mid(from, at - from);
        from = at + 4;
    }
    parts << bytes.mid(from);
    const QByteArray program = parts.at(0);
    const QByteArray include = parts.size() > 1 ? parts.at(1) : bytes;
    const QByteArray pins = parts.size() > 2 ? parts.at(2) : bytes;
    QFile::remove(folder + QStringLiteral("/eeprom.rom"));
    if (!writeTestFile(folder + QStringLiteral("/P.plc"), program) ||
        !writeTestFile(folder + QStringLiteral("/inc.h"), include) ||
        !writeTestFile(folder + QStringLiteral("/pins.h"), pins))
        zelFuzzFail("the PLC folder could not be written");

    const bool saved = builder->buildHardPLCShadow();
    if (builder->image())
        zelFuzzFail("a disk image left after the build-all");
    const QByteArray rom = readTestFile(folder + QStringLiteral("/eeprom.rom"));
    if (saved != !rom.isEmpty())
        zelFuzzFail("a build-all whose result is not the file", QString::number(saved));
    if (saved && (!rom.startsWith("-rom1fs-") || rom.size() % 256 != 0))
        zelFuzzFail("a saved image that is no whole image", QString::number(rom.size()));
    checkPins(readTestFile(folder + QStringLiteral("/pins.h")));

    // The program's text as the build decoded it, through the expansion alone.
    KPLCBuildReporter quiet;
    QStringList lines;
    QString text;
    for (const plc_file_record_t *record : builder->sources()) {
        if (record->name == QLatin1String("P"))
            text = record->text;
    }
    if (builder->expandProgram(QStringLiteral("P"), text, lines, quiet)) {
        qint64 total = 0;
        for (const QString &line : qAsConst(lines)) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line != line.simplified())
                zelFuzzFail("a line the compiler must not see", line.left(80));
            total += line.size();
        }
        if (total > KPLCBuilder::MaxProgramText)
            zelFuzzFail("an expansion past the text limit", QString::number(total));
    }

    cnc->readPinsH();
    for (auto it = cnc->pinsTable.constBegin(); it != cnc->pinsTable.constEnd(); ++it) {
        if (!it.key().startsWith(QLatin1Char('#')) || it.key().size() < 2)
            zelFuzzFail("a pins table name without its \"#\"", it.key());
    }
    return 0;
}
