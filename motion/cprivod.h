#pragma once

#include <QMutex>
#include <QtGlobal>
#include <atomic>

// The device of the motion board that streams the block list to the board. For now it only
// records that the compiler asked it to start a program; the streaming itself is still to come.
class CPrivod
{
public:
    // Starts streaming the program in the block list. Called on the compiler thread.
    void GoProgram();

    // GoProgram calls since construction.
    int goProgramCalls() const { return m_goProgramCalls.load(); }

private:
    std::atomic<int> m_goProgramCalls{0};
};

// Held while blocks are handed to the link and while the compiler inserts a pre-off block into
// the unsent tail of the block list, so no block is sent while the tail is renumbered. Taken
// before the block list's mutex.
extern QMutex PrivodLock;
// The number of the last block handed to the link; 0 when none. The block list reads it to
// know which blocks can still be moved.
extern std::atomic<qint32> sendn;
