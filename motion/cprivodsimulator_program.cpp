// The simulator's tick: the program run on the model, manual motion and the file modes.
#include <motion/cprivodsimulator.h>

#include <motion/cprivodcore.h>
#include <motion/linear_t.h>
#include <motion/nbit.h>
#include <motion/s_bevel_t.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_cline_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_cspline_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <QFile>
#include <climits>
#include <cstring>

static bool isEndCode(int code)
{
    return code == 2000 || code == 2001 || code == 2002 || code == 2030;
}

static bool isRunnableRapid(int variant)
{
    return variant == 0 || variant == 1 || variant == 53 || (variant >= 285 && variant <= 287) ||
           (variant >= 382 && variant <= 385) || variant == 389;
}

// G38.2 to G38.5: moves towards the surface until the probe switches.
static bool isProbingRapid(int variant)
{
    return variant >= 382 && variant <= 385;
}

static int commandTechCode(const CPrivodCmd &block)
{
    return block.uint16At(11);
}

// Drops `count` bytes of the block from `offset` on: a line or arc with a technology code
// becomes the plain line or arc it carries. The length byte stays, so the fill counts what
// was received.
static void dropBytes(CPrivodCmd *block, int offset, int count)
{
    std::memmove(block->bytes + offset, block->bytes + offset + count,
                 size_t(CPrivodCmd::Size - offset - count));
    std::memset(block->bytes + CPrivodCmd::Size - count, 0, size_t(count));
}

bool CPrivodSimulator::hasCurrentBlock() const
{
    return currentBlock != &alarm_cwait && !program.isEmpty();
}

void CPrivodSimulator::makeFirstCurrent()
{
    currentBlock = &program.first();
    currentNumber = currentBlock->number();
}

void CPrivodSimulator::PrivodStep()
{
    ++tickCount;
    switch (mode) {
    case ModeStopEmpty:
        qDebug() << "mode stop ???";
        break;
    case ModeReset:
        blockStart = true;
        bufferCount = 0;
        ProgramClear();
        mode = ModeIdle;
        break;
    case ModeManual:
        ManualMoving(TickSteps);
        break;
    case ModeRunning: {
        if (fileMode) {
            ProgramToFileMove();
            break;
        }
        if (holding)
            break;
        // The feed override scales the model steps of a tick; a fraction of a step waits for
        // the next tick.
        const double budget = TickSteps * feedPercent / 100.0 + stepCarry;
        const int steps = int(qMin(budget, double(INT_MAX / 2)));
        stepCarry = budget - steps;
        if (steps > 0)
            ProgramMove(steps);
        CheckSoftLimits();
        break;
    }
    default:
        break;
    }
}

void CPrivodSimulator::ManualMoving(int n)
{
    const int moving = model->Manual(n, manualAccel, manualSpeed);
    if (CheckManualSoftLimits())
        return;
    if (!moving && !manualActive)
        mode = ModeStopped;
}

// The steps a block runs of the budget, and what is left: its new remainder (positive), 0 when
// it ends exactly, or minus the budget it leaves to the next block.
static int budgetSteps(qint64 remainder, int budget, int *steps)
{
    *steps = int(qMin(qint64(budget), remainder));
    return int(qBound(qint64(-budget), remainder - budget, qint64(INT_MAX)));
}

int CPrivodSimulator::CalculatePoint(CPrivodCmd *block, int budget)
{
    int steps = 0;
    const int result = budgetSteps(block->uint16At(7), budget, &steps);
    const quint16 left = quint16(result > 0 ? result : 0);
    std::memcpy(block->bytes + 7, &left, sizeof left);

    const int type = block->type();
    if (blockStart) {
        if (type == CadrLine2)
            model->LineInit(block->as<S_cline_t>());
        else if (type == CadrArc)
            model->AvintXInit(block->as<S_cavintx_t>());
        else
            model->LineXInit(block->as<S_clinex_t>());
        blockStart = false;
    }
    if (type == CadrLine2) {
        model->LineNStep(steps);
    } else if (type == CadrArc) {
        model->AvintNStep(steps);
        model->LineXNStep(steps);
    } else {
        model->LineXNStep(steps);
    }
    return result;
}

int CPrivodSimulator::CalculatePoint(S_bevel_t *block, int budget)
{
    int steps = 0;
    const int result = budgetSteps(block->line.nstep, budget, &steps);
    if (blockStart) {
        model->BevelInit(block);
        blockStart = false;
    }
    block->line.nstep = quint16(result > 0 ? result : 0);
    model->LineNStep(steps);
    return result;
}

int CPrivodSimulator::CalculatePoint(S_cspline_t *block, int budget)
{
    int steps = 0;
    // A negative count is a spline at its end.
    const int result = budgetSteps(qMax(0, int(block->nstep)), budget, &steps);
    if (blockStart) {
        model->SplineInit(block, block->header.number);
        blockStart = false;
    }
    block->nstep = result > 0 ? result : 0;
    model->SplineNStep(steps);
    return result;
}

void CPrivodSimulator::ProgramMove(int budget)
{
    while (mode == ModeRunning) {
        if (!hasCurrentBlock()) {
            qWarning() << "ProgramMove: current_pcmd=0";
            return;
        }
        CPrivodCmd *block = currentBlock;
        switch (block->type()) {
        case 42:
            qWarning() << "Simulator Move: CMD_LINEX_OFF. TechCode =" << block->uint16At(15);
            dropBytes(block, 9, 24);
            block->bytes[2] = CadrLine;
            continue;
        case 43:
            dropBytes(block, 42, 24);
            block->bytes[2] = CadrArc;
            continue;
        case CadrLine2:
        case CadrLine:
        case CadrRasterLine:
        case CadrArc: {
            // The tool number an M6 waits for comes before the first move after it.
            toolChangePending = false;
            const int result = CalculatePoint(block, budget);
            if (result > 0)
                return;
            RemoveFirstCmd();
            blockStart = true;
            if (result == 0)
                return;
            budget = -result;
            continue;
        }
        case CadrWait:
            FillCoord();
            mode = ModeStopped;
            bufferCount -= block->length() - 1;
            program.removeFirst();
            // The next start makes the first remaining block current.
            currentBlock = &alarm_cwait;
            return;
        case CadrRapid: {
            const quint16 word = block->uint16At(7);
            const int variant = word & S_cg0_t::Variant;
            if (isRunnableRapid(variant)) {
                model->CmdG0(block->as<S_cg0_t>());
                if (isProbingRapid(variant))
                    queueProbedPoint();
            } else
                qWarning() << "Unknown G0 param=" << word;
            RemoveFirstCmd();
            return;
        }
        case CadrGTech:
            adoptOffsetsBeforeSetting(block->bytes);
            if (model->CmdGTech(block->as<S_tech_param_t>(), nullptr) == 0) {
                TakeGTech(block->bytes);
                FillCoord();
                RemoveFirstCmd();
            } else {
                qWarning() << "Simulator: gtech end program" << commandTechCode(*block);
                endProgram();
            }
            return;
        case CadrTech:
            if (isEndCode(commandTechCode(*block))) {
                qWarning() << "Simulator: end program" << commandTechCode(*block);
                endProgram();
            } else {
                TakeTech(commandTechCode(*block));
                FillCoord();
                RemoveFirstCmd();
            }
            return;
        case CadrFlyTech:
            // An on-the-fly command ends nothing: it is consumed like a technology block.
            FillCoord();
            RemoveFirstCmd();
            return;
        default:
            qDebug("privodsimulator: current_pcmd->type=%d", block->type());
            RemoveFirstCmd();
            return;
        }
    }
}

void CPrivodSimulator::endProgram()
{
    // The blocks cleared at the end leave the fill, so that the next program finds the
    // board's buffer as empty as a board reports it.
    for (const CPrivodCmd &entry : program)
        bufferCount -= entry.length() - 1;
    currentNumber = 0;
    mode = ModeStopped;
    ProgramClear();
}

void CPrivodSimulator::RemoveFirstCmd()
{
    if (program.isEmpty())
        return;
    bufferCount -= program.first().length() - 1;
    program.removeFirst();
    if (program.isEmpty()) {
        qWarning() << "Simulator: no new cadr after remove?? freesize = "
                   << qint64(WorkMode.bufferSize) - bufferCount << " Set to alarm cwait";
        std::memset(alarm_cwait.bytes, 0, sizeof alarm_cwait.bytes);
        alarm_cwait.bytes[1] = 6;
        alarm_cwait.bytes[2] = CadrWait;
        alarm_cwait.setNumber(0);
        currentBlock = &alarm_cwait;
        queueAlarm();
        mode = ModeStopped;
        ProgramClear();
        return;
    }
    makeFirstCurrent();
    const int type = currentBlock->type();
    if ((type == CadrLine || type == CadrArc) && currentBlock->uint16At(7) == 0) {
        qWarning() << "Simulator: new_cadr=" << currentNumber << " type=" << type
                   << " nstep==0!!! Set to 1";
        const quint16 one = 1;
        std::memcpy(currentBlock->bytes + 7, &one, sizeof one);
    }
}

void CPrivodSimulator::ProgramToFileMove()
{
    if (!hasCurrentBlock()) {
        qWarning() << "ProgramMove: current_pcmd=0";
        return;
    }
    auto atEnd = [this] {
        return currentBlock->type() == CadrTech && isEndCode(commandTechCode(*currentBlock));
    };
    while (!atEnd() && program.size() >= 2) {
        WriteCmdToFile();
        RemoveFirstCmd();
    }
    // Fewer than two blocks and no end record yet: the rest of the program is still coming.
    if (!atEnd())
        return;
    WriteCmdToFile();
    qWarning() << "File Simulator: End program" << commandTechCode(*currentBlock);
    endProgram();
    if (programFile) {
        programFile->close();
        programFile.reset();
    }
    qWarning() << "Close PrgFile";
}

void CPrivodSimulator::WriteCmdToFile()
{
    const CPrivodCmd &block = *currentBlock;
    if (fileMode == 1) {
        if (programFile)
            programFile->write(reinterpret_cast<const char *>(block.bytes + 2), block.length());
        return;
    }
    if (fileMode != 2) {
        qWarning() << "invalid FileMode" << fileMode;
        return;
    }
    if (block.type() != CadrLine)
        return;
    const S_clinex_t *line = block.as<S_clinex_t>();
    qint64 velocity[3] = {0, 0, 0};
    qint64 increment[3] = {0, 0, 0};
    int record = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(line->mask & (1u << axis)))
            continue;
        velocity[axis] = line->axis[record].velocity();
        increment[axis] = line->axis[record].increment();
        ++record;
    }
    const int nstep = line->nstep;
    const QByteArray text =
        QString::asprintf("%-5d Z %lld %lld -> %lld\n", nstep, qlonglong(velocity[2]),
                          qlonglong(velocity[2] + nstep * increment[2]), qlonglong(increment[2]))
            .toLatin1();
    if (programFile)
        programFile->write(text);
}
