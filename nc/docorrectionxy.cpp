#include <nc/docorrectionxy.h>

#include <core/kmessage.h>

void doCorrectionXY(QVector<QCmdRec *> *input, QVector<QCmdRec *> *output)
{
    Q_UNUSED(input);
    Q_UNUSED(output);
    kmessage(QStringLiteral("Error: Empty Camera Data, cannot proceed"), 1);
}
