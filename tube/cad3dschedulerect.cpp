#include <tube/cad3dschedulerect.h>

CAD3DScheduleRect::CAD3DScheduleRect(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleRect")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
}
