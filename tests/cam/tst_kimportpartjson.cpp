// The part's project file record: the pre-order of a part and its holes with their ids, no
// record without a core object, every stored field read back through a project file, the
// reader's rules for keys of the wrong type, bulges, path numbers, coordinates, segments and
// splines, and paths without vertices.
#include "partbuilders.h"

#include <cam/binaryjsonwriter.h>
#include <cam/kcamprojectfile.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// The project's bytes as the CAM page writes them (lead size and kerf 0).
QByteArray projectBytes(const QVector<KImportPart *> &parts, QList<KSequencePart *> &sequence,
                        QString *error = nullptr)
{
    // projectObject() takes the sequence by pointer and numbers the leads it names, so this call
    // changes the caller's objects: roundTrip() finds idx 2000001 + i on its own leads afterwards.
    // When the document cannot be represented the result is empty and the reason goes to error, as
    // saveFailureKeepsTheFile() checks.
    return KCamProjectFile::toBytes(KCamProjectFile::projectObject(0, 0, parts, &sequence), error);
}


QJsonDocument fixture(const char *name)
{
    // The fixtures lie below ZEL_TEST_DATA, a string literal set by the build. A file that cannot
    // be opened, or whose text does not parse, yields a null document, and its object() or array()
    // is simply empty. readsEveryKey() and segments() check for content first, so that a missing
    // fixture is not taken for a record without keys.
    QFile file(QStringLiteral(ZEL_TEST_DATA "/json/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

QJsonObject objectOf(const QByteArray &text)
{
    // Text that does not parse gives an empty object, the same as "{}". That is why tests such as
    // bulge(), pathNumbers() and parentId() check isEmpty() before reading: a slip in a
    // hand-written literal would otherwise look like a reader that ignores its keys.
    return QJsonDocument::fromJson(text).object();
}

KContour *pathOf(const QVector<cavc_vertex> &vertices)
{
    // The new path belongs to the caller, who here hands it to a part's OutContours or OutIslands.
    // The vertex list may be empty; emptyPathBetweenOthers() depends on that.
    auto *c = new KContour(true);
    c->vertices = vertices;
    return c;
}

// A lead with every stored field set apart from the others, and the fields that are not
// stored away from what KLead() gives.
KLead *leadWith(double base)
{
    // The ten coordinates step by 0.1 from base, so two swapped or shifted keys show up as a
    // difference. With base 17.5, x2 is 18.0 and y2 is 18.1. The field idx is left as KLead() sets
    // it, because the numbering is done by projectObject().
    auto *lead = new KLead;
    lead->x0 = base + 0.1;
    lead->y0 = base + 0.2;
    lead->x1 = base + 0.3;
    lead->y1 = base + 0.4;
    // x2 is the coordinate a sequence entry stores as "lead_x", so tests can tell leads apart by
    // base + 0.5: leadWith(11.5) appears as 12.0 in editedPartsFreedLeadsAreNotNumbered().
    lead->x2 = base + 0.5;
    lead->y2 = base + 0.6;
    lead->x3 = base + 0.7;
    lead->y3 = base + 0.8;
    lead->xc = base + 0.9;
    lead->yc = base + 1.0;
    lead->radius0 = 2.25;
    lead->radiusc = 1.5;
    lead->radius2 = 0.75;
    lead->angle = -0.5;
    lead->spin = -1;
    lead->pointer = 2;
    lead->is_middle = true;
    lead->type = 1;
    // From here on come fields that the record leaves out, apart from locked. They are moved off
    // their defaults so that roundTrip() can prove that the lead read back has the values of a new
    // KLead and not these.
    lead->style = 3;
    lead->external = true;
    lead->overcut = 1;
    lead->overcut_size = 40;
    lead->seg_start = {1, 2, 0.5};
    lead->seg_end = {3, 4, 0};
    // An unlocked lead is the interesting case, because saving writes "locked" as true whatever
    // the lead holds. unlockedLeadReadsLocked() relies on this value as its starting point.
    lead->locked = false;
    return lead;
}

QString differs(const char *what, double a, double b)
{
    // The comparison is exact on purpose: a double stored in the project must come back unchanged,
    // so no tolerance is allowed. The message prints six significant digits, so two values that
    // differ further down look alike in it although the test fails.
    return a == b ? QString() : QStringLiteral("%1: %2 against %3").arg(what).arg(a).arg(b);
}

QString comparePaths(const char *what, const QList<KContour *> &a, const QList<KContour *> &b)
{
    // The sizes are compared before the loops because a's indices are then used on b's lists;
    // without this a shorter b would be read past its end. Paths are matched by position, so the
    // same paths in another order count as a difference.
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 paths against %3").arg(what).arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i) {
        if (a[i]->vertices.size() != b[i]->vertices.size())
            return QStringLiteral("%1 %2: vertex count").arg(what).arg(i);
        for (int j = 0; j < a[i]->vertices.size(); ++j) {
            const cavc_vertex &u = a[i]->vertices[j];
            const cavc_vertex &v = b[i]->vertices[j];
            if (u.x != v.x || u.y != v.y || u.bulge != v.bulge)
                return QStringLiteral("%1 %2 vertex %3").arg(what).arg(i).arg(j);
        }
    }
    return {};
}

QString compareLeads(const KLead *a, const KLead *b)
{
    // Integers and booleans are widened to double so that one table and one loop serve the whole
    // lead. The conversion is exact for int, so an idx such as 2000001 loses nothing. Fields that
    // do not survive a save, such as style, overcut and locked, are absent here; roundTrip() holds
    // them against a new KLead.
    const double pairs[][2] = {{a->x0, b->x0},         {a->y0, b->y0},
                               {a->x1, b->x1},         {a->y1, b->y1},
                               {a->x2, b->x2},         {a->y2, b->y2},
                               {a->x3, b->x3},         {a->y3, b->y3},
                               {a->xc, b->xc},         {a->yc, b->yc},
                               {a->radius0, b->radius0}, {a->radiusc, b->radiusc},
                               {a->radius2, b->radius2}, {a->angle, b->angle},
                               {double(a->spin), double(b->spin)},
                               {double(a->pointer), double(b->pointer)},
                               {double(a->is_middle), double(b->is_middle)},
                               {double(a->type), double(b->type)},
                               {double(a->idx), double(b->idx)}};
    for (const auto &p : pairs) {
        if (p[0] != p[1])
            return QStringLiteral("a lead field: %1 against %2").arg(p[0]).arg(p[1]);
    }
    return {};
}

QString compareSegments(const KImport2D *a, const KImport2D *b)
{
    // The z values are left out because the record has none: projectPart() sets start.z to 2.5 on
    // its spline and 1.5 on its arc, and both read back as 0. Adding z to this table would make a
    // correct round trip fail.
    const double pairs[][2] = {{double(a->action), double(b->action)},
                               {double(a->numline), double(b->numline)},
                               {a->start.x, b->start.x},   {a->start.y, b->start.y},
                               {a->end.x, b->end.x},       {a->end.y, b->end.y},
                               {a->center.x, b->center.x}, {a->center.y, b->center.y},
                               {a->p1.x, b->p1.x},         {a->p1.y, b->p1.y},
                               {a->p2.x, b->p2.x},         {a->p2.y, b->p2.y},
                               {a->rx, b->rx},             {a->ry, b->ry},
                               {double(a->large_arc), double(b->large_arc)},
                               {double(a->sweep), double(b->sweep)},
                               {a->angle_rotate, b->angle_rotate}};
    for (const auto &p : pairs) {
        if (p[0] != p[1])
            return QStringLiteral("a segment field: %1 against %2").arg(p[0]).arg(p[1]);
    }
    // The two negations turn the pointers into booleans, so this catches one null and one set
    // pointer. After it both are null or both are set, which is why the next test needs to look at
    // a alone and t can be dereferenced further down.
    if (!a->spline != !b->spline)
        return QStringLiteral("one segment has a spline");
    if (!a->spline)
        return {};
    const K3Spline *s = a->spline;
    const K3Spline *t = b->spline;
    // The counts are compared apart from the lists because they are stored under their own keys
    // and need not agree with them. The fixture of readsEveryKey(), for instance, has nknots 8 and
    // an empty knots list.
    const double numbers[][2] = {{double(s->degree), double(t->degree)},
                                 {double(s->nknots), double(t->nknots)},
                                 {double(s->ncontrol), double(t->ncontrol)},
                                 {double(s->nfit), double(t->nfit)},
                                 {double(s->nb), double(t->nb)},
                                 {s->knotmax, t->knotmax},
                                 {double(s->swap_flag), double(t->swap_flag)}};
    for (const auto &p : numbers) {
        if (p[0] != p[1])
            return QStringLiteral("a spline field: %1 against %2").arg(p[0]).arg(p[1]);
    }
    // The points are compared by coordinates after a size check that keeps the index inside v. The
    // lambda serves the control points and the fit points alike.
    const auto samePoints = [](const QVector<cavc_point> &u, const QVector<cavc_point> &v) {
        if (u.size() != v.size())
            return false;
        for (int i = 0; i < u.size(); ++i) {
            if (u[i].x != v[i].x || u[i].y != v[i].y)
                return false;
        }
        return true;
    };
    if (!samePoints(s->control_list, t->control_list))
        return QStringLiteral("the control points");
    if (!samePoints(s->fit_list, t->fit_list))
        return QStringLiteral("the fit points");
    // QVector's comparison covers length, order and exact values in one step, so a single dropped
    // weight is enough to report a difference.
    if (s->knots != t->knots || s->weights != t->weights)
        return QStringLiteral("the knots or weights");
    return {};
}

// The first difference between two part trees in what the record stores; empty when none.
QString compareTrees(const KImportPart *a, const KImportPart *b)
{
    QString d;
    // part_id is not among the compared fields, because it is given out while saving; roundTrip()
    // checks the ids of the parts it read on its own.
    if (a->external_count != b->external_count || a->closed != b->closed ||
        a->layer != b->layer || a->layer_id != b->layer_id || a->clockwise != b->clockwise ||
        a->path_id != b->path_id)
        return QStringLiteral("the part fields of layer %1").arg(a->layer);
    // Each term assigns to d and then tests it, and the || stops at the first text that is not
    // empty. On entering the body d therefore holds the message of the field that failed, and the
    // later fields have not been looked at.
    if (!(d = differs("x3pmin.x", a->x3pmin.x(), b->x3pmin.x())).isEmpty() ||
        !(d = differs("x3pmin.y", a->x3pmin.y(), b->x3pmin.y())).isEmpty() ||
        !(d = differs("x3pmax.x", a->x3pmax.x(), b->x3pmax.x())).isEmpty() ||
        !(d = differs("x3pmax.y", a->x3pmax.y(), b->x3pmax.y())).isEmpty())
        return d;
    if (!(d = comparePaths("cut path", a->OutContours, b->OutContours)).isEmpty() ||
        !(d = comparePaths("island", a->OutIslands, b->OutIslands)).isEmpty())
        return d;
    if (a->leads.size() != b->leads.size())
        return QStringLiteral("the lead count");
    for (int i = 0; i < a->leads.size(); ++i) {
        if (!(d = compareLeads(a->leads[i], b->leads[i])).isEmpty())
            return d;
    }
    if (a->import_2d->size() != b->import_2d->size())
        return QStringLiteral("the segment count");
    for (int i = 0; i < a->import_2d->size(); ++i) {
        if (!(d = compareSegments(a->import_2d->at(i), b->import_2d->at(i))).isEmpty())
            return d;
    }
    // A part without holes may have a null children pointer, as readsEveryKey() shows for a part
    // just read, while another may hold an empty list. Both count as 0 here, and with 0 holes the
    // loop below does not touch the pointer.
    const int holesA = a->children ? a->children->size() : 0;
    const int holesB = b->children ? b->children->size() : 0;
    if (holesA != holesB)
        return QStringLiteral("the hole count of layer %1").arg(a->layer);
    for (int i = 0; i < holesA; ++i) {
        // Holes are paired by index, so their order under the parent has to survive the save as
        // well. The recursion carries the first difference found at a deeper level straight up to
        // the caller.
        if (!(d = compareTrees(a->children->at(i), b->children->at(i))).isEmpty())
            return d;
    }
    return {};
}

// A square part of side 40 from (dx, 0) with two square holes, on layer `name`: cut paths
// and islands written by hand, one lead per path, a spline segment beside the lines.
KImportPart *projectPart(const QString &name, double dx = 0)
{
    // The part returned belongs to the caller. The tests shift a second part by dx (100 in
    // roundTrip()), and since path starts and leads all derive from dx, no entry of one part can
    // be taken for an entry of the other.
    KImportPart *part = squareOf(dx, 0, 40, false);
    part->layer = name;
    part->layer_id = 3;
    part->path_id = 11;
    part->checkClockwise();
    auto *spline = new KImport2D(KImport2D::Spline);
    // initBezier3() must come before the lines that write through spline->spline, since the
    // constructor alone is not relied on to provide that object.
    spline->initBezier3({dx + 40, 0}, {dx + 45, 10}, {dx + 45, 30}, {dx + 40, 40});
    spline->numline = 77;
    spline->start.z = 2.5;
    spline->p1 = X3Point(dx + 45, 10, 0);
    spline->p2 = X3Point(dx + 45, 30, 0);
    // The fit points, their count and the swap flag are filled in by hand so that these keys carry
    // values worth comparing. nfit is kept at 3 to agree with the three points.
    spline->spline->fit_list = {{dx + 40, 0}, {dx + 44, 20}, {dx + 40, 40}};
    spline->spline->nfit = 3;
    spline->spline->swap_flag = 1;
    part->import_2d->append(spline);
    part->refreshSize();
    // An arc with every stored field apart from the others.
    auto *arc = new KImport2D(KImport2D::ArcCounterClockwise);
    arc->numline = 78;
    arc->start = X3Point(dx + 40, 40, 1.5);
    arc->end = X3Point(dx, 40, -1.5);
    arc->center = X3Point(dx + 20, 35, 0.5);
    arc->p1 = X3Point(dx + 1.5, 2.5, 0);
    arc->p2 = X3Point(dx + 3.5, 4.5, 0);
    arc->rx = 20.6;
    arc->ry = 20.5;
    arc->large_arc = 1;
    arc->sweep = 1;
    arc->angle_rotate = 0.125;
    part->import_2d->append(arc);
    // The first vertex, (dx - 1, -1), is the start by which the tests recognise this path; dx
    // 11.25 puts its x at 10.25. The bulges 0.25 and -0.5 lie inside the range the reader keeps,
    // so they must come back unchanged rather than as 0.
    part->OutContours.append(
        pathOf({{dx - 1, -1, 0}, {dx - 1, 41, 0.25}, {dx + 41, 41, 0}, {dx + 41, -1, -0.5}}));
    // The two islands start at dx + 5 and dx + 7, away from each other and from the cut path, so a
    // sequence entry attached to the wrong path is noticed by its first vertex.
    part->OutIslands.append(pathOf({{dx + 5, 5, 0}, {dx + 5, 6, 0}, {dx + 6, 6, 0}}));
    part->OutIslands.append(pathOf({{dx + 7, 7, 0.125}, {dx + 7, 8, 0}, {dx + 8, 8, 0}}));
    // The order matters: the first lead goes with the cut path and the next two with the islands
    // in their order. With dx 12.5 the bases are 11.5, 17.5 and 19.5, the same numbers that
    // editedPartsFreedLeadsAreNotNumbered() gives its new leads.
    part->leads = {leadWith(dx - 1), leadWith(dx + 5), leadWith(dx + 7)};
    // The holes span dx + 10 to dx + 15 and dx + 25 to dx + 30, so they lie apart inside the
    // square of side 40. They share one layer name and are told apart by their paths and leads.
    for (double x : {dx + 10.0, dx + 25.0}) {
        KImportPart *hole = squareOf(x, 10, 5, true);
        hole->layer = name + QStringLiteral("-hole");
        part->appendPart(hole);
        hole->refreshSize();
        // The hole's cut path starts at (x + 0.5, 10.5). Its lead below has x2 = x + 0.5 too, so
        // the first hole of a part at dx 0 is saved with both path_x and lead_x equal to 10.5.
        hole->OutContours.append(
            pathOf({{x + 0.5, 10.5, 0}, {x + 4.5, 10.5, 0}, {x + 4.5, 14.5, 0}}));
        hole->leads.append(leadWith(x));
    }
    return part;
}

} // namespace

// QtTest runs each private slot as a test and takes the rows for a slot from the slot of the same
// name ending in _data. A test that saves installs a core object through ScopedCoreObject first,
// because jsonSave() writes nothing without one; tests that only read do without. As the class
// with Q_OBJECT is defined in a .cpp file, its moc output has to be included at the end.
class TstKImportPartJson : public QObject
{
    Q_OBJECT

private slots:
    void preOrderIds();
    void noCoreObjectWritesNothing();
    void objectKeys();
    void readsEveryKey();
    void readingIgnoresExternal();
    void roundTrip();
    void unlockedLeadReadsLocked();
    void bulge_data();
    void bulge();
    void pathNumbers_data();
    void pathNumbers();
    void missingCoordinate_data();
    void missingCoordinate();
    void segments();
    void parentId_data();
    void parentId();
    void wrongTypesKeepFields();
    void emptyPathList();
    void emptyPathBetweenOthers();
    void rationalSpline();
    void malformedProjectReadsNothing();
    void saveFailureKeepsTheFile_data();
    void saveFailureKeepsTheFile();
    void diagnostics();
    // The project file object.
    void fileNames_data();
    void fileNames();
    void projectObjectIdsAndLeads();
    void rebuiltSequenceIsWritten();
    void editedPartsFreedLeadsAreNotNumbered();
    void startsOffTheIntegersLink();
    void projectKeysOfOtherTypes();

private:
    // One fake core serves the whole run, so a variable set in one test is still set in the next.
    // objectKeys() therefore puts variable 8751 back to 0 when it is done.
    FakeCoreBase m_core;
};

void TstKImportPartJson::preOrderIds()
{
    // The core object has to be in place before jsonSave() is called. The tree built below is part
    // with the children first and second, and inner inside first, which gives two levels and a
    // sibling that follows a subtree.
    ScopedCoreObject scope(&m_core);
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 100, false));
    KImportPart *first = squareOf(10, 10, 40, true);
    KImportPart *inner = squareOf(20, 20, 10, false);
    KImportPart *second = squareOf(60, 10, 20, true);
    first->layer = "first";
    inner->layer = "inner";
    second->layer = "second";
    first->appendPart(inner);
    part->appendPart(first);
    part->appendPart(second);

    QJsonArray out;
    int nextId = 1;
    part->jsonSave(out, nextId, 0);
    // nextId is left one past the last id used. Four records from 1 use 1 to 4, so the caller can
    // pass the value on and number the next part from 5 without a clash.
    QCOMPARE(nextId, 5);
    QCOMPARE(out.size(), 4);
    // Each pair is a record's own id and its parent's. Since a part is written before its holes,
    // inner gets 3 before second gets 4, and second points back to 1, not to the record just
    // before it.
    const int expected[4][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}};
    const char *layers[] = {"0", "first", "inner", "second"};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject obj = out[i].toObject();
        // The default -9 makes a missing or mistyped key fail. With toInt()'s usual 0 an absent
        // "parent_id" would pass for the outer part, whose parent really is 0.
        QCOMPARE(obj.value("part_id").toInt(-9), expected[i][0]);
        QCOMPARE(obj.value("parent_id").toInt(-9), expected[i][1]);
        QCOMPARE(obj.value("layer").toString(), QString(layers[i]));
        // external_count holds the nesting depth here: 0 for the outer part, 1 for first and
        // second, 2 for inner.
        QCOMPARE(obj.value("external_count").toInt(-9), i == 0 ? 0 : i == 2 ? 2 : 1);
    }

    // Appended behind what the array holds, numbering on from the caller's value.
    nextId = 1000000;
    // The parent id is taken from the caller and not worked out from the tree: second still hangs
    // below part, whose record has id 1, yet its new record says 77.
    second->jsonSave(out, nextId, 77);
    QCOMPARE(out.size(), 5);
    QCOMPARE(out[4].toObject().value("part_id").toInt(), 1000000);
    QCOMPARE(out[4].toObject().value("parent_id").toInt(), 77);
    QCOMPARE(nextId, 1000001);
}

void TstKImportPartJson::noCoreObjectWritesNothing()
{
    // With a null core object the save must leave both of its outputs alone, for the part and for
    // its hole. The array holds an element beforehand and nextId starts at 42, so clearing the
    // array or counting without writing would be seen as well.
    ScopedCoreObject scope(nullptr);
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 10, false));
    part->appendPart(squareOf(2, 2, 2, true));
    QJsonArray out;
    out.append(QStringLiteral("kept"));
    int nextId = 42;
    part->jsonSave(out, nextId, 0);
    QCOMPARE(nextId, 42);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].toString(), QStringLiteral("kept"));
}

void TstKImportPartJson::objectKeys()
{
    ScopedCoreObject scope(&m_core);
    // Three squares inside one another give the depths 0, 1 and 2, enough to see "external"
    // alternate in both directions.
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 100, false));
    part->appendPart(squareOf(10, 10, 20, true));
    part->children->at(0)->appendPart(squareOf(12, 12, 2, false));
    part->import_2d->first()->numline = 5;

    for (int side : {0, 1}) {
        m_core.setGVariable(8751, side);
        QJsonArray out;
        int nextId = 1;
        part->jsonSave(out, nextId, 0);
        QCOMPARE(out.size(), 3);
        for (int depth = 0; depth < 3; ++depth) {
            const QJsonObject obj = out[depth].toObject();
            // External: depth even with kerf side 0, odd with kerf side 1.
            QVERIFY(obj.value("external").isBool());
            // The two comparisons are compared with each other. For depth 1 and side 1 both are
            // false, so external is expected to be true; for depth 1 and side 0 one is true and
            // the other false, so it is expected to be false.
            QCOMPARE(obj.value("external").toBool(), (depth % 2 == 0) == (side == 0));
            // The key is spelled this way in the record, and files already saved carry it.
            // Correcting the spelling in the writer or the reader would lose the value of such
            // files, so the test also insists that the usual spelling is absent.
            QVERIFY(obj.contains("cloclwise"));
            QVERIFY(!obj.contains("clockwise"));
            QVERIFY(obj.value("out_paths").isArray());
            QVERIFY(obj.value("out_islands").isArray());
            QVERIFY(obj.value("leads").isArray());
            // The text form holds "layer" once per object.
            const QByteArray text = QJsonDocument(obj).toJson(QJsonDocument::Compact);
            // The closing quote is part of the text searched for, so "layer_id" is not counted
            // along with "layer".
            QCOMPARE(text.count("\"layer\""), 1);
            const QJsonArray segments = obj.value("import_2d").toArray();
            QCOMPARE(segments.size(), 4);
            const QJsonObject line = segments[0].toObject();
            // Comparing with a QJsonValue checks the type too: a segment without a spline must say
            // the boolean false, and neither a missing key nor the number 0 would do. The reader
            // takes the spline keys into account for the boolean true alone.
            QCOMPARE(line.value("spline"), QJsonValue(false));
            QVERIFY(!line.contains("spline_degree"));
            QVERIFY(!line.contains("spline_control_list"));
            QVERIFY(!line.contains("start_z"));
            QCOMPARE(line.value("action").toInt(), 1);
        }
        QCOMPARE(out[0].toObject().value("import_2d").toArray()[0].toObject().value("numline").toInt(),
                 5);
    }
    // Later tests use the same m_core and expect kerf side 0; readingIgnoresExternal() would find
    // the opposite "external" with the value 1 left behind.
    m_core.setGVariable(8751, 0);
}

void TstKImportPartJson::readsEveryKey()
{
    QJsonObject obj = fixture("part.json").object();
    QVERIFY(!obj.isEmpty());
    KImportPart part(0, QStringLiteral("layer"));
    // The return value is the record's parent_id, 1000001, and not the part's own id, 1000003.
    // Records are flat, so whoever reads a list of them needs this number to hang each part below
    // its parent.
    QCOMPARE(part.readFromJson(obj), 1000001);
    QCOMPARE(part.part_id, 1000003);
    QCOMPARE(part.path_id, 7);
    QCOMPARE(part.closed, true);
    QCOMPARE(part.layer, QStringLiteral("Outer"));
    QCOMPARE(part.layer_id, 2);
    QCOMPARE(part.external_count, 1);
    QCOMPARE(part.clockwise, -1);
    QCOMPARE(part.x3pmin, QPointF(10, 20));
    QCOMPARE(part.x3pmax, QPointF(30, 45.5));

    QCOMPARE(part.OutContours.size(), 2);
    const QVector<cavc_vertex> &p0 = part.OutContours[0]->vertices;
    QCOMPARE(p0.size(), 3);
    QCOMPARE(p0[1].x, 30.0);
    QCOMPARE(p0[1].bulge, 0.5);
    QCOMPARE(p0[2].y, 45.5);
    QCOMPARE(p0[2].bulge, 0.0); // no "bulge"
    QCOMPARE(part.OutContours[1]->vertices.size(), 2);
    QCOMPARE(part.OutContours[1]->vertices[1].bulge, -0.25);
    QVERIFY(part.OutContours[1]->closed);
    QCOMPARE(part.OutIslands.size(), 1);
    QCOMPARE(part.OutIslands[0]->vertices[0].bulge, -0.75);
    QCOMPARE(part.OutIslands[0]->vertices[1].x, 16.0);

    QCOMPARE(part.leads.size(), 1);
    const KLead *lead = part.leads[0];
    QCOMPARE(lead->x0, 1.0);
    QCOMPARE(lead->y3, 8.0);
    QCOMPARE(lead->yc, 10.0);
    QCOMPARE(lead->idx, 2000004);
    QCOMPARE(lead->radius0, 2.5);
    QCOMPARE(lead->radiusc, 0.75);
    QCOMPARE(lead->radius2, 0.375);
    QCOMPARE(lead->angle, 1.25);
    QCOMPARE(lead->spin, -1); // -1.4 rounded
    QCOMPARE(lead->pointer, 3);
    QCOMPARE(lead->is_middle, true);
    QCOMPARE(lead->type, 2); // 1.5 rounded away from zero
    QCOMPARE(lead->locked, false);

    QCOMPARE(part.import_2d->size(), 3);
    const KImport2D *arc = part.import_2d->at(1);
    QCOMPARE(arc->action, 3);
    QCOMPARE(arc->numline, 13);
    QCOMPARE(arc->center.y, 32.75);
    QCOMPARE(arc->p1.x, 0.5);
    QCOMPARE(arc->p2.y, 3.5);
    QCOMPARE(arc->rx, 12.75);
    QCOMPARE(arc->ry, 12.5);
    QCOMPARE(arc->large_arc, 1);
    QCOMPARE(arc->sweep, 1);
    QCOMPARE(arc->angle_rotate, 0.25);
    QVERIFY(!arc->spline);
    const KImport2D *curve = part.import_2d->at(2);
    QVERIFY(curve->spline);
    // The five counts come from keys of their own and are not derived from the lists: nknots is 8
    // although this fixture gives no knots, as the checks below show.
    QCOMPARE(curve->spline->degree, 3);
    QCOMPARE(curve->spline->nknots, 8);
    QCOMPARE(curve->spline->ncontrol, 4);
    QCOMPARE(curve->spline->nfit, 2);
    QCOMPARE(curve->spline->nb, 5);
    QCOMPARE(curve->spline->knotmax, 1.0);
    QCOMPARE(curve->spline->swap_flag, 1);
    QCOMPARE(curve->spline->control_list.size(), 4);
    QCOMPARE(curve->spline->control_list[2].x, 15.0);
    QCOMPARE(curve->spline->control_list[2].y, 25.0);
    QCOMPARE(curve->spline->fit_list.size(), 2);
    QVERIFY(curve->spline->knots.isEmpty());
    QVERIFY(curve->spline->weights.isEmpty());
    // Reading one record creates no holes; the link to a parent is only reported through the
    // return value.
    QVERIFY(!part.children);

    // A second read replaces the contours, leads and segments instead of adding to them.
    QCOMPARE(part.readFromJson(obj), 1000001);
    QCOMPARE(part.OutContours.size(), 2);
    QCOMPARE(part.OutIslands.size(), 1);
    QCOMPARE(part.leads.size(), 1);
    QCOMPARE(part.import_2d->size(), 3);
}

void TstKImportPartJson::readingIgnoresExternal()
{
    ScopedCoreObject scope(&m_core);
    const QJsonObject base = fixture("part.json").object();
    QJsonArray written[3];
    int variant = 0;
    for (const QJsonValue &external : {QJsonValue(true), QJsonValue(false), QJsonValue()}) {
        QJsonObject obj = base;
        if (external.isUndefined())
            obj.remove("external");
        else
            obj.insert("external", external);
        KImportPart part(0, QStringLiteral("layer"));
        part.readFromJson(obj);
        // Numbering starts at 1 again for each variant. A counter running on would give the
        // records different part ids, and the whole-array comparisons below would fail for a
        // reason unrelated to "external".
        int nextId = 1;
        part.jsonSave(written[variant++], nextId, 0);
    }
    // Whole arrays are compared, so a difference in a field other than "external" would be caught
    // too.
    QCOMPARE(written[1], written[0]);
    QCOMPARE(written[2], written[0]);
    // Depth 1 with the kerf side 0 is internal, whatever the file said.
    QCOMPARE(written[0][0].toObject().value("external"), QJsonValue(false));
}

void TstKImportPartJson::roundTrip()
{
    ScopedCoreObject scope(&m_core);
    QVector<KImportPart *> parts{projectPart("A"), projectPart("B", 100)};
    QList<KSequencePart *> sequence;
    for (KImportPart *part : parts)
        part->addToSequenceList(&sequence);
    // Holes of A, islands of A, cut path of A, then the same for B: 2 + 2 + 1 each.
    QCOMPARE(sequence.size(), 10);
    // Index 3 is the second island of A, after its two holes and first island. Index 6 is the
    // second hole of B, whose entries start at 5. Flipping external on the latter makes its value
    // differ from the one addToSequenceList() gave, so it can come back right only if it was
    // stored.
    sequence[3]->ignore = true;
    sequence[6]->external = !sequence[6]->external;

    const QByteArray bytes = projectBytes(parts, sequence);
    // Every lead of the sequence carries its place in it.
    for (int i = 0; i < sequence.size(); ++i)
        QCOMPARE(sequence[i]->lead->idx, 2000001 + i);

    KCamProjectFile file;
    QVERIFY(file.read(bytes));
    QCOMPARE(file.parts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString d = compareTrees(parts[i], file.parts[i]);
        QVERIFY2(d.isEmpty(), qPrintable(d));
        // Ids start at 1000000 and run on across the parts. A takes 1000000 and its holes 1000001
        // and 1000002, so B starts at 1000003 and its second hole is 1000005.
        QCOMPARE(file.parts[i]->part_id, i == 0 ? 1000000 : 1000003);
        QCOMPARE(file.parts[i]->children->at(1)->part_id, i == 0 ? 1000002 : 1000005);
    }
    // Z is not stored: the spline segment's start reads back at z 0.
    QCOMPARE(file.parts[0]->import_2d->last()->start.z, 0.0);
    // The leads read back locked, with what KLead() gives for what is not stored.
    const KLead fresh;
    for (const KImportPart *part : qAsConst(file.parts)) {
        for (const KLead *lead : part->leads) {
            QCOMPARE(lead->locked, true);
            QCOMPARE(lead->style, fresh.style);
            QCOMPARE(lead->external, fresh.external);
            QCOMPARE(lead->overcut, fresh.overcut);
            QCOMPARE(lead->overcut_size, fresh.overcut_size);
            QCOMPARE(lead->seg_start.x, fresh.seg_start.x);
            QCOMPARE(lead->seg_end.y, fresh.seg_end.y);
        }
    }
    // The saved sequence, attached to the paths and leads of the parts read.
    QCOMPARE(file.sequence.size(), sequence.size());
    for (int i = 0; i < sequence.size(); ++i) {
        const KSequencePart *entry = file.sequence[i];
        QVERIFY2(entry->path && entry->part, qPrintable(QString::number(i)));
        // The entries read point into the newly read parts, so their path pointers cannot equal
        // those of the original sequence. The paths are recognised by their first vertex, which
        // projectPart() keeps distinct for each path.
        QCOMPARE(entry->path->vertices.first().x, sequence[i]->path->vertices.first().x);
        QCOMPARE(entry->path->vertices.first().y, sequence[i]->path->vertices.first().y);
        QVERIFY(entry->lead);
        QCOMPARE(entry->lead->idx, 2000001 + i);
        QCOMPARE(entry->path_type, sequence[i]->path_type);
        QCOMPARE(entry->path_id, sequence[i]->path_id);
        // Index 3 is the one entry marked above; testing the others against false shows that the
        // flag stays with its own entry.
        QCOMPARE(entry->ignore, i == 3);
        QCOMPARE(entry->external, sequence[i]->external);
        QCOMPARE(entry->part->layer, sequence[i]->part->layer);
    }
    // Sequence entries only refer to paths and leads, which belong to the parts. Deleting an entry
    // leaves them in place, as rebuiltSequenceIsWritten() shows by building a new sequence from
    // the same part afterwards, so both lists have to be deleted.
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::unlockedLeadReadsLocked()
{
    ScopedCoreObject scope(&m_core);
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 10, false));
    part->leads.append(leadWith(0));
    QVERIFY(!part->leads[0]->locked);
    QJsonArray out;
    int nextId = 1;
    part->jsonSave(out, nextId, 0);
    const QJsonObject lead = out[0].toObject().value("leads").toArray()[0].toObject();
    // The writer puts true here whatever the lead held. It is not the reader that forces it:
    // readsEveryKey() gets an unlocked lead from a file that says so.
    QCOMPARE(lead.value("locked"), QJsonValue(true));
    QJsonObject obj = out[0].toObject();
    KImportPart back(0, QStringLiteral("layer"));
    back.readFromJson(obj);
    QCOMPARE(back.leads.size(), 1);
    QVERIFY(back.leads[0]->locked);
}

void TstKImportPartJson::bulge_data()
{
    QTest::addColumn<QByteArray>("bulge");
    QTest::addColumn<double>("expected");
    // A bulge is kept when its magnitude lies between 1e-6 and 1, both ends included, and is
    // otherwise read as 0, which makes the segment straight. So -0.9 stays, while 1.5, -1.0001 and
    // 0.0000005 become 0. A value that is not a number is treated like one out of range.
    QTest::newRow("above one") << QByteArray("1.5") << 0.0;
    QTest::newRow("below 1e-6") << QByteArray("0.0000005") << 0.0;
    QTest::newRow("negative above one") << QByteArray("-1.0001") << 0.0;
    QTest::newRow("kept negative") << QByteArray("-0.9") << -0.9;
    QTest::newRow("one itself") << QByteArray("1") << 1.0;
    QTest::newRow("1e-6 itself") << QByteArray("-0.000001") << -0.000001;
    QTest::newRow("huge") << QByteArray("1e308") << 0.0;
    QTest::newRow("a string") << QByteArray("\"0.5\"") << 0.0;
}

void TstKImportPartJson::bulge()
{
    QFETCH(QByteArray, bulge);
    QFETCH(double, expected);
    for (const char *key : {"out_paths", "out_islands"}) {
        QJsonObject obj = objectOf("{\"" + QByteArray(key) + "\": [{\"x\": 1, \"y\": 2, \"bulge\": " +
                                   bulge + ", \"num\": 0}]}");
        QVERIFY(!obj.isEmpty());
        KImportPart part(0, QStringLiteral("layer"));
        part.readFromJson(obj);
        // The fifth character tells the two keys apart: 'p' in "out_paths", 'i' in "out_islands".
        const QList<KContour *> &paths = key[4] == 'p' ? part.OutContours : part.OutIslands;
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths[0]->vertices.size(), 1);
        // The vertex itself stays with its x when the bulge is refused; this differs from a bad
        // coordinate, which drops the whole vertex in missingCoordinate().
        QCOMPARE(paths[0]->vertices[0].x, 1.0);
        QCOMPARE(paths[0]->vertices[0].bulge, expected);
    }
}

void TstKImportPartJson::pathNumbers_data()
{
    QTest::addColumn<QByteArray>("nums");
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<QString>("diagnostic");
    // A vertex number equal to the count of paths so far opens a new path, a smaller one adds to
    // that earlier path, and a larger one is dropped with a message. For 0, 0, 2 the third vertex
    // finds one path, so number 2 is too far ahead: one path of two vertices remains and the
    // message ends in the number and the count, "2 1".
    QTest::newRow("skips ahead") << QByteArray("0, 0, 2") << QVector<int>{2} << QString(" 2 1");
    QTest::newRow("two paths") << QByteArray("0, 1, 1") << QVector<int>{1, 2} << QString();
    QTest::newRow("back to an earlier path")
        << QByteArray("0, 1, 0") << QVector<int>{2, 1} << QString();
    QTest::newRow("negative") << QByteArray("0, -1, 0") << QVector<int>{2} << QString();
    // 1e12 is clamped to the largest int, 2147483647, before it is compared with the 0 paths
    // present. The vertex is dropped, and the following 0 opens the first path.
    QTest::newRow("huge") << QByteArray("1e12, 0") << QVector<int>{1}
                          << QString(" 2147483647 0");
    // Numbers are rounded to the nearest integer, so 0.4 goes to path 0 and 0.6 opens path 1. A
    // negative number, or a string as in the next row, drops its vertex without a message.
    QTest::newRow("rounded") << QByteArray("0.4, 0.6") << QVector<int>{1, 1} << QString();
    QTest::newRow("not a number") << QByteArray("0, \"1\", 1") << QVector<int>{1, 1} << QString();
}

void TstKImportPartJson::pathNumbers()
{
    QFETCH(QByteArray, nums);
    QFETCH(QVector<int>, sizes);
    QFETCH(QString, diagnostic);
    const struct {
        const char *key;
        const char *line;
    } lists[] = {{"out_paths", "OUT-PATH-LOAD::wrong path ID"},
                 {"out_islands", "OUT-ISLANDS-LOAD::wrong path ID"}};
    for (const auto &list : lists) {
        QByteArray text = "{\"" + QByteArray(list.key) + "\": [";
        int i = 0;
        for (const QByteArray &n : nums.split(',')) {
            // Vertices apart, so that none merges with the one before.
            text += (i ? ", " : "") + QByteArray("{\"x\": ") + QByteArray::number(i) +
                    ", \"y\": 0, \"num\": " + n.trimmed() + "}";
            ++i;
        }
        text += "], \"x\": 1}";
        QJsonObject obj = objectOf(text);
        QVERIFY2(!obj.isEmpty(), text.constData());
        // The collector is created anew before each read, so that the lines examined below belong
        // to this key and this row.
        DebugCollector log;
        KImportPart part(0, QStringLiteral("layer"));
        part.readFromJson(obj);
        const QList<KContour *> &paths =
            list.key[4] == 'p' ? part.OutContours : part.OutIslands;
        QVector<int> got;
        for (const KContour *c : paths)
            got.append(c->vertices.size());
        QCOMPARE(got, sizes);
        // Each key must fill its own list and leave the other one empty, which guards against the
        // two being mixed up where they are handled alike.
        QVERIFY((list.key[4] == 'p' ? part.OutIslands : part.OutContours).isEmpty());
        const QString lines = DebugCollector::lines().join('\n');
        if (diagnostic.isEmpty())
            QVERIFY2(!lines.contains("wrong path ID"), qPrintable(lines));
        else
            QVERIFY2(lines.contains(list.line + diagnostic), qPrintable(lines));
    }
}

void TstKImportPartJson::missingCoordinate_data()
{
    QTest::addColumn<QByteArray>("vertex");
    QTest::addColumn<QString>("key");
    QTest::newRow("no x") << QByteArray("{\"y\": 5, \"num\": 0}") << QString("x");
    QTest::newRow("y a string") << QByteArray("{\"x\": 5, \"y\": \"5\", \"num\": 0}")
                                << QString("y");
    QTest::newRow("x null") << QByteArray("{\"x\": null, \"y\": 5, \"num\": 0}") << QString("x");
}

void TstKImportPartJson::missingCoordinate()
{
    QFETCH(QByteArray, vertex);
    QFETCH(QString, key);
    // The vertex is dropped, not read as some value; the path goes on with the next one.
    QJsonObject obj = objectOf("{\"out_paths\": [{\"x\": 1, \"y\": 1, \"num\": 0}, " + vertex +
                               ", {\"x\": 2, \"y\": 2, \"num\": 0}, {\"x\": 3, \"y\": 3, "
                               "\"num\": 1}]}");
    QVERIFY(!obj.isEmpty());
    DebugCollector log;
    KImportPart part(0, QStringLiteral("layer"));
    part.readFromJson(obj);
    QCOMPARE(part.OutContours.size(), 2);
    QCOMPARE(part.OutContours[0]->vertices.size(), 2);
    QCOMPARE(part.OutContours[0]->vertices[1].x, 2.0);
    // The message names the coordinate found unusable, which is the row's second column. An absent
    // key, a string and a null are treated alike.
    QVERIFY(logged(qPrintable(QStringLiteral("OUT-PATH-LOAD::wrong path ID ") + key)));

    // A spline point the same way.
    QJsonObject segment = objectOf("{\"import_2d\": [{\"action\": 4, \"spline\": true, "
                                   "\"spline_control_list\": [{\"x\": 1, \"y\": 1}, " +
                                   vertex + ", {\"x\": 2, \"y\": 2}]}]}");
    // The same part is reused; a read replaces the segments, so the single segment found below
    // comes from this object. The control points at 1 and 2 must close up around the dropped one.
    part.readFromJson(segment);
    QCOMPARE(part.import_2d->size(), 1);
    QVERIFY(part.import_2d->at(0)->spline);
    const QVector<cavc_point> &points = part.import_2d->at(0)->spline->control_list;
    QCOMPARE(points.size(), 2);
    QCOMPARE(points[1].x, 2.0);
    QVERIFY(logged("SPLINE-LOAD::missing coordinate"));
}

void TstKImportPartJson::segments()
{
    const QJsonArray list = fixture("segments.json").array();
    QCOMPARE(list.size(), 4);
    QJsonObject obj;
    obj.insert("import_2d", list);
    KImportPart part(0, QStringLiteral("layer"));
    part.readFromJson(obj);
    QCOMPARE(part.import_2d->size(), 4);
    const KImport2D *plain = part.import_2d->at(0);
    QCOMPARE(plain->action, -1);
    QCOMPARE(plain->numline, -1);
    QCOMPARE(plain->start.x, 1.0);
    QCOMPARE(plain->end.y, 4.0);
    QCOMPARE(plain->start.z, 0.0);
    QCOMPARE(plain->end.z, 0.0);
    QVERIFY(!plain->spline);
    // "spline" false, or the number 1: no spline, the spline keys unread.
    QVERIFY(!part.import_2d->at(1)->spline);
    QCOMPARE(part.import_2d->at(1)->action, 4);
    QVERIFY(!part.import_2d->at(2)->spline);
    // "spline" true: a string degree keeps K3Spline()'s 0; a number and a point without "y"
    // among the control points are dropped.
    const K3Spline *spline = part.import_2d->at(3)->spline;
    QVERIFY(spline);
    QCOMPARE(spline->degree, 0);
    QCOMPARE(spline->ncontrol, 2);
    QCOMPARE(spline->control_list.size(), 2);
    QCOMPARE(spline->control_list[1].x, 3.0);
    QCOMPARE(spline->control_list[1].y, 4.0);
    QVERIFY(spline->fit_list.isEmpty());

    // A read without "import_2d" empties the chain all the same, and the leads.
    KImportPart other(0, QStringLiteral("layer"));
    // One segment and one lead are put in first, so that the empty lists at the end prove that the
    // read removed them.
    other.appendCmd(lineOf(0, 0, 1, 1));
    other.leads.append(new KLead);
    QJsonObject none;
    other.readFromJson(none);
    QVERIFY(other.import_2d->isEmpty());
    QVERIFY(other.leads.isEmpty());
}

void TstKImportPartJson::parentId_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QByteArray("{\"part_id\": 4}") << 0;
    QTest::newRow("a string") << QByteArray("{\"parent_id\": \"12\"}") << 0;
    QTest::newRow("a boolean") << QByteArray("{\"parent_id\": true}") << 0;
    QTest::newRow("a number") << QByteArray("{\"parent_id\": 1000002}") << 1000002;
    // Halves are rounded up here, as with 6.5 becoming 7, and a number beyond the range of int is
    // clamped to its nearest end, so -1e300 becomes INT_MIN.
    QTest::newRow("rounded") << QByteArray("{\"parent_id\": 6.5}") << 7;
    QTest::newRow("clamped") << QByteArray("{\"parent_id\": -1e300}") << int(INT_MIN);
}

void TstKImportPartJson::parentId()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QJsonObject obj = objectOf(text);
    QVERIFY(!obj.isEmpty());
    KImportPart part(0, QStringLiteral("layer"));
    // 99 is neither the value from the file nor a default, so it shows that the read resets
    // part_id: without the key it becomes -1 rather than staying at 99. "parent_id" does not
    // contain the text "part_id", so the check below gives 4 for the first row alone.
    part.part_id = 99;
    QCOMPARE(part.readFromJson(obj), expected);
    QCOMPARE(part.part_id, text.contains("part_id") ? 4 : -1);
}

void TstKImportPartJson::wrongTypesKeepFields()
{
    QJsonObject obj = objectOf("{\"path_id\": \"3\", \"closed\": 1, \"layer\": 5, "
                               "\"layer_id\": null, \"external_count\": [], \"cloclwise\": {}, "
                               "\"x3pmin_x\": \"1\", \"x3pmax_y\": false, \"out_paths\": {}, "
                               "\"out_islands\": [1, \"a\", [], null], \"leads\": [1, null], "
                               "\"import_2d\": \"none\"}");
    QVERIFY(!obj.isEmpty());
    // The 4 given to the constructor becomes path_id, and the check that it is still 4 shows that
    // the string "3" in the record was not converted.
    KImportPart part(4, QStringLiteral("layer"));
    part.readFromJson(obj);
    QCOMPARE(part.path_id, 4);
    QCOMPARE(part.closed, false);
    // A number for the layer leaves the name empty.
    QVERIFY(part.layer.isEmpty());
    QCOMPARE(part.layer_id, 0);
    QCOMPARE(part.external_count, 0);
    QCOMPARE(part.clockwise, 0);
    // These are the limits of an extent that has taken in no point, the minimum above the maximum.
    // A refused key leaves its coordinate at that value.
    QCOMPARE(part.x3pmin, QPointF(1e20, 1e20));
    QCOMPARE(part.x3pmax, QPointF(-1e20, -1e20));
    QVERIFY(part.OutContours.isEmpty());
    // Elements that are not objects create nothing: the island list holds a number, a string, an
    // array and a null, and no path with zero vertices may come of them. The same goes for the 1
    // and the null among the leads.
    QVERIFY(part.OutIslands.isEmpty());
    QVERIFY(part.leads.isEmpty());
    QVERIFY(part.import_2d->isEmpty());

    // Any other type keeps the name the part had.
    QJsonObject boolLayer = objectOf("{\"layer\": true}");
    KImportPart named(0, QStringLiteral("layer"));
    named.readFromJson(boolLayer);
    QCOMPARE(named.layer, QStringLiteral("layer"));

    // A lead key of the wrong type keeps what KLead() gave; "is_middle" counts only as a
    // boolean.
    QJsonObject leads = objectOf("{\"leads\": [{\"x0\": \"1\", \"is_middle\": 1, \"locked\": 1, "
                                 "\"type\": true, \"pointer\": \"2\", \"spin\": 3}]}");
    part.readFromJson(leads);
    QCOMPARE(part.leads.size(), 1);
    const KLead fresh;
    QCOMPARE(part.leads[0]->x0, fresh.x0);
    QCOMPARE(part.leads[0]->is_middle, fresh.is_middle);
    QCOMPARE(part.leads[0]->locked, fresh.locked);
    QCOMPARE(part.leads[0]->type, fresh.type);
    QCOMPARE(part.leads[0]->pointer, fresh.pointer);
    QCOMPARE(part.leads[0]->spin, 3);
}

void TstKImportPartJson::emptyPathList()
{
    ScopedCoreObject scope(&m_core);
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 10, false));
    QJsonArray out;
    int nextId = 1;
    part->jsonSave(out, nextId, 0);
    // A part without cut paths still writes the key, with an empty array, so the record keeps the
    // same shape.
    const QJsonValue paths = out[0].toObject().value("out_paths");
    QVERIFY(paths.isArray());
    QVERIFY(paths.toArray().isEmpty());
    QJsonObject obj = out[0].toObject();
    KImportPart back(0, QStringLiteral("layer"));
    // This contour must be gone after the read, since an empty list in the file means no paths and
    // not "leave what is there". The four segments counted at the end show that the record was
    // really read.
    back.OutContours.append(pathOf({{1, 1, 0}}));
    back.readFromJson(obj);
    QVERIFY(back.OutContours.isEmpty());
    QVERIFY(back.OutIslands.isEmpty());
    QCOMPARE(back.import_2d->size(), 4);
}

void TstKImportPartJson::emptyPathBetweenOthers()
{
    ScopedCoreObject scope(&m_core);
    std::unique_ptr<KImportPart> part(squareOf(0, 0, 10, false));
    for (QList<KContour *> *list : {&part->OutContours, &part->OutIslands}) {
        list->append(pathOf({{1, 1, 0}, {2, 1, 0}}));
        // A path without vertices leaves no element in the file, so it must not use up a number.
        // If it did, the paths around it would be 0 and 2, and the reader, holding one path, would
        // drop every vertex numbered 2 as too far ahead. The four paths written therefore come
        // back as three, the third one becoming index 1.
        list->append(pathOf({}));
        list->append(pathOf({{3, 3, 0}, {4, 3, 0.5}, {4, 4, 0}}));
        list->append(pathOf({{6, 6, 0}, {7, 6, 0}}));
    }
    QJsonArray out;
    int nextId = 1;
    part->jsonSave(out, nextId, 0);
    QJsonObject obj = out[0].toObject();
    DebugCollector log;
    KImportPart back(0, QStringLiteral("layer"));
    back.readFromJson(obj);
    QVERIFY(!logged("wrong path ID"));
    for (const QList<KContour *> *list : {&back.OutContours, &back.OutIslands}) {
        QCOMPARE(list->size(), 3);
        QCOMPARE(list->at(0)->vertices.size(), 2);
        QCOMPARE(list->at(1)->vertices.size(), 3);
        QCOMPARE(list->at(1)->vertices[1].bulge, 0.5);
        QCOMPARE(list->at(2)->vertices.size(), 2);
        QCOMPARE(list->at(2)->vertices[0].x, 6.0);
    }
}

void TstKImportPartJson::rationalSpline()
{
    ScopedCoreObject scope(&m_core);
    // A quadratic rational B-spline of four control points over the clamped, non-uniform
    // knots 0 0 0 1 3 3 3 with unequal weights: without its knots it would be drawn as its
    // control polygon.
    KImportPart part(1, QStringLiteral("0"));
    auto *segment = new KImport2D(KImport2D::Spline);
    segment->start = X3Point(0, 0, 0);
    segment->end = X3Point(30, 0, 0);
    auto *spline = new K3Spline;
    spline->degree = 2;
    spline->control_list = {{0, 0}, {10, 20}, {20, -20}, {30, 0}};
    spline->ncontrol = 4;
    // A clamped spline needs as many knots as control points plus degree plus one, here 4 + 2 + 1
    // = 7, and knotmax has to equal the last knot, 3.
    spline->knots = {0, 0, 0, 1, 3, 3, 3};
    spline->nknots = 7;
    spline->knotmax = 3;
    spline->weights = {1, 2, 0.5, 1};
    // The segment refers to this object from here on, and part stays alive until the end of the
    // test, so the local pointer can still be used for comparison below.
    segment->spline = spline;
    part.import_2d->append(segment);

    QJsonArray out;
    int nextId = 1;
    part.jsonSave(out, nextId, 0);
    QJsonObject obj = out[0].toObject();
    const QJsonObject written = obj.value("import_2d").toArray()[0].toObject();
    QCOMPARE(written.value("spline_knots").toArray().size(), 7);
    QCOMPARE(written.value("spline_weights").toArray()[1].toDouble(), 2.0);

    // Through the binary form the project file uses.
    QJsonObject root;
    // The object has no sequence and no kerf or lead size; a project with just a list of parts is
    // still read.
    root.insert("parts_list", out);
    KCamProjectFile file;
    QVERIFY(file.read(KCamProjectFile::toBytes(root)));
    QCOMPARE(file.parts.size(), 1);
    const K3Spline *read = file.parts[0]->import_2d->at(0)->spline;
    QVERIFY(read);
    QCOMPARE(read->knots, spline->knots);
    QCOMPARE(read->weights, spline->weights);
    // Twenty-one evenly spaced samples compare the curves as drawn, on top of the stored numbers:
    // a lost weight would bend the curve although its control points are right.
    for (int i = 0; i <= 20; ++i) {
        const double s = i / 20.0;
        const cavc_point a = spline->evaluateNURBS(s);
        const cavc_point b = read->evaluateNURBS(s);
        QVERIFY2(std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9,
                 qPrintable(QStringLiteral("at s %1: (%2, %3) against (%4, %5)")
                                .arg(s).arg(a.x).arg(a.y).arg(b.x).arg(b.y)));
    }
    // At s = 1/3 (t = 1, the inner knot) the curve is off its control polygon.
    const cavc_point mid = read->evaluateNURBS(1.0 / 3.0);
    QVERIFY(std::fabs(mid.y) > 1.0 && std::fabs(mid.x - 10.0) > 0.5);

    // A file without the two keys reads as before: no knots, no weights.
    QJsonObject old = objectOf("{\"import_2d\": [{\"action\": 4, \"spline\": true, "
                               "\"spline_degree\": 2, \"spline_knots\": \"0 1\", "
                               "\"spline_weights\": [1, \"2\", 3]}]}");
    KImportPart back(0, QStringLiteral("layer"));
    back.readFromJson(old);
    QVERIFY(back.import_2d->at(0)->spline->knots.isEmpty());
    // The string inside the weights is dropped and the numbers around it close up, giving {1, 3}.
    // The knots, given as a string instead of an array, are ignored altogether.
    QCOMPARE(back.import_2d->at(0)->spline->weights, (QVector<double>{1, 3}));
}

void TstKImportPartJson::malformedProjectReadsNothing()
{
    ScopedCoreObject scope(&m_core);
    QVector<KImportPart *> parts{projectPart("A")};
    QList<KSequencePart *> sequence;
    parts[0]->addToSequenceList(&sequence);
    QByteArray bytes = projectBytes(parts, sequence);
    KCamProjectFile file;
    // A good read comes first so that the object holds parts and a sequence. The checks in the
    // loop then show that a refused read also drops what was there before, rather than leaving an
    // old project behind a false return.
    QVERIFY(file.read(bytes));
    QCOMPARE(file.parts.size(), 1);
    QCOMPARE(file.sequence.size(), sequence.size());

    // Cut short, with its tail overwritten, or JSON text: refused, holding nothing.
    const QByteArray cut = bytes.left(bytes.size() / 2);
    QByteArray broken = bytes;
    // The first eight bytes stay as written and the next eight are filled with 0xff, so the data
    // still begins like a project and has to be refused for what follows.
    for (int i = 8; i < 16 && i < broken.size(); ++i)
        broken[i] = char(0xff);
    for (const QByteArray &bad : {cut, broken, QByteArray("{\"parts_list\": []}")}) {
        QVERIFY(!file.read(bad));
        QVERIFY(file.parts.isEmpty());
        QVERIFY(file.sequence.isEmpty());
        QVERIFY(!file.hasKerf && !file.hasLeadSize);
    }
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::saveFailureKeepsTheFile_data()
{
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    // A layer name of 2^26 characters takes 2^27 bytes as UTF-16 (too long for Latin-1), past
    // the 2^27 - 1 the representation holds; Qt's own writer drops such a value and returns
    // the rest of the document.
    QTest::newRow("too large over a good file") << true << "file" << "at most 128 MiB";
    QTest::newRow("a directory in place of the file") << false << "directory" << "";
    QTest::newRow("a path under a regular file") << false << "under file" << "";
}

void TstKImportPartJson::saveFailureKeepsTheFile()
{
    QFETCH(bool, tooLarge);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    ScopedCoreObject scope(&m_core);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVector<KImportPart *> parts{projectPart("A")};
    QList<KSequencePart *> sequence;
    parts[0]->addToSequenceList(&sequence);

    QString path = dir.filePath(QStringLiteral("project.dat"));
    QByteArray before;
    if (place == "file") {
        QString error;
        // A good project is written first and its bytes are kept in before, so that the later
        // comparison has something real to lose.
        QVERIFY2(KCamProjectFile::writeFile(path, projectBytes(parts, sequence), &error),
                 qPrintable(error));
        QFile good(path);
        QVERIFY(good.open(QIODevice::ReadOnly));
        before = good.readAll();
        QVERIFY(!before.isEmpty());
    } else if (place == "directory") {
        // A directory now has the name the project file would need, so the write must fail and the
        // directory must survive it, as checked at the end.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("project.dat")));
    } else {
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The path now runs through a regular file as if it were a directory, so no file can be
        // created there.
        path += QStringLiteral("/project.dat");
    }

    if (tooLarge) {
        // Nothing to write: the file is not touched.
        parts[0]->layer = QString(1 << 26, QLatin1Char('L'));
        QString error;
        // An empty result is the sign of failure, and a caller has to test for it before writing.
        // The error text must name the limit, since the user can act on nothing else.
        QVERIFY(projectBytes(parts, sequence, &error).isEmpty());
        QVERIFY2(error.contains(reason), qPrintable(error));
    } else {
        QString error;
        // The bytes are valid here, so the failure comes from the place alone, and writeFile() has
        // to report it through both its return value and the error text.
        QVERIFY(!KCamProjectFile::writeFile(path, projectBytes(parts, sequence), &error));
        QVERIFY(!error.isEmpty());
    }

    if (place == "file") {
        // The good file is whole and still reads back as the project it was.
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        KCamProjectFile file;
        QVERIFY(file.read(before));
        QCOMPARE(file.parts.size(), 1);
        QCOMPARE(file.parts[0]->layer, QStringLiteral("A"));
    } else if (place == "directory") {
        QVERIFY(QFileInfo(path).isDir());
    }
    // One entry, whatever the row: a failed save may not leave a temporary file beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("project.dat")});
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::diagnostics()
{
    KImportPart empty(0, QStringLiteral("layer"));
    QCOMPARE(empty.getMidPoint().x, 0.0);

    KImportPart part(1, QStringLiteral("0"));
    part.appendCmd(lineOf(0, 0, 10, 0));
    part.appendCmd(lineOf(10, 0, 10, 10));
    auto *curve = new KImport2D(KImport2D::Spline);
    curve->start = X3Point(10, 10, 3);
    curve->end = X3Point(0, 10, 0);
    curve->spline = new K3Spline;
    // The first control point misses the segment's start (10, 10) and the last one misses the end
    // (0, 10) by small known amounts, which the two validation functions print further down.
    curve->spline->control_list = {{10.25, 9.5}, {5, 15}, {0, 10.0005}};
    part.import_2d->append(curve);
    // Three segments: the middle one, index 1, a line: its start.
    X3Point mid = part.getMidPoint();
    QCOMPARE(mid.x, 10.0);
    QCOMPARE(mid.y, 0.0);
    // Four: index 2, the spline: its first control point at z 0.
    part.import_2d->append(lineOf(0, 10, 0, 0));
    mid = part.getMidPoint();
    QCOMPARE(mid.x, 10.25);
    QCOMPARE(mid.y, 9.5);
    // z must be 0 although the segment's start has z 3, because for a spline the point comes from
    // the two-dimensional control list.
    QCOMPARE(mid.z, 0.0);
    // A spline without control points, or without a spline object: (0, 0, 0).
    curve->spline->control_list.clear();
    QCOMPARE(part.getMidPoint().x, 0.0);
    delete curve->spline;
    // The pointer is cleared after the delete because the part still holds this segment, and
    // getMidPoint() looks at its spline in the next line.
    curve->spline = nullptr;
    QCOMPARE(part.getMidPoint().y, 0.0);

    curve->spline = new K3Spline;
    curve->spline->control_list = {{10.25, 9.5}, {5, 15}, {0, 10.0005}};
    DebugCollector log;
    part.validateSplines();
    part.validateSpline();
    const QString lines = DebugCollector::lines().join('\n');
    QVERIFY2(lines.contains("KImportPart::validateSplines() 4"), qPrintable(lines));
    // |10 - 9.5| + |10 - 10.25| and |10 - 10.0005| + |0 - 0|.
    QVERIFY2(lines.contains("2 VALIDATE-SPLINES:: 0.75 0.0005"), qPrintable(lines));
    // These are signed differences, start minus first control point and then end minus last: 10 -
    // 10.25 = -0.25, 10 - 9.5 = 0.5, 0 - 0 = 0 and 10 - 10.0005 = -0.0005. validateSplines() above
    // prints the sums of the absolute values instead, behind the segment's index 2.
    QVERIFY2(lines.contains("##CHECK-SPLINE:: -0.25 0.5 0 -0.0005"), qPrintable(lines));
    QVERIFY2(lines.contains("##SPLINE-CONTROLE:: 10.25 9.5 >>> 0 10.0005"), qPrintable(lines));
    // The checks report and do not repair, so the three control points are still there.
    QCOMPARE(part.import_2d->at(2)->spline->control_list.size(), 3);
}

void TstKImportPartJson::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/tmp/job1" << "/tmp/job1.ucam";
    QTest::newRow("the extension") << "/tmp/job1.ucam" << "/tmp/job1.ucam";
    QTest::newRow("upper case is another") << "/tmp/job1.UCAM" << "/tmp/job1.UCAM.ucam";
}

void TstKImportPartJson::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    // The extension is added unless the name already ends in it, and the comparison minds the
    // case, so ".UCAM" gets a second ending.
    QCOMPARE(KCamProjectFile::fileNameFor(name), written);
}

void TstKImportPartJson::projectObjectIdsAndLeads()
{
    ScopedCoreObject scope(&m_core);
    // An empty project: the two values and both lists, empty, in one binary JSON object.
    QList<KSequencePart *> none;
    // The lead size is the first argument and the kerf the second; the unequal values 2.5 and
    // 0.125 would reveal a swap. Both lists must be present even when empty, and keys() returns
    // the names sorted.
    const QJsonObject empty = KCamProjectFile::projectObject(2.5, 0.125, {}, &none);
    QCOMPARE(empty.keys(), (QStringList{"kerf", "lead_size", "parts_list", "sequence_list"}));
    QCOMPARE(empty.value("lead_size"), QJsonValue(2.5));
    QCOMPARE(empty.value("kerf"), QJsonValue(0.125));
    QCOMPARE(empty.value("parts_list"), QJsonValue(QJsonArray()));
    QCOMPARE(empty.value("sequence_list"), QJsonValue(QJsonArray()));
    const QByteArray bytes = KCamProjectFile::toBytes(empty);
    // BinaryJsonWriter's bytes (Qt reads them back, validated, as the same object).
    QString error;
    QCOMPARE(bytes, BinaryJsonWriter::write(QJsonDocument(empty), &error));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCOMPARE(QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate).object(), empty);
    QT_WARNING_POP
    KCamProjectFile file;
    QVERIFY(file.read(bytes));
    QVERIFY(file.hasKerf && file.hasLeadSize);
    QCOMPARE(file.kerf, 0.125);
    QCOMPARE(file.leadSize, 2.5);

    // A part with two holes, then a second part (its own two holes follow it).
    QVector<KImportPart *> parts{projectPart("A"), projectPart("B", 100)};
    QList<KSequencePart *> sequence;
    for (KImportPart *part : parts)
        part->addToSequenceList(&sequence);
    const QJsonObject root = KCamProjectFile::projectObject(1, 0, parts, &sequence);
    const QJsonArray list = root.value("parts_list").toArray();
    // Two parts with two holes each make 6 records. The fourth, B, has parent 0 again, which marks
    // the start of a new outer part.
    QCOMPARE(list.size(), 6);
    const int ids[] = {1000000, 1000001, 1000002, 1000003};
    const int parents[] = {0, 1000000, 1000000, 0};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject obj = list[i].toObject();
        QCOMPARE(obj.value("part_id").toInt(), ids[i]);
        QCOMPARE(obj.value("parent_id").toInt(0), parents[i]);
    }
    // The first entry is A's first hole's path: its lead is numbered 2000001.
    const QJsonObject hole = list[1].toObject();
    // The idx in the part record comes from the lead's place in the sequence, so the numbering has
    // to happen before the parts are written. Holes come first in the sequence, which is why this
    // hole and not the outer part has 2000001.
    QCOMPARE(hole.value("leads").toArray()[0].toObject().value("idx").toInt(), 2000001);
    const QJsonArray entries = root.value("sequence_list").toArray();
    QCOMPARE(entries.size(), sequence.size());
    const QJsonObject first = entries[0].toObject();
    QCOMPARE(first.value("path_x").toDouble(), sequence[0]->path->vertices.first().x);
    QCOMPARE(first.value("lead_x").toDouble(), sequence[0]->lead->x2);
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::rebuiltSequenceIsWritten()
{
    ScopedCoreObject scope(&m_core);
    QVector<KImportPart *> parts{projectPart("A")};
    QList<KSequencePart *> sequence;
    parts[0]->addToSequenceList(&sequence);
    QCOMPARE(sequence.size(), 5);
    // The old sequence in reverse: the cut path comes first, its lead (the part's first)
    // carries 2000001.
    std::reverse(sequence.begin(), sequence.end());
    int calls = 0;
    const QJsonObject root = KCamProjectFile::projectObject(
        1, 0, parts, &sequence, [&](QList<KSequencePart *> *list) {
            ++calls;
            // The parts are written already: the rebuilt order does not renumber them.
            qDeleteAll(*list);
            list->clear();
            parts[0]->addToSequenceList(list);
            // Dropping the last entry leaves four, a count that only the list left by the callback
            // has. The entry list is thus taken after the call, and the caller's own sequence is
            // changed as well.
            delete list->takeLast();
        });
    QCOMPARE(calls, 1);
    QCOMPARE(sequence.size(), 4);
    const QJsonArray list = root.value("parts_list").toArray();
    const QJsonArray leads = list[0].toObject().value("leads").toArray();
    // The cut path's lead keeps the number from the reversed order. In the rebuilt order the cut
    // path was last and its entry removed, so numbering after the callback would not give 2000001
    // here.
    QCOMPARE(leads[0].toObject().value("idx").toInt(), 2000001);
    const QJsonArray entries = root.value("sequence_list").toArray();
    QCOMPARE(entries.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(entries[i].toObject().value("path_type").toInt(), sequence[i]->path_type);
        QCOMPARE(entries[i].toObject().value("path_id").toInt(), sequence[i]->path_id);
    }
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

// An edit remakes its part's leads and frees the old ones; the sequence names them until the
// save of the changed project rebuilds it. No freed lead is numbered (the address sanitizer
// build saw the numbering write into them), the holes' leads still are, and the rebuilt
// sequence is written with the new leads.
void TstKImportPartJson::editedPartsFreedLeadsAreNotNumbered()
{
    ScopedCoreObject scope(&m_core);
    QVector<KImportPart *> parts{projectPart("A", 12.5)};
    QList<KSequencePart *> sequence;
    parts[0]->addToSequenceList(&sequence);
    QCOMPARE(sequence.size(), 5);
    // The new leads made before the old ones go, so that none takes a freed one's place.
    const QList<KLead *> old = parts[0]->leads;
    parts[0]->leads = {leadWith(11.5), leadWith(17.5), leadWith(19.5)};
    // From here until the callback runs, entries 2 to 4 of the sequence hold pointers to freed
    // leads. projectObject() may therefore number a lead only when a part still has it, and must
    // not read one just to find out.
    qDeleteAll(old);
    const QJsonObject root = KCamProjectFile::projectObject(
        1, 0, parts, &sequence, [&](QList<KSequencePart *> *list) {
            qDeleteAll(*list);
            list->clear();
            parts[0]->addToSequenceList(list);
        });
    const QJsonArray list = root.value("parts_list").toArray();
    QCOMPARE(list.size(), 3);
    const QJsonArray leads = list[0].toObject().value("leads").toArray();
    QCOMPARE(leads.size(), 3);
    for (const QJsonValue &lead : leads)
        QCOMPARE(lead.toObject().value("idx").toInt(), -1);
    // The two holes come first in the sequence.
    QCOMPARE(list[1].toObject().value("leads").toArray()[0].toObject().value("idx").toInt(),
             2000001);
    QCOMPARE(list[2].toObject().value("leads").toArray()[0].toObject().value("idx").toInt(),
             2000002);
    // The holes, the islands with the second and third lead, the outline with the first.
    const QJsonArray entries = root.value("sequence_list").toArray();
    QCOMPARE(entries.size(), 5);
    // lead_x is the lead's x2, which is base + 0.5: 17.5 and 19.5 give 18.0 and 20.0 for the
    // islands, and 11.5 gives 12.0 for the outline. These numbers match the new leads' bases, and
    // the entries follow the rebuilt order with the outline last.
    QCOMPARE(entries[2].toObject().value("lead_x").toDouble(), 18.0);
    QCOMPARE(entries[3].toObject().value("lead_x").toDouble(), 20.0);
    QCOMPARE(entries[4].toObject().value("lead_x").toDouble(), 12.0);
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::startsOffTheIntegersLink()
{
    ScopedCoreObject scope(&m_core);
    // The outer cut path starts at (10.25, 3.5).
    QVector<KImportPart *> parts{projectPart("A", 11.25)};
    // y is moved from -1 to 3.5, so both coordinates of the start have a fraction. An entry finds
    // its path again after loading, and a start cut down to whole numbers on the way would leave
    // it without one.
    parts[0]->OutContours[0]->vertices[0].y = 3.5;
    QList<KSequencePart *> sequence;
    parts[0]->addToSequenceList(&sequence);
    KCamProjectFile file;
    QVERIFY(file.read(projectBytes(parts, sequence)));
    QCOMPARE(file.sequence.size(), sequence.size());
    for (int i = 0; i < sequence.size(); ++i) {
        const KSequencePart *entry = file.sequence[i];
        QVERIFY2(entry->part && entry->path, qPrintable(QString::number(i)));
        QCOMPARE(entry->path->vertices.first().x, sequence[i]->path->vertices.first().x);
        QCOMPARE(entry->path->vertices.first().y, sequence[i]->path->vertices.first().y);
    }
    // The outer cut path is the last entry of a part's sequence, after its holes and islands.
    QCOMPARE(file.sequence.last()->path->vertices.first().x, 10.25);
    QCOMPARE(file.sequence.last()->path->vertices.first().y, 3.5);
    qDeleteAll(sequence);
    qDeleteAll(parts);
}

void TstKImportPartJson::projectKeysOfOtherTypes()
{
    ScopedCoreObject scope(&m_core);
    QJsonObject entry;
    entry.insert("external", 0);
    entry.insert("ignore", "yes");
    entry.insert("path_type", "2");
    // A path_id outside the range of int falls back to the default -1. It is not clamped, unlike
    // parent_id and the vertex numbers of a path.
    entry.insert("path_id", 1e12);
    entry.insert("unknown", true);
    QJsonObject root;
    root.insert("kerf", "0.5");
    root.insert("lead_size", QJsonArray{3});
    root.insert("layer", 7);
    // An object where the list should be yields no parts, and the read as a whole still succeeds:
    // a key of another type is passed over, while only data that cannot be decoded is refused.
    root.insert("parts_list", QJsonObject());
    root.insert("sequence_list", QJsonArray{entry, 5, "x"});
    KCamProjectFile file;
    QVERIFY(file.read(KCamProjectFile::toBytes(root)));
    QVERIFY(!file.hasKerf && !file.hasLeadSize);
    // A number leaves the project's layer name at its default, "layer". A part record behaves
    // differently: there a number empties the name, as wrongTypesKeepFields() shows.
    QCOMPARE(file.layer, QStringLiteral("layer"));
    QVERIFY(file.parts.isEmpty());
    // Only the object is an entry, with the defaults; it links to nothing.
    QCOMPARE(file.sequence.size(), 1);
    const KSequencePart *read = file.sequence[0];
    // The number 0 is not accepted as false, so external keeps its default of true. In the same
    // way "yes" leaves ignore false and "2" leaves path_type 0.
    QCOMPARE(read->external, true);
    QCOMPARE(read->ignore, false);
    QCOMPARE(read->path_type, 0);
    QCOMPARE(read->path_id, -1);
    QVERIFY(!read->part && !read->path);

    // A layer name that is a string names the parts read.
    root.insert("layer", "plate");
    QJsonObject part;
    // The part record has an id and no layer of its own, so the name it ends up with must come
    // from the project's "layer" key.
    part.insert("part_id", 1000000);
    root.insert("parts_list", QJsonArray{part});
    QVERIFY(file.read(KCamProjectFile::toBytes(root)));
    QCOMPARE(file.parts.size(), 1);
    QCOMPARE(file.parts[0]->layer, QStringLiteral("plate"));
}

ZEL_TEST(TstKImportPartJson)

#include "tst_kimportpartjson.moc"
