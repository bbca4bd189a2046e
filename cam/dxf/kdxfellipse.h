#pragma once

#include <cam/dxf/kdxfline.h>

class KDxfPolyline;

// KDxfEllipse: an ELLIPSE entity about its base point, the end of its major axis relative to
// the centre as secondPoint, the ratio of minor to major axis (40) and the start and end
// parameters in radians (41, 42). Centre and axis are world coordinates.
class KDxfEllipse : public KDxfLine
{
public:
    KDxfEllipse() : KDxfLine(Ellipse) {}

    bool parseCode(int code, dxfReader *reader);
    // Centre and axis stay; a mirroring extrusion (Z negative) mirrors the parameters, so the
    // same half is drawn as the ellipse's own normal gives it.
    void applyExtrusion() override;
    // Equal parameters become the full ellipse (true); a ratio above 1 turns the major axis to
    // the former minor one, with the ratio inverted and an arc's parameters turned with it.
    bool correctAxis();
    // The ellipse as at most `parts` vertices appended to out (an empty polyline): the
    // parameter advanced by a part of the full turn at a time, then the end; a full ellipse
    // closed. The end parameter below the start is first moved up by a full turn.
    void ellipseToPolyline(KDxfPolyline *out, int parts);
    // The point of the ellipse at parameter t.
    void pointAt(double t, double *x, double *y) const;
    // An arc of more than half a turn whose end lies within `tolerance` (in X and in Y) of its
    // start is the whole ellipse written with few decimals: its end parameter becomes a full
    // turn past the start (true). A full turn stays as it is (false).
    bool closeNearlyFull(double tolerance);

    double ratio = 0;      // 40
    double startParam = 0; // 41
    double endParam = 0;   // 42
    int counterClockwise = 1;
};
