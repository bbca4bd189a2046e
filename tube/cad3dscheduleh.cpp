#include <tube/cad3dscheduleh.h>

CAD3DScheduleH::CAD3DScheduleH(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleH")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
}
