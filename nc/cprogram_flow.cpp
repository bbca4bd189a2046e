#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>

namespace
{

bool hasMCode(const CGcodeCmd *block, int code)
{
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &w = block->word(i);
        if (w.letter == 'M' && iround(w.value) == code)
            return true;
    }
    return false;
}

// The first M word of the block, in processing order, that changes the program flow; 0 when
// there is none.
int flowMCode(const CGcodeCmd *block)
{
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &w = block->word(i);
        if (w.letter != 'M')
            continue;
        const int m = iround(w.value);
        if (m == 2 || m == 30 || m == 98 || m == 99)
            return m;
    }
    return 0;
}

} // namespace

int CProgram::callSubroutine(CGcodeCmd *block, int *address, bool required)
{
    if (!subListLoaded)
        loadSubList();
    if (subRun(block, address))
        return 2;
    kmessage(tr("Subroutine") + QString::asprintf(" (%d) ", block->GetIntVar('P')) +
                 tr("wasn't found"),
             1);
    // The lines after a call the program relies on would otherwise be missing without a word.
    if (required)
        m_lineFault = SubroutineMissing;
    return 4;
}

int CProgram::gc2cmd(CGcodeCmd *block, int *address)
{
    gcodecmd2rec(block);
    // A macro of the block ended the program.
    if (nextCadrMode == 4)
        return 4;

    // Every G and M word counts, wherever the sorting put it. While a subroutine body is
    // passed over, its calls are not made.
    if (subDefinition == 0 && hasGCode(block, 65.0)) {
        const int arguments = g65ArgumentCount(block);
        if (arguments > SubroutineHeader::MaxSaved) {
            kmessage(tr("Subroutine") + QString::asprintf(" (%d) ", block->GetIntVar('P')) +
                         tr("G65 with %1 arguments; at most %2 can be passed")
                             .arg(arguments)
                             .arg(SubroutineHeader::MaxSaved),
                     1);
            return 4;
        }
        return callSubroutine(block, address, true);
    }

    if (hasMCode(block, 6) && zelcnc && zelcnc->m6Option() != 0) {
        block->clearVar('M', 6);
        block->clearVar('T');
    }

    switch (flowMCode(block)) {
    case 2:
    case 30: {
        if (subDefinition == 0)
            return 4;
        subDefinition = 0;
        const int mode = callSubroutine(block, address, false);
        if (mode == 2)
            qDebug() << "((M02-M30)) NewAddress=" << *address;
        return mode;
    }
    case 98:
        if (subDefinition != 0)
            return 0;
        return callSubroutine(block, address, true);
    case 99:
        if (!callFrames.isEmpty())
            return subEnd(address) == 1 ? 1 : 3;
        if (subDefinition != 0)
            subDefinition = 0;
        else
            qDebug() << "ERROR: M99 while Subroutine Definition. Stack underflow.";
        return 0;
    default:
        return 0;
    }
}
