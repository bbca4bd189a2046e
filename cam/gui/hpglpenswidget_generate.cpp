// The program generator of the pen/layer table: the enabled layers grouped by priority, the
// drawing origin, the job's header, the camera markers, each layer through the contour output
// and the passes, the footer; the job written once, whole, beside the drawing.
#include <cam/gui/camguishared.h>
#include <cam/gui/hpglpenswidget.h>

#include <cam/gui/cut_k45_t.h>
#include <cam/gui/k45sideselection.h>
#include <cam/importlayers.h>
#include <cam/kimportpart.h>
#include <core/fileutils.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace generatejob
{

// Also the upper limit for a row's choice: an index above 7 lands in the last group.
constexpr int PriorityGroups = 8;
// The bounds' starting box: no part yet.
constexpr double NoBound = 1.2345e20;

QString crlf(const QString &line)
{
    return line + QStringLiteral("\r\n");
}

// The lines as Latin-1 bytes; a character outside Latin-1, also one of two UTF-16 units,
// becomes one "?".
QByteArray latin1(const QStringList &lines)
{
    // Each UTF-16 unit gives at most one byte, so the sum of the lengths is enough and the array
    // need not grow while it is filled.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size();
    QByteArray bytes;
    bytes.reserve(int(size));
    for (const QString &line : lines) {
        const QChar *c = line.constData();
        const QChar *end = c + line.size();
        for (; c < end; ++c) {
            const ushort u = c->unicode();
            // The first 256 code points equal their Latin-1 bytes: U+00E9 becomes the byte E9,
            // while U+0416 becomes a question mark.
            if (u < 0x100) {
                bytes += char(u);
                continue;
            }
            // Steps over the second half of a pair so that it does not give a question mark of its
            // own. The check against end comes first, as a line may stop after a lone high
            // surrogate.
            if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate())
                ++c;
            bytes += '?';
        }
    }
    return bytes;
}

} // namespace generatejob

// Returns the path of the job just written, or an empty string when nothing was written, because
// generateCDR clears programFile before it tries.
QString HPGLPensWidget::generateImport()
{
    generateCDR(drawingFile);
    return programFile;
}

// Builds the whole job in programLines: reset, grouping, origin, header, groups in priority order,
// footer. The origin must be final before the first move is written, since each coordinate is
// taken relative to it.
void HPGLPensWidget::generateCDR(QString fname)
{
    using namespace generatejob;
    qDebug() << "HPGLPensWidget::generateCDR(QString fname)" << fname;
    ZelCNC *cnc = zelCore();

    knifeAngle = 0;
    currentPoint = X3Point(0, 0, 0);
    currentZ = 0;
    dieBoardTool = 0;
    accept();
    fillVars();
    passAngle = 0;
    const QString camera = getCameraMarkerLayerName();
    // The lists own the copies made in makeLine. Segments left from an earlier run would otherwise
    // be cut again in this job.
    for (QVector<KImport2D *> *collection : {&k45Segments, &k180Segments, &contourSegments}) {
        qDeleteAll(*collection);
        collection->clear();
    }

    // The enabled rows by their priority, in row order; pocket rows with the others.
    QVector<QStringList> groups(PriorityGroups);
    for (int r = 0; r < enableBoxes.size() && r < layerLabels.size(); ++r) {
        if (!enableBoxes.at(r) || !enableBoxes.at(r)->isChecked())
            continue;
        // A row without a priority box goes to the first group, and so does a box with nothing
        // selected, whose index of -1 is clamped to 0.
        int group = 0;
        if (r < priorityBoxes.size() && priorityBoxes.at(r))
            group = std::clamp(priorityBoxes.at(r)->currentIndex(), 0, PriorityGroups - 1);
        groups[group] << layerLabels.at(r)->text();
    }

    // Inverted on purpose, so that the first real point replaces both corners. With no enabled row
    // the origin keeps this huge value, but then the loop over the groups writes no coordinates
    // either.
    QPointF low(NoBound, NoBound);
    QPointF high(-NoBound, -NoBound);
    // All groups are measured before one is written: they share a single origin and keep their
    // places relative to each other.
    for (QStringList &group : groups) {
        if (group.isEmpty())
            continue;
        fillVars();
        fillLayerBound(&group, &low, &high);
    }
    originX = low.x();
    originY = low.y();
    qDebug() << "Pmin PMax" << low << high;

    programLines.clear();
    double tolerance = mergeTolerance();
    // Sets a lower limit for this kind of drawing: 0.01 is raised to 0.025, while 0.05 stays.
    if (fileKind == 2)
        tolerance = std::max(tolerance, 0.025);

    programLines << crlf(QStringLiteral("G90 G91.1 G40 G17"))
                 << crlf(cnc && cnc->inchDisplay() ? QStringLiteral("G20") : QStringLiteral("G21"));
    // Each part between semicolons becomes a line of its own and empty parts vanish: A;;B gives
    // two lines.
    if (cnc)
        for (const QString &piece : cnc->dxf_header.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            programLines << crlf(piece);

    for (QStringList &group : groups) {
        if (group.isEmpty())
            continue;
        fillVars();
        // The list covers the whole group and lets an empty one be skipped. writeCameraMarkers and
        // writeLayer put their own lists into moveList, so code after them cannot rely on this
        // one.
        moveList = cdrMoveList(&group, false, tolerance);
        if (moveList->isEmpty())
            continue;
        // The markers are measured before the group's other layers are cut. The camera layer is
        // then taken out, or writeLayer would treat it as a contour as well.
        if (isCamera() && group.contains(camera)) {
            writeCameraMarkers(camera);
            group.removeAll(camera);
        }
        for (const QString &layer : qAsConst(group))
            writeLayer(layer, tolerance);
    }

    if (cnc)
        for (const QString &piece : cnc->dxf_footer.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            programLines << crlf(piece);
    programLines << crlf(QStringLiteral("M02"));

    // Written whole or not at all: a job that failed to write is never handed on, and the one
    // there before stays as it was.
    programFile.clear();
    if (drawingFile.isEmpty()) {
        qDebug() << "HPGLPensWidget::generateCDR: no drawing, no job written";
    } else {
        // The ending is added to the full name, so a.plt gives a.plt.nc.
        const QString path = drawingFile + QStringLiteral(".nc");
        if (writeBytes2file(latin1(programLines), path, false))
            programFile = path;
    }
    programLines.clear();
}

// Turns the camera layer into measuring stops: M397, then a rapid and M399 for each marker, then
// M398. It uses the job's origin, so the bounds must be known by now.
void HPGLPensWidget::writeCameraMarkers(const QString &camera)
{
    using namespace generatejob;
    ZelCNC *cnc = zelCore();
    QStringList layers{camera};
    moveList = cdrMoveList(&layers, true, 0);
    bool direction = false;
    bool doublePass = false;
    // The two flags are locals, so that the camera's tool lookup leaves k45Reverse and
    // k45DoublePass alone.
    const QString tool = getTool(camera, direction, doublePass);
    if (!tool.isEmpty() && tool != QLatin1String("T0"))
        programLines << crlf(QStringLiteral("M06 %1 (Change To Camera)").arg(tool));

    // The markers: the mean of a contour's line ends, the centre of an arc.
    QVector<X3Point> markers;
    X3Point sum(0, 0, 0);
    int count = 0;
    // The count guards the division when two rapids follow each other or an arc has just reset the
    // sums. A square with line ends (10,0), (10,10), (0,10) and (0,0) gives the marker (5,5).
    auto closeMarker = [&] {
        if (count > 0)
            markers << X3Point(sum.x / count, sum.y / count, sum.z / count);
        sum = X3Point(0, 0, 0);
        count = 0;
    };
    for (const KImport2D *s : qAsConst(*moveList)) {
        switch (s->action) {
        case KImport2D::Line:
            sum.x += s->end.x;
            sum.y += s->end.y;
            sum.z += s->end.z;
            ++count;
            break;
        case KImport2D::Rapid:
            closeMarker();
            break;
        case KImport2D::ArcClockwise:
        case KImport2D::ArcCounterClockwise:
            // Compared with the last marker only, which is enough for a circle made of several
            // arcs to give one marker. The sums of lines before the arc are dropped, so the arc's
            // centre stands for them.
            if (markers.isEmpty() || std::fabs(markers.last().x - s->center.x) +
                                             std::fabs(markers.last().y - s->center.y) +
                                             std::fabs(markers.last().z - s->center.z) >=
                                         1e-6)
                markers << s->center;
            sum = X3Point(0, 0, 0);
            count = 0;
            break;
        default:
            sum = X3Point(0, 0, 0);
            count = 0;
            break;
        }
    }
    // The last contour has no rapid behind it to close it.
    closeMarker();

    const double scale = cnc ? cnc->hpgl_scale : 1;
    const double offsetX = cnc ? cnc->hpgl_offset_x : 0;
    const double offsetY = cnc ? cnc->hpgl_offset_y : 0;
    programLines << crlf(QStringLiteral("M397"));
    QVector<X3Point> written;
    for (const X3Point &m : qAsConst(markers)) {
        // Of markers less than 1.0 apart in drawing units, before scaling, the first one stays.
        // With x at 0, 0.6 and 1.2 the second is dropped and the third is written, as dropped
        // markers are not compared. The first marker passes because the list is still empty.
        const bool apart = std::all_of(written.cbegin(), written.cend(), [&](const X3Point &w) {
            return std::hypot(w.x - m.x, w.y - m.y) >= 1.0;
        });
        if (!apart)
            continue;
        programLines << QString::asprintf("G0 X%8.3f Y%8.3f\r\n",
                                          (m.x - originX) * scale + offsetX,
                                          (m.y - originY) * scale + offsetY)
                     << crlf(QStringLiteral("M399"));
        written << m;
    }
    programLines << crlf(QStringLiteral("M398"));
}

// Writes one layer from tool change to exit. Knives with a side selection take their contours from
// the prepared cuts; the other technologies walk the move list.
void HPGLPensWidget::writeLayer(const QString &layer, double tolerance)
{
    using namespace generatejob;
    ZelCNC *cnc = zelCore();
    const double scale = cnc ? cnc->hpgl_scale : 1;
    const int t = getDxfTechnology(layer);
    fillVars();
    QStringList layers{layer};
    moveList = cdrMoveList(&layers, false, tolerance);
    // A layer without moves gets no tool change and no entry, just the exit lines of its
    // technology.
    if (moveList->isEmpty()) {
        makeLastLine(t);
        return;
    }
    const QString tool = getTool(layer, k45Reverse, k45DoublePass);
    // Each layer reckons its blade angle from 0, so the turn in makeFirstLine equals the layer's
    // first target angle, wrapped if C is free.
    knifeAngle = 0;
    if (cnc && cnc->laserDieBoard() != 0)
        programLines << QString::asprintf("G130 P%d\r\n", dieBoardTool);
    else if (!tool.isEmpty() && tool != QLatin1String("T0"))
        programLines << crlf(QStringLiteral("M06 ") + tool);

    // Must be 0 before makeFirstLine, which hands it to getNextAngle and then sets it to the first
    // segment still to be written.
    segmentIndex = 0;
    setTechnologyFeed(t);
    makeFirstLine(moveList->first(), t, segmentIndex);

    if (t == VKnifeIndex || t == KnifeL180Index) {
        if (sideSelection) {
            const bool v = t == VKnifeIndex;
            const QList<QCheckBox *> &sides = v ? sideSelection->sides45 : sideSelection->sides180;
            const QList<cut_k45_t *> &cuts = v ? k45Cuts : k180Cuts;
            const int row = rowOf(layer);
            // Check box i belongs to cut i, so both lists must keep the same order; the loop ends
            // with the shorter one.
            for (int i = 0; i < sides.size() && i < cuts.size(); ++i) {
                const cut_k45_t *cut = cuts.at(i);
                // Each layer cuts its own contours once.
                if (cut->row != row || cut->segments.isEmpty())
                    continue;
                const bool reversed = sides.at(i)->isChecked();
                // A reversed cut starts at the end of its last segment. For A to B and B to C the
                // rapid goes to C, followed by C to B and B to A: the order is turned round and
                // swap exchanges the ends of each segment copy.
                const KImport2D *from = reversed ? cut->segments.last() : cut->segments.first();
                KImport2D rapid(*from);
                rapid.action = KImport2D::Rapid;
                rapid.start = rapid.end = reversed ? from->end : from->start;
                // In makeLine this rapid also sets off the full pass for the cut collected before
                // it, so it has to come ahead of the new segments.
                makeLine(&rapid, scale, t);
                for (int k = 0; k < cut->segments.size(); ++k) {
                    KImport2D s(*cut->segments.at(reversed ? cut->segments.size() - 1 - k : k));
                    if (reversed)
                        s.swap();
                    makeLine(&s, scale, t);
                }
            }
        }
        // Cuts the last collected contour, which no further rapid would release.
        if (t == VKnifeIndex)
            makeFullPassK45(scale);
        else
            makeFullPassK180(scale);
        makeLastLine(t);
        return;
    }

    setTechnologyFeed(t);
    // If the entry has used up the only move, the index lies past the end; currentPoint then
    // avoids reading outside the list, and the loop does not run.
    X3Point reference = segmentIndex < moveList->size() ? moveList->at(segmentIndex)->start
                                                        : currentPoint;
    for (int i = segmentIndex; i < moveList->size(); ++i) {
        KImport2D *s = moveList->at(i);
        if (s->action != KImport2D::Rapid) {
            const double gap = std::sqrt(std::pow(s->start.x - reference.x, 2) +
                                         std::pow(s->start.y - reference.y, 2) +
                                         std::pow(s->start.z - reference.z, 2));
            // Only logged; no rapid is inserted and the segment is written as it is.
            if (gap > 0.001)
                qDebug() << "Need to Add G0!!!!" << i << reference.x << reference.y
                         << s->start.x << s->start.y << " Distance::" << gap
                         << " Action::" << s->action;
        }
        segmentIndex = i;
        makeLine(s, scale, t);
        reference = s->end;
    }

    const double offsetX = cnc ? cnc->hpgl_offset_x : 0;
    const double offsetY = cnc ? cnc->hpgl_offset_y : 0;
    switch (t) {
    case 0:
        programLines << crlf(QStringLiteral("M74"));
        break;
    case 1:
        programLines << crlf(QStringLiteral("M05"));
        break;
    case 2:
        programLines << crlf(QStringLiteral("M21"));
        break;
    case 3:
        // The last contour still waits in contourSegments. Its passes must come before
        // makeLastLine, which lifts the tool and stops the spindle.
        make2ndPassM3C_dxf(&contourSegments, scale, originX, originY, offsetX, offsetY);
        break;
    case 5:
        make2ndPassPocket_dxf(&contourSegments, scale, originX, originY, offsetX, offsetY);
        break;
    case 17:
        programLines << crlf(QStringLiteral("M8"));
        break;
    case 18:
        programLines << crlf(QStringLiteral("M76"));
        break;
    case 19:
        programLines << crlf(cnc && cnc->laserDieBoard() != 0 ? QStringLiteral("M74")
                                                              : QStringLiteral("G131 P0"));
        break;
    default:
        break;
    }
    makeLastLine(t);
}
