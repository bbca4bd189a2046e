#pragma once

#include "plainparagraph.h"

#include <machine/zelcnc.h>
#include <process/khyperthermcom.h>

#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <initializer_list>

// The core object's power-supply link, as the power-supply pages reach it; null without a core
// object or without a link.
inline KHyperthermCom *supplyLink()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    return cnc ? dynamic_cast<KHyperthermCom *>(cnc->hyperthermCom()) : nullptr;
}

// Moves the link's reply log, oldest line first, into `view`, a paragraph of plain text each.
// A view scrolled to its end follows the new lines; one scrolled back to read stays there.
inline void takeSupplyReplyLog(KHyperthermCom *link, QTextBrowser *view)
{
    if (!link || !view)
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    QString line;
    bool added = false;
    while (link->takeReplyLine(line)) {
        appendPlainParagraph(view, line);
        added = true;
    }
    if (added && atEnd) {
        // Laid out to its end now, so that the scroll bar knows the new end.
        view->moveCursor(QTextCursor::End);
        view->ensureCursorVisible();
        bar->setValue(bar->maximum());
    }
}

// The text of the pages' link state while the supply does not reply.
inline QString supplyNoReplyText()
{
    return QStringLiteral("No reply from the power supply");
}

// The link's state on a page: "No reply from the power supply" in `state` and `values` greyed
// while the supply has not replied for more than the repeat time, and the checksum errors.
inline void showSupplyLinkState(const KHyperthermCom *link, QLabel *state, QLabel *checksums,
                                std::initializer_list<QWidget *> values)
{
    if (!link)
        return;
    const bool silent = link->noReply();
    state->setText(silent ? supplyNoReplyText() : QString());
    checksums->setText(QString::number(link->crcErrorCount()));
    for (QWidget *value : values)
        value->setEnabled(!silent);
}
