#include <tube/cad3dscheduleangle.h>

CAD3DScheduleAngle::CAD3DScheduleAngle(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleA")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
}
