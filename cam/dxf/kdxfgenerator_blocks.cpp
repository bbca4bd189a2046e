#include <cam/dxf/kdxfgenerator.h>

#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kimportblock.h>

#include <core/kmessage.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <iterator>

int KDxfGenerator::maxPlacedParts = 1000000;
int KDxfGenerator::maxMergedParts = 2000000;

void KDxfGenerator::startBlock(const KDxfBlock &block)
{
    ImportLayer = nullptr;
    inBlock = true;
    auto *definition = new KImportBlock(block.layer, block.name);
    definition->basePoint = QPointF(block.basePoint.x, block.basePoint.y);
    DxfBlocks.append(definition);
    CurrentBlock = definition;
}

void KDxfGenerator::endBlock()
{
    CurrentBlock = nullptr;
    ImportLayer = nullptr;
    inBlock = false;
}

void KDxfGenerator::addInsert(const KDxfInsert &insert)
{
    const double values[] = {insert.basePoint.x, insert.basePoint.y, insert.xScale,
                             insert.yScale,      insert.angle,       insert.columnSpacing,
                             insert.rowSpacing};
    if (!std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::fabs(v) <= 1e100; })) {
        qDebug() << "KDxfGenerator: an INSERT with a number that is not finite (or beyond 1e100)"
                 << "is dropped";
        return;
    }
    DxfInsertItem item;
    item.blockName = insert.blockName;
    item.layer = insert.layer;
    item.insertPoint = QPointF(insert.basePoint.x, insert.basePoint.y);
    item.xScale = insert.xScale;
    item.yScale = insert.yScale;
    item.angle = insert.angle;
    item.columnCount = insert.columnCount;
    item.rowCount = insert.rowCount;
    item.columnSpacing = insert.columnSpacing;
    item.rowSpacing = insert.rowSpacing;
    item.inBlock = inBlock;
    if (inBlock && CurrentBlock) {
        item.parentBlockName = CurrentBlock->name;
        item.parentBlock = CurrentBlock;
    }
    inserts.push_back(item);
}

void KDxfGenerator::finishInserts()
{
    size_t i = 0;
    while (i < inserts.size()) {
        if (!inserts[i].inBlock) {
            ++i;
            continue;
        }
        const DxfInsertItem child = inserts[i];
        inserts.erase(inserts.begin() + std::ptrdiff_t(i));
        for (DxfInsertItem &item : inserts)
            item.checkChild(child);
    }
    DxfInsertItem::startPlacing();
    while (!inserts.empty()) {
        DxfInsertItem item = inserts.front();
        inserts.erase(inserts.begin());
        item.insertBlock();
    }
    CurrentBlock = nullptr;
    if (DxfInsertItem::limitReached())
        kmessage(QStringLiteral("The drawing's blocks give more parts than an import takes; %1 "
                                "parts were placed, the rest is left out.")
                     .arg(DxfInsertItem::placedCount()),
                 1);
}
