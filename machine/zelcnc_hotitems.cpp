// The action dispatchers of screen items, and the core functions that the screens' named
// toggle switches drive: coordinates, spindle and coolants.
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>

#include <QWidget>

// The spindle speed parameter of the spindle procedures.
static const QString SpindleParameter = QStringLiteral("#5524");

// The dispatcher goes into hotDispatchers and the same pointer is returned, so the caller and the
// list refer to one object.
KHotDispatcher *ZelCNC::appendHotItem(KXmlItem *item)
{
    auto *dispatcher = new KHotDispatcher(item);
    hotDispatchers.append(dispatcher);
    return dispatcher;
}

KHotDispatcher *ZelCNC::appendHotItem(const QString &action, const QString &name)
{
    auto *dispatcher = new KHotDispatcher(action, name);
    hotDispatchers.append(dispatcher);
    return dispatcher;
}

// Remembers the widget whose name equals hot_design; checkHotKeys then resizes and moves it. A
// null widget or an empty hot_design selects nothing, and a later match replaces an earlier one.
void ZelCNC::checkHotDesign(QWidget *widget, const QString &name)
{
    if (widget && !hot_design.isEmpty() && name == hot_design)
        hotDesignControl = widget;
}

void ZelCNC::toggleButtonCoordinates()
{
    coordinatesFlag = coordinatesFlag != 0 ? 0 : 1;
}

// Shares spindleToggleState with toggleButtonCCWSpindle: 0 after M05, 1 after M03, 2 after M04. A
// nonzero state goes to 0, so a press here from state 2 sends M05 and the next press sends M03.
void ZelCNC::toggleButtonSpindle()
{
    spindleToggleState = spindleToggleState != 0 ? 0 : 1;
    directPLC(QLatin1String(spindleToggleState != 0 ? "M03" : "M05"), SpindleParameter, true);
}

void ZelCNC::toggleButtonCCWSpindle()
{
    spindleToggleState = spindleToggleState != 0 ? 0 : 2;
    directPLC(QLatin1String(spindleToggleState != 0 ? "M04" : "M05"), SpindleParameter, true);
}

void ZelCNC::toggleButtonMist()
{
    mistOn = !mistOn;
    directPLC(QLatin1String(mistOn ? "M07" : "M09"), 0, true);
}

void ZelCNC::toggleButtonFlood()
{
    floodOn = !floodOn;
    directPLC(QLatin1String(floodOn ? "M08" : "M09"), 0, true);
}

void ZelCNC::workviewUpdate()
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->updateWorkView();
}
