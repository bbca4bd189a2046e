#include <core/zelcncbase.h>
#include <motion/carcx.h>
#include <motion/ccompiler.h>
#include <motion/cg0rec.h>
#include <motion/cgtechrec.h>
#include <motion/cimagetolaserbase.h>
#include <motion/clinex.h>
#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprivodcore.h>
#include <motion/cprogramlist.h>
#include <motion/cpwmdata.h>
#include <motion/criticalcompilerstop.h>
#include <motion/ctechrec.h>
#include <motion/ctfifo.h>
#include <motion/cwaitrec.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/s_tech_t.h>
#include <motion/work_mode_t.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <QMutexLocker>
#include <climits>
#include <cmath>
#include <cstring>

// The queue is looked at again after this long even without a wake.
static const unsigned long QueueWaitMs = 200;
// Start deviations of a block up to this many steps are the rounding of the previous one.
static const double StartDeviationSteps = 2.0;
// The G technology code of a G53 block: the board has nothing to do with it.
static const int MachineCoordsCode = 53;

static int blockTechCode(CPrivodRec *block)
{
    // Technology, G technology and wait blocks: bytes 11..12 (a wait block has none).
    if (block->DriveCmd == CadrWait)
        return 0;
    quint16 code = 0;
    std::memcpy(&code, block->GetBuffer() + offsetof(S_tech_param_t, techCode), sizeof code);
    return code;
}

// The bytes of a technology, G technology or wait block as the model's technology step reads
// them: shorter blocks are read as far as they go, the rest as zero.
static S_tech_param_t techBytesOf(CPrivodRec *block)
{
    S_tech_param_t bytes{};
    const unsigned char *buffer = block->GetBuffer();
    const int length = qBound(0, int(buffer[1]), int(sizeof bytes));
    std::memcpy(&bytes, buffer, size_t(length));
    return bytes;
}

static bool isSetChange(int code)
{
    return (code >= 54 && code <= 59) || (code >= 591 && code <= 593);
}

// The tool offset of `axis` for the tool of a program state, with the lathe's extra offset.
static double toolShift(const KPrgState *state, int axis)
{
    if (!zelcnc)
        return 0.0;
    const int tool = state ? state->toolNumber : 0;
    double shift = zelcnc->toolOffset(tool, axis, 0);
    if (zelcnc->machineType() == 1)
        shift += zelcnc->toolOffsetPlus(tool, axis);
    return shift;
}

// The work offset of `axis` in force for a program state, read without repairing the state:
// the state is shared with the records of the job, so an invalid set is read as set 1.
static double stateWorkOffset(const KPrgState *state, int axis)
{
    if (!state)
        return 0.0;
    const int set = state->coordSystem;
    const int index = (set >= 1 && set <= KPrgState::SystemCount) ? set - 1 : 0;
    return state->workOffset[index].get(axis);
}

// The same offset as the core object holds it in G-variables 5201 + 20 x set + axis.
static double variableWorkOffset(const KPrgState *state, int axis)
{
    if (!zelcnc)
        return 0.0;
    int set = state ? state->coordSystem : 1;
    if (set < 1 || set > 9)
        set = 1;
    return zelcnc->getFVariable(5201 + 20 * set + axis);
}

static int configuredAxesMask()
{
    return zelcnc ? zelcnc->configuredAxes() : 0x1ff;
}

static double checkTolerance()
{
    switch (zelcnc ? zelcnc->getAxesConfig() : 0) {
    case 0:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return CCompiler::PlainTolerance;
    default:
        return CCompiler::KinematicTolerance;
    }
}

static QString positions(const CFC &p)
{
    QStringList values;
    for (int i = 0; i < CFC::Axes; ++i)
        values.append(QString::number(p.point[i].position));
    return values.join(QLatin1Char(' '));
}

CCompiler::CCompiler(CPrivod *device) : m_device(device) {}

CCompiler::~CCompiler()
{
    if (isRunning()) {
        ToCompiler.append(cmd2core_t::create(C_stop), true);
        wait();
    }
    dropGluedBlock();
    if (m_model) {
        if (CompilerPrivodCore == m_model)
            CompilerPrivodCore = nullptr;
        delete m_model;
        m_model = nullptr;
    }
}

void CCompiler::run()
{
    m_maxDeviation = CFC();
    m_compiledCount = 0;
    ToCompiler.clear();
    QThread::currentThread()->setObjectName(QStringLiteral("compiler"));
    dropGluedBlock();
    m_programEnded = false;
    if (!m_device) {
        qWarning() << "WorkPrivod not set! CompilerThread stopped";
        return;
    }
    m_model = new CPrivodCore;
    CompilerPrivodCore = m_model;
    m_model->setSplineDebug(false);
    m_ready = true;

    bool programOpen = false;
    for (;;) {
        while (ToCompiler.isEmpty())
            ToCompiler.wait(QueueWaitMs);
        cmd2core_t *record = ToCompiler.takeFirst();
        if (!record)
            continue;
        bool goOn = true;
        {
            // The link configuration stays as it is until the record is handled.
            QMutexLocker lock(&WorkModeLock);
            goOn = handle(record, programOpen);
        }
        delete record;
        ++m_handled;
        if (!goOn)
            break;
    }
    m_ready = false;
}

bool CCompiler::handle(cmd2core_t *record, bool &programOpen)
{
    // Only the code counts: an abort or quit record may carry any type and length.
    switch (record->num) {
    case C_program_start:
        if (programOpen) {
            qWarning() << "Already process program. ignore  C_program_start";
            break;
        }
        startProgram();
        programOpen = true;
        break;
    case C_node: {
        if (!programOpen)
            break;
        ++m_nodeCount;
        if (m_stopLatched) {
            m_tech200 = false;
            break;
        }
        CPrivodRec *block = NewLine(&record->motionNode);
        if (!block)
            break;
        // The block belongs to the list once appended and the streaming side may delete it
        // as soon as it ran: the lead-time check works on a copy.
        CTechRec *flyCopy = nullptr;
        if (m_tech200)
            flyCopy = new CTechRec(*static_cast<CTechRec *>(block));
        if (ProgramNodeCompilation(block) && flyCopy)
            CheckFlyTech(flyCopy);
        delete flyCopy;
        break;
    }
    case C_abort:
        m_goIssued = false;
        ProgramList.compiling = false;
        dropGluedBlock();
        programOpen = false;
        break;
    case C_program_end:
        if (programOpen)
            endProgram();
        programOpen = false;
        break;
    case C_stop:
        ToCompiler.clear();
        dropGluedBlock();
        ProgramList.compiling = false;
        CompilerPrivodCore = nullptr;
        delete m_model;
        m_model = nullptr;
        return false;
    default:
        qWarning() << "Compiler: unknown" << record->num;
        break;
    }
    return true;
}

void CCompiler::startProgram()
{
    if (zelcnc) {
        ProgramList.codeCmdList.init(zelcnc->cuttingOnMList().toList());
        ProgramList.timeCmdList.init(zelcnc->cuttingOffMList().toList());
    } else {
        ProgramList.codeCmdList.init(QList<int>());
        ProgramList.timeCmdList.init(QList<TTimeCmd>());
    }
    // A lead time of an earlier program would hold this one's blocks back for nothing.
    ProgramList.holdBack = 0;
    ProgramList.compiling = true;
    m_maxDeviation = CFC();
    dropGluedBlock();
    m_programEnded = false;
    m_stepCarry = m_stepCarryBefore = 0.0;
    m_model->SetAllSystem();
    m_tracked = CFC();
    m_model->LoadCFCPoint(&m_tracked);
    m_goIssued = false;
    m_startReached = false;
    m_stopLatched = false;
    m_nodeCount = 0;
    // The sending side reads the blocks' bytes under PrivodLock and hands them to the link
    // outside the block list's mutex: the blocks must not go while it does.
    QMutexLocker lock(&PrivodLock);
    ProgramList.clearAll(true);
}

void CCompiler::endProgram()
{
    m_programEnded = true;
    if (m_glueMode != 0) {
        CPrivodRec *glued = m_gluedBlock;
        m_gluedBlock = nullptr;
        m_glueMode = 0;
        ProgramNodeCompilation(glued);
    }
    // A program that raised a stop is not started: its good part would run up to the point
    // where the board has nothing safe to go on with.
    if (!m_goIssued && !m_stopLatched && !ProgramList.isEmpty()) {
        m_goIssued = true;
        m_device->GoProgram();
    }
    ProgramList.compiling = false;
}

void CCompiler::dropGluedBlock()
{
    delete m_gluedBlock;
    m_gluedBlock = nullptr;
    m_glueMode = 0;
}

CPrivodRec *CCompiler::NewLine(cmdNodeComplex_t *node)
{
    CFC start = m_tracked;
    CFC centre;
    CFC end;
    m_tech200 = false;
    const quint16 code = node->header.nodeCode;
    CPrivodRec *block = nullptr;
    switch (code) {
    case NodeWait:
    case NodeWait63:
    case NodeWait71:
        block = new CWaitRec(node);
        break;
    case NodeRapid:
        block = new CG0Rec(node);
        break;
    case NodeLine:
    case NodeRasterLine:
        block = new CLineX(node);
        break;
    case NodeArc:
        block = new CArcX(node);
        break;
    case NodeTech:
        block = new CTechRec(node, CadrTech);
        m_tech200 = true;
        break;
    case NodeFlyTech:
        qDebug() << "NNode = new CTechRec ( PCmd, CMD_FLY_TECH);";
        block = new CTechRec(node, CadrFlyTech);
        break;
    case NodeGTech:
        block = new CGTechRec(node);
        block->entryMask = 0;
        break;
    default:
        qWarning() << "NewLine" << m_nodeCount << "with Invalid Code" << code;
        break;
    }

    if (code == NodeTech || code == NodeFlyTech || code == NodeGTech) {
        // No motion: the block starts and ends where the program is.
        if (code == NodeGTech) {
            const CGTechRec *g = static_cast<const CGTechRec *>(block);
            if (g->positionUpdate) {
                for (int k = 0; k < CFC::Axes; ++k)
                    if (g->positionUpdateMask & (1 << k))
                        m_tracked.point[k].position = g->newPosition[k];
            }
        }
        end = m_tracked;
        block->initPrivodRec(&start, &centre, &end);
        return block;
    }

    const quint32 flags = node->header.nodeFlags;
    const bool relativeRapid =
        code == NodeRapid && !(flags & RapidMachineCoords) && !(flags & RapidAbsolute);
    for (int k = 0; k < CFC::Axes; ++k) {
        const PLpointSingle_t *entry = node->entry(k);
        if (entry) {
            end.Set1(k, entry);
            start.SetSpeed0(k, entry);
            if (relativeRapid)
                m_tracked.Set1(k, entry);
        } else {
            end.Set(k, &start.point[k]);
            if (relativeRapid)
                m_tracked.Reset(k);
        }
    }
    for (int l = 0; l < 3; ++l) {
        if (const PLpointSingle_t *entry = node->entry(8 + l))
            centre.Set0(l, entry);
        else
            centre.Set(l, &start.point[l]);
    }

    if (relativeRapid) {
        // The block's end keeps the displacements; the tracked position is where they lead.
        m_tracked.Add(&start);
    } else {
        m_tracked.Set(&end);
        if (code == NodeRapid && (flags & RapidMachineCoords)) {
            // The targets are machine coordinates; the tracked position stays in program
            // units.
            const KPrgState *state = node->header.prgState;
            for (int i = 0; i < CFC::Axes; ++i)
                if (node->header.entryMask & (1 << i))
                    m_tracked.Add(i, -(stateWorkOffset(state, i) + toolShift(state, i)));
        }
    }
    if (block) {
        block->initPrivodRec(&start, &centre, &end);
        if (code == NodeLine || code == NodeArc)
            spreadSteps(block);
        else
            m_stepCarry = m_stepCarryBefore = 0.0;
    }
    return block;
}

// Blocks shorter than this many steps share their rounding with the blocks around them.
static const double ShortBlockSteps = 64.0;

void CCompiler::spreadSteps(CPrivodRec *block)
{
    // Each block runs a whole number of steps, one beyond its whole steps. On its own that
    // would make a chain of short blocks run in stairs of speed (a 1 ms block of 12.2 steps
    // runs 13, a 13th slower). In a chain the rounding of the two blocks before is fed back, so
    // that the time by which the path runs early or late stays within one step and changes
    // sign from block to block: over a few blocks it cancels, and the mean speed and the
    // acceleration follow the planned ones. A longer block keeps its one step, a small share
    // of its time.
    const double period = WorkMode.stepPeriod;
    if (!(period > 0.0) || !std::isfinite(block->moveTime) || block->moveTime <= 0.0 ||
        block->moveTime / period >= ShortBlockSteps) {
        m_stepCarry = m_stepCarryBefore = 0.0;
        return;
    }
    const double wanted = block->moveTime / period + 2 * m_stepCarry - m_stepCarryBefore;
    const double steps = std::max(1.0, std::floor(wanted) + 1);
    m_stepCarryBefore = m_stepCarry;
    m_stepCarry = std::max(-1.0, std::min(1.0, wanted - steps));
    block->nstep = int(steps);
}

CFC CCompiler::expectedEnd(const CPrivodRec *block) const
{
    CFC expected = block->endPoint;
    if (block->machineCoords) {
        const KPrgState *state = block->prgState.get();
        for (int i = 0; i < CFC::Axes; ++i)
            expected.Add(i, -(variableWorkOffset(state, i) + toolShift(state, i)));
    } else if (block->DriveCmd == CadrRapid && !block->endAbsolute) {
        for (int i = 0; i < CFC::Axes; ++i)
            if (block->entryMask & (1 << i))
                expected.Add(i, block->startPoint.point[i].position);
    }
    return expected;
}

bool CCompiler::ProgramNodeCompilation(CPrivodRec *block)
{
    if (!block)
        return false;
    if (m_stopLatched) {
        delete block;
        return false;
    }
    const int configured = configuredAxesMask();
    const int axes = block->entryMask & configured & EntryAxes;
    const bool absoluteRapid = block->DriveCmd == CadrRapid && block->endAbsolute;

    CFC actual;
    m_model->LoadMaskedCFCPoint(&actual, quint16(configured & EntryAxes));
    actual.CopySpeed(&block->startPoint);
    CFC deviation = actual - block->startPoint;
    deviation.Mask(axes);
    if (m_maxDeviation.CheckMax2(&deviation) && !absoluteRapid && m_compiledCount != 0) {
        bool large = false;
        for (int i = 0; i < CFC::Axes; ++i) {
            const double k = WorkMode.stepsPerUnit[i];
            if ((axes & (1 << i)) && k > 0.0 &&
                std::fabs(deviation.point[i].position) > StartDeviationSteps / k)
                large = true;
        }
        if (large) {
            qDebug().noquote() << "COUNT=" << m_compiledCount << block->srcLine
                               << "SIMULATOR::MAX error::" << positions(deviation)
                               << "machine:" << m_model->machineCoordinates();
            qDebug().noquote() << "cmd" << positions(block->startPoint)
                               << positions(block->endPoint) << int(block->DriveCmd);
            qDebug().noquote() << "sim" << positions(actual) << "MASK=" << configured << "&"
                               << block->entryMask
                               << "=0x" + QString::number(configured & block->entryMask, 16);
        }
    }

    const bool stoppedBefore = criticalCompilerStop() != 0;
    unsigned char *bytes = nullptr;
    switch (block->DriveCmd) {
    case CadrWait:
    case CadrTech:
        block->startPoint = actual;
        block->Compile();
        if (criticalCompilerStop() == 0) {
            const S_tech_param_t tech = techBytesOf(block);
            m_model->CmdGTech(&tech, block->prgState.get());
        }
        break;
    case CadrLine:
    case CadrRasterLine:
        ++m_compiledCount;
        m_model->setMachineCoordinates(false);
        block->TryCompile(actual, true);
        if (criticalCompilerStop() == 0) {
            bytes = block->GetBuffer();
            m_model->LineXInit(reinterpret_cast<const S_clinex_t *>(bytes));
            m_model->LineXNStep(block->nstep);
        }
        break;
    case CadrArc:
        ++m_compiledCount;
        m_model->setMachineCoordinates(false);
        block->TryCompile(actual, true);
        if (criticalCompilerStop() == 0) {
            bytes = block->GetBuffer();
            m_model->AvintXInit(reinterpret_cast<const S_cavintx_t *>(bytes));
            m_model->AvintNStep(block->nstep);
            m_model->LineXNStep(block->nstep);
        }
        break;
    case CadrRapid:
        ++m_compiledCount;
        m_model->setMachineCoordinates(block->machineCoords);
        block->startPoint = actual;
        block->Compile();
        if (criticalCompilerStop() == 0)
            m_model->CmdG0(reinterpret_cast<const S_cg0_t *>(block->GetBuffer()));
        break;
    case CadrGTech:
        block->startPoint = actual;
        if (criticalCompilerStop() == 0) {
            const S_tech_param_t tech = techBytesOf(block);
            m_model->CmdGTech(&tech, block->prgState.get());
            fixOffsets(block);
        }
        break;
    default:
        qWarning() << "Compiler: Unknown CurrentCmd->DriveCmd=" << int(block->DriveCmd);
        block->Compile();
        break;
    }

    if (const int stop = criticalCompilerStop()) {
        // Nothing of the program from here on can be sent safely; the core object stops the
        // job when it sees the code.
        qWarning() << "Compiler: critical stop" << stop << (stoppedBefore ? "pending at" : "at")
                   << "node" << block->nodeNumber << "line" << block->srcLine
                   << "; the rest of the program is not compiled";
        m_stopLatched = true;
        if (block->DriveCmd == CadrRasterLine && ImageToLaser)
            ImageToLaser->dataLines().clear();
        delete block;
        return false;
    }

    m_model->LoadMaskedCFCPoint(&actual, quint16(block->entryMask & EntryAxes));
    const CFC expected = expectedEnd(block);
    deviation = actual - expected;
    deviation.Mask(axes);
    const double tolerance = checkTolerance();
    bool off = false;
    for (int i = 0; i < CFC::Axes; ++i)
        if (std::fabs(deviation.point[i].position) > tolerance)
            off = true;
    if (off && !block->machineCoords) {
        qDebug().noquote() << block->srcLine << ">>END::DISPLACEMENT-ERROR-SIMULATOR-DIFF//"
                           << positions(deviation) << "= SIM//" << positions(actual) << "- CMD///"
                           << positions(block->endPoint);
        qDebug().noquote() << "CODE=" << int(block->DriveCmd) << "MASK=" << block->entryMask
                           << "**MACHINE" << m_model->machineCoordinates()
                           << "start-point=" << positions(block->startPoint)
                           << "num=" << block->srcLine;
    }

    bool appended = true;
    if (block->DriveCmd == CadrRasterLine)
        appended = appendRasterLine(block);
    else if (block->DriveCmd == CadrGTech && blockTechCode(block) == MachineCoordsCode)
        delete block;
    else
        appended = appendBlock(block);
    if (!appended)
        return false;
    applyStartRule();
    return true;
}

bool CCompiler::appendBlock(CPrivodRec *block)
{
    if (ProgramList.append(block))
        return true;
    // The list has raised the critical stop; nothing after the gap may reach the board.
    qWarning() << "Compiler: a block without bytes was refused; the rest of the program is not"
                  " compiled";
    m_stopLatched = true;
    return false;
}

bool CCompiler::appendRasterLine(CPrivodRec *line)
{
    QList<CDataLine> *pairs = ImageToLaser ? &ImageToLaser->dataLines() : nullptr;
    if (!pairs || pairs->isEmpty()) {
        // Without power data the line still has to move the machine as the model did.
        return appendBlock(line);
    }
    const CLineX *raster = static_cast<const CLineX *>(line);
    bool appended = true;
    while (appended && !pairs->isEmpty()) {
        CPWMData *power = new CPWMData(line);
        const int steps = power->SetData(pairs);
        appended = appendBlock(power);
        if (!appended)
            break;
        CLineX *part = new CLineX(*raster);
        part->CorrectNumStep(steps);
        appended = appendBlock(part);
    }
    if (!appended)
        pairs->clear();
    delete line;
    return appended;
}

void CCompiler::applyStartRule()
{
    if (m_startReached)
        return;
    if (ProgramList.bufferedSteps() <= StartSteps && ProgramList.count() < StartBlocks)
        return;
    m_startReached = true;
    if (!m_goIssued) {
        m_goIssued = true;
        m_device->GoProgram();
    }
}

void CCompiler::CheckFlyTech(CTechRec *block)
{
    if (!block)
        return;
    const int code = blockTechCode(block);
    double lead = 0.0;
    if (!ProgramList.timeCmdList.contains(code, &lead))
        return;
    const double period = WorkMode.stepPeriod;
    if (!(period > 0.0) || !std::isfinite(lead))
        return;
    const double steps = std::round(lead / period);
    if (!(steps >= 0.0) || steps > double(INT_MAX))
        return;
    const unsigned n = unsigned(steps);
    if (n > ProgramList.holdBack.load())
        ProgramList.holdBack = n;
    else if (n == 0)
        return;
    QMutexLocker lock(&PrivodLock);
    const int result = ProgramList.SetPreOffCadr(block, n);
    if (result < 0)
        qWarning() << "set preoff cadr error =" << result;
    else if (result > 0)
        qWarning() << "set preoff cadr warning =" << result;
}

void CCompiler::NodeCompilation(CPrivodRec *block)
{
    if (!block)
        return;
    const int s = block->nstep;
    switch (m_glueMode) {
    case 0:
        if (s == -1) {
            ProgramNodeCompilation(block);
        } else {
            m_gluedBlock = block;
            m_glueMode = s == 0 ? 1 : 2;
        }
        break;
    case 1:
        if (s == -1) {
            ProgramNodeCompilation(m_gluedBlock);
            m_gluedBlock = nullptr;
            qDebug() << "-1 0 -1 !!!  " << block->nodeNumber << block->numNC;
            ProgramNodeCompilation(block);
            m_glueMode = 0;
        } else if (s != 0) {
            block->AddToHead(m_gluedBlock);
            m_gluedBlock = block;
            m_glueMode = 2;
        } else {
            m_gluedBlock->AddToTail(block);
            if (m_gluedBlock->nstep > 0)
                m_glueMode = 2;
        }
        break;
    case 2:
        if (s == -1) {
            ProgramNodeCompilation(m_gluedBlock);
            m_gluedBlock = nullptr;
            ProgramNodeCompilation(block);
            m_glueMode = 0;
        } else if (s == 0) {
            m_gluedBlock->AddToTail(block);
        } else {
            ProgramNodeCompilation(m_gluedBlock);
            m_gluedBlock = block;
        }
        break;
    default:
        qWarning() << "??? bad ShortLineGlueMode";
        delete block;
        break;
    }
}

void CCompiler::fixOffsets(CPrivodRec *block)
{
    if (!block || !m_model || block->DriveCmd != CadrGTech)
        return;
    if (isSetChange(blockTechCode(block)))
        m_model->LoadCFCPoint(&m_tracked);
}
