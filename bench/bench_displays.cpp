// The value display on the offscreen platform, one core: a panel of 500 shown displays, each
// bound to its item, given one refresh round as the core object's display tick gives it (a
// non-forced setValue each), with unchanged values and with every value changed; and the
// panel's paint.
#include <core/kxmlitem.h>
#include <screen/kdisplay.h>

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

static const int Displays = 500;

// 500 number displays in a grid of 20 columns, shown; their clock is `now`, moved on by the
// benchmark past the response period between rounds.
struct Panel {
    Panel()
    {
        auto *grid = new QGridLayout(&widget);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < Displays; ++i) {
            auto item = std::make_unique<KXmlItem>();
            item->Attributes.append(QStringLiteral("name"),
                                    QStringLiteral("display-gvariable-%1").arg(5000 + i));
            item->Attributes.append(QStringLiteral("type"), QStringLiteral("display"));
            item->Attributes.append(QStringLiteral("format"), QStringLiteral("%1.2f"));
            item->Attributes.append(QStringLiteral("suffix"), QStringLiteral(" mm"));
            item->Attributes.append(QStringLiteral("displayWidth"), QStringLiteral("60"));
            item->Attributes.append(QStringLiteral("displayHeight"), QStringLiteral("20"));
            item->parseAttributes();
            auto *d = new KDisplay(&widget, item.get());
            d->updateTimer.clock = [this] { return now; };
            d->updateTimer.start();
            grid->addWidget(d, i / 20, i % 20);
            items.push_back(std::move(item));
        }
        widget.resize(1200, 500);
        widget.show();
        QApplication::processEvents();
    }
    // One refresh round: every bound display is handed its value, not forced.
    void refresh(double base)
    {
        for (int i = 0; i < Displays; ++i)
            items[i]->Display->setValue(base + i, false);
    }

    QWidget widget;
    std::vector<std::unique_ptr<KXmlItem>> items;
    qint64 now = 1000;
};

static void BM_DisplayRefreshUnchanged(benchmark::State &state)
{
    Panel panel;
    panel.refresh(10);
    for (auto _ : state)
        panel.refresh(10);
    state.SetItemsProcessed(state.iterations() * Displays);
}
BENCHMARK(BM_DisplayRefreshUnchanged)->Unit(benchmark::kMicrosecond);

static void BM_DisplayRefreshChanged(benchmark::State &state)
{
    Panel panel;
    double base = 0;
    panel.now += 128;
    panel.refresh(base);
    for (auto _ : state) {
        panel.now += 128;
        base += 0.5;
        panel.refresh(base);
    }
    state.SetItemsProcessed(state.iterations() * Displays);
}
BENCHMARK(BM_DisplayRefreshChanged)->Unit(benchmark::kMicrosecond);

static void BM_DisplayPanelPaint(benchmark::State &state)
{
    Panel panel;
    panel.refresh(1);
    QImage image(panel.widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        panel.widget.render(&painter);
    }
}
BENCHMARK(BM_DisplayPanelPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
