// Fuzz target: STEP data through the reader of the tube views' embedded models (the memory
// stream read, its checks and the transfer of its roots). Whatever the bytes hold (no STEP at
// all, a cut file, broken entity references): no crash or hang; data that does not read gives
// a null shape.
#include "fuzzsupport.h"

#include <tube/solid/steploader.h>

#include <TopoDS_Shape.hxx>

namespace
{

// Our models are below 64 KiB; a bigger input only costs time.
constexpr size_t MaxInputBytes = 128 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    const TopoDS_Shape shape = readStepData(zelFuzzBytes(data, size));
    if (size == 0 && !shape.IsNull())
        zelFuzzFail("no data gave a shape");
    return 0;
}
