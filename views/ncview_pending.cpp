// Operations of the 2D view whose work comes with the view's loading code: each writes a debug
// line and changes nothing until then.
#include <views/ncview.h>

#include <QDebug>

#define ZEL_PENDING_VIEW(name) qDebug() << "NCView::" #name ": not available yet"

void NCView::fixFirstG0()
{
    ZEL_PENDING_VIEW(fixFirstG0);
}

// The files after this one in a unity batch do not see the macro.
#undef ZEL_PENDING_VIEW
