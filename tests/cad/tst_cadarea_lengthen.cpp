/*
 * Each test builds a fresh CADArea holding a single segment, moves the pointer so that the area
 * highlights it and prepares a preview, then presses at the same pixel to commit. The settings in
 * the global CADdata are filled in before the move, because the preview is made from them at that
 * point. Results are read back from the area's polylines and from the global CadUndoList, whose
 * size is compared with a count taken before the press. Refused operations are tested like
 * accepted ones: the drawing and the undo list must stay as they were.
 */
#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// Lengthen and offset of the highlighted segment, driven by pointer moves and presses in the
// select mode's sub-modes 11 and 12 on the 10 pixels a unit view.
class TstCADAreaLengthen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lengthenLine_data();
    void lengthenLine();
    void lengthenArc_data();
    void lengthenArc();
    void tinyLengthDropsThePreview();
    void offset_data();
    void offset();

private:
    // Lives as long as the test object, so the directory that profilesRoot names exists through
    // all the tests and is deleted with the object.
    QTemporaryDir m_profiles;
};

namespace
{

// The tolerance is absolute and applies to each axis on its own. A NaN coordinate compares as
// false, so it fails the check.
bool samePoint(const KPoint &p, QPointF q, double tolerance = 1e-9)
{
    return std::fabs(p.x - q.x()) <= tolerance && std::fabs(p.y - q.y()) <= tolerance;
}

// A macro rather than a function, since QVERIFY2 returns from the function it stands in and
// reports that line. P is expanded three times, so pass an expression without side effects. The
// message shows the actual point only.
#define QCOMPARE_AT(P, Q)                                                                          \
    QVERIFY2(samePoint((P), (Q)), qPrintable(QStringLiteral("(%1, %2)").arg((P).x).arg((P).y)))

} // namespace

void TstCADAreaLengthen::initTestCase()
{
    // Qt needs this explicit call when a resource file is linked in from a static library;
    // otherwise its registration may be dropped by the linker.
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    // Paths built on the profiles root now lead into the temporary directory instead of a user's
    // own profiles.
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

// QtTest calls this before every data row, not just once per test function, so a sub-mode or
// length set by one row cannot leak into the next.
void TstCADAreaLengthen::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaLengthen::lengthenLine_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QPointF>("cursor");
    // The preview is a segment of its own, from the line's old end to its new one. It is expected
    // on the refused rows too, where the drawing itself keeps its ends.
    QTest::addColumn<QPointF>("previewEnd");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("recorded");
    // The line (0, 0)-(10, 0).
    QTest::newRow("5 near the end") << 5.0 << QPointF(9.5, 0) << QPointF(15, 0) << QPointF(0, 0)
                                    << QPointF(15, 0) << true;
    // The end nearest the cursor moves, here the start: 0 - 5 = -5. The line keeps its direction,
    // from left to right.
    QTest::newRow("5 near the start") << 5.0 << QPointF(0.5, 0) << QPointF(-5, 0)
                                      << QPointF(-5, 0) << QPointF(10, 0) << true;
    QTest::newRow("-3 near the end") << -3.0 << QPointF(9.5, 0) << QPointF(7, 0)
                                     << QPointF(0, 0) << QPointF(7, 0) << true;
    // 10 - 10 leaves a line without length, so the press must refuse it although the preview
    // reaches (0, 0).
    QTest::newRow("-10, the whole length: nothing") << -10.0 << QPointF(9.5, 0) << QPointF(0, 0)
                                                    << QPointF(0, 0) << QPointF(10, 0) << false;
    QTest::newRow("-10 near the start: nothing") << -10.0 << QPointF(0.5, 0) << QPointF(10, 0)
                                                 << QPointF(0, 0) << QPointF(10, 0) << false;
    QTest::newRow("-12, more than the length: nothing")
        << -12.0 << QPointF(9.5, 0) << QPointF(-2, 0) << QPointF(0, 0) << QPointF(10, 0)
        << false;
}

void TstCADAreaLengthen::lengthenLine()
{
    QFETCH(double, length);
    QFETCH(QPointF, cursor);
    QFETCH(QPointF, previewEnd);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(bool, recorded);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    CADdata.select_mode = 11;
    CADdata.select_lengthen = length;
    KEntitySegment *s = line(0, 0, 10, 0);
    addPolyline(area, {s});
    // The undo list is global and is not cleared between rows, so only the difference from this
    // count means anything.
    const int records = CadUndoList.size();
    move(area, pixelOf(cursor.x(), cursor.y()));
    QCOMPARE(area.highlightedSegment, s);
    QVERIFY(area.lengthenSegment);
    // The preview starts at the end being moved; 5 is the middle of the line, so this repeats the
    // choice of the nearer end.
    QCOMPARE_AT(area.lengthenSegment->start, cursor.x() < 5 ? QPointF(0, 0) : QPointF(10, 0));
    QCOMPARE_AT(area.lengthenSegment->end, previewEnd);
    press(area, pixelOf(cursor.x(), cursor.y()));
    QCOMPARE(area.polylines.size(), 1);
    // The new segment takes the old one's place in the same polyline; it is not appended beside
    // it.
    QCOMPARE(area.polylines.first()->segments.size(), 1);
    const KEntitySegment *result = area.polylines.first()->segments.first();
    QCOMPARE_AT(result->start, start);
    QCOMPARE_AT(result->end, end);
    QCOMPARE(CadUndoList.size(), records + (recorded ? 1 : 0));
    if (recorded) {
        KCadUndoRecord *step = CadUndoList.last();
        QCOMPARE(step->action, 1);
        QCOMPARE(step->addList.size(), 1);
        QCOMPARE(step->delList.size(), 1);
        // The segment is replaced by a new object, not edited in place, which is why the record
        // holds one added and one deleted segment.
        QVERIFY(result != s);
        QVERIFY(!area.lengthenSegment);
        // The highlight pointed at the segment just replaced, so it has to go along with the
        // preview.
        QVERIFY(!area.highlightedSegment);
    } else {
        QCOMPARE(result, s);
    }
}

void TstCADAreaLengthen::lengthenArc_data()
{
    QTest::addColumn<double>("direction");
    // Measured along the curve: length / radius is the angle added. With radius 10, 10 pi / 2 adds
    // a quarter turn, moving the end from (0, 10) to (-10, 0) counter-clockwise.
    QTest::addColumn<double>("length");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("recorded");
    // The counter-clockwise quarter of radius 10 from (10, 0) to (0, 10) about the origin, and
    // the clockwise quarter from (-10, 0) to (0, 10): both end at (0, 10).
    const double quarter = 10 * M_PI / 2;
    QTest::newRow("ccw by 10 pi / 2: a half circle") << 1.0 << quarter << QPointF(-10, 0) << true;
    QTest::newRow("ccw shortened by half")
        << 1.0 << -quarter / 2 << QPointF(10 * std::sqrt(0.5), 10 * std::sqrt(0.5)) << true;
    // The sweep would be 90 + 270 = 360 degrees, putting the end on the start, so the limit itself
    // is already refused.
    QTest::newRow("ccw round to its start: nothing") << 1.0 << 3 * quarter << QPointF(0, 10)
                                                     << false;
    QTest::newRow("ccw past its start: nothing") << 1.0 << 3 * quarter + 0.5 << QPointF(0, 10)
                                                 << false;
    // The lower limit is refused as well: 90 - 90 degrees leaves no sweep.
    QTest::newRow("ccw shortened by its sweep: nothing") << 1.0 << -quarter << QPointF(0, 10)
                                                         << false;
    QTest::newRow("ccw shortened by more: nothing") << 1.0 << -quarter - 1 << QPointF(0, 10)
                                                    << false;
    QTest::newRow("cw by 10 pi / 2: a half circle") << -1.0 << quarter << QPointF(10, 0) << true;
    QTest::newRow("cw shortened by half")
        << -1.0 << -quarter / 2 << QPointF(-10 * std::sqrt(0.5), 10 * std::sqrt(0.5)) << true;
    QTest::newRow("cw past its start: nothing") << -1.0 << 3 * quarter + 0.5 << QPointF(0, 10)
                                                << false;
    QTest::newRow("cw shortened by more: nothing") << -1.0 << -quarter - 1 << QPointF(0, 10)
                                                   << false;
}

void TstCADAreaLengthen::lengthenArc()
{
    QFETCH(double, direction);
    QFETCH(double, length);
    QFETCH(QPointF, end);
    QFETCH(bool, recorded);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    CADdata.select_mode = 11;
    CADdata.select_lengthen = length;
    const KPoint start(10 * direction, 0);
    // The bulge is the tangent of a quarter of the sweep, negative when clockwise: 90 / 4 = 22.5
    // degrees, or pi / 8.
    KEntitySegment *a = arc(start, {0, 10}, {0, 0}, direction, direction * std::tan(M_PI / 8));
    addPolyline(area, {a});
    const int records = CadUndoList.size();
    // Near the end: the pixel of (0.9 * direction, 10), 0.04 off the arc.
    move(area, pixelOf(0.9 * direction, 10));
    QCOMPARE(area.highlightedSegment, a);
    QCOMPARE(area.lengthenAtEnd, 1);
    press(area, pixelOf(0.9 * direction, 10));
    QCOMPARE(area.polylines.size(), 1);
    const KEntitySegment *result = area.polylines.first()->segments.first();
    QCOMPARE(result->type, int(KEntitySegment::Arc));
    QCOMPARE_AT(result->start, QPointF(start.x, start.y));
    QCOMPARE_AT(result->end, end);
    QCOMPARE_AT(result->center, QPointF(0, 0));
    QCOMPARE(result->direction, direction);
    QCOMPARE(CadUndoList.size(), records + (recorded ? 1 : 0));
    // Covers both outcomes: a refused press leaves the very same object, an accepted one puts
    // another in its place.
    QCOMPARE(result == a, !recorded);
}

void TstCADAreaLengthen::tinyLengthDropsThePreview()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    CADdata.select_mode = 11;
    CADdata.select_lengthen = 5;
    KEntitySegment *s = line(0, 0, 10, 0);
    addPolyline(area, {s});
    move(area, pixelOf(9.5, 0));
    QVERIFY(area.lengthenSegment);
    CADdata.select_lengthen = 0.0009;
    // The preview is checked after another move, since that is when the changed length is taken
    // up. The cursor shifts by 0.1 unit, one pixel.
    move(area, pixelOf(9.6, 0));
    QVERIFY(!area.lengthenSegment);
    // A press without a preview does nothing.
    const int records = CadUndoList.size();
    press(area, pixelOf(9.6, 0));
    QCOMPARE(CadUndoList.size(), records);
    QCOMPARE(area.polylines.first()->segments.first(), s);
    // A usable length again, at the same end: the preview comes back.
    CADdata.select_lengthen = 2;
    move(area, pixelOf(9.7, 0));
    QVERIFY(area.lengthenSegment);
    // 10 + 2 = 12: the preview is built from the new length, not brought back from the earlier one
    // of 5, which ended at 15.
    QCOMPARE_AT(area.lengthenSegment->end, QPointF(12, 0));
}

// The side of the cursor decides the sign, not the direction of the line, so the "left" rows
// expect the same values as the "right" ones.
void TstCADAreaLengthen::offset_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("offsets");
    // The distance 2; lines from (0, 0) to (10, 0) ("right") or back ("left"): the copies'
    // y; the arc of radius 5 from (5, 0) to (0, 5) about the origin: the copies' radii.
    QTest::newRow("right, above") << "right" << QPointF(5, 3) << 3 << QList<double>{2, 4, 6};
    QTest::newRow("right, below") << "right" << QPointF(5, -3) << 3 << QList<double>{-2, -4, -6};
    QTest::newRow("left, above") << "left" << QPointF(5, 3) << 3 << QList<double>{2, 4, 6};
    QTest::newRow("left, below") << "left" << QPointF(5, -3) << 3 << QList<double>{-2, -4, -6};
    // The cursor is 2.83 from the centre, inside radius 5, so the radii shrink: 5 - 2 = 3, 5 - 4 =
    // 1, and 5 - 6 = -1 gives no copy.
    QTest::newRow("arc, inside: radii 3 and 1 only")
        << "arc" << QPointF(2, 2) << 3 << QList<double>{3, 1};
    // At (4, 4) the cursor is 5.66 from the centre, outside the arc, so the radii grow by 2 each
    // time.
    QTest::newRow("arc, outside") << "arc" << QPointF(4, 4) << 3 << QList<double>{7, 9, 11};
    QTest::newRow("circle: none") << "circle" << QPointF(0, 3) << 3 << QList<double>{};
    QTest::newRow("count 0: none") << "right" << QPointF(5, 3) << 0 << QList<double>{};
}

void TstCADAreaLengthen::offset()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, cursor);
    QFETCH(int, count);
    QFETCH(QList<double>, offsets);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // The highlight reaches the cursor 3 units off.
    area.gridStep = 4;
    CADdata.select_mode = 12;
    CADdata.select_offset = 2;
    CADdata.select_offset_count = count;
    KEntitySegment *s = kind == "right"  ? line(0, 0, 10, 0)
                        : kind == "left" ? line(10, 0, 0, 0)
                        : kind == "arc"  ? arc({5, 0}, {0, 5}, {0, 0}, 1, std::tan(M_PI / 8))
                                         : circle(0, 0, 5);
    addPolyline(area, {s});
    move(area, pixelOf(cursor.x(), cursor.y()));
    QCOMPARE(area.highlightedSegment, s);
    // The preview already leaves out copies that cannot exist, so its size is that of the expected
    // list, not the requested count.
    QCOMPARE(area.offsetSegments.size(), offsets.size());
    const int records = CadUndoList.size();
    press(area, pixelOf(cursor.x(), cursor.y()));
    QVERIFY(area.offsetSegments.isEmpty());
    // Unlike lengthening, offsetting leaves the source segment in the drawing, so it stays
    // highlighted and s can still be read below.
    QCOMPARE(area.highlightedSegment, s);
    QCOMPARE(area.polylines.size(), 1 + offsets.size());
    // All copies of one press share a single undo record, and a press that makes none adds no
    // record.
    QCOMPARE(CadUndoList.size(), records + (offsets.isEmpty() ? 0 : 1));
    if (offsets.isEmpty())
        return;
    QCOMPARE(CadUndoList.last()->action, 1);
    // The copies went in the last first.
    for (int k = 0; k < offsets.size(); ++k) {
        // The source stays at index 0 and the nearest copy is last. With three copies, k = 0 reads
        // index 3 (distance 2) and k = 2 reads index 1 (distance 6).
        const KEntitySegment *copy = area.polylines.at(offsets.size() - k)->segments.first();
        const double v = offsets.at(k);
        // For an arc v is the radius: the copy is concentric and keeps its quarter turn, from (v,
        // 0) to (0, v).
        if (kind == "arc") {
            QCOMPARE(copy->type, int(KEntitySegment::Arc));
            QCOMPARE_AT(copy->start, QPointF(v, 0));
            QCOMPARE_AT(copy->end, QPointF(0, v));
            QCOMPARE_AT(copy->center, QPointF(0, 0));
        } else {
            // For a line v is the y of the copy. Taking x from the source's own ends also checks
            // that a "left" line is copied from right to left.
            QCOMPARE_AT(copy->start, QPointF(s->start.x, v));
            QCOMPARE_AT(copy->end, QPointF(s->end.x, v));
        }
    }
}

ZEL_TEST(TstCADAreaLengthen)

#undef QCOMPARE_AT

#include "tst_cadarea_lengthen.moc"
