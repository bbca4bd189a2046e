#pragma once

#include <QString>

class K2Display;
class KXButton;
class SLabel;

// CToolViewItem: one tool row of the tool table panel (KToolsView): the row's cells, its
// column-0 label or tool button, its tool number and the action its tool button runs. A plain
// record copied by value into the panel's row list; the widgets are the panel's children, the
// record owns none of them. A pointer is null for a column the layout does not show. GUI
// thread.
class CToolViewItem
{
public:
    CToolViewItem();

    // Z length, mm; always present.
    K2Display *length;
    K2Display *diameter;
    K2Display *offsetX;
    K2Display *offsetY;
    K2Display *offsetC;
    // The lathe's additional X and Z lengths, mm; no layout builds a Y one.
    K2Display *plusX;
    K2Display *plusY;
    K2Display *plusZ;
    K2Display *correctionX;
    // Z correction, mm; always present.
    K2Display *correctionZ;
    // Column 0: a label, or a skinned tool button in tool buttons mode.
    SLabel *label;
    // The tool number; -1 until the row is built.
    int tool;
    KXButton *button;
    // The action text of the tool button ("direct-run:", "soft-plc-run:", "plc-run:").
    QString action;
};
