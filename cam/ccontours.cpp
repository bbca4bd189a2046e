// The plain interface of the polyline engine: the handles own engine values, every function
// copies vertexes in or results out around one engine call.
#include <cavc/ccontours.h>

#include "cavclogging.h"

#include <cavc/closestpoint.h>
#include <cavc/polyline.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylinecombine.h>
#include <cavc/polylineoffset.h>

#include <QString>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The copies in this file go field by field and don't rest on equal layouts; the check stops the
// build as soon as size or field offsets change in one of the two types alone.
static_assert(sizeof(cavc_vertex) == sizeof(cavc::PlineVertex) &&
                  offsetof(cavc_vertex, x) == offsetof(cavc::PlineVertex, x) &&
                  offsetof(cavc_vertex, y) == offsetof(cavc::PlineVertex, y) &&
                  offsetof(cavc_vertex, bulge) == offsetof(cavc::PlineVertex, bulge),
              "cavc_vertex keeps the layout of cavc::PlineVertex");

// The handle callers hold. It owns its polyline by value, so deleting the handle frees the
// vertexes with it.
struct cavc_pline {
    cavc::Polyline data;
};

// Owns the handles in data: what is still in the vector when the list goes is deleted with it.
// Copying is deleted because two lists holding the same pointers would delete them twice.
struct cavc_pline_list {
    std::vector<cavc_pline *> data;

    cavc_pline_list() = default;
    cavc_pline_list(const cavc_pline_list &) = delete;
    cavc_pline_list &operator=(const cavc_pline_list &) = delete;
    ~cavc_pline_list()
    {
        for (cavc_pline *pline : data)
            delete pline;
    }
};

namespace
{

// One warning line for a call against its preconditions: the handler writes the bare text, so
// the place and the function's name stand in it.
void refuse(const char *file, int line, const char *function, const QString &what)
{
    // Cuts the path down to the file name: "/src/cam/ccontours.cpp" gives "ccontours.cpp", and a
    // path without a slash stays whole. noquote() below keeps Qt from putting the text in
    // quotation marks.
    const char *slash = std::strrchr(file, '/');
    qCWarning(lcCavc).noquote() << QStringLiteral("%1:%2: %3: %4")
                                       .arg(QString::fromUtf8(slash ? slash + 1 : file))
                                       .arg(line)
                                       .arg(QString::fromUtf8(function), what);
}

// A macro, not a function, so that the line and function name are those of the refusing call. Use
// it outside lambdas: inside one, __func__ would name the lambda's operator() and not the
// interface function.
#define CAVC_REFUSE(what) refuse(__FILE__, __LINE__, __func__, (what))

// True for a handle or output that is there; otherwise the warning naming it.
#define CAVC_PRESENT(pointer)                                                                      \
    ((pointer) != nullptr ||                                                                       \
     (refuse(__FILE__, __LINE__, __func__, QStringLiteral(#pointer " is null")), false))

// Marked noreturn so that catching() needs no return value after its handlers, whatever type the
// call returns.
[[noreturn]] void endOnException(const char *function, const char *what)
{
    std::fprintf(stderr, "Unexpected exception thrown in %s: %s", function, what);
    // abort() doesn't promise to flush open streams, so the text is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// Runs call; an exception from it ends the program with its text on the standard error stream.
template <typename Call> auto catching(const char *function, Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception &e) {
        endOnException(function, e.what());
    } catch (...) {
        endOnException(function, "an exception of unknown type");
    }
}

// Narrows a size to the 32 bits of the interface and stops at the top instead of wrapping:
// 5000000000 gives 4294967295, where a plain cast would give 705032704.
std::uint32_t countOf(std::size_t n)
{
    return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                         : std::uint32_t(n);
}

// A new list holding each polyline as a new handle, in order; the polylines are moved.
cavc_pline_list *newList(std::vector<cavc::Polyline> &&plines)
{
    std::unique_ptr<cavc_pline_list> list(new cavc_pline_list);
    // Room for all handles is made first, so push_back below can't throw after release() has given
    // up the pointer, which would leak the handle. The unique_ptr frees the list and the handles
    // already in it if a later allocation throws.
    list->data.reserve(plines.size());
    for (cavc::Polyline &result : plines) {
        std::unique_ptr<cavc_pline> loop(new cavc_pline);
        loop->data = std::move(result);
        list->data.push_back(loop.release());
    }
    return list.release();
}

// Appends to what the polyline holds, so a caller that wants to replace the vertexes clears them
// first. data must have count readable elements; with count 0 it isn't read and may be null.
void assignVertexes(cavc::Polyline &pline, const cavc_vertex *data, std::uint32_t count)
{
    std::vector<cavc::PlineVertex> &vertexes = pline.vertexes();
    vertexes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        vertexes.emplace_back(data[i].x, data[i].y, data[i].bulge);
}

} // namespace

extern "C" {

// With data null, count is only a capacity: the new polyline has no vertexes but room for count of
// them. The caller owns the handle and ends it with cavc_pline_delete.
cavc_pline *cavc_pline_new(const cavc_vertex *data, uint32_t count, int is_closed)
{
    return catching(__func__, [&] {
        std::unique_ptr<cavc_pline> pline(new cavc_pline);
        pline->data.closed = is_closed;
        if (data)
            assignVertexes(pline->data, data, count);
        else
            pline->data.vertexes().reserve(count);
        return pline.release();
    });
}

// Null is allowed and does nothing. A handle that still belongs to a list must not come here,
// since the list deletes it again; take it out with cavc_pline_list_release first.
void cavc_pline_delete(cavc_pline *pline)
{
    delete pline;
}

uint32_t cavc_pline_capacity(const cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return 0;
    return countOf(pline->data.vertexes().capacity());
}

// Only ever grows the room: reserve() ignores a count below the present capacity, and the vertexes
// stay as they are.
void cavc_pline_set_capacity(cavc_pline *pline, uint32_t count)
{
    if (!CAVC_PRESENT(pline))
        return;
    catching(__func__, [&] { pline->data.vertexes().reserve(count); });
}

uint32_t cavc_pline_vertex_count(const cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return 0;
    return countOf(pline->data.size());
}

// Writes as many elements as cavc_pline_vertex_count gives; the buffer's size isn't passed, so the
// caller must have made it large enough.
void cavc_pline_vertex_data(const cavc_pline *pline, cavc_vertex *vertex_data)
{
    if (!CAVC_PRESENT(pline))
        return;
    const std::vector<cavc::PlineVertex> &vertexes = pline->data.vertexes();
    // Tested before the buffer, so a caller with an empty polyline may pass a null buffer without
    // a warning.
    if (vertexes.empty())
        return;
    if (!CAVC_PRESENT(vertex_data))
        return;
    for (std::size_t i = 0; i < vertexes.size(); ++i)
        vertex_data[i] = {vertexes[i].x, vertexes[i].y, vertexes[i].bulge};
}

int cavc_pline_is_closed(const cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return 0;
    // closed may hold any nonzero number a caller passed in; the answer is brought down to 0 or 1.
    return pline->data.closed != 0 ? 1 : 0;
}

void cavc_pline_set_vertex_data(cavc_pline *pline, const cavc_vertex *data, uint32_t count)
{
    if (!CAVC_PRESENT(pline))
        return;
    // A null data is accepted with count 0, which empties the polyline. A refused call returns
    // before clear(), so the old vertexes stay.
    if (count > 0 && !CAVC_PRESENT(data))
        return;
    catching(__func__, [&] {
        // clear() keeps the capacity, so refilling with no more vertexes than there was room for
        // allocates nothing.
        pline->data.vertexes().clear();
        assignVertexes(pline->data, data, count);
    });
}

void cavc_pline_add_vertex(cavc_pline *pline, cavc_vertex vertex)
{
    if (!CAVC_PRESENT(pline))
        return;
    catching(__func__, [&] { pline->data.addVertex(vertex.x, vertex.y, vertex.bulge); });
}

void cavc_pline_remove_range(cavc_pline *pline, uint32_t start_index, uint32_t count)
{
    if (!CAVC_PRESENT(pline))
        return;
    std::vector<cavc::PlineVertex> &vertexes = pline->data.vertexes();
    // The sum is taken in 64 bits: start 4294967295 with count 2 gives 4294967297 and is refused,
    // where 32 bits would wrap to 1 and could pass. A count of 0 at the very end passes and erases
    // nothing.
    if (std::uint64_t(start_index) + count > vertexes.size()) {
        CAVC_REFUSE(QStringLiteral("the range of %1 from %2 passes the vertex count %3")
                        .arg(count)
                        .arg(start_index)
                        .arg(vertexes.size()));
        return;
    }
    const auto first = vertexes.begin() + std::ptrdiff_t(start_index);
    vertexes.erase(first, first + std::ptrdiff_t(count));
}

void cavc_pline_clear(cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return;
    pline->data.vertexes().clear();
}

void cavc_pline_set_is_closed(cavc_pline *pline, int is_closed)
{
    if (!CAVC_PRESENT(pline))
        return;
    pline->data.closed = is_closed;
}

void cavc_pline_list_delete(cavc_pline_list *pline_list)
{
    delete pline_list;
}

uint32_t cavc_pline_list_count(const cavc_pline_list *pline_list)
{
    if (!CAVC_PRESENT(pline_list))
        return 0;
    return countOf(pline_list->data.size());
}

// The handle stays the list's: it is valid until the list is deleted, and the caller must not
// delete it unless it is released first.
cavc_pline *cavc_pline_list_get(const cavc_pline_list *pline_list, uint32_t index)
{
    if (!CAVC_PRESENT(pline_list))
        return nullptr;
    if (index >= pline_list->data.size()) {
        CAVC_REFUSE(QStringLiteral("index %1 is not below the count %2")
                        .arg(index)
                        .arg(pline_list->data.size()));
        return nullptr;
    }
    return pline_list->data[index];
}

// Passes ownership to the caller, who then deletes the handle; the list no longer will.
cavc_pline *cavc_pline_list_release(cavc_pline_list *pline_list, uint32_t index)
{
    if (!CAVC_PRESENT(pline_list))
        return nullptr;
    std::vector<cavc_pline *> &plines = pline_list->data;
    if (index >= plines.size()) {
        CAVC_REFUSE(
            QStringLiteral("index %1 is not below the count %2").arg(index).arg(plines.size()));
        return nullptr;
    }
    cavc_pline *pline = plines[index];
    // Later handles move down by one: after index 0 of three is released, the former 1 and 2 stand
    // at 0 and 1. To take them all, release index 0 until the count is 0, or go from the last
    // index down.
    plines.erase(plines.begin() + std::ptrdiff_t(index));
    return pline;
}

// output is tested before pline, because the answer to a null pline is itself written through
// output. A list stored there belongs to the caller, who ends it with cavc_pline_list_delete.
void cavc_parallel_offset(const cavc_pline *pline, double delta, cavc_pline_list **output)
{
    if (!CAVC_PRESENT(output))
        return;
    if (!CAVC_PRESENT(pline)) {
        // Null like the handle: the caller's next list call reads an empty answer, not a
        // pointer it never set.
        *output = nullptr;
        return;
    }
    *output = newList(cavc::parallelOffset(pline->data, delta));
}

// The 0.0 for a null handle comes with a warning in the log; the value alone doesn't show that the
// call was refused.
double cavc_get_path_length(const cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return 0.0;
    return catching(__func__, [&] { return cavc::getPathLength(pline->data); });
}

double cavc_get_area(const cavc_pline *pline)
{
    if (!CAVC_PRESENT(pline))
        return 0.0;
    return catching(__func__, [&] { return cavc::getArea(pline->data); });
}

int cavc_get_winding_number(const cavc_pline *pline, cavc_point point)
{
    if (!CAVC_PRESENT(pline))
        return 0;
    return catching(__func__, [&] {
        return cavc::getWindingNumber(pline->data, cavc::Vector2(point.x, point.y));
    });
}

void cavc_get_extents(const cavc_pline *pline, double *min_x, double *min_y, double *max_x,
                      double *max_y)
{
    // The tests stop at the first null pointer, so a refused call logs one warning and writes none
    // of the four outputs.
    if (!CAVC_PRESENT(pline) || !CAVC_PRESENT(min_x) || !CAVC_PRESENT(min_y) ||
        !CAVC_PRESENT(max_x) || !CAVC_PRESENT(max_y))
        return;
    const cavc::BoundingBox box = catching(__func__, [&] { return cavc::getExtents(pline->data); });
    *min_x = box.minX;
    *min_y = box.minY;
    *max_x = box.maxX;
    *max_y = box.maxY;
}

void cavc_get_closest_point(const cavc_pline *pline, cavc_point point,
                            uint32_t *closest_start_index, cavc_point *closest_point,
                            double *distance)
{
    if (!CAVC_PRESENT(pline) || !CAVC_PRESENT(closest_start_index) ||
        !CAVC_PRESENT(closest_point) || !CAVC_PRESENT(distance))
        return;
    // An empty polyline has no closest point, so the call is refused and the three outputs keep
    // the values they had. Callers should test the vertex count or set the outputs beforehand.
    if (pline->data.size() == 0) {
        CAVC_REFUSE(QStringLiteral("the vertex count is 0"));
        return;
    }
    const cavc::ClosestPoint closest = catching(__func__, [&] {
        cavc::ClosestPoint result;
        result.compute(pline->data, cavc::Vector2(point.x, point.y));
        return result;
    });
    *closest_start_index = countOf(closest.index);
    *closest_point = {closest.point.x, closest.point.y};
    *distance = closest.distance;
}

// Unlike a null input, which sets both outputs to null, a wrong mode or too few vertexes still
// gives two lists that the caller must delete.
void cavc_combine_plines(const cavc_pline *pline_a, const cavc_pline *pline_b, int combine_mode,
                         cavc_pline_list **outlines, cavc_pline_list **holes)
{
    if (!CAVC_PRESENT(outlines) || !CAVC_PRESENT(holes))
        return;
    if (!CAVC_PRESENT(pline_a) || !CAVC_PRESENT(pline_b)) {
        // Null like the handle, as cavc_parallel_offset answers.
        *outlines = nullptr;
        *holes = nullptr;
        return;
    }
    // A refused call stores two empty lists, what the combination gives for a mode it does not
    // know.
    bool combine = true;
    // The mode is tested ahead of the vertex counts, so one warning at most is logged, and the
    // cast to PlineCombineMode below is reached only with 0 to 3.
    if (combine_mode < 0 || combine_mode > 3) {
        CAVC_REFUSE(QStringLiteral("the combine mode %1 is not 0 to 3").arg(combine_mode));
        combine = false;
    } else if (pline_a->data.size() < 2 || pline_b->data.size() < 1) {
        CAVC_REFUSE(QStringLiteral("pline_a has %1 vertexes and pline_b %2, below 2 and 1")
                        .arg(pline_a->data.size())
                        .arg(pline_b->data.size()));
        combine = false;
    }
    catching(__func__, [&] {
        // Left as constructed when the call was refused, so both lists below come out empty by the
        // same path as a real result.
        cavc::PlineCombineResult result;
        if (combine)
            result = cavc::combinePolylines(pline_a->data, pline_b->data,
                                            cavc::PlineCombineMode(combine_mode));
        // Both lists are complete before either output is written, so the caller's pointers are
        // set together.
        std::unique_ptr<cavc_pline_list> outlineList(newList(std::move(result.outlines)));
        std::unique_ptr<cavc_pline_list> holeList(newList(std::move(result.holes)));
        *outlines = outlineList.release();
        *holes = holeList.release();
    });
}

} // extern "C"
