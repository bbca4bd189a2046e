// The torch picture browser's rebuild of its stored frames (`KTorchImageBrowser::updateFrames`)
// over 200 stored pictures of about 100 KiB each (a PNG of noise from a fixed seed), offscreen:
// the frames deleted, the connection opened, "SELECT * FROM TorchImages;" read, 200 frames
// built with their selectors and each picture decoded, the connection closed.
#include "cutchartbench.h"

#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/ktorchimagebrowser.h>
#include <process/kcutcharts.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

static const int Pictures = 200;

namespace
{

QByteArray noisePng()
{
    QRandomGenerator random(1917);
    QImage image(190, 180, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void BM_TorchImagesUpdateFrames(benchmark::State &state)
{
    QTemporaryDir dir;
    auto core = cutchartsCore(dir.filePath("torch.sqlite"));

    const QByteArray png = noisePng();
    if (!kdb.open() || !kdb.transaction()) {
        state.SkipWithError("the database could not be filled");
        return;
    }
    {
        QSqlQuery query(kdb);
        query.prepare("INSERT INTO TorchImages (TorchType, MaterialType, SpecificMaterial, "
                      "ProcessCurrentMin, ProcessCurrentMax, PlasmaShieldGases, Image) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?);");
        for (int i = 0; i < Pictures; ++i) {
            for (int key : {i % 19, i % 6, i % 2, i % 36, 35 - i % 36, i % 27})
                query.addBindValue(key);
            query.addBindValue(png);
            query.exec();
        }
    }
    kdb.commit();
    kdb.close();

    KTorchImageBrowser browser;
    if (browser.storedFrames().size() != Pictures) {
        state.SkipWithError("the browser did not list every picture");
        return;
    }
    for (auto _ : state) {
        browser.updateFrames();
        benchmark::DoNotOptimize(browser.storedFrames().size());
    }
    state.counters["picture_bytes"] = png.size();
}
BENCHMARK(BM_TorchImagesUpdateFrames)->Unit(benchmark::kMillisecond);

} // namespace
