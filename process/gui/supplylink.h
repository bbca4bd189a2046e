#pragma once

#include "plainparagraph.h"

#include <machine/zelcnc.h>
#include <process/khyperthermcom.h>

#include <QString>
#include <QTextBrowser>

// The core object's power-supply link, as the power-supply pages reach it; null without a core
// object or without a link.
inline KHyperthermCom *supplyLink()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    return cnc ? dynamic_cast<KHyperthermCom *>(cnc->hyperthermCom()) : nullptr;
}

// Moves the link's reply log, oldest line first, into `view`, a paragraph of plain text each.
inline void takeSupplyReplyLog(KHyperthermCom *link, QTextBrowser *view)
{
    if (!link)
        return;
    QString line;
    while (link->takeReplyLine(line))
        appendPlainParagraph(view, line);
}
