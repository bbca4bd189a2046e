#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>

// Until the block interpreter exists a block makes no records of its own: it is sorted, and an
// O word that begins a known subroutine body starts passing over that body.
void CProgram::gcodecmd2rec(CGcodeCmd *block)
{
    if (!zelcnc)
        return;
    block->SortGCodes();
    if (subDefinition != 0)
        return;
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &w = block->word(i);
        if (w.letter != 'O')
            continue;
        if (callFrames.isEmpty() && cprog && !cprog->isEmpty()) {
            for (const SubroutineBody &body : qAsConst(subroutines)) {
                if (double(body.id) == w.value) {
                    subDefinition = int(w.value);
                    qDebug() << "O_Definition: " << w.value << cprog->size();
                    break;
                }
            }
        }
        return;
    }
}
