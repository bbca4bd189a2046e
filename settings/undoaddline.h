#pragma once

class KSvgButton;
class QHBoxLayout;
class QWidget;

// The line below the rows of the pages that edit a list of rows (the motion page's speed rows,
// the library folders): the undo button (skin "edit/undo"), a spacing of 100, the add button
// (skin "_plus"), both 32 × 32 on `parent`, then a stretch. The buttons are handed back
// through `undo` and `add` for the page to connect. GUI thread.
QHBoxLayout *makeUndoAddLine(QWidget *parent, KSvgButton **undo, KSvgButton **add);
