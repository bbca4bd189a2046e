// The screen layout parser on the offscreen platform, one core: a generated profile file of
// about 2,000 elements (five sections of nested layouts with 500 `widget` elements, the rest
// screen items) parsed into fresh pages whose views are plain widgets, with the screen
// document mirrored, as at each profile load.
#include <core/kxmlconfig.h>
#include <screen/zelscreenengine.h>
#include <support/plainscreenpages.h>

#include <QApplication>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// The generated file and the number of its elements below the root.
QByteArray layoutFile(int &elements)
{
    static const char *const sections[] = {"work-layouts", "edit-layouts", "diagnose-layouts",
                                           "quick-widget-layout", "quick-popup-layout"};
    QByteArray xml = "<zelcnc><screen>";
    elements = 1;
    for (const char *section : sections) {
        const QByteArray name = QByteArray(section) + "-main";
        xml += "<" + QByteArray(section) + "><current>" + name + "</current><layout name=\"" +
               name + "\" orientation=\"vertical\" wa=\"300;200;bottom\">";
        elements += 3;
        for (int row = 0; row < 20; ++row) {
            xml += "<layout orientation=\"horizontal\" stretch=\"1\">";
            for (int view = 0; view < 5; ++view)
                xml += "<widget stretch=\"1\">ncview</widget>";
            xml += "<stretch/></layout>";
            elements += 7;
        }
        xml += "</layout></" + QByteArray(section) + ">";
    }
    for (int item = 0; elements < 2000; ++item, ++elements)
        xml += "<gitem name=\"item-" + QByteArray::number(item) +
               "\" type=\"led\" where=\"main\">text</gitem>";
    return xml + "</screen></zelcnc>";
}

} // namespace

static void BM_ParseScreenLayout(benchmark::State &state)
{
    int elements = 0;
    const QByteArray xml = layoutFile(elements);
    ZelScreenEngine engine;
    KXmlConfig document;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<PlainScreenPage>();
        auto editor = std::make_unique<PlainScreenPage>();
        auto diagnose = std::make_unique<PlainScreenPage>();
        auto container = std::make_unique<PlainScreenContainer>();
        engine.setWorkView(work.get());
        engine.setEditor(editor.get());
        engine.setDiagnoseView(diagnose.get());
        engine.setContainer(container.get());
        document.clear();
        state.ResumeTiming();
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        benchmark::DoNotOptimize(engine.parseScreenLayout(reader, false, &document));
        state.PauseTiming();
        engine.setWorkView(nullptr);
        engine.setEditor(nullptr);
        engine.setDiagnoseView(nullptr);
        engine.setContainer(nullptr);
        work.reset();
        editor.reset();
        diagnose.reset();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
    state.SetItemsProcessed(int64_t(state.iterations()) * elements);
}
BENCHMARK(BM_ParseScreenLayout)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The debug lines of the parse ("WORK==LAYOUT==" for each operate-screen view) are not
    // part of the measured cost.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
