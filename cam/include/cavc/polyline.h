#pragma once

#include <cavc/plinevertex.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cavc
{

// A polyline of lines and bulge arcs: the closed flag (non-zero: a further segment runs from
// the last vertex back to vertex 0) and the vertexes. Segment i starts at vertex i and takes
// its shape from that vertex's bulge. Every bulge handed to the engine satisfies |bulge| ≤ 1.
// A plain value: copied and moved whole, used by one thread at a time.
class Polyline
{
public:
    std::int32_t closed = 0;

    Polyline() = default;

    bool isPolylineClosed() const { return closed != 0; }
    std::size_t size() const { return m_vertexes.size(); }

    std::vector<PlineVertex> &vertexes() { return m_vertexes; }
    const std::vector<PlineVertex> &vertexes() const { return m_vertexes; }

    PlineVertex &operator[](std::size_t i) { return m_vertexes[i]; }
    const PlineVertex &operator[](std::size_t i) const { return m_vertexes[i]; }
    PlineVertex &lastVertex() { return m_vertexes.back(); }
    const PlineVertex &lastVertex() const { return m_vertexes.back(); }

    void addVertex(double x, double y, double bulge) { m_vertexes.emplace_back(x, y, bulge); }
    void addVertex(const PlineVertex &vertex) { m_vertexes.push_back(vertex); }

    // The index of the vertex after i, wrapping to 0 after the last one.
    std::size_t nextWrappingIndex(std::size_t i) const { return i + 1 == size() ? 0 : i + 1; }
    // The index of the vertex before i, wrapping to the last one before 0.
    std::size_t prevWrappingIndex(std::size_t i) const { return i == 0 ? size() - 1 : i - 1; }

private:
    std::vector<PlineVertex> m_vertexes;
};

} // namespace cavc
