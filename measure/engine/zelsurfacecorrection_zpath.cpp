/*
 * Levels a job along its own path. One half picks probing points from the ends of the job's line
 * and arc moves and writes them out as a probing job; the other copies the job's records, shifts
 * their Z by the heights of a KHeightMap and has zelcnc write the result. The two halves share no
 * state: the heights reach applyZPath through its input.
 */
#include <measure/engine/zelsurfacecorrection.h>

#include <core/fileutils.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/kheightmap.h>
#include <nc/ksurfacecorrectioninput.h>
#include <nc/kpoint.h>
#include <nc/splitcmd.h>
#include <nc/zeljob.h>

#include <QDebug>

#include <algorithm>
#include <vector>

namespace
{

bool isPathMove(const QCmdRec *r)
{
    return r->code == QCmdRec::CodeLine || r->code == QCmdRec::CodeArc;
}

double nearestSquared(const std::vector<KPoint> &probes, const KPoint &p)
{
    double best = 1e99;
    for (const KPoint &q : probes)
        best = std::min(best, (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    return best;
}

QString moveLine(const char *motion, const KPoint &p)
{
    return QString::asprintf("G90 %s X%1.3f Y%1.3f\n", motion, p.x, p.y);
}

} // namespace

bool ZelSurfaceCorrection::generateZPath(QVector<QCmdRec *> *records, const QString &name) const
{
    if (!records || records->isEmpty() || !zelcnc)
        return false;
    const double step = zelcnc->getFVariable(8250);
    QStringList lines;
    std::vector<KPoint> probes;
    for (const QCmdRec *r : qAsConst(*records)) {
        if (!isPathMove(r))
            continue;
        // An empty list marks the first path move. Only that move has its start probed, and the
        // header goes out once; a job without lines or arcs leaves the list empty and writes no
        // file.
        if (lines.isEmpty()) {
            const KPoint first(iround(r->start.x), iround(r->start.y));
            lines << QStringLiteral("G21 G90 G91.1\n")
                  << QStringLiteral("M619 (Switch to Probe Tool)\n")
                  << QStringLiteral("G10 L80 P5740 Q1 (Start Height Map)\n")
                  << moveLine("G0", first) << QStringLiteral("M620(The first probe macro)\n")
                  << QStringLiteral("M180\n");
            probes.push_back(first);
        }
        const KPoint p(iround(r->end.x), iround(r->end.y));
        // The distance is taken to every probe so far, not just the last, so a path that comes
        // back near an old point is not probed there again. With a step of 10 and one probe at (0,
        // 0), an end at (6, 8) gives 100, which is not above 100, and is skipped; (6, 9) gives 117
        // and is probed.
        if (nearestSquared(probes, p) > step * step) {
            lines << moveLine("G1", p) << QStringLiteral("M180\n");
            probes.push_back(p);
        }
    }
    if (lines.isEmpty())
        return false;
    lines << QStringLiteral("M618 (Switch to Spindle Tool)\n") << QStringLiteral("M02\n");
    return write2file(lines, name);
}

bool ZelSurfaceCorrection::applyZPath(QVector<QCmdRec *> *records, const QString &name,
                                      const KSurfaceCorrectionInput &input, ZelJob *job) const
{
    if (!records)
        return false;
    splitCmd(records, 1.0);
    const KHeightMap *heights = &input.heights;
    qDebug() << "applyZPath()" << heights->points.size();
    if (!zelcnc || heights->points.isEmpty())
        return false;
    const double offset = input.pathOffset;
    // Equal X and Y get an equal shift, so moves that met before still meet. A Z of -1 with a
    // height of 0.12 and an offset of 0.05 becomes -0.83.
    auto correct = [heights, offset](ZelXPoint &p) { p.z += heights->getPoint(p.x, p.y) + offset; };
    QVector<QCmdRec *> corrected;
    corrected.reserve(records ? records->size() : 0);
    bool started = false;
    for (const QCmdRec *r : *records) {
        // Leaving the loop instead of returning keeps the qDeleteAll below in reach, so the copies
        // made so far are freed.
        if (input.cancelled())
            break;
        QCmdRec *copy = new QCmdRec(r);
        if (r->code == QCmdRec::CodeRapid) {
            if (started)
                correct(copy->start);
            // A move in machine coordinates goes where it is told.
            if (!r->state.machineCoords)
                correct(copy->end);
            started = true;
        } else if (isPathMove(r)) {
            if (started)
                correct(copy->start);
            correct(copy->end);
            started = true;
        } else if (started) {
            copy->start.z += heights->getPoint(copy->start.x, copy->start.y);
            copy->end.z = copy->start.z;
        }
        corrected.append(copy);
    }
    const bool written = !input.cancelled() &&
                         zelcnc->generateGCodes_FromPrg(&corrected, name, false, nullptr, true, job);
    qDeleteAll(corrected);
    return written;
}
