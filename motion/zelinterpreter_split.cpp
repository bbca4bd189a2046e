#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>

// Records stay whole: each is one piece.
int ZelInterpreter::SplitLine(int &index)
{
    Q_UNUSED(index);
    return 0;
}

void ZelInterpreter::clearWorkList()
{
    while (!workList.isEmpty())
        delete workList.takeFirst();
}
