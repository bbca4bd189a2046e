#pragma once

#include <motion/ccontrollercmdlist.h>

#include <QList>
#include <QMutex>
#include <QtGlobal>
#include <atomic>

class CPrivodRec;
class CTechRec;

// The lock of the block list. It guards the blocks, their numbering, the buffered steps and the
// pause state; taken after PrivodLock and before the mutex of FromCore.
class CProgramListMutex
{
public:
    static QMutex ProgramListMutex;
};

// The compiled blocks of the running program, in execution order, between the compiler thread
// (which appends them and inserts pre-off blocks into the unsent tail) and the streaming side on
// the GUI thread (which reads their bytes and removes them once the board has executed them).
// The blocks are numbered consecutively; the list owns them.
//
// It throttles the interpreter: when the steps buffered ahead of the machine grow above
// pauseAbove it posts one pause record (253) to FromCore, and once they fall below resumeBelow
// one resume record (254). The gap between the two keeps them from alternating.
class CProgramList
{
public:
    static constexpr quint32 PauseAbove = 530000;
    static constexpr quint32 ResumeBelow = 525000;
    // SetPreOffCadr: a lead of fewer steps than this goes beside a block instead of splitting it.
    static constexpr int MinSplitSteps = 20;

    CProgramList();
    ~CProgramList();
    CProgramList(const CProgramList &) = delete;
    CProgramList &operator=(const CProgramList &) = delete;

    // Takes the block over, numbers it and adds its steps. Compiler thread. A block without
    // bytes or with the count byte 0 is refused: deleted, not numbered, the critical compiler
    // stop StopEmptyBlock raised, false returned.
    bool append(CPrivodRec *block);
    // The send buffer of block `number` (owned by the block); false when there is none.
    bool GetSendCadrBuffer(int number, unsigned char **buffer);
    // numNC and srcLine of block `number`; false, both untouched, when there is none.
    bool FindMasterCadrInProgram(int number, int *numNC, int *srcLine);
    // Deletes the executed blocks in front of block `number`. True when block `number` (or a
    // later one) is then first; false for an empty list, a number beyond the last block
    // (nothing removed) or a list that ran empty.
    bool RemoveTo(unsigned number);
    // Deletes every block and starts the numbering again at 1; posts a resume record when
    // postResume is set.
    void clearAll(bool postResume);
    // The step accounting of append and RemoveTo, for a positive count; no lock taken.
    void AddNStep(int steps);
    void SubNStep(int steps);
    // Inserts a copy of offBlock, made an on-the-fly block (type 102), `steps` interpolation
    // steps before the end of the unsent part of the list, splitting a line or arc where the
    // point falls inside it. 0 when done or when no place was found, -3 for an empty list, 1
    // for a list of fewer than 2 blocks, -4 when the block to split is neither line nor arc.
    // Called with PrivodLock held.
    int SetPreOffCadr(CTechRec *offBlock, unsigned steps);

    // Readers for the streaming side and the tests; each takes the mutex.
    int count() const;
    bool isEmpty() const { return count() == 0; }
    qint32 bufferedSteps() const;
    bool pauseArmed() const;
    qint32 nextNumber() const;
    // Block numbers of the list, in order.
    QList<int> numbers() const;

    // Filled at program start and read by the compiler thread alone.
    CControllerCmdList timeCmdList;
    CControllerCmdList codeCmdList;
    // The largest on-the-fly lead in steps of the program; the streaming side holds back that
    // many steps while the compiler runs, so a pre-off block can still reach unsent blocks.
    std::atomic<quint32> holdBack{0};
    // Set while the compiler compiles a program.
    std::atomic<bool> compiling{false};

private:
    // The block numbered `number`, null when there is none (an empty list logs emptyText).
    // Callers hold the mutex.
    CPrivodRec *blockNumbered(int number, const char *emptyText) const;
    // Posts core record `code` to FromCore.
    static void post(quint16 code);
    int insertPreOff(CTechRec *offBlock, int target, int remaining);

    qint32 m_bufferedSteps = 0;
    bool m_pauseArmed = true;
    QList<CPrivodRec *> m_blocks;
    qint32 m_nextNumber = 1;
};

// The one block list of the process.
extern CProgramList ProgramList;
