// The status bar on the offscreen platform, one core: its 500 ms refresh when nothing changed
// since the last one (every value compared, no label rewritten), and, for comparison, a
// refresh in which the run state, the G-variable and the job name change every time. Beside
// it, the screen item editor loading an item of 50 attributes.
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/keditxmlitem.h>
#include <screen/slabel.h>
#include <screen/statusbar.h>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// A core object whose board stop is a no-op, so that the counters can be set through the
// position feedback's watchdog.
class StatusCore : public ZelCNC
{
public:
    void stopControl() override {}
};

void fillCore(StatusCore &cnc)
{
    cnc.setFilenameOperate(QStringLiteral("/jobs/part.nc"));
    cnc.devDrive()->checkStopped(12, 34, 8192);
    cnc.devDrive()->setBoardState(18);
    cnc.setGVariable(5480, 3);
}

} // namespace

static void BM_StatusBarRefreshUnchanged(benchmark::State &state)
{
    StatusCore cnc;
    fillCore(cnc);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    bar.resize(800, 30);
    bar.show();
    bar.refresh();
    for (auto _ : state)
        bar.refresh();
    state.counters["gvar"] = bar.gvarValue->text().size();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StatusBarRefreshUnchanged)->Unit(benchmark::kMicrosecond);

static void BM_StatusBarRefreshChanged(benchmark::State &state)
{
    StatusCore cnc;
    fillCore(cnc);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    bar.resize(800, 30);
    bar.show();
    int step = 0;
    const QString names[2] = {QStringLiteral("/jobs/a.nc"), QStringLiteral("/jobs/b.nc")};
    for (auto _ : state) {
        step ^= 1;
        cnc.setGVariable(5480, step);
        bar.lastRun = -1;
        bar.runValue->clear();
        cnc.setFilenameOperate(names[step]);
        bar.refresh();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StatusBarRefreshChanged)->Unit(benchmark::kMicrosecond);

// An item of 47 plain attributes and the three geometry ones, and 200 items in the screen
// document, one of them its copy (found last).
static void fillEditorCase(ZelCNC &cnc, KXmlItem &item)
{
    item.Attributes.append(QStringLiteral("where"), QStringLiteral("main"));
    item.Attributes.append(QStringLiteral("type"), QStringLiteral("button"));
    for (int i = 0; i < 45; ++i)
        item.Attributes.append(QStringLiteral("attr%1").arg(i), QStringLiteral("value %1").arg(i));
    item.Attributes.append(QStringLiteral("position"), QStringLiteral("10;20"));
    item.Attributes.append(QStringLiteral("width"), QStringLiteral("120"));
    item.Attributes.append(QStringLiteral("height"), QStringLiteral("40"));
    KXmlConfig *document = cnc.registry().screenDocument();
    for (int i = 0; i < 200; ++i) {
        KXmlItem *copy = document->append(QStringLiteral("gitem"));
        copy->Attributes = item.Attributes;
        if (i < 199)
            copy->setAttribute(QStringLiteral("where"), QStringLiteral("panel%1").arg(i));
        document->up();
    }
}

// fillItem (): the sibling search, the table of 47 rows and the four boxes.
static void BM_EditXmlItemFill(benchmark::State &state)
{
    StatusCore cnc;
    KXmlItem item;
    fillEditorCase(cnc, item);
    KEditXmlItem editor(nullptr, nullptr, &item);
    for (auto _ : state)
        editor.fillItem();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_EditXmlItemFill)->Unit(benchmark::kMicrosecond);

// fillItem (widget, item, mode), as a right press on a button runs it: the shown item's 50
// attributes written back into it and its copy, then the load.
static void BM_EditXmlItemCommitAndFill(benchmark::State &state)
{
    StatusCore cnc;
    KXmlItem item;
    fillEditorCase(cnc, item);
    KEditXmlItem editor(nullptr, nullptr, &item);
    for (auto _ : state)
        editor.fillItem(nullptr, &item, 2);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_EditXmlItemCommitAndFill)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
