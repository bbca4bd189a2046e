// The settings lock: one password check against the salted stored form (the digest's cost,
// by design), and the lock's open-or-closed question that the settings pages ask often, for a
// closed lock and for a stored empty password read from its profile item.
#include "quietbenchmarks.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>

static void BM_PasswordCheck(benchmark::State &state)
{
    ZelCNC cnc;
    cnc.passwordInit(QStringLiteral("n3w-password"));
    const QString entered = QStringLiteral("n3w-password");
    for (auto _ : state) {
        if (!cnc.checkPassword(&entered)) {
            state.SkipWithError("the password was refused");
            return;
        }
    }
    state.counters["iterations of the digest"] = ZelCNC::PasswordIterations;
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond);

static void BM_IsPasswordAccepted(benchmark::State &state)
{
    ZelCNC cnc;
    if (state.range(0) == 0) {
        cnc.passwordInit(QStringLiteral("n3w-password"));
    } else {
        ZelCNC other;
        other.passwordInit(QString());
        const QString form = other.passwordStoredForm();
        KXmlItem item;
        item.Attributes.append(QStringLiteral("name"),
                               QStringLiteral("cnc-interface-configuration-password"));
        cnc.readCfgTextValue(&item, form);
    }
    const bool expected = state.range(0) != 0;
    for (auto _ : state) {
        const bool open = cnc.isPasswordAccepted();
        benchmark::DoNotOptimize(open);
        if (open != expected) {
            state.SkipWithError("the lock is not as expected");
            return;
        }
    }
    state.SetLabel(expected ? "empty password stored" : "closed");
}
BENCHMARK(BM_IsPasswordAccepted)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
