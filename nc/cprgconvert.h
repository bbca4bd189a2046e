#pragma once

#include <QVector>

class QCmdRec;
class ZelXPoint;

// Wraps a flat program around a cylinder turning about an axis parallel to Y: the job is cut
// into short straight pieces first, then X of every piece becomes the angle B on the cylinder
// and X and Z follow its surface. The records the split makes are new objects appended to the
// output list; the caller owns them and the input records. GUI or job thread, no shared state.
class CPrgConvert
{
public:
    CPrgConvert() = default;

    // Appends `rec` to `out` in pieces: a rapid through LineToLines with RapidStep whatever
    // `step`, a line through LineToLines with `step`, an arc through ArcToLines with `step`;
    // any other record as an unchanged copy. The tolerance is not used.
    void SplitCmd(QCmdRec *rec, QVector<QCmdRec *> *out, double step, double tolerance);
    // SplitCmd for every record of `source`, in order.
    void Split(QVector<QCmdRec *> *source, QVector<QCmdRec *> *out, double step,
               double tolerance);
    // A rapid or line in round(length / step) + 1 equal pieces of its own code (step at least
    // MinStep), so a move of length 0 stays one piece.
    void LineToLines(QCmdRec *rec, double step);
    // An arc in round(|sweep| x start radius / step) chords, at least 2 (step at least
    // MinStep), on the arc's plane; a radius changing from start to end gives a spiral.
    void ArcToLines(QCmdRec *rec, double step);
    // In place, for every rapid and line of `list`: start and end mapped by SetXZB onto a
    // cylinder of radius |R| (R below 0: the inside of the cylinder). Arcs stay as they are.
    void Convert2DToCurved(QVector<QCmdRec *> *list, double R);
    // B = x / wrapRadius; x and z onto the cylinder's surface, z the height above it. A radius
    // of 0 is no cylinder: the point stays as it is.
    void SetXZB(ZelXPoint &p) const;
    // Chords of an arc without a step: min(round(90 x |sweep| / 2 pi), round(start radius x
    // |sweep| / 0.1)), at least 2.
    int GetNVertexArc(const QCmdRec *rec) const;
    // Chords of an arc at `step` (kept in segmentLength): round(|sweep| x start radius / step),
    // at least 2.
    int GetNVertexArc2(const QCmdRec *rec, double step);

    QVector<QCmdRec *> *sourceList = nullptr;
    QVector<QCmdRec *> *outputList = nullptr;
    double segmentLength = 0.0;
    bool wrapOutside = true;
    double wrapRadius = 0.0;

    static constexpr double RapidStep = 50.0;
    static constexpr double MinStep = 0.001;
};
