#include <process/gui/ktorchview.h>

#include <core/kxmlitem.h>
#include <machine/cutchartcolumns.h>

KTorchView::KTorchView(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    if (item)
        link = item->attribute(QStringLiteral("link"));
}

void KTorchView::clearParts()
{
    for (QString &part : partNumbers)
        part.clear();
}

void KTorchView::setParts(const CCutprocessData &record)
{
    for (int i = 0; i < 14; ++i)
        partNumbers[i] = record.*ConsumableColumns[i].field;
}

QString KTorchView::partNumber(const char *column) const
{
    for (int i = 0; i < 14; ++i)
        if (qstrcmp(ConsumableColumns[i].column, column) == 0)
            return partNumbers[i];
    return QString();
}

void KTorchView::refreshView()
{
    ++refreshCount;
    update();
}
