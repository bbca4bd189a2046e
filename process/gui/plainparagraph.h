#pragma once

#include <QString>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

// Appends `text` to `browser` as a new paragraph, always as plain text: a value that looks like
// markup is shown as it is written. Carriage returns and line feeds inside the text break the
// paragraph, as QTextEdit::append does with plain text.
inline void appendPlainParagraph(QTextBrowser *browser, const QString &text)
{
    if (!browser)
        return;
    QTextCursor cursor(browser->document());
    cursor.movePosition(QTextCursor::End);
    if (!browser->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}
