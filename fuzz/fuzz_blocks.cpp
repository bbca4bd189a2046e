// Runs arbitrary block bytes on the interpolator model, as the controller simulator runs the
// blocks it receives from the link: byte 0 picks the block kind, bytes 1-2 the step count
// (little-endian), the rest are the block's bytes. No core object and no link configuration:
// the model reads zero G-variables and steps per unit.
#include "fuzzsupport.h"

#include <motion/cfc.h>
#include <motion/cprivodcore.h>
#include <motion/s_bevel_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_cline_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_cspline_t.h>
#include <motion/s_tech_param_t.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

union BlockBytes {
    S_clinex_t line;
    S_cavintx_t arc;
    S_cavinty_t wideArc;
    S_cg0_t rapid;
    S_tech_param_t tech;
    S_cline_t line2;
    S_bevel_t bevel;
    S_cspline_t spline;
    unsigned char raw[sizeof(S_cavinty_t)];
};

ZEL_FUZZ_TARGET(blocks)(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int kind = data[0] % 9;
    const int steps = int(data[1]) | int(data[2]) << 8;
    BlockBytes block;
    std::memset(&block, 0, sizeof block);
    std::memcpy(block.raw, data + 3, size - 3 < sizeof block.raw ? size - 3 : sizeof block.raw);

    CPrivodCore model;
    switch (kind) {
    case 0:
        model.LineXInit(&block.line);
        model.LineXNStep(steps);
        model.UpdateLineX(&block.line);
        break;
    case 1:
        model.AvintXInit(&block.arc);
        model.AvintNStep(steps);
        model.LineXNStep(steps);
        model.UpdateAvintX(&block.arc);
        break;
    case 2:
        model.AvintYInit(&block.wideArc);
        model.AvintNStep(steps);
        model.LineXNStep(steps);
        model.UpdateAvintY(&block.wideArc);
        break;
    case 3:
        model.CmdG0(&block.rapid);
        break;
    case 4:
        model.CmdGTech(&block.tech, nullptr);
        break;
    case 5:
        model.LineInit(&block.line2);
        model.LineNStep(steps);
        break;
    case 6:
        model.BevelInit(&block.bevel);
        model.LineNStep(steps);
        break;
    case 7:
        model.SplineInit(&block.spline, 0);
        model.SplineNStep(steps);
        break;
    default: {
        unsigned jogSteps[8];
        int targets[8];
        std::memcpy(jogSteps, block.raw, sizeof jogSteps);
        std::memcpy(targets, block.raw + sizeof jogSteps, sizeof targets);
        model.Manual(steps, jogSteps, targets);
        break;
    }
    }
    CFC point;
    model.LoadCFCPoint(&point);
    unsigned coordinates[8];
    model.GetAllCoord(coordinates);
    return 0;
}
