#include <machine/zelcnc.h>

#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>

#include <cstring>

void ZelCNC::send2device(unsigned char a, unsigned char b, unsigned char cmd, unsigned char *args,
                         unsigned char n)
{
    // Three bytes of device, value and command in front of the payload.
    cmd2core_t *record = cmd2core_t::create(RecordCore, C_device_cmd, n + 7);
    record->data[0] = a;
    record->data[1] = b;
    record->data[2] = cmd;
    if (args && n > 0)
        std::memcpy(record->data + 3, args, n);
    passToCoordinator(record);
}

void ZelCNC::abortStream()
{
    passToCoordinator(cmd2core_t::create(RecordCore, C_abort_stream, 6));
}

void ZelCNC::passToCoordinator(cmd2core_t *cmd)
{
    if (Moving)
        Moving->DoCmd(cmd);
    else
        delete cmd;
}
