#pragma once

#include <cam/klead.h>
#include <core/zelxpoint.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/klead3.h>
#include <tube/model/ksegment3d.h>

#include <QString>
#include <QVector>

#include <memory>

class KContour;
struct part3d_print_data_t;

// Kontour3d: one cut of a tube or profile, a chain of 3D segments on the part's surface in
// tube coordinates (X along the tube axis, Y across, Z up toward the torch at rotation 0; tube
// units), in cutting direction, each segment's end the next one's start. It carries what the
// program writers need: the configuration of the cutout or end it belongs to, its bevel, its
// lead-in, its extent and centroid and, on a rectangular tube, the tube's geometry and the torch
// path. The tube part owns its contours; a contour owns its flat contour, and no two contours
// share one. GUI thread.
class Kontour3d
{
public:
    // An empty contour on `surface`: 0 outer skin, 1 inner skin of a tube; on beams 2 the face
    // toward -Y, 3 toward +Y, 4 toward +Z; -1 not set.
    explicit Kontour3d(int surface);
    // A contour made from `source`: its surface, reversal count, label, configuration,
    // centroid, end shift, probe flag, rectangular-tube geometry, extent, unroll radius,
    // segments, outline, closed flag and bevel. The print record, cut order and lead start
    // afresh. With `withFlat` it owns a copy of the source's flat contour (an empty open one
    // when the source has none); without, it has none. A null source: Kontour3d(0).
    Kontour3d(Kontour3d *source, bool withFlat);
    // Copies every field; the flat contour is duplicated, so each contour owns its own.
    Kontour3d(const Kontour3d &other);
    Kontour3d &operator=(const Kontour3d &other);
    Kontour3d(Kontour3d &&other);
    Kontour3d &operator=(Kontour3d &&other);
    ~Kontour3d();

    // Takes a copy of `*cfg` (its lists shared) and switches the bevel: on, with the
    // configuration's angle, for a single cutout (array 0) on the top wall (depth 0) with a
    // weld preparation and an angle above 0.01 degrees; off (angle 0) otherwise. Returns the
    // bevel. A null configuration changes nothing and returns false.
    bool setConfig(cutout_configuration_t *cfg);
    // bevel = angle > 0.01 degrees; bevelAngle the angle while on, else 0. Returns bevel.
    bool setBevel(double angle);
    // Stores a rectangular tube's outer width (Y), height (Z), the torch's distance from the
    // surface and the outer corner radius; tubeShape becomes 1.
    void initTube(double width, double height, double cutHeight, double cornerRadius);

    // Adds the segments of `other` after (append) or before (prepend) this contour's, in their
    // order, or reversed: last first, each with start and end swapped and the arc direction
    // turned (2 and 3 exchanged), the centre kept. Only the segments change; no check that the
    // two contours meet.
    void append(const Kontour3d &other, bool reversed);
    void prepend(const Kontour3d &other, bool reversed);
    // The segments last first, each with start and end swapped; the arc types stay (an arc
    // is logged as "ERROR::NON-LINE-SEGMENT"). reverseCount grows by 1.
    void reverse();

    // The box of the segments' start points and, on an open contour, of their end points;
    // +-1e20 (minimum 1e20, maximum -1e20) for an empty contour.
    void updateXtrema();
    // updateXtrema, then the centroid: the mean of the segments' start points, all nine
    // members; all zero for an empty contour.
    void updateCentroid();
    // True when `other` has as many segments on the same surface and every start and end
    // point agrees within 1e-4 in x, y and z; reversed: segment i against other's n-1-i,
    // start against end. Two empty contours of one surface are equal.
    bool compareContours(const Kontour3d &other, bool reversed) const;

    // The print record of the program being written; set by each program writer.
    part3d_print_data_t *printData = nullptr;
    // Copied with the contour, read by nothing.
    QString label;
    // The configuration of the cutout or end the contour was matched to.
    cutout_configuration_t config;
    ZelXPoint centroid;
    // The X shift last applied to an end's kerf.
    double endShift = 0.0;
    // 1 once an edge probe or height reference was written for the contour.
    int edgeProbed = 0;
    // Rectangular tube (tubeShape 1): outer width and height, the torch path's distance from
    // the surface, the outer corner radius.
    double tubeWidth = 0.0;
    double tubeHeight = 0.0;
    double cutHeight = 0.0;
    double cornerRadius = 0.0;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    // The radius a round-tube contour is unrolled on.
    double unrollRadius = 0.0;
    int surface = -1;
    int reverseCount = 0;
    QVector<KSegment3d> segments;
    // The segments in cutting order from the lead's attach point (round tubes).
    QVector<KSegment3d> cutSegments;
    // Rectangular tube: the torch path, one segment per segment, offset outward by cutHeight.
    QVector<KSegment3d> outline;
    // The contour in flat coordinates, made for the lead; owned.
    std::unique_ptr<KContour> flatContour;
    KLead lead;
    bool closed = false;
    bool bevel = false;
    // Degrees; 0 whenever bevel is off.
    double bevelAngle = 0.0;
    // 1 once initTube stored a rectangular tube's geometry; -1 before.
    int tubeShape = -1;
};

// CalcAngle(dx, dy) brought into [0, 2 pi): a negative direction gains a whole turn.
double CalcAnglePlus(double dx, double dy);
