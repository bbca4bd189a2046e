#include <tube/cad3d.h>

#include <machine/zelcnc.h>
#include <screen/workviewbase.h>

CAD3D::CAD3D(QWidget *parent, KXmlItem *) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void CAD3D::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc); cnc && cnc->workview)
        cnc->workview->showCentral();
}
