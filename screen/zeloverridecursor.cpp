/*
 * Changes Qt's override cursor if one exists, whoever set it, and otherwise sets the first.
 */
#include <screen/zeloverridecursor.h>

#include <QApplication>
#include <QCursor>

void ZelOverrideCursor::setHidden(bool hidden)
{
    const QCursor cursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor);
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
}
