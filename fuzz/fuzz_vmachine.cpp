// Fuzz target: arbitrary bytes as a PLC program on the virtual machine, copied into a buffer of
// exactly their size so that a read past the code is a sanitizer report. Up to eight slices run
// against a recording host, each stopped program reset once. The stacks stay within their 16
// entries, a result leaves the running flag as its kind says, and no slice runs forever.
#include "fuzzsupport.h"

#include <plc/engine/vmachine.h>
#include <plc/recordinghost.h>

#include <memory>

ZEL_FUZZ_TARGET(vmachine)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 8192;
    zelFuzzStart();
    if (size == 0 || size > MaxInputBytes)
        return 0;
    std::unique_ptr<unsigned char[]> code(new unsigned char[size]);
    std::memcpy(code.get(), data, size);

    RecordingHost host;
    host.inputs[0] = 0x00000021u;
    host.inputs[2] = 0x40u;
    host.outputs[0] = 0x40u;
    VMachine vm(&host);
    vm.SetNewProgram(code.get(), int(size));
    bool resetOnce = false;
    for (int slice = 0; slice < 8; ++slice) {
        const int result = vm.Execute();
        if (vm.stackDepth() < 0 || vm.stackDepth() > VMachine::StackSize)
            zelFuzzFail("data stack depth out of range", QString::number(vm.stackDepth()));
        if (vm.returnDepth() < 0 || vm.returnDepth() > VMachine::StackSize)
            zelFuzzFail("return stack depth out of range", QString::number(vm.returnDepth()));
        const bool keepsRunning = result == 0 || result == VMachine::NoInstruction ||
                                  result == VMachine::BadRegister ||
                                  result == VMachine::SliceUsed;
        const bool stops = result >= VMachine::StackEmpty - 1 && result <= VMachine::CodeOutside;
        if (stops && vm.isRunning())
            zelFuzzFail("a stopping result left the machine running", QString::number(result));
        if (!keepsRunning && !stops && vm.isRunning())
            zelFuzzFail("an exit left the machine running", QString::number(result));
        if (!vm.isRunning()) {
            if (resetOnce)
                break;
            resetOnce = true;
            vm.vm_reset();
        }
        // Keeps the recorded calls from growing without bound over the slices.
        host.calls.clear();
    }
    return 0;
}
