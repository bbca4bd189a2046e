#include <tube/cad3dschedule.h>

CAD3DSchedule::CAD3DSchedule(QWidget *parent, Cad3DProperties *properties_,
                             KCutchartView *cutchart_)
    : ZelItemsWidget(parent, static_cast<KXmlItem *>(nullptr)), properties(properties_),
      cutchart(cutchart_)
{
    baseWidth = 750;
    baseHeight = 500;
}

int CAD3DSchedule::getRoundSchedule() const
{
    return 0;
}

int CAD3DSchedule::getRoundNPS() const
{
    return 0;
}

QString CAD3DSchedule::getRoundCutchartThickness() const
{
    return QString();
}
