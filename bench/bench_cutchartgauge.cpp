// The gauge text of a thickness (`ZelCNC::getCutchartGauge`) over a plasma cut chart list of
// 1,000 custom charts of one process and material, whose thicknesses are the 100 filled labels
// of the thickness table (some share a label), each chart at a current of its own: the status
// view asks it on each model load.
// Thicknesses in the table's range take turns; a cut chart view stands on the work screen.
#include <core/material_thickness_array.h>
#include <machine/ccutprocessdata.h>
#include <machine/kcutchartviewbase.h>
#include <machine/zelcnc.h>

#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

class BenchCutchartView : public QWidget, public KCutchartViewBase
{
public:
    void updateRecordEdit() override {}
    void saveRecord() override {}
    bool isCustomRecord() override { return false; }
    void deleteCustomRecord() override {}
    QString selectedModeLine() const override { return QString(); }
};

void BM_CutchartGauge(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    for (int i = 0; i < 1000; ++i) {
        auto *record = new CCutprocessData;
        record->origin = QStringLiteral("CUSTOM");
        record->process = QStringLiteral("Standard");
        record->materialType = QStringLiteral("Mild Steel");
        record->materialThickness = QLatin1String(material_thickness_array[1 + i % 100].label);
        record->processCurrent = QString::number(30 + i);
        cnc->appendUniqueCustomMode(record);
    }
    cnc->setSVariable(7684, QStringLiteral("Standard"));
    cnc->setSVariable(7681, QStringLiteral("Mild Steel"));
    BenchCutchartView view;
    cnc->cutchartView = &view;
    const double thicknesses[] = {0.45, 3.6, 12.7, 100.0};
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cnc->getCutchartGauge(thicknesses[k]));
        k = (k + 1) % 4;
    }
    if (cnc->getCutchartGauge(3.6).isEmpty())
        state.SkipWithError("no gauge found");
    state.counters["charts"] = double(cnc->plasmaCutchartRecords().size());
    cnc->cutchartView = nullptr;
}
BENCHMARK(BM_CutchartGauge)->Unit(benchmark::kMillisecond);

} // namespace
