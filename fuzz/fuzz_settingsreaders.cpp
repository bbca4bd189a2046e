// Fuzz target: a variables document through the core object's group readers. The input is read
// into the variables document as the profile loader reads "cnc-variables.xml" (tool items move
// to the tools document), then every reader of the profile load runs over it. No pulses per
// unit, speed, backlash, G-variable mirror, linear encoder dimension or tool-limit value may
// come out not finite, and the tool limits table may hold no more rows than there are items to
// read. The tool changer reader fills the real pot manager: it may hold no more than its forty
// pots, their ticks and texts must not reach past pot forty's G-variables, and the pots it
// writes back must read back as the same pots. Exhaust sections lie on X, Y or Z with finite
// window ends, and the height-map logger is handed only formats and file names its checks let
// through.
#include "fuzzprofilecore.h"
#include "fuzzsupport.h"

#include <machine/heightmaplogsettings.h>
#include <machine/ktoolmanager.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <nc/kheightmap.h>

#include <cmath>
#include <memory>

namespace
{

qint64 fuzzClockMs = 0;

void installToolManager()
{
    ZelHelperFactories f = zelHelperFactories();
    f.toolManager = [](ZelCNC *core) -> KToolManagerBase * {
        return new KToolManager(core, [] { return fuzzClockMs; });
    };
    setZelHelperFactories(f);
}

// The pots as the tool changer reader gave them: count, tools and broken flags.
QList<QPair<int, bool>> potTools(const KToolManager &tools)
{
    QList<QPair<int, bool>> out;
    for (const KToolPot *pot : tools.ToolPotList())
        out << qMakePair(pot->tool, pot->broken);
    return out;
}

void checkPots(ZelCNC &cnc)
{
    auto *tools = static_cast<KToolManager *>(cnc.toolManager());
    if (tools->ToolPotList().size() > KToolManager::MaxPots)
        zelFuzzFail("more pots than the changer keeps");
    const double mark = 12345.5;
    cnc.setVariable(6520, mark);
    cnc.setVariable(KToolManager::StateVariable, 18);
    for (const KToolPot *pot : tools->ToolPotList()) {
        tools->toolChanged(pot->tool);
        fuzzClockMs += KToolManager::TickMs;
        tools->tick();
    }
    for (int n : {5419, 8100, 8101, 8102, 8103, 8104, 8105})
        cnc.getSVariable(n);
    tools->setSelectedPot(tools->ToolPotList().size());
    for (int n = 9630; n <= 9637; ++n)
        cnc.getSVariable(n);
    const QList<QPair<int, bool>> before = potTools(*tools);
    tools->saveToolPots();
    if (cnc.getFVariable(6520) != mark)
        zelFuzzFail("a pot reached G-variable 6520");
    cnc.tabatc_init();
    if (potTools(*tools) != before)
        zelFuzzFail("the written pots read back as other pots");
}

} // namespace

ZEL_FUZZ_TARGET(settingsreaders)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static const bool installed = (installToolManager(), true);
    (void)installed;
    std::unique_ptr<FuzzProfileCore> cnc(new FuzzProfileCore);
    cnc->loadVariables(zelFuzzBytes(data, size));

    for (int i = 0; i < 8; ++i) {
        zelFuzzCheckFinite(cnc->axisPulsesPerUnit[i], "pulses per unit not finite");
        zelFuzzCheckFinite(cnc->getFVariable(5530 + i), "a pulses mirror not finite");
        zelFuzzCheckFinite(cnc->axis_max_speed[i], "an axis speed not finite");
        zelFuzzCheckFinite(cnc->backlash[i], "a backlash not finite");
        if (cnc->backlash[i] < 0)
            zelFuzzFail("a negative backlash");
    }
    for (const axis_plus_cfg_t &plus : cnc->axes_plus) {
        zelFuzzCheckFinite(plus.plus_pulses_per_unit, "extra axis pulses not finite");
        if (plus.plus_pulses_per_unit <= 0.001)
            zelFuzzFail("extra axis pulses per unit of 0.001 or less");
    }
    for (double dimension : cnc->qx5_linear_ratio)
        zelFuzzCheckFinite(dimension, "a linear encoder dimension not finite");
    if (cnc->tool_limits.size() > 128)
        zelFuzzFail("more tool limit rows than items");
    for (const tool_limit_t &row : cnc->tool_limits)
        zelFuzzCheckFinite(row.limit_value, "a tool limit not finite");
    zelFuzzCheckFinite(cnc->arc_override_ratio, "arc override not finite");
    for (const exhaustcontrol_item_t *section : cnc->exhaust_sections) {
        if (section->section_axis < 0 || section->section_axis > 2)
            zelFuzzFail("an exhaust section on an axis beyond Z");
        zelFuzzCheckFinite(section->section_min, "an exhaust window end not finite");
        zelFuzzCheckFinite(section->section_max, "an exhaust window end not finite");
    }
    const KHeightMap &map = *cnc->heightMap();
    if (!HeightMapLogSettings::safeFormat(map.numberFormat, map.axes))
        zelFuzzFail("the height-map logger got a format it must not print");
    if (!HeightMapLogSettings::safeFileName(map.fileName))
        zelFuzzFail("the height-map logger got a path");
    checkPots(*cnc);
    return 0;
}
