#pragma once

#include <QPointF>
#include <QString>

#include <vector>

class KImportBlock;

// DxfInsertItem: one INSERT waiting to be placed at the end of the drawing: the block it
// places, where, scaled and turned how, in how many columns and rows, the block it stands in (none
// in the ENTITIES section) and the INSERTs of the block it places, nested below it. A value: copies
// copy the nested items too.
class DxfInsertItem
{
public:
    // The nested items of this one, at any depth, that place the block `child` stands in get a
    // copy of `child` among their nested items; so does this one.
    void checkChild(const DxfInsertItem &child);
    // Places the nested items first (depth first, in file order) into the block this one
    // places, once for that block however often it is placed, then a copy of every part of the
    // block into the layers of the block this one stands in, or of the drawing.
    void insertBlock();
    // Before the blocks of a file are placed: no part copied yet.
    static void startPlacing();
    // The parts placed into the drawing since startPlacing, and whether a limit of
    // KDxfGenerator (maxPlacedParts, maxMergedParts) left copies out.
    static int placedCount();
    static bool limitReached();

    QString parentBlockName;
    QString blockName;
    QString layer;
    QPointF insertPoint;
    double xScale = 1.0;
    double yScale = 1.0;
    double angle = 0; // radians
    // An INSERT array (MINSERT): columns along the block's turned X axis, rows along its Y
    // axis, at the spacings in drawing units; one copy when both counts are 1.
    int columnCount = 1;
    int rowCount = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
    bool inBlock = false;
    KImportBlock *parentBlock = nullptr;
    std::vector<DxfInsertItem> nestedInserts;
};
