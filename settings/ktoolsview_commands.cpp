#include <settings/ktoolsview.h>

#include <QDebug>

// The commands' procedures are still to come.
#define KTOOLSVIEW_STAND_IN(slot)                                                                  \
    void KToolsView::slot()                                                                        \
    {                                                                                              \
        qDebug() << "KToolsView::" #slot;                                                          \
    }

KTOOLSVIEW_STAND_IN(slotM6)
KTOOLSVIEW_STAND_IN(slotToolMeasure)
KTOOLSVIEW_STAND_IN(toolMeasure)
KTOOLSVIEW_STAND_IN(confirmToolMeasure)
KTOOLSVIEW_STAND_IN(slotToolMeasureOffset)
KTOOLSVIEW_STAND_IN(slotMove2Sensor)
KTOOLSVIEW_STAND_IN(slotSurfaceMeasure)
KTOOLSVIEW_STAND_IN(surfaceMeasure)
KTOOLSVIEW_STAND_IN(slotConsoleDown)
KTOOLSVIEW_STAND_IN(slotConsoleUp)
KTOOLSVIEW_STAND_IN(slotShiftToolLength)
KTOOLSVIEW_STAND_IN(slotDoorOpen)
KTOOLSVIEW_STAND_IN(slotDoorClose)
KTOOLSVIEW_STAND_IN(slotLatheZPlus)
KTOOLSVIEW_STAND_IN(slotLatheXMinus)
KTOOLSVIEW_STAND_IN(slotLatheXPlus)
KTOOLSVIEW_STAND_IN(slotLatheXZMinus)
KTOOLSVIEW_STAND_IN(slotLatheXZPlus)
KTOOLSVIEW_STAND_IN(slotLatheZMinus)
KTOOLSVIEW_STAND_IN(slotLatheXAssign)
KTOOLSVIEW_STAND_IN(slotLatheZAssign)
