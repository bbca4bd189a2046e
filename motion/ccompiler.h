#pragma once

#include <motion/cfc.h>

#include <QThread>
#include <atomic>

class CPrivod;
class CPrivodCore;
class CPrivodRec;
class CTechRec;
struct cmd2core_t;
struct cmdNodeComplex_t;

// The compiler thread: takes the records of ToCompiler, turns each command node of an open
// program into a controller block, runs the block on its own interpolator model
// (CompilerPrivodCore) to check where the board will be, and appends it to ProgramList. It asks
// the device to start streaming (CPrivod::GoProgram) once enough of a program is compiled, or
// at the program's end for a short one.
//
// A block that raises the critical compiler stop cannot be compiled safely: neither it nor any
// later block of that program reaches the block list, and the program's end does not start
// streaming. The core object clears the shared stop flag when it reacts, so the thread keeps a
// latch of its own until the next program start.
//
// The thread is the only reader of ToCompiler and the only user of its model. It holds
// WorkModeLock while it handles a record, so that a change of the link configuration waits for
// the block being compiled. Appends go through the block list's mutex; moving a technology
// block earlier and clearing the list at a program start also hold PrivodLock (lock order:
// WorkModeLock, PrivodLock, the block list's mutex).
class CCompiler : public QThread
{
public:
    // The model check: a block may end this far (machine units) from its target before the
    // difference is logged, with the axes configurations of plain machines and the others.
    static constexpr double PlainTolerance = 0.03;
    static constexpr double KinematicTolerance = 0.1;
    // Streaming starts once the block list holds more steps or at least this many blocks.
    static constexpr int StartSteps = 10000;
    static constexpr int StartBlocks = 11;

    explicit CCompiler(CPrivod *device);
    // A running thread is asked to quit and waited for.
    ~CCompiler() override;

    // The block of one node, with the tracked position moved past it; null for an invalid
    // code, the tracked position still following the node's entries.
    CPrivodRec *NewLine(cmdNodeComplex_t *node);
    // Compiles the block, checks it on the model, hands it (or its power blocks and line
    // copies) to the block list and applies the start rule. Takes the block over. False when
    // the block raised a critical compiler stop, or the block list refused it (no bytes), and
    // it was dropped with the rest of the program.
    bool ProgramNodeCompilation(CPrivodRec *block);
    // Places an on-the-fly copy of a technology block earlier in the block list when its code
    // has a lead time.
    void CheckFlyTech(CTechRec *block);
    // Joins lines of no steps to their neighbours before they are compiled (not used by the
    // thread; the program's end flushes a glued block).
    void NodeCompilation(CPrivodRec *block);
    // After a change of the work coordinate set: the tracked position from the model.
    void fixOffsets(CPrivodRec *block);

    // The thread has cleared the queue and made its model: records queued from now on are
    // handled.
    bool isReady() const { return m_ready.load(); }
    // The end record of the current program has been handled.
    bool programEnded() const { return m_programEnded.load(); }
    // Records taken from ToCompiler since the thread started.
    int handledRecords() const { return m_handled.load(); }
    // Read them when the thread is idle (every record handled) or has quit.
    const CFC &trackedPosition() const { return m_tracked; }
    const CFC &maxDeviation() const { return m_maxDeviation; }
    int nodeCount() const { return m_nodeCount; }
    int compiledCount() const { return m_compiledCount; }
    bool stopLatched() const { return m_stopLatched; }

protected:
    void run() override;

private:
    // The record's action; false for the quit record.
    bool handle(cmd2core_t *record, bool &programOpen);
    void startProgram();
    void endProgram();
    void dropGluedBlock();
    // The block's end where the model should be (machine coordinates turned into program
    // units, displacements added to the start).
    CFC expectedEnd(const CPrivodRec *block) const;
    // Hand blocks to the block list; false when it refused one, which ends the program.
    bool appendBlock(CPrivodRec *block);
    bool appendRasterLine(CPrivodRec *line);
    // The step count of a line or arc from its move time and the rounding carried from the
    // blocks before it.
    void spreadSteps(CPrivodRec *block);
    void applyStartRule();

    CPrivod *m_device = nullptr;
    CPrivodCore *m_model = nullptr;
    int m_nodeCount = 0;
    std::atomic<bool> m_programEnded{true};
    CFC m_tracked;
    CFC m_maxDeviation;
    int m_compiledCount = 0;
    int m_glueMode = 0;
    // What the rounding of the last block and of the one before it left over, in steps.
    double m_stepCarry = 0.0;
    double m_stepCarryBefore = 0.0;
    CPrivodRec *m_gluedBlock = nullptr;
    bool m_goIssued = false;
    bool m_startReached = false;
    bool m_tech200 = false;
    bool m_stopLatched = false;
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_handled{0};
};
