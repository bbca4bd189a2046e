#pragma once

#include <QSet>

class KEntityPolyline;
class KEntitySegment;

// KEntityOwner: owns the polylines and segments the drawing area adopts (those of the drawing
// and of its undo records). The drawing, the selection and the undo records keep plain
// pointers into the same objects; a pointer adopted twice is still owned once, so a segment
// shared by two polylines is freed once. What a tool frees itself is released first.
class KEntityOwner
{
public:
    KEntityOwner() = default;
    KEntityOwner(const KEntityOwner &) = delete;
    KEntityOwner &operator=(const KEntityOwner &) = delete;
    ~KEntityOwner() { clear(); }

    // The polyline and every segment it lists; null is ignored.
    void adopt(KEntityPolyline *polyline);
    void adopt(KEntitySegment *segment);
    // No longer owned (the caller frees it); the polyline's segments stay owned.
    void release(KEntityPolyline *polyline);
    void release(KEntitySegment *segment);
    bool owns(const KEntityPolyline *polyline) const;
    bool owns(const KEntitySegment *segment) const;
    // Frees everything owned.
    void clear();

private:
    QSet<KEntityPolyline *> m_polylines;
    QSet<KEntitySegment *> m_segments;
};
