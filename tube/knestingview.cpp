#include <tube/knestingview.h>

#include <tube/widget3d.h>

KNestingView::KNestingView(QWidget *parent)
    : ZelItemsWidget(parent, static_cast<KXmlItem *>(nullptr))
{
}

void KNestingView::setNesting(bool on)
{
    if (on == isNesting)
        return;
    isNesting = on;
    if (tubeWidget)
        tubeWidget->nestingMode = on;
}
