// Fuzz target: a variables document through the camera and 3D view pages: shown, accepted, and
// shown again as new pages. The camera's interface list is on an entry it offers; the 3D
// settings the pages apply (transparency, ratios, viewpoint, colours) are finite; the render
// time limit a show gives is 20 s or more; and the new pages show the choices written.
#include "fuzzwidgets.h"

#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tab3dvisualisation.h>
#include <settings/k2tabcamera.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

class ViewCameraFuzzCore : public ZelCNC
{
public:
    // Each input builds and destroys its own core object. Stopping the threads here does it while
    // the derived part still exists, before the base destructor runs.
    ~ViewCameraFuzzCore() override { stopHelperThreads(); }
};

// Called after the load, after the pages are shown and after they are accepted, so a failing call
// tells which stage let an infinite or NaN value in.
void checkView3dFinite(const ZelCNC &cnc)
{
    const interface_3d_data_t &view = cnc.view3dData;
    auto check = [](double value, const char *what) {
        if (!std::isfinite(value))
            zelFuzzFail("a 3D setting that is not finite", QString::fromLatin1(what));
    };
    check(view.path_tuning, "transparency");
    check(cnc.cursor_size_ratio, "cursor size ratio");
    check(cnc.zeros_size_ratio, "zeros size ratio");
    for (int i = 0; i < 3; ++i)
        check(cnc.default_viewpoint[i], "viewpoint");
    for (int i = 0; i < 4; ++i) {
        check(view.current_pointer_color[i], "current pointer colour");
        check(view.program_pointer_color[i], "program pointer colour");
        check(view.dimension_color[i], "dimension colour");
    }
}

// Flattens the state of both pages into one string, so a single comparison covers every widget
// read here; check boxes count as 1 or 0. A widget left out of this list can lose its value on the
// way without the target noticing.
QString viewCameraChoices(const K2TabCamera &camera, const K2Tab3DVisualisation &view)
{
    // With three entries, indexes 0 to 2 pass, while -1 (no selection) and 3 fail. An empty list
    // fails at any index, so the page must offer at least one entry.
    if (camera.interfaceList->currentIndex() < 0 ||
        camera.interfaceList->currentIndex() >= camera.interfaceList->count())
        zelFuzzFail("a camera interface the list does not offer");
    QStringList parts;
    parts << camera.interfaceList->currentText() << camera.initLine->text()
          << QString::number(camera.patternSize->value()) << QString::number(camera.tool->value())
          << QString::number(camera.matchLevel->value())
          << QString::number(camera.sensorCorrection->isChecked())
          << QString::number(camera.ignoreErrors->isChecked());
    for (const QCheckBox *box :
         {view.previewOff, view.cursorOff, view.dimension, view.lathe, view.extent})
        parts << QString::number(box->isChecked());
    parts << QString::number(view.renderTime->value()) << QString::number(view.touch->value());
    return parts.join(QLatin1Char(' '));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(viewcamerapages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // Declared before the pages, so it is destroyed after them.
    std::unique_ptr<ViewCameraFuzzCore> cnc(new ViewCameraFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    // Input without a start element skips the parse, and the pages then run on the core object's
    // own starting values.
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->tab3dvisualisation_init();
    cnc->tabcamera_init();
    checkView3dFinite(*cnc);

    auto camera = zelFuzzShownPage<K2TabCamera>(QSize(1000, 800));
    auto view = zelFuzzShownPage<K2Tab3DVisualisation>(QSize(1000, 800));
    checkView3dFinite(*cnc);
    // Exactly 20 passes and 19 fails. The limit is tested only here, after the show and before the
    // accepts.
    if (cnc->render_time_limit < 20)
        zelFuzzFail("a render time limit below 20 s after the page's load",
                    QString::number(cnc->render_time_limit));
    camera->accept();
    view->accept();
    checkView3dFinite(*cnc);
    // Taken after both accepts, so a value that an accept changes in its widget is compared in its
    // changed form.
    const QString written = viewCameraChoices(*camera, *view);

    // The document is not parsed again: the new pages start from what the accepts left behind,
    // with the first pages still alive.
    auto cameraAgain = zelFuzzShownPage<K2TabCamera>(QSize(1000, 800));
    auto viewAgain = zelFuzzShownPage<K2Tab3DVisualisation>(QSize(1000, 800));
    const QString again = viewCameraChoices(*cameraAgain, *viewAgain);
    if (again != written)
        zelFuzzFail("the items written back give other choices", again + " / " + written);
    return 0;
}
