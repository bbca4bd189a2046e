#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QDebug>

// A run from the first record; a start from the NC pointer is refused.
int ZelInterpreter::iStage1(QCmdRec &cmd, int &index, bool &found)
{
    const int pointer = zelcnc ? zelcnc->currentNCRecord() : -1;
    if (pointer < 0) {
        found = false;
        if (runDirection > 0 && KJob)
            found = KJob->getCmd(&cmd, 0, index);
        return 0;
    }
    qWarning().noquote() << QStringLiteral("InterProgram:Error:stopNC isn't found in list! (%1,%2)")
                                .arg(pointer)
                                .arg(index);
    return -2;
}

int ZelInterpreter::iStage2(QCmdRec &cmd, int &index, bool &found)
{
    Q_UNUSED(cmd);
    Q_UNUSED(index);
    if (!found) {
        qWarning() << "InterProgram():Error:Program is empty??? Cmd==0";
        return -3;
    }
    return 0;
}
