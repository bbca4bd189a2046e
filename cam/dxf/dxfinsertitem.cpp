#include <cam/dxf/dxfinsertitem.h>

#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kimportblock.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace
{

// Where a point of the block lands: its base point on the insertion point, scaled in the
// block's axes, then turned.
class Placement
{
public:
    // The copy in column `column` and row `row` of the item's array.
    Placement(const DxfInsertItem &item, const QPointF &base, int column = 0, int row = 0)
        : m_item(item), m_base(base), m_cos(std::cos(item.angle)), m_sin(std::sin(item.angle))
    {
        const double ax = column * item.columnSpacing;
        const double ay = row * item.rowSpacing;
        m_at = QPointF(item.insertPoint.x() + m_cos * ax - m_sin * ay,
                       item.insertPoint.y() + m_sin * ax + m_cos * ay);
    }

    void place(double *x, double *y) const
    {
        const double sx = m_item.xScale * (*x - m_base.x());
        const double sy = m_item.yScale * (*y - m_base.y());
        *x = m_at.x() + m_cos * sx - m_sin * sy;
        *y = m_at.y() + m_sin * sx + m_cos * sy;
    }
    void place(X3Point *p) const { place(&p->x, &p->y); }

    // False when a point of the placed part is no longer finite (nested scales multiply).
    bool place(KImportPart *part) const
    {
        bool finite = true;
        const bool mirrored = m_item.xScale * m_item.yScale < 0;
        part->x3pmin = QPointF(1e20, 1e20);
        part->x3pmax = QPointF(-1e20, -1e20);
        for (KImport2D *segment : *part->import_2d) {
            place(&segment->start);
            place(&segment->end);
            place(&segment->center);
            place(&segment->p1);
            place(&segment->p2);
            if (segment->spline) {
                for (cavc_point &p : segment->spline->control_list)
                    place(&p.x, &p.y);
                for (cavc_point &p : segment->spline->fit_list)
                    place(&p.x, &p.y);
            }
            if (segment->action == KImport2D::ArcClockwise ||
                segment->action == KImport2D::ArcCounterClockwise) {
                segment->rx *= std::fabs(m_item.xScale);
                segment->ry *= std::fabs(m_item.yScale);
                if (mirrored)
                    segment->action = segment->action == KImport2D::ArcClockwise
                                          ? KImport2D::ArcCounterClockwise
                                          : KImport2D::ArcClockwise;
            }
            segment->updateBound(&part->x3pmin, &part->x3pmax);
            finite = finite && std::isfinite(segment->start.x) && std::isfinite(segment->start.y) &&
                     std::isfinite(segment->end.x) && std::isfinite(segment->end.y) &&
                     std::isfinite(segment->center.x) && std::isfinite(segment->center.y) &&
                     std::isfinite(segment->rx) && std::isfinite(segment->ry);
        }
        return finite;
    }

private:
    const DxfInsertItem &m_item;
    const QPointF m_base;
    const double m_cos;
    const double m_sin;
    QPointF m_at; // where the block's base point lands
};

// The blocks being placed, outermost first: a block met again among them places itself.
QStringList &blocksBeingPlaced()
{
    static QStringList names;
    return names;
}

// The parts copied since startPlacing into the drawing and into blocks (the nested INSERTs
// merged into the blocks they stand in), and whether a limit was met.
int placedParts = 0;
int mergedParts = 0;
bool limitMet = false;

// A part the converter opened that holds no segment is no part to place.
bool drawn(const KImportPart *part)
{
    return part->import_2d && !part->import_2d->isEmpty();
}

int partCount(const KImportBlock *block)
{
    int count = 0;
    for (const KImportLayer *layer : block->layers)
        for (const KImportPart *part : layer->parts)
            count += drawn(part) ? 1 : 0;
    return count;
}

KImportBlock *firstBlockNamed(const QString &name)
{
    for (KImportBlock *block : DxfBlocks)
        if (block->name == name)
            return block;
    return nullptr;
}

} // namespace

void DxfInsertItem::startPlacing()
{
    placedParts = 0;
    mergedParts = 0;
    limitMet = false;
}

int DxfInsertItem::placedCount()
{
    return placedParts;
}

bool DxfInsertItem::limitReached()
{
    return limitMet;
}

void DxfInsertItem::checkChild(const DxfInsertItem &child)
{
    for (DxfInsertItem &nested : nestedInserts)
        nested.checkChild(child);
    if (child.parentBlockName == blockName)
        nestedInserts.push_back(child);
}

void DxfInsertItem::insertBlock()
{
    QStringList &placing = blocksBeingPlaced();
    if (placing.contains(blockName))
        qDebug() << "DxfInsertItem::insertBlock: block" << blockName
                 << "places itself; its copy is placed once";
    placing.append(blockName);

    // The INSERTs inside the block go into it once, however often it is placed.
    KImportBlock *placed = firstBlockNamed(blockName);
    if (placed && placed->merged)
        nestedInserts.clear();
    while (!nestedInserts.empty()) {
        DxfInsertItem nested = nestedInserts.front();
        nestedInserts.erase(nestedInserts.begin());
        nested.insertBlock();
    }
    if (placed)
        placed->merged = true;

    CurrentBlock = parentBlock;
    // Copies into the drawing count against the parts placed, copies into a block against
    // the parts merged into blocks.
    int &copied = parentBlock ? mergedParts : placedParts;
    const int limit = parentBlock ? KDxfGenerator::maxMergedParts : KDxfGenerator::maxPlacedParts;
    const int columns = std::max(columnCount, 1);
    const int rows = std::max(rowCount, 1);
    for (KImportBlock *block : DxfBlocks) {
        if (block->name != blockName)
            continue;
        // A block placed into itself gains layers and parts while they are copied: only those
        // it held before are.
        const int layerCount = block->layers.size();
        QVector<int> held(layerCount);
        for (int l = 0; l < layerCount; ++l)
            held[l] = block->layers.at(l)->parts.size();
        if (partCount(block) == 0)
            continue;
        // True, with a debug line the first time, once the limit stops a copy that is left.
        auto full = [&]() {
            if (copied < limit)
                return false;
            if (!limitMet)
                qDebug() << "DxfInsertItem::insertBlock: more than" << limit
                         << (parentBlock ? "parts to merge into blocks" : "parts to place")
                         << "; the rest of the blocks is left out";
            limitMet = true;
            return true;
        };
        for (int row = 0; row < rows && !full(); ++row) {
            for (int column = 0; column < columns && !full(); ++column) {
                const Placement placement(*this, block->basePoint, column, row);
                for (int l = 0; l < layerCount; ++l) {
                    KImportLayer *source = block->layers.at(l);
                    KImportLayer *target = KDxfGenerator::layerByName(source->name);
                    for (int p = 0; p < held[l]; ++p) {
                        if (!drawn(source->parts.at(p)))
                            continue;
                        if (full())
                            break;
                        ++copied;
                        auto *copy = new KImportPart(source->parts.at(p));
                        if (!placement.place(copy)) {
                            qDebug() << "DxfInsertItem::insertBlock: a copy of block" << blockName
                                     << "placed beyond the finite numbers is dropped";
                            delete copy;
                            continue;
                        }
                        target->appendContour(copy);
                    }
                }
            }
        }
    }
    placing.removeLast();
}
