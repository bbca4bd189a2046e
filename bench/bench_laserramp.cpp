// The laser ramp editor on the offscreen platform, one core: the synchronous repaint of a
// shown 200 x 200 ramp plot with its yellow graph of five values and the drag marker, and one
// move of a drag on the power plot of a shown panel with six ramp displays, which writes the
// mode, its preset edit items and preset items, the displays and repaints the duty plot.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <process/gui/laserrampview.h>
#include <process/gui/srampplotview.h>
#include <screen/kdisplay.h>
#include <screen/sgraph.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <list>
#include <memory>

namespace
{

// Times two GUI paths of the ramp editor: a forced repaint of one plot, and synthetic mouse moves
// delivered to the power plot of a whole panel. Both show their widget and wait for its window to
// be exposed before the timed loop. The drag benchmark works on the core object behind g_cnc,
// which it uses without a null check, so the pointer must be set before the benchmarks run.
ZelCNC *g_cnc = nullptr;

// Handles events until the window exists and is exposed, since a repaint before that may draw
// nothing. It gives up after 100 rounds of at most 10 ms each, about 1 s, and returns without
// telling which of the two happened.
void waitExposed(QWidget &widget)
{
    for (int i = 0; i < 100 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void mouse(SRampPlotView &plot, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    // Qt reports a move with no button of its own; the held button shows only in `buttons`.
    QMouseEvent event(type, QPointF(at), plot.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent returns after the handlers have run, so their work falls inside the timing and the
    // event can live on the stack.
    QApplication::sendEvent(&plot, &event);
}

} // namespace

static void BM_RampPlotPaint(benchmark::State &state)
{
    SRampPlotView plot;
    QList<double> speeds{0, 20, 50, 80, 100};
    QList<double> powers{30, 30, 60, 90, 90};
    auto *graph = new SGraph;
    // The graph keeps pointers to the local lists, which must stay alive while the plot is
    // painted.
    graph->values = &powers;
    graph->xValues = &speeds;
    graph->colour = Qt::yellow;
    plot.graphs << graph;
    plot.lineWidth = 3;
    plot.setFixedSize(200, 200);
    plot.show();
    waitExposed(plot);
    // Set directly, without a mouse press, so that the marker is part of every paint.
    plot.state = SRampPlotView::Dragging;
    plot.dragPoint = QPointF(50, 60);
    // repaint() paints before it returns; update() would only queue the work.
    for (auto _ : state)
        plot.repaint();
}
BENCHMARK(BM_RampPlotPaint)->Unit(benchmark::kMicrosecond);

static void BM_RampDragMove(benchmark::State &state)
{
    g_cnc->setVariable(8472, 2);
    // The second point, speed 50 and power 60, is the one the drag below is aimed at.
    g_cnc->editLaserMode(2, [](laser_cutting_mode_t &m) {
        const int speeds[] = {20, 50, 80, 100};
        const int powers[] = {30, 60, 90, 100};
        for (int i = 0; i < 4; ++i) {
            m.ramp_speed[i] = speeds[i];
            m.ramp_power[i] = powers[i];
            m.ramp_duty[i] = 50;
        }
    });
    KXmlItem viewItem;
    viewItem.Attributes.append(QStringLiteral("type"), QStringLiteral("laserrampview"));
    viewItem.Attributes.append(QStringLiteral("name"), QStringLiteral("bench-ramp"));
    viewItem.parseAttributes();
    // The displays are given the addresses of their items; a list keeps these valid as it grows, a
    // vector could move them.
    std::list<KXmlItem> items;
    auto view = std::make_unique<LaserRampView>(nullptr, &viewItem);
    int x = 700;
    for (const char *name : {"laser-ramp-power0", "laser-ramp-power1", "laser-ramp-power2",
                             "laser-ramp-speed01", "laser-ramp-speed02", "laser-ramp-speed11"}) {
        items.emplace_back();
        items.back().Attributes.append(QStringLiteral("type"), QStringLiteral("display"));
        items.back().Attributes.append(QStringLiteral("name"), QLatin1String(name));
        items.back().parseAttributes();
        view->putFlexWidget(new KDisplay(view.get(), &items.back()), x, 20, 80, 30, false);
        x += 90;
    }
    view->resize(view->baseWidth, view->baseHeight);
    view->show();
    waitExposed(*view);
    SRampPlotView &plot = *view->powerPlot;
    // Pixels are taken only now, after the panel has its final size and is shown. The press at
    // (52, 62) lands just beside the point (50, 60).
    const QPoint a = plot.toPixel(QPointF(52, 62)).toPoint();
    const QPoint b = plot.toPixel(QPointF(55, 65)).toPoint();
    mouse(plot, QEvent::MouseButtonPress, a, Qt::LeftButton);
    bool toB = true;
    for (auto _ : state) {
        // Alternating between two places makes each move a real change of position.
        mouse(plot, QEvent::MouseMove, toB ? b : a, Qt::LeftButton);
        toB = !toB;
    }
    mouse(plot, QEvent::MouseButtonRelease, a, Qt::NoButton);
    // Speed 50 is the starting value of the second point; finding it unchanged means the press
    // caught nothing, and the timing is rejected.
    if (g_cnc->laserModeSnapshot(2).ramp_speed[1] == 50)
        state.SkipWithError("the drag moved nothing");
    // The view goes while the items its displays were built from still exist.
    view.reset();
}
BENCHMARK(BM_RampDragMove)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
