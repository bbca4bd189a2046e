// The serial key panel page importing a key exchange file of 1,000 and 3,000 rows on the
// offscreen platform, shown, until its layout has settled (goal: under 1 s for 3,000), onto
// an empty table and onto one of 3,000 rows; and scrolling through 3,000 rows.
#include "corebenchmain.h"

#include <machine/zelcnc.h>
#include <settings/keyexchangefile.h>
#include <settings/keypanelmaps.h>
#include <settings/ktabkeypanel.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

ZelCNC *g_cnc = nullptr;

// The second default map, repeated with codes counting up to `count` rows, written as an
// exchange file.
bool writeKeys(const QString &path, int count)
{
    const QList<keypanel_row_t> map = KeyPanelMaps::defaultKeys2();
    QList<keypanel_row_t> rows;
    for (int i = 0; i < count; ++i) {
        keypanel_row_t row = map.at(i % map.size());
        row.code = i;
        rows << row;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(KeyExchangeFile::write(rows)) >= 0;
}

// The page shown at 1280 x 1024 with the keys of `path` imported, its layout settled.
void showImported(KTabKeyPanel &page, const QString &path)
{
    page.resize(1280, 1024);
    page.show();
    page.exportPath->setText(path);
    page.importKeys();
    QApplication::processEvents();
}

} // namespace

// The keys imported by a page just shown.
static void BM_KeyPanelImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.txt"));
    if (!writeKeys(path, int(state.range(0)))) {
        state.SkipWithError("the exchange file could not be written");
        return;
    }
    int built = 0;
    for (auto _ : state) {
        // A page shown with its stored rows (none), then the import of the file.
        state.PauseTiming();
        auto page = std::make_unique<KTabKeyPanel>(nullptr, g_cnc);
        page->resize(1280, 1024);
        page->show();
        QApplication::processEvents();
        page->exportPath->setText(path);
        state.ResumeTiming();
        page->importKeys();
        QApplication::processEvents();
        state.PauseTiming();
        built = page->items.size();
        page.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = built;
}
// Importing onto a table of as many rows: the old rows go first.
static void BM_KeyPanelImportOver(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.txt"));
    if (!writeKeys(path, int(state.range(0)))) {
        state.SkipWithError("the exchange file could not be written");
        return;
    }
    KTabKeyPanel page(nullptr, g_cnc);
    showImported(page, path);
    for (auto _ : state) {
        page.importKeys();
        QApplication::processEvents();
    }
    state.counters["rows"] = page.items.size();
}
// Scrolling a table of 3,000 rows by a screenful, until painted: the rows coming into view
// take the widgets of those going out.
static void BM_KeyPanelScroll(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.txt"));
    if (!writeKeys(path, 3000)) {
        state.SkipWithError("the exchange file could not be written");
        return;
    }
    KTabKeyPanel page(nullptr, g_cnc);
    showImported(page, path);
    QScrollBar *bar = page.scrollArea->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        QApplication::processEvents();
    }
    state.counters["rows"] = page.items.size();
}
BENCHMARK(BM_KeyPanelScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyPanelImportOver)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_KeyPanelImport)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
