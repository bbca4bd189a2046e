#include <settings/undoaddline.h>

#include <screen/ksvgbutton.h>

#include <QHBoxLayout>

QHBoxLayout *makeUndoAddLine(QWidget *parent, KSvgButton **undo, KSvgButton **add)
{
    auto *line = new QHBoxLayout;
    *undo = new KSvgButton(parent, QStringLiteral("edit/undo"), 32);
    (*undo)->setFixedSize(32, 32);
    *add = new KSvgButton(parent, QStringLiteral("_plus"), 32);
    (*add)->setFixedSize(32, 32);
    line->addWidget(*undo);
    line->addSpacing(100);
    line->addWidget(*add);
    line->addStretch(1);
    return line;
}
