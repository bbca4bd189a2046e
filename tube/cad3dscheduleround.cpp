#include <tube/cad3dscheduleround.h>

CAD3DScheduleRound::CAD3DScheduleRound(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleRound")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
}
