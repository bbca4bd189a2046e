#pragma once

#include <machine/zelcnc.h>

#include <QString>

// What several files of the CAM dialogs share.

// The profile item of the HPGL import's settings.
inline const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");

// The technologies of the pen table's rows: the knife at 180 degrees and the V knife.
constexpr int KnifeL180Index = 9;
constexpr int VKnifeIndex = 10;

// The file dialogs' panel and label colours.
constexpr char PanelColour[] = "#3232bb";
constexpr char LabelColour[] = "##f-label";

// The columns of the file lists: name, kind, full path.
constexpr int NameColumn = 0;
constexpr int KindColumn = 1;
constexpr int PathColumn = 2;

// The rotation widgets: no point taken yet, and their timers' delays (ms).
constexpr double UnsetPoint = -1e100;
constexpr int InitDelayMs = 200;
constexpr int RefreshDelayMs = 200;
constexpr int UpdateDelayMs = 200;

// The item's value, 0 when the profile has no such item.
inline double storedValue(ZelCNC *cnc, const QString &name)
{
    bool ok = false;
    const double value = cnc->getItemValue(name, ok);
    return ok ? value : 0.0;
}
