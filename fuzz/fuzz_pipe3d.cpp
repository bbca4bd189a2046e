// Fuzz target: a tube project file (".pipe3d", JSON) read over a project that holds a drawn
// cutout part, written and read again: the second read must write the first text unchanged.
// Whatever the bytes hold (no JSON, arrays of non-objects, keys of the wrong type, missing
// keys, sections nested deeper than the file's three levels, drawn parts of any shape): no
// crash, hang or undefined behaviour, the root named "Main Tube" and the is-STEP flag 0 or 1.
#include "fuzzsupport.h"

#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <support/fakecorebase.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dproject.h>

#include <QSharedPointer>

namespace
{

// The bytes read over a project that holds a drawn cutout part, then written, read and written
// again.
void readAndWriteBack(const QByteArray &bytes)
{
    cad3d_properties_t root = cad3dNewProject();
    cad3d_properties_t cutout;
    cutout.name = QStringLiteral("Cutout #1");
    cutout.list = cad3dNewCutoutParameters();
    cutout.custom_cutouts.append(QSharedPointer<KImportPart>::create(0, QString()));
    root.children[2].children.append(cutout);
    step_cfg_t step;
    step.IsStep = 1;

    cad3dProjectFromJson(bytes, root, step);
    if (root.name != QLatin1String("Main Tube"))
        zelFuzzFail("a loaded project's root is not \"Main Tube\"", root.name);
    if (step.IsStep != 0 && step.IsStep != 1)
        zelFuzzFail("the is-STEP flag is neither 0 nor 1");

    const QVector<cad3d_nesting_item_t> nesting(1);
    const QByteArray first = cad3dProjectToJson(root, step, true, nesting);
    cad3d_properties_t again;
    step_cfg_t stepAgain;
    cad3dProjectFromJson(first, again, stepAgain);
    const QByteArray second = cad3dProjectToJson(again, stepAgain, true, nesting);
    if (first != second)
        zelFuzzFail("a project read back writes differently", QString::fromUtf8(first));
}

} // namespace

ZEL_FUZZ_TARGET(pipe3d)(const uint8_t *data, size_t size)
{
    // Projects of a few cutouts reach every key; larger ones only take longer.
    constexpr size_t MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    // The drawn parts' writer writes nothing without a core object.
    static FakeCoreBase core;
    ScopedCoreObject scope(&core);
    if (size <= MaxInputBytes)
        readAndWriteBack(zelFuzzBytes(data, size));
    return 0;
}
