// The board scope on the offscreen platform, one core: a sampling tick of four G-variable
// traces of 1024 samples with the synchronous repaint of an 800 x 400 plot (antialiased
// curves, one drawing call per segment), and the sampling alone with the plot hidden on
// traces of different lengths, which must cost the same.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/splotwidget.h>
#include <screen/zelscope.h>

#include <QApplication>
#include <QTimerEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace
{

ZelCNC *g_cnc = nullptr;

std::unique_ptr<ZelScope> makeScope()
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("name"), QStringLiteral("bench-scope"));
    attributes.append(QStringLiteral("yrange"), QStringLiteral("-1000:1000"));
    attributes.append(QStringLiteral("source"),
                      QStringLiteral("cnc-gvariable-1;cnc-gvariable-2;cnc-gvariable-3;"
                                     "cnc-gvariable-4"));
    auto scope = std::make_unique<ZelScope>(nullptr, attributes);
    scope->setFixedSize(800, 400);
    scope->show();
    // Painting starts once the window is exposed.
    for (int i = 0; i < 100 && !(scope->windowHandle() && scope->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return scope;
}

// Four waves, so that every segment of the curves is drawn at a slope.
void setValues(int step)
{
    for (int v = 1; v <= 4; ++v)
        g_cnc->setVariable(v, 900 * std::sin(0.05 * step + v));
}

void tick(ZelScope &scope)
{
    QTimerEvent event(scope.samplingTimerId());
    QCoreApplication::sendEvent(&scope, &event);
}

} // namespace

static void BM_ScopeTickWithRepaint(benchmark::State &state)
{
    const auto scope = makeScope();
    // Full traces of varying values before the measured ticks.
    for (int i = 0; i < ZelScope::TraceLength; ++i) {
        setValues(i);
        tick(*scope);
    }
    if (scope->samplingTimerId() == 0 || scope->traces[0].last() == 0.0) {
        state.SkipWithError("the scope does not sample");
        return;
    }
    int step = ZelScope::TraceLength;
    for (auto _ : state) {
        setValues(++step);
        tick(*scope);
    }
    benchmark::DoNotOptimize(scope->traces[0].last());
}
BENCHMARK(BM_ScopeTickWithRepaint)->Unit(benchmark::kMillisecond);

static void BM_ScopeSampleOnly(benchmark::State &state)
{
    const auto scope = makeScope();
    scope->plotWidget()->hide();
    for (QList<double> &trace : scope->traces) {
        while (trace.size() < state.range(0))
            trace.append(0.0);
    }
    int step = 0;
    for (auto _ : state) {
        setValues(++step);
        tick(*scope);
    }
    if (scope->traces[0].size() != state.range(0))
        state.SkipWithError("the trace length changed");
}
BENCHMARK(BM_ScopeSampleOnly)->Arg(1024)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
