#pragma once

#include <cam/clipperadapter.h>
#include <cam/nest/nest_segment_t.h>

#include <QString>
#include <QVector>
#include <QtGlobal>

// Where one part goes on a sheet: the shift to add to its points once they are turned about the
// origin by `rotation` degrees, in nesting units.
struct nest_position_t
{
    bool defined = false;
    qint64 x = 0;
    qint64 y = 0;
    qint32 id = 0;
    double rotation = 0;
    // One character whose code is the low 8 bits of the part's source.
    QString source;
    // The convex hull of every placed point with the part here (the hull score only).
    Path64 hull;
    // The convex hull of the sheet (the hull score only).
    Path64 sheet_hull;
    // The length of the edges the part shares with placed parts here.
    double merged_length = 0;
    QVector<nest_segment_t> merged_segments;
};
