// The project processing worker, run on its own thread as the CAM screen runs it: the early
// exits, the placement beside the project, the undo record, re-processing with its lead and
// sequence rules, the aborts, the progress, the reports held until the run's thread has ended,
// and the road from a DXF drawing to the plasma program.
#include "nestrun.h"
#include "ownedlist.h"
#include "partbuilders.h"
#include "programparser.h"
#include "projectrig.h"

#include <cam/dxf/kdxf.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/khpgl.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/kselectedpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cam/plasmajob.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

bool near(double a, double b, double tol = 1e-9)
{
    return std::abs(a - b) <= tol;
}

// The distance from p to the arc about c from a to b (counter-clockwise when ccw).
double distanceToArc(QPointF p, QPointF c, QPointF a, QPointF b, bool ccw)
{
    const double r = std::hypot(a.x() - c.x(), a.y() - c.y());
    const double a0 = std::atan2(a.y() - c.y(), a.x() - c.x());
    double sweep = std::atan2(b.y() - c.y(), b.x() - c.x()) - a0;
    if (ccw && sweep <= 0)
        sweep += 2 * Pi;
    if (!ccw && sweep >= 0)
        sweep -= 2 * Pi;
    double at = std::atan2(p.y() - c.y(), p.x() - c.x()) - a0;
    if (ccw && at < 0)
        at += 2 * Pi;
    if (!ccw && at > 0)
        at -= 2 * Pi;
    if (std::abs(at) <= std::abs(sweep))
        return std::abs(std::hypot(p.x() - c.x(), p.y() - c.y()) - r);
    return std::min(std::hypot(p.x() - a.x(), p.y() - a.y()),
                    std::hypot(p.x() - b.x(), p.y() - b.y()));
}

double distanceToLine(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    const QPointF f = a + t * d;
    return std::hypot(p.x() - f.x(), p.y() - f.y());
}

// The distance from p to a closed path of lines and bulge arcs.
double distanceToPath(QPointF p, const KContour *path)
{
    double best = std::numeric_limits<double>::infinity();
    const int n = path->vertices.size();
    for (int i = 0; i < n; ++i) {
        const cavc_vertex &v = path->vertices[i];
        const cavc_vertex &w = path->vertices[(i + 1) % n];
        const QPointF a(v.x, v.y), b(w.x, w.y);
        if (std::abs(v.bulge) < 1e-9) {
            best = std::min(best, distanceToLine(p, a, b));
            continue;
        }
        // The centre lies left of the chord for a positive bulge, at (1 - b^2) / 4b chords.
        const QPointF m = (a + b) / 2;
        const QPointF left(-(b.y() - a.y()), b.x() - a.x());
        const QPointF c = m + left * ((1 - v.bulge * v.bulge) / (4 * v.bulge));
        best = std::min(best, distanceToArc(p, c, a, b, v.bulge > 0));
    }
    return best;
}

// The distance from p to a lead: the line P0-P1, the arc from P1 to C about Xc and, for a lead
// with a lead-out, the arc from C to P3; all turn left.
double distanceToLead(QPointF p, const KLead *lead)
{
    const QPointF p0(lead->x0, lead->y0), p1(lead->x1, lead->y1), c(lead->x2, lead->y2);
    const QPointF xc(lead->xc, lead->yc), p3(lead->x3, lead->y3);
    double best = std::min(distanceToLine(p, p0, p1), distanceToArc(p, xc, p1, c, true));
    if (lead->type == 0)
        best = std::min(best, distanceToArc(p, xc, c, p3, true));
    return best;
}

// The distance from p to the rectangle's outline.
double distanceToRect(QPointF p, const QRectF &r)
{
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i)
        best = std::min(best, distanceToLine(p, corners[i], corners[(i + 1) % 4]));
    return best;
}

// One cutting move of a program: its end point, and for an arc its midpoint; the entry it
// belongs to (counted by the torch-on codes before it).
struct Move {
    int entry;
    QPointF point;
    QString line;
};

// The end points of every G1, G2 and G3 move (and of every G0 with `rapids`), and
// `arcSamples` points spread evenly along every arc (the midpoint by default), from its start,
// I, J and its direction.
QVector<Move> cuttingMoves(const QByteArray &program, bool rapids = false, int arcSamples = 1)
{
    static const QRegularExpression word(QStringLiteral("([GXYIJ])(-?[0-9.]+)"));
    QVector<Move> moves;
    QPointF at(0, 0);
    int entry = -1;
    for (const QString &raw : QString::fromLatin1(program).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("M71")) {
            ++entry;
            continue;
        }
        int motion = -1;
        double x = at.x(), y = at.y(), i = 0, j = 0;
        auto it = word.globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            const double v = m.captured(2).toDouble();
            const QChar letter = m.captured(1).at(0);
            if (letter == QLatin1Char('G') && v >= 0 && v <= 3)
                motion = int(v);
            else if (letter == QLatin1Char('X'))
                x = v;
            else if (letter == QLatin1Char('Y'))
                y = v;
            else if (letter == QLatin1Char('I'))
                i = v;
            else if (letter == QLatin1Char('J'))
                j = v;
        }
        const QPointF end(x, y);
        if (motion >= 1 || (rapids && motion == 0)) {
            moves.append({entry, end, line});
            if (motion >= 2) {
                const QPointF c = at + QPointF(i, j);
                const double r = std::hypot(i, j);
                const double a0 = std::atan2(at.y() - c.y(), at.x() - c.x());
                double sweep = std::atan2(end.y() - c.y(), end.x() - c.x()) - a0;
                if (motion == 3 && sweep <= 1e-12)
                    sweep += 2 * Pi;
                if (motion == 2 && sweep >= -1e-12)
                    sweep -= 2 * Pi;
                for (int k = 1; k <= arcSamples; ++k) {
                    const double along = a0 + k * sweep / (arcSamples + 1);
                    moves.append({entry, c + r * QPointF(std::cos(along), std::sin(along)),
                                  line + QStringLiteral(" (on the arc)")});
                }
            }
        }
        if (motion >= 0)
            at = end;
    }
    return moves;
}

// Every point the program moves the torch to, rapids included (pierce points), and seven
// points along each arc.
QVector<QPointF> programPoints(const QByteArray &program)
{
    QVector<QPointF> points;
    for (const Move &move : cuttingMoves(program, true, 7))
        points.append(move.point);
    return points;
}

QString pointText(QPointF p)
{
    return QString::asprintf("(%.6f, %.6f)", p.x(), p.y());
}

QVector<KImportPart *> *g_abortParts = nullptr;

// Asks the worker to stop at the first trial on the second project part's paths.
void abortOnSecondPart(const KContour *path)
{
    if (!g_abortParts || g_abortParts->size() < 2)
        return;
    if (g_abortParts->at(1)->OutContours.contains(const_cast<KContour *>(path)))
        kproject_processing_abort_request.store(1, std::memory_order_release);
}

} // namespace

class TstKProjectProcess : public QObject
{
    Q_OBJECT

private slots:
    void earlyExitChangesNothing_data();
    void earlyExitChangesNothing();
    void emptyImportsAddNothing_data();
    void emptyImportsAddNothing();
    void degeneratePartsEndCleanly();
    void placesBesideProject_data();
    void placesBesideProject();
    void recordsUndoStep();
    void kerfChangeRebuildsLockedLeads_data();
    void kerfChangeRebuildsLockedLeads();
    void reprocessKeepsMatchingSequence();
    void reprocessRebuildsBrokenSequence();
    void reprocessDropsStepsOfChangedParts_data();
    void reprocessDropsStepsOfChangedParts();
    void abortBeforePlacementKeepsProject();
    void abortDuringLeadsKeepsNewParts();
    void progressRisesToHundred();
    void reportsComeAfterTheThread();
    void plateBecomesProgram();
    void plateGivesSameProgramTwice();
    void partsOffSheetLeftOutOfProgram();
    void smallHolesNamedOnce();
    void drawingsCutOnSheet_data();
    void drawingsCutOnSheet();

private:
    QByteArray plateProgram(Project &project);
};

void TstKProjectProcess::earlyExitChangesNothing_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("withList");
    QTest::newRow("scale below 1e-6") << 9e-7 << true;
    QTest::newRow("no project list") << 1.0 << false;
}

// Before any work: partsDone() and finished(), the run counted by its start alone (the worker
// counts none), the project as it was.
void TstKProjectProcess::earlyExitChangesNothing()
{
    QFETCH(double, scale);
    QFETCH(bool, withList);
    Project project;
    project.parts->append(squareOf(0, 0, 10, true));
    const int run = kprojectprocess_id.load();
    QVector<KImportPart *> imported{squareOf(50, 50, 10, true)};
    QVERIFY(project.run(scale, withList ? project.parts : nullptr, &imported));
    qDeleteAll(imported);
    QCOMPARE(project.partsDone, 1);
    QCOMPARE(project.partsUpdated, 0);
    QCOMPARE(kprojectprocess_id.load(), run + 1);
    QCOMPARE(project.parts->size(), 1);
    QVERIFY(project.parts->first()->OutContours.isEmpty());
    QVERIFY(UndoList.isEmpty());
    QCOMPARE(project.max, QPointF(0, 0));
}

void TstKProjectProcess::emptyImportsAddNothing_data()
{
    QTest::addColumn<int>("imports"); // -1 no list, else that many parts without segments
    QTest::addColumn<int>("undoRecords");
    QTest::newRow("no import list") << -1 << 0;
    QTest::newRow("empty import list") << 0 << 0;
    QTest::newRow("parts without segments") << 3 << 1;
}

// Nothing joins the project; an import of parts that all lose their copies still records its
// (empty) undo step, as the worker gets that far.
void TstKProjectProcess::emptyImportsAddNothing()
{
    QFETCH(int, imports);
    QFETCH(int, undoRecords);
    Project project;
    KImportPart *kept = squareOf(0, 0, 10, true);
    project.parts->append(kept);
    QVector<KImportPart *> imported;
    for (int i = 0; i < imports; ++i)
        imported.append(new KImportPart(1, QStringLiteral("0")));
    QVERIFY(project.run(1.0, project.parts, imports < 0 ? nullptr : &imported));
    qDeleteAll(imported);
    QCOMPARE(*project.parts, QVector<KImportPart *>{kept});
    QCOMPARE(UndoList.size(), undoRecords);
    if (undoRecords > 0) {
        QCOMPARE(UndoList.first()->type, 6);
        QVERIFY(UndoList.first()->parts.isEmpty());
    }
}

// An open stroke, a closed part of no area and a part without segments beside a square: the
// run ends, the project's own part stays, and every project part is listed once.
void TstKProjectProcess::degeneratePartsEndCleanly()
{
    Project project;
    KImportPart *kept = squareOf(0, 0, 10, true);
    project.parts->append(kept);
    auto *open = new KImportPart(1, QStringLiteral("0"));
    open->appendCmd(lineOf(0, 0, 5, 0));
    open->appendCmd(lineOf(5, 0, 5, 5));
    auto *flat = new KImportPart(1, QStringLiteral("0"));
    flat->appendCmd(lineOf(0, 0, 5, 0));
    flat->appendCmd(lineOf(5, 0, 0, 0));
    flat->closed = true;
    QVERIFY(project.add({open, flat, new KImportPart(1, QStringLiteral("0")),
                         squareOf(20, 0, 10, false)}));
    QVERIFY(project.parts->contains(kept));
    QVector<KImportPart *> sorted = *project.parts;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    QVERIFY(project.parts->size() >= 2);
}

void TstKProjectProcess::placesBesideProject_data()
{
    QTest::addColumn<bool>("withProjectPart");
    QTest::addColumn<bool>("onSheet");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("bottom");
    // An empty project at the origin: the left edge at its right edge 0, no gap.
    QTest::newRow("empty project") << false << false << 0.0 << 0.0;
    // Right edge 100, bottom 0: 100 + 2 x kerf 1 + distance 0.2.
    QTest::newRow("right edge at 100") << true << false << 102.2 << 0.0;
    // On a sheet the first drawing keeps kerf 1 + lead size 8 from its left and lower edges,
    // room for its cut paths and leads.
    QTest::newRow("empty project on a sheet") << false << true << 9.0 << 9.0;
    // Later drawings go beside the project as before.
    QTest::newRow("right edge at 100 on a sheet") << true << true << 102.2 << 0.0;
}

void TstKProjectProcess::placesBesideProject()
{
    QFETCH(bool, withProjectPart);
    QFETCH(bool, onSheet);
    QFETCH(double, left);
    QFETCH(double, bottom);
    Project project;
    if (onSheet) {
        project.core.nestSheetWidth = 3000;
        project.core.nestSheetHeight = 1500;
    }
    if (withProjectPart)
        project.parts->append(polygonOf({{0, 0}, {0, 40}, {100, 40}, {100, 0}}));
    QVERIFY(project.add({squareOf(500, -30, 20, true), squareOf(530, -30, 10, true)}));
    QCOMPARE(project.parts->size(), withProjectPart ? 3 : 2);
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    for (int i = withProjectPart ? 1 : 0; i < project.parts->size(); ++i)
        project.parts->at(i)->fillBound(&lo, &hi);
    QVERIFY2(near(lo.x(), left) && near(lo.y(), bottom), qPrintable(pointText(lo)));
    // The new parts keep their places among themselves: 40 wide, 20 high.
    QVERIFY2(near(hi.x(), left + 40) && near(hi.y(), bottom + 20), qPrintable(pointText(hi)));
    // The project's box takes them in.
    QVERIFY2(near(project.max.x(), left + 40), qPrintable(pointText(project.max)));
    const QPointF min = withProjectPart ? QPointF(0, 0) : QPointF(left, bottom);
    QVERIFY2(near(project.min.x(), min.x()) && near(project.min.y(), min.y()),
             qPrintable(pointText(project.min)));
}

// One record of type 6 naming the added parts in their project order; the redo steps are
// released; the project is marked changed; the added-parts list gets the same parts.
void TstKProjectProcess::recordsUndoStep()
{
    Project project;
    auto *earlier = new KUndoRecord;
    UndoList.append(earlier);
    RedoList.append(new KUndoRecord);
    RedoList.append(new KUndoRecord);
    KCamProject::Changed.store(false);
    QVector<KImportPart *> added;
    QVERIFY(project.add({squareOf(0, 0, 10, true), squareOf(20, 0, 10, true)},
                        [&added](KProjectProcess &worker) { worker.addedParts = &added; }));
    QVERIFY(RedoList.isEmpty());
    QCOMPARE(UndoList.size(), 2);
    QCOMPARE(UndoList.first(), earlier);
    const KUndoRecord *record = UndoList.last();
    QCOMPARE(record->type, 6);
    QVector<KImportPart *> named;
    for (const KSelectedPart &entry : record->parts) {
        named << entry.part;
        QVERIFY(entry.SelectedContours.isEmpty() && !entry.lead);
    }
    QCOMPARE(named, *project.parts);
    QCOMPARE(added, *project.parts);
    QVERIFY(KCamProject::Changed.load());
}

void TstKProjectProcess::kerfChangeRebuildsLockedLeads_data()
{
    QTest::addColumn<double>("kerf");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("kerf 1.002") << 1.002 << true;
    QTest::newRow("kerf 0.998") << 0.998 << true;
    QTest::newRow("kerf 1.0005") << 1.0005 << false;
}

// A kerf moved by more than 0.001 rebuilds the operator's locked leads; a smaller move keeps
// them (and their marks) while the cut paths follow the new kerf.
void TstKProjectProcess::kerfChangeRebuildsLockedLeads()
{
    QFETCH(double, kerf);
    QFETCH(bool, rebuilt);
    Project project;
    QVERIFY(project.add({squareOf(0, 0, 40, true)}));
    KImportPart *part = project.parts->first();
    QCOMPARE(part->leads.size(), 1);
    part->leads.first()->locked = true;
    part->leads.first()->idx = 77;
    project.core.camImportKerf = kerf;
    QVERIFY(project.reprocess());
    QCOMPARE(project.parts->size(), 1);
    QCOMPARE(part->leads.size(), 1);
    QCOMPARE(part->leads.first()->locked, !rebuilt);
    QCOMPARE(part->leads.first()->idx, rebuilt ? -1 : 77);
    QCOMPARE(part->kerf, kerf);
    // The cut path lies the new kerf outside the square.
    for (const cavc_vertex &v : part->OutContours.first()->vertices)
        QVERIFY2(near(distanceToRect({v.x, v.y}, QRectF(0, 0, 40, 40)), kerf, 1e-6),
                 qPrintable(pointText({v.x, v.y})));
}

// Every entry still matches its path: the operator's order (here reversed) stays.
void TstKProjectProcess::reprocessKeepsMatchingSequence()
{
    Project project;
    QVERIFY(project.add({squareOf(0, 0, 10, true), squareOf(20, 0, 10, true)}));
    QCOMPARE(SequenceList.size(), 2);
    std::reverse(SequenceList.begin(), SequenceList.end());
    const QList<KSequencePart *> order = SequenceList;
    QVERIFY(project.reprocess());
    QCOMPARE(SequenceList, order);
    QCOMPARE(SequenceList.at(0)->part, project.parts->at(1));
    QCOMPARE(SequenceList.at(1)->part, project.parts->at(0));
    QCOMPARE(SequenceList.at(0)->path, project.parts->at(1)->OutContours.first());
}

// The second entry names a path its part no longer has: the whole sequence is made again in
// part order, the first entry included.
void TstKProjectProcess::reprocessRebuildsBrokenSequence()
{
    Project project;
    QVERIFY(project.add({squareOf(0, 0, 10, true), squareOf(20, 0, 10, true)}));
    std::reverse(SequenceList.begin(), SequenceList.end());
    SequenceList.at(1)->path_id = 5;
    QVERIFY(project.reprocess());
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(SequenceList.at(0)->part, project.parts->at(0));
    QCOMPARE(SequenceList.at(1)->part, project.parts->at(1));
    QCOMPARE(SequenceList.at(1)->path_id, 0);
}

void TstKProjectProcess::reprocessDropsStepsOfChangedParts_data()
{
    QTest::addColumn<bool>("joined");
    QTest::newRow("paths and leads remade") << false;
    QTest::newRow("two open parts joined") << true;
}

// A re-processing run that joins project parts (one of them destroyed) empties both undo
// lists, so that no record names the destroyed part; one that only remade paths and leads
// keeps them.
void TstKProjectProcess::reprocessDropsStepsOfChangedParts()
{
    QFETCH(bool, joined);
    Project project;
    QVERIFY(project.add({squareOf(0, 0, 10, true)}));
    if (joined) {
        auto *a = new KImportPart(2, QString());
        a->appendCmd(lineOf(50, 0, 60, 0));
        auto *b = new KImportPart(3, QString());
        b->appendCmd(lineOf(60, 0, 60, 10));
        *project.parts << a << b;
    }
    const int before = project.parts->size();
    RedoList.append(new KUndoRecord);
    QCOMPARE(UndoList.size(), 1);
    QVERIFY(project.reprocess());
    QCOMPARE(project.parts->size(), joined ? before - 1 : before);
    QCOMPARE(UndoList.size(), joined ? 0 : 1);
    QCOMPARE(RedoList.size(), joined ? 0 : 1);
}

// Asked to stop once the copies are joined: finished() alone, the copies released (the
// sanitizer builds see a leak or a double release), the project, its box and the undo list
// as they were.
void TstKProjectProcess::abortBeforePlacementKeepsProject()
{
    Project project;
    KImportPart *kept = squareOf(0, 0, 10, true);
    project.parts->append(kept);
    QVERIFY(project.add({squareOf(0, 0, 5, true), squareOf(10, 0, 5, true)},
                        [](KProjectProcess &worker) {
                            worker.stepHook = [](int step) {
                                if (step == 7)
                                    kproject_processing_abort_request.store(1);
                            };
                        }));
    QCOMPARE(project.partsDone, 0);
    QCOMPARE(project.partsUpdated, 0);
    QCOMPARE(*project.parts, QVector<KImportPart *>{kept});
    QVERIFY(kept->OutContours.isEmpty());
    QVERIFY(UndoList.isEmpty());
    QVERIFY(SequenceList.isEmpty());
    QCOMPARE(kproject_processing.load(), 0);
}

// Asked to stop while the second part's lead is searched: finished() without partsUpdated(),
// the three new parts stay in the project with their cut paths; the first has its lead, the
// second the zero-size lead of the failed search, the third, not reached, none; the sequence
// is not made.
void TstKProjectProcess::abortDuringLeadsKeepsNewParts()
{
    Project project;
    g_abortParts = project.parts;
    LeadSearchTrialHook = abortOnSecondPart;
    QVERIFY(project.add(
        {squareOf(0, 0, 20, true), squareOf(40, 0, 20, true), squareOf(80, 0, 20, true)}));
    LeadSearchTrialHook = nullptr;
    g_abortParts = nullptr;
    QCOMPARE(project.partsDone, 1); // the cut paths' partsDone()
    QCOMPARE(project.partsUpdated, 0);
    QCOMPARE(project.parts->size(), 3);
    for (KImportPart *part : qAsConst(*project.parts))
        QCOMPARE(part->OutContours.size(), 1);
    QCOMPARE(project.parts->at(0)->leads.size(), 1);
    QCOMPARE(project.parts->at(0)->leads.first()->radius0, 4.0);
    QCOMPARE(project.parts->at(1)->leads.size(), 1);
    QCOMPARE(project.parts->at(1)->leads.first()->radius0, 0.0);
    QVERIFY(project.parts->at(2)->leads.isEmpty());
    QCOMPARE(UndoList.size(), 1);
    QCOMPARE(UndoList.first()->parts.size(), 3);
    QVERIFY(SequenceList.isEmpty());
    QCOMPARE(kproject_processing.load(), 0);
}

// Over 50 parts the progress starts at 0, ends at 100 and never falls.
void TstKProjectProcess::progressRisesToHundred()
{
    Project project;
    QVector<KImportPart *> imported;
    for (int i = 0; i < 50; ++i)
        imported.append(squareOf(15 * (i % 10), 15 * (i / 10), 10, true));
    QVERIFY(project.add(imported));
    const QVector<int> &progress = project.progress;
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), 100);
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i) >= progress.at(i - 1));
}

// The reports come only once the run's thread has ended, each reading every lead: the run is
// clean under the thread sanitizer, and what every report read is the final state.
void TstKProjectProcess::reportsComeAfterTheThread()
{
    Project project;
    QVector<KImportPart *> imported;
    for (int i = 0; i < 20; ++i) {
        imported.append(squareOf(60 * i, 0, 50, false));
        imported.append(circleOf(60 * i + 25, 25, 10));
    }
    QVERIFY(project.add(imported));
    double sum = 0.0;
    int count = 0;
    for (KImportPart *part : qAsConst(*project.parts)) {
        QCOMPARE(part->children ? part->children->size() : 0, 1);
        for (KImportPart *p : {part, part->children->first()}) {
            for (const KLead *lead : qAsConst(p->leads)) {
                sum += lead->x0 + lead->y0 + lead->x1 + lead->y1 + lead->x2 + lead->y2 +
                       lead->x3 + lead->y3 + lead->radius0;
                ++count;
            }
        }
    }
    QCOMPARE(count, 40);
    QCOMPARE(project.partsUpdated, 1);
    QCOMPARE(project.partsDone, 2);
    QCOMPARE(project.leadCount, count);
    QCOMPARE(project.leadSum, sum);
}

QByteArray TstKProjectProcess::plateProgram(Project &project)
{
    KDxf walker;
    if (!walker.openDxf(QStringLiteral(ZEL_TEST_DATA "/dxf/plate.dxf")))
        return QByteArray();
    QStringList layers = cdrLayers();
    OwnedList list(createPartList(&layers, 0.0001, true));
    if (!project.add(*list.list))
        return QByteArray();
    list.list->clear(); // released by add
    return parsedProgram(
        PlasmaJob::programText(SequenceList, QPointF(0, 0), {}, {}, KCamProject::Parts));
}

// The drawing of a 100 x 50 plate with a hole of radius 10 at (50, 25), kerf 1, lead size 8,
// the kerf side external: the hole is cut first on a circle of radius 9 with its lead inside,
// then the outline 1 outside the plate with its lead outside; every cutting move lies on the
// entry's path or lead; the program is the one derived by hand in plasma/plate.md.
void TstKProjectProcess::plateBecomesProgram()
{
    Project project;
    const QByteArray program = plateProgram(project);
    QVERIFY(!program.isEmpty());
    QCOMPARE(SequenceList.size(), 2);
    const KSequencePart *hole = SequenceList.at(0);
    const KSequencePart *outline = SequenceList.at(1);
    QVERIFY(hole->part && outline->part);
    QCOMPARE(hole->part->external_count, 1);
    QCOMPARE(outline->part->external_count, 0);
    QVERIFY(outline->part->children && outline->part->children->contains(hole->part));

    for (const cavc_vertex &v : hole->path->vertices)
        QVERIFY2(near(std::hypot(v.x - 50, v.y - 25), 9, 1e-3), qPrintable(pointText({v.x, v.y})));
    QVERIFY(hole->lead);
    for (QPointF p : {QPointF(hole->lead->x0, hole->lead->y0),
                      QPointF(hole->lead->x1, hole->lead->y1)})
        QVERIFY2(std::hypot(p.x() - 50, p.y() - 25) < 9, qPrintable(pointText(p)));

    const QRectF plate(0, 0, 100, 50);
    for (const cavc_vertex &v : outline->path->vertices)
        QVERIFY2(near(distanceToRect({v.x, v.y}, plate), 1, 1e-3) && !plate.contains(v.x, v.y),
                 qPrintable(pointText({v.x, v.y})));
    QVERIFY(outline->lead);
    for (QPointF p : {QPointF(outline->lead->x0, outline->lead->y0),
                      QPointF(outline->lead->x1, outline->lead->y1)})
        QVERIFY2(distanceToRect(p, plate) > 1 && !plate.contains(p), qPrintable(pointText(p)));

    const QString text = QString::fromLatin1(program);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^M71\r$"),
                                           QRegularExpression::MultilineOption)),
             2);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^M74\r$"),
                                           QRegularExpression::MultilineOption)),
             2);
    const QVector<Move> moves = cuttingMoves(program);
    QVERIFY(!moves.isEmpty());
    for (const Move &move : moves) {
        QVERIFY2(move.entry == 0 || move.entry == 1, qPrintable(move.line));
        const KSequencePart *entry = SequenceList.at(move.entry);
        const double d = std::min(distanceToPath(move.point, entry->path),
                                  distanceToLead(move.point, entry->lead));
        QVERIFY2(d <= 1e-3, qPrintable(move.line + QStringLiteral(" at ") +
                                       pointText(move.point) + QString::asprintf(" off %g", d)));
    }

    QFile expected(QStringLiteral(ZEL_TEST_DATA "/plasma/plate.nc"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(program, expected.readAll());
}

// Each time into a fresh project: the same program.
void TstKProjectProcess::plateGivesSameProgramTwice()
{
    QByteArray first, second;
    {
        Project project;
        first = plateProgram(project);
    }
    {
        Project project;
        second = plateProgram(project);
    }
    QVERIFY(!first.isEmpty());
    QCOMPARE(second, first);
}

// 31 plates (100 x 50 with a hole of radius 10; kerf 1, lead size 8) nested on a 600 x 300
// sheet: the run reports those it could not place, which stay in the row below the sheet, in
// a level-1 message, and the program written afterwards leaves out every part not on the sheet
// (saying how many), so that every point it moves to lies on the sheet; the parts stay in the
// project.
void TstKProjectProcess::partsOffSheetLeftOutOfProgram()
{
    Project project;
    project.core.nestSheetWidth = 600;
    project.core.nestSheetHeight = 300;
    KDxf walker;
    QVERIFY(walker.openDxf(QStringLiteral(ZEL_TEST_DATA "/dxf/plate.dxf")));
    QStringList layers = cdrLayers();
    for (int i = 0; i < 31; ++i) {
        OwnedList list(createPartList(&layers, 0.0001, true));
        QVERIFY(project.add(*list.list));
        list.list->clear(); // released by add
    }
    QCOMPARE(project.parts->size(), 31);
    MessageCollector messages;
    knest_config_t config;
    config.mergeLines = false;
    int unplaced = -1;
    QVERIFY(nestAndFinish(config, project.parts, 7, &unplaced));
    int below = 0;
    for (const KImportPart *part : qAsConst(*project.parts)) {
        QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
        part->fillBound(&lo, &hi);
        if (hi.y() < 0)
            ++below;
    }
    QVERIFY2(below > 0, "the sheet holds every plate: the case shows nothing");
    QCOMPARE(unplaced, below);
    QCOMPARE(messages.texts().count(QStringLiteral("%1 parts did not fit on the sheet").arg(below)),
             1);

    messages.clear();
    const QByteArray program = parsedProgram(
        PlasmaJob::programText(SequenceList, QPointF(0, 0), {}, {}, KCamProject::Parts));
    const QRectF sheet(0, 0, 600, 300);
    int off = 0;
    for (const KImportPart *part : qAsConst(*project.parts))
        off += part->liesWithin(sheet) ? 0 : 1;
    // The placed parts' leads found room on the sheet: only the parts below it are left out.
    QCOMPARE(off, below);
    QCOMPARE(messages.texts(), QStringList{PlasmaJob::partsOffSheetMessage(off)});
    QCOMPARE(project.parts->size(), 31);
    const QVector<QPointF> points = programPoints(program);
    QVERIFY(!points.isEmpty());
    for (const QPointF &p : points)
        QVERIFY2(p.x() >= -1e-3 && p.y() >= -1e-3 && p.x() <= 600 + 1e-3 && p.y() <= 300 + 1e-3,
                 qPrintable(pointText(p)));
    const QString text = QString::fromLatin1(program);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^M71\r$"),
                                           QRegularExpression::MultilineOption)),
             2 * (31 - off));
}

// A 100 x 50 plate with two holes of diameter 3 and one of diameter 20, kerf 1: the small
// holes' cut paths (about 3.14 long) are below four kerfs, so they are not cut; one level-1
// message a run says how many and why, when the drawing is added and when it is processed
// again. The big hole and the outline are cut.
void TstKProjectProcess::smallHolesNamedOnce()
{
    Project project;
    const QString text = QStringLiteral("2 holes are not cut: their cut paths would be shorter "
                                        "than four kerfs or than the smallest contour");
    MessageCollector messages;
    QVERIFY(project.add({polygonOf({{0, 0}, {0, 50}, {100, 50}, {100, 0}}), circleOf(20, 25, 1.5),
                         circleOf(40, 25, 1.5), circleOf(70, 25, 10)}));
    QCOMPARE(project.parts->size(), 1);
    QCOMPARE(SequenceList.size(), 2);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().text, text);
    QCOMPARE(messages.messages().first().level, 1);
    messages.clear();
    QVERIFY(project.reprocess());
    QCOMPARE(messages.texts(), QStringList{text});
    QCOMPARE(SequenceList.size(), 2);
}

void TstKProjectProcess::drawingsCutOnSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("paths");
    // The full ellipse with six decimals and the 3 x 2 array of a 20 x 10 tab: seven parts.
    QTest::newRow("MINSERT and ellipse") << "dxf/minsert-ellipse.dxf" << 7 << 7;
    // Three layers named in code page 1252: two rectangles and a circle.
    QTest::newRow("code page layers") << "dxf/latin1-layers.dxf" << 3 << 3;
    // The plate with its hole.
    QTest::newRow("plate") << "dxf/plate.dxf" << 1 << 2;
    // A plotter file with scaling, a polygon and rectangles: the plate, its round hole and the
    // polygon's strokes as a triangular hole (the rectangles give nothing).
    QTest::newRow("plotter file") << "hpgl/scaled-shapes.plt" << 1 << 3;
}

// Real drawings through the worker to the plasma program on a 3000 x 1500 sheet, kerf 1,
// lead size 8: every part closed with its cut paths and a lead on each (radius 4 on the
// outlines), nothing
// left out, and every point the program moves to on the sheet.
void TstKProjectProcess::drawingsCutOnSheet()
{
    QFETCH(QString, file);
    QFETCH(int, parts);
    QFETCH(int, paths);
    Project project;
    project.core.nestSheetWidth = 3000;
    project.core.nestSheetHeight = 1500;
    const QString path = QStringLiteral(ZEL_TEST_DATA "/") + file;
    KDxf walker;
    KHpgl plotter;
    QVERIFY(file.endsWith(QLatin1String(".plt")) ? plotter.openHPGL(path) : walker.openDxf(path));
    QStringList layers = cdrLayers();
    OwnedList list(createPartList(&layers, 0.0001, true));
    QVERIFY(project.add(*list.list));
    list.list->clear(); // released by add
    QCOMPARE(project.parts->size(), parts);
    QCOMPARE(SequenceList.size(), paths);
    for (const KSequencePart *entry : qAsConst(SequenceList)) {
        QVERIFY(entry->part && entry->part->closed);
        QVERIFY(entry->path && entry->path->vertices.size() > 2);
        QVERIFY(entry->lead);
        // Outlines get the whole radius; a hole's lead may shrink to fit (by 0.7 a pass).
        if (entry->part->external_count == 0)
            QCOMPARE(entry->lead->radius0, 4.0);
        else
            QVERIFY(entry->lead->radius0 > 1);
    }
    MessageCollector messages;
    const QByteArray program = parsedProgram(
        PlasmaJob::programText(SequenceList, QPointF(0, 0), {}, {}, KCamProject::Parts));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString text = QString::fromLatin1(program);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^M71\r$"),
                                           QRegularExpression::MultilineOption)),
             paths);
    const QVector<QPointF> points = programPoints(program);
    QVERIFY(!points.isEmpty());
    for (const QPointF &p : points)
        QVERIFY2(p.x() >= -1e-3 && p.y() >= -1e-3 && p.x() <= 3000 + 1e-3 && p.y() <= 1500 + 1e-3,
                 qPrintable(pointText(p)));
    if (walker.generator())
        walker.generator()->resetDXF(); // the block definitions
    clearImportLayers();
}

ZEL_TEST(TstKProjectProcess)
#include "tst_kprojectprocess.moc"
