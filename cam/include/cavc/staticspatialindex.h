#pragma once

#include <cavc/boundingbox.h>
#include <cavc/plinevertex.h>
#include <cavc/polyline.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace cavc
{

// A packed, static R-tree over axis-aligned boxes. Made for a fixed number of boxes, filled
// with add, then finish sorts the boxes along a Hilbert curve and builds the inner nodes of 16
// children each, bottom-up; from then on it answers which boxes meet a query box and never
// changes. The boxes lie in one flat array of doubles (minX, minY, maxX, maxY): the items first,
// then each level of nodes, the root last. Built and queried by one thread at a time; a
// finished index may be queried from several at once.
class StaticSpatialIndex
{
public:
    static constexpr std::size_t nodeSize = 16;

    // An index for numItems > 0 boxes.
    explicit StaticSpatialIndex(std::size_t numItems);

    StaticSpatialIndex(StaticSpatialIndex &&) = default;
    StaticSpatialIndex &operator=(StaticSpatialIndex &&) = default;
    StaticSpatialIndex(const StaticSpatialIndex &) = delete;
    StaticSpatialIndex &operator=(const StaticSpatialIndex &) = delete;

    // Stores the next box; its item index is the number of boxes added before it.
    void add(double minX, double minY, double maxX, double maxY);
    // Sorts the items and builds the nodes, once all numItems boxes are added.
    void finish();

    bool isFinished() const { return m_pos == 4 * m_numNodes; }

    // Appends the index of every item whose box meets the query box (touching counts).
    void query(double minX, double minY, double maxX, double maxY,
               std::vector<std::size_t> &results) const;
    // The same with a stack of the caller's, cleared and reused, so repeated queries allocate
    // nothing once results and stack have grown.
    void query(double minX, double minY, double maxX, double maxY,
               std::vector<std::size_t> &results, std::vector<std::size_t> &stack) const;

    // Calls visitor(item index) for every item whose box meets the query box, depth first:
    // a node's children from the last back to the first, the items of one run in their stored
    // order. A visitor returning false ends the walk.
    template <typename Visitor>
    void visitQuery(double minX, double minY, double maxX, double maxY, Visitor &&visitor) const
    {
        std::vector<std::size_t> stack;
        stack.reserve(16);
        visitQuery(minX, minY, maxX, maxY, std::forward<Visitor>(visitor), stack);
    }
    template <typename Visitor>
    void visitQuery(double minX, double minY, double maxX, double maxY, Visitor &&visitor,
                    std::vector<std::size_t> &stack) const;

    // The position of cell (x, y), x and y in 0 … 65535, along the Hilbert curve over the
    // 65536 × 65536 grid that starts at (0, 0), runs through the quadrants lower-left,
    // upper-left, upper-right, lower-right and ends at (65535, 0).
    static std::uint32_t hilbertXYToIndex(std::uint32_t x, std::uint32_t y);

    // Sorts values[left … right] (left ≤ right) with each item's box and index, down to aligned
    // blocks of 16 whose inner order stays as it is.
    static void sort(std::uint32_t *values, double *boxes, std::size_t *indices, std::size_t left,
                     std::size_t right);

    double minX() const { return m_minX; }
    double minY() const { return m_minY; }
    double maxX() const { return m_maxX; }
    double maxY() const { return m_maxY; }
    std::size_t numItems() const { return m_numItems; }
    std::size_t levelCount() const { return m_levelCount; }
    const std::vector<std::size_t> &levelBounds() const { return m_levelBounds; }
    std::size_t numNodes() const { return m_numNodes; }
    // 4 × numNodes() doubles.
    const double *boxes() const { return m_boxes.get(); }
    // numNodes() entries: an item's index, or a node's first child position in boxes().
    const std::size_t *indices() const { return m_indices.get(); }

private:
    double m_minX = std::numeric_limits<double>::infinity();
    double m_minY = std::numeric_limits<double>::infinity();
    double m_maxX = -std::numeric_limits<double>::infinity();
    double m_maxY = -std::numeric_limits<double>::infinity();
    std::size_t m_numItems = 0;
    std::size_t m_levelCount = 0;
    std::vector<std::size_t> m_levelBounds;
    std::size_t m_numNodes = 0;
    std::unique_ptr<double[]> m_boxes;
    std::unique_ptr<std::size_t[]> m_indices;
    std::size_t m_pos = 0;
};

// The box of one polyline segment: exact for a line; for an arc (|bulge| ≤ 1) the chord and
// the chord moved onto the arc's midpoint, which holds the arc and may be larger than it.
BoundingBox createFastApproxBoundingBox(const PlineVertex &v1, const PlineVertex &v2);

// A finished index whose item i is segment i of the polyline (at least two vertexes): n − 1
// items for an open polyline, n for a closed one, the closing segment last.
StaticSpatialIndex createApproxSpatialIndex(const Polyline &pline);

// --- the walk ----------------------------------------------------------------------------

template <typename Visitor>
void StaticSpatialIndex::visitQuery(double minX, double minY, double maxX, double maxY,
                                    Visitor &&visitor, std::vector<std::size_t> &stack) const
{
    stack.clear();
    if (!isFinished())
        return;
    const double *boxes = m_boxes.get();
    std::size_t nodePos = 4 * m_numNodes - 4;
    std::size_t level = m_levelCount - 1;
    const std::size_t itemsEnd = 4 * m_numItems;
    for (;;) {
        const std::size_t end = std::min(nodePos + 4 * nodeSize, m_levelBounds[level]);
        for (std::size_t pos = nodePos; pos < end; pos += 4) {
            if (boxes[pos] > maxX || boxes[pos + 1] > maxY || minX > boxes[pos + 2] ||
                minY > boxes[pos + 3])
                continue;
            const std::size_t index = m_indices[pos >> 2];
            if (nodePos < itemsEnd) {
                if (!visitor(index))
                    return;
            } else {
                stack.push_back(index);
                stack.push_back(level - 1);
            }
        }
        if (stack.size() < 2)
            return;
        level = stack.back();
        stack.pop_back();
        nodePos = stack.back();
        stack.pop_back();
    }
}

} // namespace cavc
