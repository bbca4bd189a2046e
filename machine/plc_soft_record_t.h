#pragma once

#include <machine/softplcmachinebase.h>

#include <QString>
#include <array>
#include <memory>

// plc_soft_record_t: one program of the soft PLC, owned by the core object's list: the code
// area (the program's bytecode at its start, `length` bytes of it), the name (the source's name
// without extension, unique in the list) and the record's own machine, made with the record
// and never replaced (null while no machine factory is installed: then nothing runs). The
// machine points into the area, so a record is never copied or moved. GUI thread.
struct plc_soft_record_t {
    static constexpr int ProgramSize = 2048;

    plc_soft_record_t() = default;
    plc_soft_record_t(const plc_soft_record_t &) = delete;
    plc_soft_record_t &operator=(const plc_soft_record_t &) = delete;

    std::array<unsigned char, ProgramSize> program{};
    int length = 0;
    QString name;
    std::unique_ptr<SoftPlcMachineBase> machine;
};
