// The PLC builder's headless build-all, which runs on the GUI thread before each flash of the
// board: KPLCBuilder::buildHardPLCShadow over a hard-PLC folder of 40 programs of 100 lines each,
// every one including the pins header, behind the constants header of 248 defines (goal: at
// most 500 ms on one core). The folder is read, pins.h rewritten and the image saved each time.
#include "quietbenchmarks.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

static const int Programs = 40;
static const int ProgramLines = 100;

// Program i: 100 lines of assignments, ifs, waits and header names, a comment every few lines.
static QByteArray program(int i)
{
    QByteArray text = "#include pins.h\n// procedure " + QByteArray::number(i) + "\nmain() {\n";
    for (int line = 3; line < ProgramLines - 2; ++line) {
        const QByteArray v = "v" + QByteArray::number(line % 12);
        switch (line % 5) {
        case 0:
            text += "  " + v + " = gvarget(7080) + PLC_BROADCAST_INQUIRY" +
                    QByteArray::number(line % 16) + "; // inquiry\n";
            break;
        case 1:
            text += "  if (" + v + " > THC_VAR_PID_KP) { portset(INPUT_HOME_X); } else " + v +
                    "--;;\n";
            break;
        case 2:
            text += "  do { " + v + "--; } while (" + v + " > 0);\n";
            break;
        case 3:
            text += "  gvarset(7081, PLCCMD_MOTION_PAUSE + " + v + ");\n";
            break;
        default:
            text += "  " + v + " = " + v + " * 3 - plc_proc_cutting;\n";
            break;
        }
    }
    text += "  exit(plc_exit_normal);\n};\n";
    return text;
}

static void BM_PlcBuildHardPLCShadow40(benchmark::State &state)
{
    QTemporaryDir root;
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = root.path();
    kglobal.currentProfile = QStringLiteral("bench");
    const QString folder = root.filePath(QStringLiteral("bench/plc/hard"));
    QDir().mkpath(folder);
    for (int i = 0; i < Programs; ++i) {
        QFile file(folder + QStringLiteral("/P%1.plc").arg(i, 2, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(program(i)) < 0)
            state.SkipWithError("the programs could not be written");
    }
    QFile pins(folder + QStringLiteral("/pins.h"));
    if (!pins.open(QIODevice::WriteOnly) ||
        pins.write("#define INPUT_HOME_X 4\n#define INPUT_PROBE 5\n") < 0)
        state.SkipWithError("the pins header could not be written");
    pins.close();

    ZelHelperFactories factories = zelHelperFactories();
    factories.plcCompiler = ZelPLCCompiler::make;
    factories.plcBuilder = KPLCBuilder::make;
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    {
        auto core = std::make_unique<ZelCNC>();
        core->addItem(QStringLiteral("macro-config-homing-0"), QString())
            ->setAttribute(QStringLiteral("input"), QStringLiteral("7"));
        core->servo_on_output = 10;
        for (auto _ : state) {
            if (!PLCBuilder->buildHardPLCShadow()) {
                state.SkipWithError("the build-all failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * Programs);
    }
    setZelHelperFactories(previous);
    kglobal = saved;
}
BENCHMARK(BM_PlcBuildHardPLCShadow40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
