// The tube model's records: a cutout's configuration and its wall openings, their copies, the
// matching of contours into the openings, the hand-over of a configuration to its contours, the
// globals at start, the print record and the tube CAD screen's plain records and settings.
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubemodel.h>

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A contour on `surface` whose centroid is (x, y, z).
std::unique_ptr<Kontour3d> contourAt(int surface, double x, double y, double z)
{
    // The caller owns the contour, while the configurations keep plain pointers to it. The
    // returned pointer must therefore stay alive as long as a test reads a slot.
    auto contour = std::make_unique<Kontour3d>(surface);
    contour->centroid = ZelXPoint(x, y, z);
    return contour;
}

// A configuration with `count` empty openings.
cutout_configuration_t withOpenings(int count)
{
    // resize() default-constructs the entries, so both slots of an opening start with null
    // contours and distances of 1e20.
    cutout_configuration_t cfg;
    cfg.cutouts.resize(count);
    return cfg;
}

// 1e20 stands for "nothing matched yet": an ordinary distance is smaller, so the first suitable
// contour is recorded. The exact comparison works because the value is assigned, not computed.
bool emptyOpening(const cutout2cfg_t &entry)
{
    return entry.firstDistance == 1e20 && entry.firstPartialDistance == 1e20
           && !entry.firstKontour && entry.secondDistance == 1e20
           && entry.secondPartialDistance == 1e20 && !entry.secondKontour;
}

// The slot of an opening that a contour of `surface` (1 or 0) fills.
class Slot
{
public:
    // Surface 1 selects the first slot; any other value reads the second, so callers must pass 1
    // or 0. The entry is held by reference, so a Slot made before a later match shows that match
    // too. The openings list must not be resized or detached while a Slot is in use.
    Slot(const cutout2cfg_t &entry, int surface) : m_entry(entry), m_first(surface == 1) {}
    Kontour3d *kontour() const { return m_first ? m_entry.firstKontour : m_entry.secondKontour; }
    double distance() const
    {
        return m_first ? m_entry.firstDistance : m_entry.secondDistance;
    }
    double partial() const
    {
        return m_first ? m_entry.firstPartialDistance : m_entry.secondPartialDistance;
    }

private:
    const cutout2cfg_t &m_entry;
    bool m_first;
};

} // namespace

// Qt Test runs the slots in the order declared here. copySharesBothLists() writes to a global list
// just before globalsStartEmpty() checks it, so the first must leave the list as it found it. The
// matching tests work on local configurations.
class TstTubeModel : public QObject
{
    Q_OBJECT

private slots:
    void newRecordsHoldTheirDefaults();
    void copySharesBothLists();
    void globalsStartEmpty();
    void printRecordStartsAtZero();
    void screenRecordsAndSettings();

    void matchingFillsTheSlotOfTheSurface();
    void matchingKeepsAnEqualOrWorseMatch_data();
    void matchingKeepsAnEqualOrWorseMatch();
    void matchingNeedsBothDistancesSmaller_data();
    void matchingNeedsBothDistancesSmaller();
    void matchingTurnsTheCentreBeyondAHundredthRadian_data();
    void matchingTurnsTheCentreBeyondAHundredthRadian();
    void indexOutsideTheListRecordsNothing_data();
    void indexOutsideTheListRecordsNothing();
    void nullContourRecordsNothing();

    void fillItselfHandsEachMatchedContourTheConfiguration();

private:
    // Declared outside the slots section so that Qt Test does not run it as a test. Two _data
    // slots call it to get the same pair of rows.
    void bothSlots_data();
};

void TstTubeModel::newRecordsHoldTheirDefaults()
{
    const cutout_configuration_t cfg;
    QCOMPARE(cfg.type, 0);
    QCOMPARE(cfg.diameter, 1.0);
    QCOMPARE(cfg.width, 1.0);
    QCOMPARE(cfg.height, 0.0);
    QCOMPARE(cfg.cornerRadius, 0.1);
    QCOMPARE(cfg.bevelAngle, 37.5);
    QCOMPARE(cfg.connectionAngle, 90.0);
    // The lists hold copies of the fields. A failure here reports the same source line whichever
    // field is wrong, so a debugger or a separate compare is needed to tell them apart.
    for (double value : {cfg.rotationAngle, cfg.depthValue, cfg.positionX,
                         cfg.distanceFromCenter, cfg.positionAngle, cfg.lengthX, cfg.offsetX,
                         cfg.offsetY, cfg.arrayAngle})
        QCOMPARE(value, 0.0);
    for (int value : {cfg.depth, cfg.custom, cfg.array, cfg.arrayNumber, cfg.motionStrategy,
                      cfg.contourBase, cfg.weldPreparation})
        QCOMPARE(value, 0);
    QVERIFY(cfg.customParts.isEmpty());
    QVERIFY(cfg.cutouts.isEmpty());

    QVERIFY(emptyOpening(cutout2cfg_t()));
}

// Qt containers share their data until one side is written to. The elements here are plain
// pointers, so a copy refers to the same drawn part and contour and does not duplicate them.
void TstTubeModel::copySharesBothLists()
{
    KImportPart drawn(0, QStringLiteral("0"));
    auto matched = contourAt(0, 0.0, 0.0, 0.0);
    cutout_configuration_t cfg = withOpenings(1);
    cfg.type = 4;
    cfg.positionX = 3.5;
    cfg.customParts.append(&drawn);
    // This write has to come before the copy is made. The non-const operator[] detaches a shared
    // list, and the isSharedWith() checks below would then fail.
    cfg.cutouts[0].secondKontour = matched.get();

    const cutout_configuration_t copy(cfg);
    QCOMPARE(copy.type, 4);
    QCOMPARE(copy.positionX, 3.5);
    QVERIFY(copy.customParts.isSharedWith(cfg.customParts));
    QVERIFY(copy.cutouts.isSharedWith(cfg.cutouts));
    QCOMPARE(copy.customParts.at(0), &drawn);
    QCOMPARE(copy.cutouts.at(0).secondKontour, matched.get());

    // Appending to the global list keeps a sharing copy as well.
    CutoutsData.append(cfg);
    QVERIFY(CutoutsData.last().customParts.isSharedWith(cfg.customParts));
    // The appended record points at locals of this function, so it must go before they are
    // destroyed. globalsStartEmpty() also needs the list empty.
    CutoutsData.clear();
}

void TstTubeModel::globalsStartEmpty()
{
    QVERIFY(TubeShape.IsNull());
    QVERIFY(CutoutsData.isEmpty());
    for (const cutout_configuration_t *end : {&LeftEndData, &RightEndData}) {
        QCOMPARE(end->bevelAngle, 37.5);
        QCOMPARE(end->connectionAngle, 90.0);
        QCOMPARE(end->contourBase, 0);
        QVERIFY(end->cutouts.isEmpty());
    }
}

void TstTubeModel::printRecordStartsAtZero()
{
    const part3d_print_data_t record;
    // Pointers to 28 doubles; the two int fields, tubeType and process, are checked separately,
    // which gives the total of 30. A double added to the record is not picked up by itself: it
    // needs an entry here and a new total.
    const double *values[] = {
        &record.xOffset, &record.yOffset, &record.zOffset, &record.diameter,
        &record.cutHeight, &record.cutSpeed, &record.cornerSpeed, &record.liftHeight,
        &record.sizeA, &record.sizeB, &record.diagonal, &record.halfLeadSize,
        &record.leadSize, &record.cornerRadius, &record.cutHeight2, &record.thickness,
        &record.halfWebThickness, &record.flangeThickness, &record.filletRadius,
        &record.rampLength, &record.rampAngle, &record.pierceHeight, &record.pierceTime,
        &record.extraCut, &record.probingOffset, &record.creepFactor, &record.webAngle,
        &record.webRampUp};
    QCOMPARE(int(sizeof(values) / sizeof(values[0])) + 2, 30);
    for (const double *value : values)
        QCOMPARE(*value, 0.0);
    QCOMPARE(record.tubeType, 0);
    QCOMPARE(record.process, 0);
}

void TstTubeModel::screenRecordsAndSettings()
{
    // A node copy takes the subtree and the parameters by value and shares the drawn parts.
    const QSharedPointer<KImportPart> drawn(new KImportPart(0, QStringLiteral("0")));
    cad3d_properties_t root;
    root.name = QStringLiteral("Main");
    cad3d_properties_t cutouts;
    cutouts.name = QStringLiteral("Cutouts");
    cad3d_properties_t cutout;
    cutout.name = QStringLiteral("Cutout #1");
    cutout.list.append({34, QStringLiteral("Custom cutout"), 1.0, QString()});
    cutout.custom_cutouts.append(drawn);
    // append() stores a copy, so the tree is filled from the leaf upwards. A change made to the
    // local cutout after this line would not reach the tree.
    cutouts.children.append(cutout);
    root.children.append(cutouts);
    cad3d_properties_t copy = root;
    copy.children[0].children[0].list[0].value = 2.0;
    QCOMPARE(root.children.at(0).children.at(0).list.at(0).value, 1.0);
    QCOMPARE(copy.children.at(0).children.at(0).custom_cutouts.at(0), drawn);

    QVERIFY(NestingList.isEmpty());
    QVERIFY(g_aisc_w_shapes.isEmpty());
    // The channel and angle tables are built in.
    QCOMPARE(aiscAngleTable().size(), 157);
    QCOMPARE(aiscChannelTable().size(), 61);
    QCOMPARE(AiscW_t().corner_radius, 0.1);

    // A new settings record has no row chosen in any of the three shape tables.
    const cad3d_settings_t settings;
    // Row 0 is a valid index, so "no row" has to be -1.
    QCOMPARE(settings.h_shape_size_idx, -1);
    QCOMPARE(settings.a_shape_size_idx, -1);
    QCOMPARE(settings.c_shape_size_idx, -1);
    QCOMPARE(settings.AxisB, 0);
}

void TstTubeModel::matchingFillsTheSlotOfTheSurface()
{
    cutout_configuration_t cfg = withOpenings(2);
    auto inner = contourAt(1, 5.0, 0.1, 1.9);
    auto outer = contourAt(0, 5.0, 0.0, 2.0);
    auto face = contourAt(2, 5.0, 0.0, 2.0);

    // This contour sits exactly on the centre, yet surface 2 belongs to neither slot. It is
    // offered while the opening is still empty, so a recorded match could not be what keeps it
    // out.
    cfg.checkCutout4Round(face.get(), 5.0, 0.0, 2.0, 0.0, 0);
    QVERIFY(emptyOpening(cfg.cutouts.at(0)));

    cfg.checkCutout4Round(inner.get(), 5.0, 0.0, 2.0, 0.0, 0);
    cfg.checkCutout4Rect(outer.get(), 5.0, 0.0, 2.0, 0.0, 1);
    const cutout2cfg_t &first = cfg.cutouts.at(0);
    QCOMPARE(first.firstKontour, inner.get());
    // The offsets are 0.1 in y and 0.1 in z: total 0.1 + 0.1 = 0.2, partial min(0.1, 0.1) = 0.1.
    // 1.9 and 0.1 are not exact in binary, hence the near compare, while the outer contour's zero
    // offsets allow an exact one.
    ZEL_COMPARE_NEAR(first.firstDistance, 0.2);
    ZEL_COMPARE_NEAR(first.firstPartialDistance, 0.1);
    QVERIFY(!first.secondKontour);
    const cutout2cfg_t &second = cfg.cutouts.at(1);
    QCOMPARE(second.secondKontour, outer.get());
    QCOMPARE(second.secondDistance, 0.0);
    QVERIFY(!second.firstKontour);
}

// The two rows use the same centroids and expect the same distances, so they show that both slots
// follow one rule.
void TstTubeModel::bothSlots_data()
{
    QTest::addColumn<int>("surface");
    QTest::newRow("inner skin, first slot") << 1;
    QTest::newRow("outer skin, second slot") << 0;
}

void TstTubeModel::matchingKeepsAnEqualOrWorseMatch_data()
{
    bothSlots_data();
}

void TstTubeModel::matchingKeepsAnEqualOrWorseMatch()
{
    QFETCH(int, surface);
    // Recorded: 0.5 off in y and 0.25 in z, total 0.75, partial 0.25 (exact in binary).
    cutout_configuration_t cfg = withOpenings(1);
    auto recorded = contourAt(surface, 1.0, 0.5, 2.25);
    // Offsets 0.25 in y and 0.5 in z: again total 0.75 and partial 0.25, with the axes swapped and
    // the signs negative. A tie keeps the earlier contour, and the distances must use absolute
    // offsets, or this one would win.
    auto equal = contourAt(surface, 1.0, -0.25, 1.5);
    // The same total with a smaller partial (0.125), the same partial with a smaller total.
    auto equalTotal = contourAt(surface, 1.0, 0.625, 2.125);
    auto equalPartial = contourAt(surface, 1.0, 0.25, 2.25);
    // Offsets 0 and 1: the total of 1 is larger although the partial of 0 is smaller, so a better
    // partial alone does not win either.
    auto worse = contourAt(surface, 1.0, 0.0, 3.0);
    cfg.checkCutout4Round(recorded.get(), 1.0, 0.0, 2.0, 0.0, 0);
    for (Kontour3d *other : {equal.get(), equalTotal.get(), equalPartial.get(), worse.get()})
        cfg.checkCutout4Round(other, 1.0, 0.0, 2.0, 0.0, 0);
    Slot slot(cfg.cutouts[0], surface);
    QCOMPARE(slot.kontour(), recorded.get());
    QCOMPARE(slot.distance(), 0.75);
    QCOMPARE(slot.partial(), 0.25);

    // Offsets 0.125 and 0.125 give total 0.25 and partial 0.125, both below the recorded 0.75 and
    // 0.25, so this one replaces it. Going through checkCutout4Rect() shows that it compares
    // against a match recorded by checkCutout4Round().
    auto better = contourAt(surface, 1.0, 0.125, 2.125);
    cfg.checkCutout4Rect(better.get(), 1.0, 0.0, 2.0, 0.0, 0);
    QCOMPARE(slot.kontour(), better.get());
    QCOMPARE(slot.distance(), 0.25);
    QCOMPARE(slot.partial(), 0.125);
}

void TstTubeModel::matchingNeedsBothDistancesSmaller_data()
{
    bothSlots_data();
}

// Once a contour with partial 0 is recorded, no other can replace it: the partial is the smaller
// of two absolute offsets and cannot fall below 0, however small the new total is.
void TstTubeModel::matchingNeedsBothDistancesSmaller()
{
    QFETCH(int, surface);
    // The recorded contour lies 0.5 off in y alone: total 0.5, partial min(0.5, 0) = 0.
    cutout_configuration_t cfg = withOpenings(1);
    auto recorded = contourAt(surface, 0.0, 0.5, 2.0);
    cfg.checkCutout4Round(recorded.get(), 0.0, 0.0, 2.0, 0.0, 0);
    Slot slot(cfg.cutouts[0], surface);
    QCOMPARE(slot.partial(), 0.0);
    // A smaller total (0.25) but a larger partial (0.125) does not replace it.
    auto closer = contourAt(surface, 0.0, 0.125, 2.125);
    cfg.checkCutout4Round(closer.get(), 0.0, 0.0, 2.0, 0.0, 0);
    QCOMPARE(slot.kontour(), recorded.get());
    QCOMPARE(slot.distance(), 0.5);
}

void TstTubeModel::matchingTurnsTheCentreBeyondAHundredthRadian_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("turned");
    // The limit applies to the size of the angle and is exclusive, so exactly 0.01 in either
    // direction still leaves the centre alone.
    QTest::newRow("0.005 keeps (y, z)") << 0.005 << false;
    QTest::newRow("-0.01 keeps (y, z)") << -0.01 << false;
    QTest::newRow("0.02 turns (y, z)") << 0.02 << true;
    QTest::newRow("pi/2 turns (y, z)") << M_PI / 2 << true;
}

void TstTubeModel::matchingTurnsTheCentreBeyondAHundredthRadian()
{
    QFETCH(double, angle);
    QFETCH(bool, turned);
    // The expected centre (4, 0, 2) turned by a about X: (4, -2 sin a, 2 cos a).
    const double y = turned ? -2.0 * std::sin(angle) : 0.0;
    const double z = turned ? 2.0 * std::cos(angle) : 2.0;
    cutout_configuration_t cfg = withOpenings(1);
    auto contour = contourAt(0, 4.0, y, z);
    // The centre is passed unturned, together with the angle; the turning happens inside the call.
    // For pi/2 the centre (4, 0, 2) becomes (4, -2, 0) up to rounding.
    cfg.checkCutout4Round(contour.get(), 4.0, 0.0, 2.0, angle, 0);
    QCOMPARE(cfg.cutouts.at(0).secondKontour, contour.get());
    // The opening was empty, so the contour is recorded wherever it lies, and this distance is
    // what proves the turn. Turning by 0.005 would move y by about 0.01, far above 1e-12, which
    // leaves room just for rounding in sin and cos.
    QVERIFY2(cfg.cutouts.at(0).secondDistance < 1e-12,
             qPrintable(QString::number(cfg.cutouts.at(0).secondDistance)));
}

void TstTubeModel::indexOutsideTheListRecordsNothing_data()
{
    QTest::addColumn<bool>("round");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("logged");
    // The whole line is compared, so the text must match the logged message letter by letter,
    // including the spelling WORNG_IDX.
    QTest::newRow("round, index 3 of 2")
        << true << 3 << QStringLiteral("ERROR::checkCutout4Round()::WORNG_IDX 3 of 2");
    // Index 2 is the first one past the end of two openings, the case that an off-by-one bound
    // would let through.
    QTest::newRow("round, index 2 of 2")
        << true << 2 << QStringLiteral("ERROR::checkCutout4Round()::WORNG_IDX 2 of 2");
    QTest::newRow("round, index -1 of 2")
        << true << -1 << QStringLiteral("ERROR::checkCutout4Round()::WORNG_IDX -1 of 2");
    // An empty string means that no log line is expected: the rectangular variant ignores a bad
    // index silently.
    QTest::newRow("rectangular, index 3 of 2") << false << 3 << QString();
    QTest::newRow("rectangular, index -1 of 2") << false << -1 << QString();
}

void TstTubeModel::indexOutsideTheListRecordsNothing()
{
    QFETCH(bool, round);
    QFETCH(int, index);
    QFETCH(QString, logged);
    cutout_configuration_t cfg = withOpenings(2);
    auto contour = contourAt(0, 0.0, 0.0, 2.0);
    // The capture has to exist before the call. Its complete list of lines is compared below, so
    // an additional message fails the test as well.
    LogCapture capture;
    if (round)
        cfg.checkCutout4Round(contour.get(), 0.0, 0.0, 2.0, 0.0, index);
    else
        cfg.checkCutout4Rect(contour.get(), 0.0, 0.0, 2.0, 0.0, index);
    QVERIFY(emptyOpening(cfg.cutouts.at(0)));
    QVERIFY(emptyOpening(cfg.cutouts.at(1)));
    if (logged.isEmpty())
        QCOMPARE(capture.lines(), QStringList());
    else
        QCOMPARE(capture.lines(), QStringList{logged});

    // An empty list: every index is outside it.
    cutout_configuration_t none;
    none.checkCutout4Rect(contour.get(), 0.0, 0.0, 2.0, 0.0, 0);
    QVERIFY(none.cutouts.isEmpty());
}

void TstTubeModel::nullContourRecordsNothing()
{
    cutout_configuration_t cfg = withOpenings(1);
    // Index 0 is valid here, so it is the null contour that must be rejected and not the index.
    cfg.checkCutout4Round(nullptr, 0.0, 0.0, 2.0, 0.0, 0);
    cfg.checkCutout4Rect(nullptr, 0.0, 0.0, 2.0, 0.0, 0);
    QVERIFY(emptyOpening(cfg.cutouts.at(0)));
}

void TstTubeModel::fillItselfHandsEachMatchedContourTheConfiguration()
{
    // A through hole: the near opening matched on both skins, the far one on the inner skin.
    cutout_configuration_t cfg = withOpenings(2);
    // These values are set before fillItself(), which passes on the configuration as it stands at
    // the time of the call.
    cfg.weldPreparation = 1;
    cfg.bevelAngle = 30.0;
    cfg.positionX = 7.0;
    auto nearInner = contourAt(1, 7.0, 0.0, 1.8);
    auto nearOuter = contourAt(0, 7.0, 0.0, 2.0);
    auto farInner = contourAt(1, 7.0, 0.0, -1.8);
    auto unmatched = contourAt(0, 7.0, 0.0, -2.0);
    cfg.checkCutout4Round(nearInner.get(), 7.0, 0.0, 2.0, 0.0, 0);
    cfg.checkCutout4Round(nearOuter.get(), 7.0, 0.0, 2.0, 0.0, 0);
    // The angle M_PI turns the centre (7, 0, 2) to the opposite wall at (7, 0, -2), up to
    // rounding, so this contour at z = -1.8 is about 0.2 away. The second slot of this opening
    // stays null, and fillItself() has to cope with that.
    cfg.checkCutout4Round(farInner.get(), 7.0, 0.0, 2.0, M_PI, 1);

    cfg.fillItself();
    for (Kontour3d *matched : {nearInner.get(), nearOuter.get(), farInner.get()}) {
        QVERIFY(matched->bevel);
        QCOMPARE(matched->bevelAngle, 30.0);
        QCOMPARE(matched->config.positionX, 7.0);
        // The contour's copy shares the openings with the record.
        QVERIFY(matched->config.cutouts.isSharedWith(cfg.cutouts));
    }
    // This contour was not offered to either opening, so it keeps its own default configuration,
    // in which positionX is 0.
    QVERIFY(!unmatched->bevel);
    QCOMPARE(unmatched->config.positionX, 0.0);

    // No openings: nothing to hand over, nothing breaks.
    cutout_configuration_t none;
    none.fillItself();
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
ZEL_TEST(TstTubeModel)
#include "tst_tubemodel.moc"
