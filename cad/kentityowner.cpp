/*
 * Tracks what has to be freed in two sets keyed by address, so adopting an object again changes
 * nothing. Adopting a polyline takes in the segments it lists at that moment; segments added to it
 * later must be adopted themselves.
 */
#include <cad/kentityowner.h>

#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

#include <utility>

void KEntityOwner::adopt(KEntityPolyline *polyline)
{
    if (!polyline)
        return;
    m_polylines.insert(polyline);
    for (KEntitySegment *segment : polyline->segments)
        adopt(segment);
}

void KEntityOwner::adopt(KEntitySegment *segment)
{
    if (segment)
        m_segments.insert(segment);
}

void KEntityOwner::release(KEntityPolyline *polyline)
{
    m_polylines.remove(polyline);
}

void KEntityOwner::release(KEntitySegment *segment)
{
    m_segments.remove(segment);
}

bool KEntityOwner::owns(const KEntityPolyline *polyline) const
{
    return m_polylines.contains(const_cast<KEntityPolyline *>(polyline));
}

bool KEntityOwner::owns(const KEntitySegment *segment) const
{
    return m_segments.contains(const_cast<KEntitySegment *>(segment));
}

void KEntityOwner::clear()
{
    // A polyline never deletes its segments: both sets go one by one.
    const QSet<KEntityPolyline *> polylines = std::exchange(m_polylines, {});
    // Both sets are emptied before anything is deleted, so owns answers false once freeing begins.
    const QSet<KEntitySegment *> segments = std::exchange(m_segments, {});
    qDeleteAll(polylines);
    qDeleteAll(segments);
}
