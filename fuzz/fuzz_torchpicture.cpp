// Fuzz target: a torch picture file. The input is the bytes of the only picture of a one-record
// torch picture list, written to the working folder's art/torches/; the torch view refreshes on
// it and paints into an offscreen image. A picture that decodes fills the slot with its own
// size, one that does not leaves an empty picture; either way the caption stays.
#include "fuzzcutchartscore.h"
#include "fuzzwidgets.h"

#include <process/gui/ktorchview.h>

#include <QDir>
#include <QFile>
#include <QImage>

ZEL_FUZZ_WIDGETS_TARGET(torchpicture)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static ZelCNC *core = [] {
        ZelCNC *made = zelFuzzCutchartsCore();
        QDir::setCurrent(zelFuzzFolder());
        QDir().mkpath(QStringLiteral("art/torches"));
        made->cutchart_images = {{{QStringLiteral("P1")}, QStringLiteral("fuzz.pic")}};
        return made;
    }();
    const QByteArray bytes = zelFuzzBytes(data, size);
    if (zelFuzzPictureTooLarge(bytes))
        return 0;
    QFile file(QStringLiteral("art/torches/fuzz.pic"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the picture file cannot be written", file.fileName());
    file.close();

    KTorchView view(nullptr, nullptr);
    view.Nozzle = QStringLiteral("P1");
    view.resize(265, 180);
    view.refreshView();
    if (!view.pictures[0] || view.pictures[1])
        zelFuzzFail("the one match does not fill exactly the first slot");
    if (view.captions[0] != QLatin1String("P1"))
        zelFuzzFail("the caption is lost", view.captions[0]);
    const QImage &picture = *view.pictures[0];
    if (view.totalWidth != picture.width() || view.maxHeight != picture.height())
        zelFuzzFail("the sizes are not the picture's");
    QImage shot(view.size(), QImage::Format_RGB32);
    view.render(&shot);
    (void)core;
    return 0;
}
