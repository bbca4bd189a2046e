// The PLC compiler on the GUI thread, which builds all programs of a profile: the scanner and
// parser over a 2000-line program (goal: at most 5 ms on one core), and a whole compilation of
// about 8 KB of code with 200 far jumps (goal: at most 50 ms).
#include <plc/engine/cplccompiler.h>

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// 2000 lines: main's body of assignments, ifs and waiting loops in turn, 40 own variables.
QStringList parseProgram()
{
    QStringList lines{QStringLiteral("main() {")};
    for (int i = 0; lines.size() < 1998; ++i) {
        const QString v = QStringLiteral("v%1").arg(i % 40);
        const QString w = QStringLiteral("v%1").arg((i + 7) % 40);
        switch (i % 3) {
        case 0:
            lines << QStringLiteral("  %1 = %2 + 0x1F & (timer << 2) - 300;").arg(v, w);
            break;
        case 1:
            lines << QStringLiteral("  if (%1 >= %2) { %1 += 1; portset(5); } else %2--;;")
                         .arg(v, w);
            break;
        default:
            lines << QStringLiteral("  do { %1--; } while (%1 > gvarget(7080)); // wait")
                         .arg(v);
            break;
        }
    }
    lines << QStringLiteral("  exit(99);") << QStringLiteral("};");
    return lines;
}

void BM_PlcParse2000Lines(benchmark::State &state)
{
    const QStringList lines = parseProgram();
    CPLCCompiler compiler;
    for (auto _ : state) {
        const PlcParseResult r = compiler.ParseLines(lines);
        if (r.errors)
            state.SkipWithError(qPrintable(r.messages.join(QLatin1Char(' '))));
        benchmark::DoNotOptimize(r.tree);
        compiler.ClearAll();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_PlcParse2000Lines)->Unit(benchmark::kMillisecond);

// 203 ifs nested in main, each with seven assignments before the next: every if but the three
// innermost jumps over more than 127 bytes, and each layout pass widens one of them.
QStringList farJumpProgram()
{
    QStringList lines{QStringLiteral("main() {")};
    const int levels = 203;
    for (int i = 0; i < levels; ++i) {
        QString line = QStringLiteral("if (c%1) {").arg(i % 40);
        for (int k = 0; k < 7; ++k)
            line += QStringLiteral(" v%1 = %2;").arg(k).arg(300 + k);
        lines << line;
    }
    for (int i = 0; i < levels; ++i)
        lines << QStringLiteral("};;");
    lines << QStringLiteral("exit(99);") << QStringLiteral("};");
    return lines;
}

void BM_PlcCompileFarJumps(benchmark::State &state)
{
    const QStringList lines = farJumpProgram();
    CPLCCompiler compiler;
    for (auto _ : state) {
        if (compiler.CompilePrg(lines) != 0)
            state.SkipWithError(qPrintable(CompilatorMessages.join(QLatin1Char(' '))));
    }
    state.counters["code_bytes"] = double(compiler.GetArray().size());
    state.counters["far_jumps"] = double(farjump_count);
}
BENCHMARK(BM_PlcCompileFarJumps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
