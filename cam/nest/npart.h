#pragma once

#include <cam/clipperadapter.h>
#include <cam/nest/nest_bounds_t.h>

#include <QVector>
#include <QtGlobal>

// One polygon of sheet nesting with its holes: an integer copy of a CAM part (or a sheet, a
// frame or a computed no-fit polygon) in nesting units, 1,000,000 to a drawing unit, y up. The
// nesting workers each hold their own copies; `children` is implicitly shared (its count is
// atomic), so copies may be made and released on several threads at once.
class NPart
{
public:
    // The outer loop, closed implicitly.
    Path64 points;
    // The bounding box. Only rotate() and getFrame() set it; nothing updates it when `points`
    // change.
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
    // Whole degrees.
    qint32 rotation = 0;
    // The nesting area of `points` (see polygonArea), the sort key of the parts.
    double area = 0;
    // Source index + 1000 for part copies, 5,000,000 for sheets, 0 for frames and computed
    // no-fit polygons.
    qint32 id = 0;
    // Like `id` for part copies, 0 for sheets and computed no-fit polygons; a frame carries its
    // part's.
    qint32 source = 0;
    // The first point of the CAM part's outline when it was copied. Nothing computes with it.
    qint64 originX = 0;
    qint64 originY = 0;
    // The holes; each uses only its `points` and its own `children`.
    QVector<NPart> children;

    // The bounds of `points` (getBounds).
    nest_bounds_t getBounds() const;
    // A copy turned about the origin by `angle` degrees counter-clockwise, each coordinate
    // truncated toward zero: `rotation` the angle truncated, `id` and `source` kept, `area` 0,
    // the bounds of the turned points, no children.
    NPart rotate(double angle) const;
    // Moves `points` of the part and of every descendant; every other field stays.
    void translate(qint64 dx, qint64 dy);
    // The outline grown by `distance` drawing units (shrunk when negative) with the square join
    // (clipperOffset); the first loop of the result, or an empty path when there is none.
    Path64 offset(double distance) const;
    // Reverses `points`.
    void reverse();
};
