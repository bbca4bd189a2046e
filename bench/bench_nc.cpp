// Macro lines per second through the expression evaluator, the step every program line takes.
#include <nc/ccmdstring.h>
#include <nc/cprogram.h>

#include <benchmark/benchmark.h>

static void runLines(benchmark::State &state, const QStringList &lines)
{
    CProgram parser(nullptr);
    parser.setVariable(2, 4);
    int64_t count = 0;
    for (auto _ : state) {
        for (const QString &line : lines) {
            parser.cmd.clear();
            parser.nextCadrMode = 0;
            CCmdString expression(&line);
            benchmark::DoNotOptimize(expression.Exec(&parser));
        }
        count += lines.size();
    }
    state.SetItemsProcessed(count);
}

// Plain address words: the common line of a cutting program.
static void BM_PlainWords(benchmark::State &state)
{
    runLines(state, {QStringLiteral("G1X105.25Y-20.5F2500"), QStringLiteral("X110.75Y-18.125"),
                     QStringLiteral("G2X120Y-10I5J0")});
}
BENCHMARK(BM_PlainWords);

// Macro lines: assignments, functions, conditions and words from expressions.
static void BM_MacroLines(benchmark::State &state)
{
    runLines(state, {QStringLiteral("#1=[#2+3]*SIN[30]"), QStringLiteral("#3=#1MOD2+ROUND[#2/3]"),
                     QStringLiteral("IF[#1GT5]GOTO10"), QStringLiteral("G1X[#1+2]Y#2F#7"),
                     QStringLiteral("#[#2+100]=SQRT[#1*#1+#2*#2]")});
}
BENCHMARK(BM_MacroLines);
