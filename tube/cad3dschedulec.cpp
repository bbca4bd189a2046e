#include <tube/cad3dschedulec.h>

CAD3DScheduleC::CAD3DScheduleC(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleC")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
}
