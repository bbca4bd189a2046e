#include <cam/gui/srowcolumnnesting.h>

SRowColumnNesting::SRowColumnNesting(const QString &file, QWidget *parent, KXmlItem *)
    : ZelItemsWidget(parent), fileName(file)
{
}

void SRowColumnNesting::openFile(const QString &file)
{
    fileName = file;
}
