// The CAM project's undo records without a window: the seven makers with their numbers, copied
// entries and debug texts; each kind taken back on parts edited by the shared transforms (kerf
// 1 and lead size 8 from a stand-in core object, on both kerf sides); a copy's parts taken out
// and destroyed, a delete's put back; records of no size or naming no parts; the selection
// box; taking parts out of the project's list and hole trees.
#include "partbuilders.h"
#include "projectrig.h"

#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kparttransform.h>
#include <cam/kselectedpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <nc/kimport2d.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>
#include <functional>

namespace
{

// The part into the project with its paths and leads, as the page adds one.
KImportPart *placed(Project &project, KImportPart *part)
{
    KPartTransform::remakePaths(part);
    KPartTransform::remakeLeads(part);
    project.parts->append(part);
    return part;
}

QVector<QPointF> recordPoints(const KImportPart *part)
{
    QVector<QPointF> points;
    for (const KImport2D *s : *part->import_2d)
        points << QPointF(s->start.x, s->start.y) << QPointF(s->end.x, s->end.y);
    if (part->children)
        for (const KImportPart *hole : *part->children)
            points += recordPoints(hole);
    return points;
}

double recordPointsApart(const QVector<QPointF> &a, const QVector<QPointF> &b)
{
    if (a.size() != b.size())
        return 1e20;
    double worst = 0;
    for (int i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::hypot(a[i].x() - b[i].x(), a[i].y() - b[i].y()));
    return worst;
}

QVector<KSelectedPart> entriesOf(const QVector<KImportPart *> &parts)
{
    QVector<KSelectedPart> entries;
    for (KImportPart *part : parts) {
        KSelectedPart entry;
        entry.part = part;
        entries << entry;
    }
    return entries;
}

// An L of 40 x 30 from the origin.
KImportPart *lShape()
{
    return polygonOf({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}});
}

} // namespace

class TstKUndoRecord : public QObject
{
    Q_OBJECT

private slots:
    void makersStoreTheirNumbers_data();
    void makersStoreTheirNumbers();
    void takenBackByKind_data();
    void takenBackByKind();
    void copyTakenBack();
    void deleteTakenBack();
    void deleteOfPartWithItsHole();
    void droppedDeleteFreesItsParts_data();
    void droppedDeleteFreesItsParts();
    void recordsOfNoSize_data();
    void recordsOfNoSize();
    void selectionBox_data();
    void selectionBox();
    void removePartFromTheTree();
    void forgottenParts();
};

void TstKUndoRecord::makersStoreTheirNumbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("numbers"); // x, y, angle, factor
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("move") << 1
                          << "addUndoMove(QVector<KSelectedPart> * parts, double dx, double dy)"
                          << QVector<double>{3, -4, 0, 0} << QRectF();
    QTest::newRow("rotate") << 2 << "addUndoRotate()" << QVector<double>{5, 6, 0.25, 0} << QRectF();
    QTest::newRow("mirror X") << 3 << "addUndoMirrorX()" << QVector<double>{40, 0, 0, 0} << QRectF();
    QTest::newRow("mirror Y") << 4 << "addUndoMirrorY()" << QVector<double>{0, -2, 0, 0} << QRectF();
    QTest::newRow("scale") << 5 << "addUndoScale()" << QVector<double>{0, 0, 0, 2}
                           << QRectF(10, 10, 20, 5);
    QTest::newRow("copy") << 6 << "addUndoCopy()" << QVector<double>{0, 0, 0, 0} << QRectF();
    QTest::newRow("delete") << 7 << "addUndoDelete()" << QVector<double>{0, 0, 0, 0} << QRectF();
}

// Each maker appends one record of its kind with its numbers and copies of the entries (their
// contour lists their own), empties the redo list, marks the project changed and writes its
// name with the new length of the undo list; a null vector gives a record without entries.
void TstKUndoRecord::makersStoreTheirNumbers()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QVector<double>, numbers);
    QFETCH(QRectF, rect);
    Project project;
    KImportPart *part = placed(project, squareOf(0, 0, 10, true));
    QVector<KSelectedPart> selection = entriesOf({part, part});
    selection[0].SelectedContours = part->OutContours;
    selection[0].lead = part->leads.first();
    selection[1].index = 3;
    KUndoRecord *earlier = new KUndoRecord;
    UndoList.append(earlier);
    RedoList << new KUndoRecord << new KUndoRecord;
    KCamProject::Changed.store(false);
    const std::function<KUndoRecord *(QVector<KSelectedPart> *)> makers[] = {
        [&](QVector<KSelectedPart> *v) { return addUndoMove(v, numbers[0], numbers[1]); },
        [&](QVector<KSelectedPart> *v) {
            return addUndoRotate(v, numbers[2], numbers[0], numbers[1]);
        },
        [&](QVector<KSelectedPart> *v) { return addUndoMirrorX(v, numbers[0], numbers[1]); },
        [&](QVector<KSelectedPart> *v) { return addUndoMirrorY(v, numbers[0], numbers[1]); },
        [&](QVector<KSelectedPart> *v) { return addUndoScale(v, numbers[3], rect); },
        [&](QVector<KSelectedPart> *v) { return addUndoCopy(v); },
        [&](QVector<KSelectedPart> *v) { return addUndoDelete(v); },
    };
    DebugCollector log;
    KUndoRecord *record = makers[kind - 1](&selection);
    QVERIFY2(logged(qPrintable(text + QStringLiteral(" 2"))),
             qPrintable(DebugCollector::lines().join('\n')));
    QCOMPARE(UndoList, (QList<KUndoRecord *>{earlier, record}));
    QVERIFY(RedoList.isEmpty());
    QVERIFY(KCamProject::Changed.load());
    QCOMPARE(record->type, kind);
    QCOMPARE(record->x, numbers[0]);
    QCOMPARE(record->y, numbers[1]);
    QCOMPARE(record->angle, numbers[2]);
    QCOMPARE(record->factor, numbers[3]);
    QCOMPARE(record->rect, rect);
    QCOMPARE(record->parts.size(), 2);
    QCOMPARE(record->parts[0].part, part);
    QCOMPARE(record->parts[0].SelectedContours, part->OutContours);
    QCOMPARE(record->parts[0].lead, part->leads.first());
    QCOMPARE(record->parts[1].index, 3);
    // The record's lists are its own.
    selection[0].SelectedContours.clear();
    QCOMPARE(record->parts[0].SelectedContours.size(), 1);

    KUndoRecord *empty = makers[kind - 1](nullptr);
    QVERIFY(empty->parts.isEmpty());
    QCOMPARE(UndoList.size(), 3);
}

void TstKUndoRecord::takenBackByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::newRow("move") << 1 << 0;
    QTest::newRow("rotate") << 2 << 0;
    QTest::newRow("mirror X") << 3 << 0;
    QTest::newRow("mirror Y") << 4 << 0;
    QTest::newRow("scale") << 5 << 0;
    QTest::newRow("move, inner side") << 1 << 1;
    QTest::newRow("mirror X, inner side") << 3 << 1;
    QTest::newRow("mirror Y, inner side") << 4 << 1;
    QTest::newRow("scale, inner side") << 5 << 1;
}

// An L with a hole edited as the page edits it and its record taken back: every point back
// within 1e-9, the paths and one lead each made anew, with the project's kerf as it is on
// either side (a re-processing run compares the stored kerf with it).
void TstKUndoRecord::takenBackByKind()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    Project project;
    project.core.variables[8751] = side;
    KImportPart *part = lShape();
    part->appendPart(squareOf(2, 2, 4, true));
    placed(project, part);
    QVector<KSelectedPart> selection = entriesOf({part});
    const QVector<QPointF> before = recordPoints(part);
    const QRectF box = KPartTransform::boundingRect(selection);
    QCOMPARE(box, QRectF(0, 0, 40, 30));
    switch (kind) {
    case 1:
        KPartTransform::translate(selection, 7, -3);
        addUndoMove(&selection, 7, -3);
        break;
    case 2:
        KPartTransform::rotate(selection, 0.3, 20, 15);
        addUndoRotate(&selection, 0.3, 20, 15);
        break;
    case 3:
        KPartTransform::mirrorX(selection, 40);
        addUndoMirrorX(&selection, 40, 0);
        break;
    case 4:
        KPartTransform::mirrorY(selection, 30);
        addUndoMirrorY(&selection, 0, 30);
        break;
    case 5:
        KPartTransform::scaleAbout(selection, 2, box);
        QCOMPARE(KPartTransform::boundingRect(selection), QRectF(0, -30, 80, 60));
        addUndoScale(&selection, 2, box);
        break;
    }
    QVERIFY(recordPointsApart(recordPoints(part), before) > 1);
    KUndoRecord *record = UndoList.takeLast();
    DebugCollector log;
    record->takeBack(nullptr, nullptr);
    QCOMPARE(logged("UNDO==ROTATE"), kind == 2);
    delete record;
    QVERIFY2(recordPointsApart(recordPoints(part), before) < 1e-9,
             qPrintable(QString::number(recordPointsApart(recordPoints(part), before))));
    QCOMPARE(part->kerf, 1.0);
    QCOMPARE(part->children->first()->kerf, 1.0);
    QCOMPARE(part->OutContours.size(), 1);
    QCOMPARE(part->leads.size(), 1);
    QCOMPARE(part->children->first()->leads.size(), 1);
}

// Taking back a copy takes its parts out of the project and its sequence and destroys them
// (the sanitizer builds see a leak or a second release), its entries then naming no part,
// and recomputes the bounds from the parts left; taking it back again changes nothing.
void TstKUndoRecord::copyTakenBack()
{
    Project project;
    KImportPart *kept = placed(project, squareOf(0, 0, 10, true));
    KImportPart *outer = placed(project, squareOf(20, 0, 10, true));
    KImportPart *inner = placed(project, squareOf(40, 0, 10, true));
    makeSequence(project.parts);
    QCOMPARE(SequenceList.size(), 3);
    auto *record = new KUndoRecord;
    record->type = KUndoRecord::Copy;
    record->appendPart(outer);
    record->appendPart(inner);
    QCOMPARE(record->parts.size(), 2);
    QCOMPARE(record->parts[1].part, inner);
    QVERIFY(record->parts[1].SelectedContours.isEmpty());
    QPointF min(-1, -1), max(99, 99);
    record->takeBack(&min, &max);
    QCOMPARE(*project.parts, QVector<KImportPart *>{kept});
    QCOMPARE(SequenceList.size(), 1);
    QCOMPARE(SequenceList.first()->part, kept);
    QCOMPARE(min, QPointF(0, 0));
    QCOMPARE(max, QPointF(10, 10));
    QVERIFY(!record->parts[0].part && !record->parts[1].part);
    record->takeBack(&min, &max);
    QCOMPARE(project.parts->size(), 1);
    delete record;
}

// Taking back a delete puts its parts back as top-level parts, a hole too, with their leads
// made anew, and recomputes the bounds; the part that held the hole keeps its other hole.
void TstKUndoRecord::deleteTakenBack()
{
    Project project;
    KImportPart *outer = squareOf(0, 0, 50, true);
    KImportPart *hole = squareOf(10, 10, 10, true);
    KImportPart *other = squareOf(30, 10, 10, true);
    outer->appendPart(hole);
    outer->appendPart(other);
    placed(project, outer);
    KImportPart *loose = placed(project, squareOf(60, 0, 10, true));
    QVector<KSelectedPart> selection = entriesOf({hole, loose});
    KUndoRecord *record = addUndoDelete(&selection);
    QVERIFY(KCamProject::removePart(hole));
    QVERIFY(KCamProject::removePart(loose));
    QCOMPARE(*project.parts, QVector<KImportPart *>{outer});
    QCOMPARE(*outer->children, QVector<KImportPart *>{other});
    qDeleteAll(loose->leads);
    loose->leads.clear();
    QPointF min, max;
    UndoList.removeOne(record);
    record->takeBack(&min, &max);
    delete record;
    QCOMPARE(*project.parts, (QVector<KImportPart *>{outer, hole, loose}));
    QCOMPARE(*outer->children, QVector<KImportPart *>{other});
    QCOMPARE(loose->leads.size(), 1);
    QCOMPARE(min, QPointF(0, 0));
    QCOMPARE(max, QPointF(70, 50));
}

// A part deleted with one of its holes selected too: the hole never left the part (it is
// found nowhere in the project once the part is out), so taking the delete back puts back the
// part alone, holding its hole, and no part stands twice in the project.
void TstKUndoRecord::deleteOfPartWithItsHole()
{
    Project project;
    KImportPart *outer = squareOf(0, 0, 50, true);
    KImportPart *hole = squareOf(10, 10, 10, true);
    outer->appendPart(hole);
    placed(project, outer);
    QVector<KSelectedPart> selection = entriesOf({outer, hole});
    KUndoRecord *record = addUndoDelete(&selection);
    QVERIFY(KCamProject::removePart(outer));
    QVERIFY(!KCamProject::removePart(hole));
    QVERIFY(project.parts->isEmpty());
    UndoList.removeOne(record);
    record->takeBack(nullptr, nullptr);
    delete record;
    QCOMPARE(*project.parts, QVector<KImportPart *>{outer});
    QCOMPARE(*outer->children, QVector<KImportPart *>{hole});
    QVERIFY(KCamProject::contains(hole));
    KImportPart stranger(1, QString());
    QVERIFY(!KCamProject::contains(&stranger));
}

void TstKUndoRecord::droppedDeleteFreesItsParts_data()
{
    QTest::addColumn<bool>("withHole"); // the hole selected with the part that holds it
    QTest::addColumn<bool>("takenBack");
    QTest::newRow("dropped") << false << false;
    QTest::newRow("dropped, the hole selected too") << true << false;
    QTest::newRow("taken back, then dropped") << false << true;
    QTest::newRow("taken back with the hole, then dropped") << true << true;
}

// A delete dropped from the lists before it is taken back (a new project) frees the parts it
// took out, a hole selected with its part once; taken back, the parts are the project's again
// and stay. A freed part detaches the sequence entries naming it, which the test reads.
void TstKUndoRecord::droppedDeleteFreesItsParts()
{
    QFETCH(bool, withHole);
    QFETCH(bool, takenBack);
    Project project;
    KImportPart *outer = placed(project, squareOf(20, 15, 50, true));
    KImportPart *hole = squareOf(30, 25, 10, true);
    outer->appendPart(hole);
    QVector<KSelectedPart> selection =
        withHole ? entriesOf({outer, hole}) : entriesOf({outer});
    KUndoRecord *record = addUndoDelete(&selection);
    QVERIFY(KCamProject::removePart(outer));
    if (withHole)
        QVERIFY(!KCamProject::removePart(hole));
    record->ownsParts = true;
    for (KImportPart *part : {outer, hole}) {
        SequenceList << new KSequencePart;
        SequenceList.last()->part = part;
    }
    if (takenBack) {
        UndoList.removeOne(record);
        record->takeBack(nullptr, nullptr);
        RedoList << record;
    }
    clearUndoLists();
    QCOMPARE(SequenceList[0]->part, takenBack ? outer : nullptr);
    QCOMPARE(SequenceList[1]->part, takenBack ? hole : nullptr);
    QCOMPARE(*project.parts, takenBack ? QVector<KImportPart *>{outer} : QVector<KImportPart *>{});
}

void TstKUndoRecord::recordsOfNoSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("named");
    QTest::newRow("scale by 0") << 5 << 0.0 << true;
    QTest::newRow("scale by 1e-7") << 5 << 1e-7 << true;
    QTest::newRow("scale by -1e-7") << 5 << -1e-7 << true;
    for (int kind = 0; kind <= 8; ++kind)
        QTest::newRow(qPrintable(QStringLiteral("kind %1 naming no parts").arg(kind)))
            << kind << 2.0 << false;
}

// A scale record of no size changes nothing (no division by it); a record naming no parts,
// or one of a kind unknown, changes no part and keeps the list and the bounds.
void TstKUndoRecord::recordsOfNoSize()
{
    QFETCH(int, kind);
    QFETCH(double, factor);
    QFETCH(bool, named);
    Project project;
    KImportPart *part = placed(project, squareOf(0, 0, 10, true));
    const QVector<QPointF> before = recordPoints(part);
    KUndoRecord record;
    record.type = kind;
    record.factor = factor;
    record.x = 3;
    record.y = 4;
    record.angle = 1;
    if (named)
        record.appendPart(part);
    QPointF min(-5, -5), max(5, 5);
    record.takeBack(&min, &max);
    QCOMPARE(recordPoints(part), before);
    for (const QPointF &p : recordPoints(part))
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    QCOMPARE(*project.parts, QVector<KImportPart *>{part});
    if (kind != KUndoRecord::Copy && kind != KUndoRecord::Delete) {
        QCOMPARE(min, QPointF(-5, -5));
        QCOMPARE(max, QPointF(5, 5));
    }
}

void TstKUndoRecord::selectionBox_data()
{
    QTest::addColumn<QVector<QRectF>>("squares");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("none") << QVector<QRectF>{} << QRectF(0, 0, 0, 0);
    QTest::newRow("one, away from the origin") << QVector<QRectF>{{10, 10, 10, 10}}
                                               << QRectF(10, 10, 10, 10);
    QTest::newRow("two") << QVector<QRectF>{{10, 10, 10, 10}, {30, 5, 10, 10}}
                         << QRectF(10, 5, 30, 15);
}

// The box of a selection starts at its first part's first point, not at the origin.
void TstKUndoRecord::selectionBox()
{
    QFETCH(QVector<QRectF>, squares);
    QFETCH(QRectF, box);
    QVector<KImportPart *> parts;
    for (const QRectF &r : squares)
        parts << squareOf(r.x(), r.y(), r.width(), true);
    QCOMPARE(KPartTransform::boundingRect(entriesOf(parts)), box);
    qDeleteAll(parts);
}

// A part leaves the list as a top-level part, or the hole tree that holds it at any depth;
// a part nowhere, or no list, changes nothing. Nothing is destroyed.
void TstKUndoRecord::removePartFromTheTree()
{
    Project project;
    KImportPart *outer = squareOf(0, 0, 100, true);
    KImportPart *hole = squareOf(10, 10, 50, true);
    KImportPart *island = squareOf(20, 20, 10, true);
    hole->appendPart(island);
    outer->appendPart(hole);
    KImportPart *second = squareOf(200, 0, 10, true);
    project.parts->append(outer);
    project.parts->append(second);
    KImportPart *stranger = squareOf(0, 0, 1, true);
    QVERIFY(!KCamProject::removePart(stranger));
    QVERIFY(KCamProject::removePart(island));
    QVERIFY(hole->children->isEmpty());
    QVERIFY(KCamProject::removePart(hole));
    QVERIFY(outer->children->isEmpty());
    QVERIFY(KCamProject::removePart(second));
    QCOMPARE(*project.parts, QVector<KImportPart *>{outer});
    KCamProject::Parts = nullptr;
    QVERIFY(!KCamProject::removePart(outer));
    KCamProject::Parts = project.parts;
    QCOMPARE(project.parts->size(), 1);
    for (KImportPart *part : {stranger, island, hole, second})
        delete part;
}

// The entries naming the given parts or a hole of theirs (any depth) leave every record of
// both lists; the other entries keep their order, and a record left empty stays where it was.
void TstKUndoRecord::forgottenParts()
{
    KImportPart *outer = squareOf(0, 0, 100, true);
    KImportPart *hole = squareOf(10, 10, 50, true);
    KImportPart *island = squareOf(20, 20, 10, true);
    hole->appendPart(island);
    outer->appendPart(hole);
    KImportPart *other = squareOf(200, 0, 10, true);
    clearUndoLists();
    QVector<KSelectedPart> mixed = entriesOf({other, outer, island, other});
    QVector<KSelectedPart> onlyGone = entriesOf({hole});
    addUndoMove(&mixed, 1, 2);
    addUndoMove(&onlyGone, 3, 4);
    RedoList << new KUndoRecord;
    RedoList.last()->parts = entriesOf({island, other});

    forgetUndoParts({});
    QCOMPARE(UndoList.first()->parts.size(), 4);
    forgetUndoParts(QVector<const KImportPart *>{outer, hole, island});
    QCOMPARE(UndoList.size(), 2);
    QCOMPARE(UndoList[0]->parts.size(), 2);
    QCOMPARE(UndoList[0]->parts[0].part, other);
    QCOMPARE(UndoList[0]->parts[1].part, other);
    QVERIFY(UndoList[1]->parts.isEmpty());
    QCOMPARE(UndoList[1]->x, 3.0);
    QCOMPARE(RedoList.size(), 1);
    QCOMPARE(RedoList[0]->parts.size(), 1);
    QCOMPARE(RedoList[0]->parts[0].part, other);
    clearUndoLists();
    delete outer;
    delete other;
}

ZEL_TEST(TstKUndoRecord)
#include "tst_kundorecord.moc"
