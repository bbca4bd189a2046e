// Fuzz target: a variables document through the core object's group readers. The input is read
// into the variables document as the profile loader reads "cnc-variables.xml" (tool items move
// to the tools document), then every reader of the profile load runs over it. No pulses per
// unit, speed, backlash, G-variable mirror or tool-limit value may come out not finite, and the
// tool limits table may hold no more rows than there are items to read.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QXmlStreamReader>
#include <cmath>
#include <memory>

static constexpr size_t MaxInputBytes = 32 * 1024;

namespace
{

class ReaderCore : public ZelCNC
{
public:
    void runReaders() { runSettingsReaders(); }
};

void checkFinite(double value, const char *what)
{
    if (!std::isfinite(value))
        zelFuzzFail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<ReaderCore> cnc(new ReaderCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->runReaders();

    for (int i = 0; i < 8; ++i) {
        checkFinite(cnc->axisPulsesPerUnit[i], "pulses per unit not finite");
        checkFinite(cnc->getFVariable(5530 + i), "a pulses mirror not finite");
        checkFinite(cnc->axis_max_speed[i], "an axis speed not finite");
        checkFinite(cnc->backlash[i], "a backlash not finite");
        if (cnc->backlash[i] < 0)
            zelFuzzFail("a negative backlash");
    }
    for (const axis_plus_cfg_t &plus : cnc->axes_plus) {
        checkFinite(plus.plus_pulses_per_unit, "extra axis pulses not finite");
        if (plus.plus_pulses_per_unit <= 0.001)
            zelFuzzFail("extra axis pulses per unit of 0.001 or less");
    }
    if (cnc->tool_limits.size() > 128)
        zelFuzzFail("more tool limit rows than items");
    for (const tool_limit_t &row : cnc->tool_limits)
        checkFinite(row.limit_value, "a tool limit not finite");
    checkFinite(cnc->arc_override_ratio, "arc override not finite");
    return 0;
}
