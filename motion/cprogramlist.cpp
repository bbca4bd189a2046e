/*
 * Holds the numbered blocks between the compiler, which appends them, and the streaming side,
 * which reads and deletes them. Appending adds a block's steps to a running total and removing
 * subtracts them, and that total decides when pause and resume records go to FromCore. Lookups
 * turn a block number straight into a list index, so the numbers must stay free of gaps; an
 * insertion therefore renumbers the tail. The public methods that touch the list take one mutex,
 * while the step accounting and private helpers rely on the caller for it.
 */
#include <core/debuglog.h>
#include <motion/carcx.h>
#include <motion/clinex.h>
#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprogramlist.h>
#include <motion/criticalcompilerstop.h>
#include <motion/ctechrec.h>
#include <motion/ctfifo.h>

#include <QDebug>
#include <QMutexLocker>

QMutex CProgramListMutex::ProgramListMutex;
CProgramList ProgramList;

CProgramList::CProgramList() = default;

// The list lives until the process exits, when nobody drains FromCore any more: the blocks go
// without a resume record.
CProgramList::~CProgramList()
{
    qDeleteAll(m_blocks);
}

void CProgramList::post(quint16 code)
{
    FromCore.append(cmd2core_t::create(RecordCore, code, 4), false);
}

// The flag lets one pause out per crossing. With 529000 steps buffered, adding 2000 gives 531000,
// above 530000, so a pause is posted and further blocks post nothing until SubNStep arms it again.
// The clamp to 0 keeps a negative total from turning into a huge unsigned value.
void CProgramList::AddNStep(int steps)
{
    if (steps <= 0)
        return;
    m_bufferedSteps += steps;
    if (m_pauseArmed && quint32(qMax(m_bufferedSteps, 0)) > PauseAbove) {
        post(C_pause);
        m_pauseArmed = false;
    }
}

void CProgramList::SubNStep(int steps)
{
    if (steps <= 0)
        return;
    m_bufferedSteps -= steps;
    // A negative total is tested by itself, because the unsigned cast would make it look far above
    // ResumeBelow and no resume would go out.
    if (!m_pauseArmed && (m_bufferedSteps < 0 || quint32(m_bufferedSteps) < ResumeBelow)) {
        post(C_resume);
        m_pauseArmed = true;
    }
}

// Ownership passes on entry, so the caller must not touch a refused block either.
bool CProgramList::append(CPrivodRec *block)
{
    if (!block)
        return false;
    const unsigned char *bytes = block->GetBuffer();
    if (!bytes || bytes[1] == 0) {
        // Counted as sent but never on the link, it would hold the stream for ever: the board
        // would never report it received.
        qWarning() << "Error: zero-size command! refused: block type" << int(block->DriveCmd)
                   << "line" << block->srcLine;
        if (bytes)
            Debug_buffer(bytes, 16, "buff");
        delete block;
        setCriticalCompilerStop(StopEmptyBlock);
        return false;
    }
    // Numbering and appending share one lock, so list order and number order cannot diverge.
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    block->SetCadrNumber(unsigned(m_nextNumber++));
    m_blocks.append(block);
    AddNStep(block->nstep);
    return true;
}

CPrivodRec *CProgramList::blockNumbered(int number, const char *emptyText) const
{
    if (m_blocks.isEmpty()) {
        qDebug() << emptyText;
        return nullptr;
    }
    const int first = m_blocks.first()->blockNumber;
    if (number < first || number > m_blocks.last()->blockNumber)
        return nullptr;
    // With a first block numbered 40, block 43 sits at index 3.
    return m_blocks.at(number - first);
}

bool CProgramList::GetSendCadrBuffer(int number, unsigned char **buffer)
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    CPrivodRec *block = blockNumbered(number, "B Program is empty");
    if (!block)
        return false;
    // The pointer stays in use after the lock is released, but only until RemoveTo or clearAll
    // deletes the block.
    if (buffer)
        *buffer = block->GetBuffer();
    return true;
}

bool CProgramList::FindMasterCadrInProgram(int number, int *numNC, int *srcLine)
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    const CPrivodRec *block = blockNumbered(number, "N Program is empty");
    if (!block)
        return false;
    if (numNC)
        *numNC = block->numNC;
    if (srcLine)
        *srcLine = block->srcLine;
    return true;
}

bool CProgramList::RemoveTo(unsigned number)
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    if (m_blocks.isEmpty())
        return false;
    // Widened so that an unsigned number above the int range compares correctly with the signed
    // block numbers.
    const qint64 wanted = qint64(number);
    if (qint64(m_blocks.last()->blockNumber) < wanted) {
        qDebug() << "Number" << number << "too big"
                 << "Prg.last()->Cadr_Number" << m_blocks.last()->blockNumber;
        return false;
    }
    // With blocks 5 to 9 and number 8, blocks 5, 6 and 7 go. Each takes its steps off the total,
    // which may post the resume record midway.
    while (qint64(m_blocks.first()->blockNumber) < wanted) {
        CPrivodRec *block = m_blocks.takeFirst();
        SubNStep(block->nstep);
        delete block;
        if (m_blocks.isEmpty())
            return false;
    }
    return true;
}

void CProgramList::clearAll(bool postResume)
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    qDeleteAll(m_blocks);
    m_blocks.clear();
    m_bufferedSteps = 0;
    if (postResume)
        post(C_resume);
    // Once armed, SubNStep posts no resume until a new pause has gone out, so a pause still
    // outstanding is answered here only if postResume is set.
    m_pauseArmed = true;
    m_nextNumber = 1;
}

// The mutex is not recursive: calling this or the other readers from a method that already holds
// it would deadlock.
int CProgramList::count() const
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    return m_blocks.size();
}

qint32 CProgramList::bufferedSteps() const
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    return m_bufferedSteps;
}

bool CProgramList::pauseArmed() const
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    return m_pauseArmed;
}

qint32 CProgramList::nextNumber() const
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    return m_nextNumber;
}

QList<int> CProgramList::numbers() const
{
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    QList<int> result;
    result.reserve(m_blocks.size());
    for (const CPrivodRec *block : m_blocks)
        result.append(block->blockNumber);
    return result;
}

static bool isOnTheFly(CPrivodRec *block)
{
    return block->DriveCmd == CadrTech && block->GetBuffer()[2] == CadrFlyTech;
}

// Walks backwards, using up the lead block by block. For 300 steps over a line of 500 followed by
// one of 100, the last line leaves 200, which falls inside the first.
int CProgramList::SetPreOffCadr(CTechRec *offBlock, unsigned steps)
{
    if (!offBlock)
        return 0;
    QMutexLocker lock(&CProgramListMutex::ProgramListMutex);
    if (m_blocks.isEmpty())
        return -3;
    if (m_blocks.size() < 2)
        return 1;
    // The last block is the technology block that asked for the insertion; the walk goes back
    // from the one before it.
    qint64 remaining = qint64(steps);
    bool noMotionPassed = true;
    const qint32 sent = sendn.load();
    for (int i = m_blocks.size() - 2; i >= 0; --i) {
        CPrivodRec *block = m_blocks.at(i);
        // Sent blocks can no longer change, so the copy goes right behind the newest of them, with
        // a shorter lead than asked.
        if (block->blockNumber <= sent) {
            qDebug() << "already send!: Prg.size()" << m_blocks.size() << block->blockNumber
                     << "<=" << sent;
            return insertPreOff(offBlock, i, 0);
        }
        switch (block->DriveCmd) {
        case CadrLine:
        case CadrArc:
            if (qint64(block->nstep) >= remaining)
                return insertPreOff(offBlock, i, int(remaining));
            remaining -= qMax(block->nstep, 0);
            noMotionPassed = false;
            break;
        // A rapid ends the search with nothing inserted, and the result is the same 0 as for
        // success.
        case CadrRapid:
            return 0;
        case CadrTech:
            // Technology blocks are passed over while no line or arc lies between them and the
            // list's end, and on-the-fly blocks anywhere.
            if (noMotionPassed || isOnTheFly(block))
                break;
            return insertPreOff(offBlock, i + 1, 0);
        default:
            break;
        }
    }
    qDebug() << "!Recfound";
    return 0;
}

// The copy belongs to the list, while offBlock stays with the caller. The caller holds the mutex.
int CProgramList::insertPreOff(CTechRec *offBlock, int target, int remaining)
{
    CPrivodRec *t = m_blocks.at(target);
    CTechRec *copy = new CTechRec(*offBlock);
    copy->setType(CadrFlyTech);
    m_nextNumber = t->blockNumber;
    if (remaining < MinSplitSteps) {
        m_blocks.insert(target + 1, copy);
    } else if (t->nstep - remaining < MinSplitSteps) {
        // Too little would be left for the first part: with 210 steps and 200 remaining, the copy
        // goes in front and leads by 210.
        m_blocks.insert(target, copy);
    } else {
        // The first part keeps the block's start and stops `remaining` steps before its end;
        // the block itself keeps those last steps.
        CPrivodRec *head = nullptr;
        if (CLineX *line = t->DriveCmd == CadrLine ? dynamic_cast<CLineX *>(t) : nullptr) {
            CLineX *first = new CLineX(*line);
            first->CorrectEnd(remaining);
            line->CorrectStart(remaining);
            head = first;
        } else if (CArcX *arc = t->DriveCmd == CadrArc ? dynamic_cast<CArcX *>(t) : nullptr) {
            CArcX *first = static_cast<CArcX *>(arc->clone());
            first->CorrectEnd(remaining);
            arc->CorrectStart(remaining);
            head = first;
        } else {
            qDebug() << "Invalid preoff cadr type" << int(t->DriveCmd);
            delete copy;
            return -4;
        }
        // Both inserts use the same index, so the second pushes the first back and the order
        // becomes head, copy, t.
        m_blocks.insert(target, copy);
        m_blocks.insert(target, head);
    }
    // After splitting block 12, head takes 12, the copy 13 and t 14, with later blocks moved up by
    // two. m_nextNumber ends one past the last block, ready for append.
    for (int i = target; i < m_blocks.size(); ++i)
        m_blocks.at(i)->SetCadrNumber(unsigned(m_nextNumber++));
    return 0;
}
