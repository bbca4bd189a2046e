#pragma once

class ZelAlarmViewBase;
class ZelDialogsBase;
class ZelScreensBase;
class ZelViewsBase;

// ZelGuiNeighbours: the screen parts the core object reaches without linking a widget (the
// alarm list and overlay, the popups, boxes, dialogs and panels, the views, the screen layouts
// with their pages). The screen folders implement them and install them at start; until then
// each is null and the core object shows nothing. GUI thread.
struct ZelGuiNeighbours {
    ZelAlarmViewBase *alarms = nullptr;
    ZelDialogsBase *dialogs = nullptr;
    ZelViewsBase *views = nullptr;
    ZelScreensBase *screens = nullptr;
};

// Installs the screen parts and returns the ones they replace.
ZelGuiNeighbours setZelGuiNeighbours(const ZelGuiNeighbours &neighbours);
const ZelGuiNeighbours &zelGuiNeighbours();
