#include <views/nceditor.h>

NCEditor::NCEditor(QWidget *parent) : QWidget(parent) {}

QWidget *NCEditor::appendView(const QString &, QXmlStreamAttributes &)
{
    return nullptr;
}

void NCEditor::setVScroll(QScrollBar *) {}
