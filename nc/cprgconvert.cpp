/*
 * Cuts motion records into short straight pieces and bends flat moves round a cylinder. Split
 * hands records one by one to SplitCmd, which picks the step by record code; LineToLines and
 * ArcToLines then work out a piece count and append to outputList. Convert2DToCurved belongs after
 * the split, since it maps only end points and skips arcs. The list pointers, segmentLength and
 * wrap fields keep what the last call left in them.
 */
#include <nc/cprgconvert.h>
#include <nc/splitcmd.h>

#include <core/numeric.h>
#include <core/qcmdrec.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int MinArcChords = 2;
constexpr double ChordsPerTurn = 90.0;
constexpr double DefaultChordLength = 0.1;

} // namespace

void CPrgConvert::SplitCmd(QCmdRec *rec, QVector<QCmdRec *> *out, double step, double tolerance)
{
    Q_UNUSED(tolerance);
    if (!rec || !out)
        return;
    outputList = out;
    segmentLength = step;
    switch (rec->code) {
    case QCmdRec::CodeRapid:
        LineToLines(rec, RapidStep);
        break;
    case QCmdRec::CodeLine:
        LineToLines(rec, step);
        break;
    case QCmdRec::CodeArc:
        ArcToLines(rec, step);
        break;
    default:
        out->append(new QCmdRec(rec));
        break;
    }
}

void CPrgConvert::Split(QVector<QCmdRec *> *source, QVector<QCmdRec *> *out, double step,
                        double tolerance)
{
    sourceList = source;
    outputList = out;
    segmentLength = step;
    if (!source)
        return;
    // out must not be the same list as source: appending to the list being walked would invalidate
    // its iterators.
    for (QCmdRec *rec : qAsConst(*source))
        SplitCmd(rec, out, step, tolerance);
}

void CPrgConvert::LineToLines(QCmdRec *rec, double step)
{
    segmentLength = std::max(step, MinStep);
    if (!rec || !outputList)
        return;
    // The extra piece keeps every piece shorter than the step: length 10 at step 1 gives 11 pieces
    // of about 0.91.
    appendPieces(rec, iround(moveLengthXYZ(rec) / segmentLength) + 1, outputList);
}

void CPrgConvert::ArcToLines(QCmdRec *rec, double step)
{
    // A step of 0 would ask for infinitely many chords.
    segmentLength = std::max(step, MinStep);
    if (!rec || !outputList)
        return;
    // A quarter turn of radius 10 at step 1 is 15.7 long and becomes 16 chords.
    const int chords = std::max(
        MinArcChords, iround(std::fabs(rec->getDeltaAn()) * rec->getSRadius1() / segmentLength));
    appendPieces(rec, chords, outputList);
}

void CPrgConvert::Convert2DToCurved(QVector<QCmdRec *> *list, double R)
{
    wrapRadius = std::fabs(R);
    wrapOutside = R >= 0.0;
    if (!list)
        return;
    for (QCmdRec *r : qAsConst(*list)) {
        if (r->code != QCmdRec::CodeRapid && r->code != QCmdRec::CodeLine)
            continue;
        // The points are overwritten, so a second call on the same list would wrap the wrapped
        // points again.
        SetXZB(r->start);
        SetXZB(r->end);
    }
}

void CPrgConvert::SetXZB(ZelXPoint &p) const
{
    const double r = wrapRadius;
    if (r <= 0.0)
        return; // no cylinder: x / 0 has no angle
    const double theta = p.x / r;
    p.b = theta;
    if (wrapOutside) {
        // Taken before p.z changes, as both results need the flat height. With r 10, x 15.708 and
        // z 0, theta is a quarter turn and the point lands at x 10, z -10.
        const double outer = r + p.z;
        p.x = outer * std::sin(theta);
        p.z = p.z - outer * (1.0 - std::cos(theta));
    } else {
        const double inner = r - p.z;
        p.x = inner * std::sin(theta);
        p.z = p.z + inner * (1.0 - std::cos(theta));
    }
}

int CPrgConvert::GetNVertexArc(const QCmdRec *rec) const
{
    if (!rec)
        return MinArcChords;
    const double sweep = std::fabs(rec->getDeltaAn());
    const int byAngle = iround(ChordsPerTurn * sweep / (2.0 * M_PI));
    const int byLength = iround(rec->getSRadius1() * sweep / DefaultChordLength);
    // A full turn of radius 1 gives min(90, 63) = 63 chords; at radius 10 it gives min(90, 628) =
    // 90, so the angle limit caps large arcs.
    return std::max(MinArcChords, std::min(byAngle, byLength));
}

int CPrgConvert::GetNVertexArc2(const QCmdRec *rec, double step)
{
    segmentLength = step;
    // Steps of 0 or less are caught here; a small positive step is used as it is, not raised to
    // MinStep as in ArcToLines.
    if (!rec || step <= 0.0)
        return MinArcChords;
    return std::max(MinArcChords,
                    iround(std::fabs(rec->getDeltaAn()) * rec->getSRadius1() / step));
}
