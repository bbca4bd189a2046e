// Fuzz target: STEP data through the reader of the tube views' embedded models (the memory
// stream read, its checks and the transfer of its roots) and through the import of a tube
// model from a file (read, centred, scaled, then aligned and recognised by a rebuild).
// Whatever the bytes hold (no STEP at all, a cut file, broken entity references): no crash or
// hang; data that does not read gives a null shape, and an import that does not read leaves
// the last good model in place and STEP mode off.
#include "fuzzsupport.h"

#include <core/tubesettings.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/steploader.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Shape.hxx>

namespace
{

} // namespace

ZEL_FUZZ_TARGET(step)(const uint8_t *data, size_t size)
{
    // Our models are below 64 KiB; a bigger input only costs time.
    constexpr size_t MaxInputBytes = 128 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    const QByteArray bytes = zelFuzzBytes(data, size);
    const TopoDS_Shape shape = readStepData(bytes);
    if (size == 0 && !shape.IsNull())
        zelFuzzFail("no data gave a shape");

    static TubeModel3D model;
    const TopoDS_Shape good = BRepPrimAPI_MakeBox(10.0, 2.0, 1.0).Shape();
    STEPShape = good;
    StepCfg = step_cfg_t{};
    const QString path = zelFuzzFolder() + QStringLiteral("/input.step");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            zelFuzzFail("the input could not be written", path);
    }
    model.openSTEPProject(path);
    if (!model.isStep) {
        if (!STEPShape.IsSame(good) || StepCfg.IsStep != 0)
            zelFuzzFail("a failed import changed the model");
        // The tube built next is no tube, not the one shown before the import.
        model.createTubeShape();
        if (!TubeShape.IsNull() || model.noTubeReason().isEmpty())
            zelFuzzFail("a failed import left a tube");
        return 0;
    }
    if (STEPShape.IsNull() || StepCfg.Shape != 100)
        zelFuzzFail("an import gave no model");
    model.createTubeShape();
    model.getWires();
    TubeShape = TopoDS_Shape();
    return 0;
}
