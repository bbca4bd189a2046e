#include <cad/cadarea.h>

#include <QPainter>

// Members of the drawing area whose bodies come with the tools, the selection and the property
// panels: each only notes its call in pendingCalls, so that
// what calls it can be seen to. The file goes once the last of them has its body.

void CADArea::addTextLine()
{
    pendingCalls.append(QStringLiteral("addTextLine"));
}

void CADArea::drawTextObject(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawTextObject"));
}

void CADArea::updateTextLine()
{
    pendingCalls.append(QStringLiteral("updateTextLine"));
}
