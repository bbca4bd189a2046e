// The encoder inputs page "Encoders": that it and the profile loader read the item's attribute
// texts alike, what the Mul and Div boxes send the board the moment they change and the encoder
// resynchronisations after them, which live labels the refresh redraws and that the refresh
// runs only while shown, what accept stores in which order and sends, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabqx5.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <limits>
#include <memory>

namespace
{

// The same name is spelled out again in qx5Profile(); the two must stay equal, or the tests would
// look for an item that the profile does not hold.
const QString Qx5Item = QStringLiteral("cnc-qx5-encoders-config");
// Written to the record before a load, so that a channel the item leaves alone can be told by
// still holding it.
constexpr int Qx5Unchanged = 7;
// In an expected list: the channel keeps what it had (7, or no inversion).
constexpr int Qx5Keep = std::numeric_limits<int>::min();

// The using declaration makes runSettingsReaders public in this class, so code outside it can call
// it.
class Qx5Core : public RecordingCore
{
public:
    using ZelCNC::runSettingsReaders;
};

// The profile's items on a core object that records what it sends, and the page shown in a
// parent of its own.
struct Qx5Rig : SettingsPageRigOf<Qx5Core> {
    explicit Qx5Rig(const QByteArray &items) : SettingsPageRigOf<Qx5Core>(items, RigHome::Temporary)
    {
    }
    // The first call builds the page inside the parent, and showing the parent shows the page with
    // it. Later calls only show the parent again, so the same page comes back with its state. A
    // page hidden by itself needs its own show(), as Qt leaves an explicitly hidden child hidden.
    K2TabQX5 *show()
    {
        if (!parent) {
            parent = std::make_unique<QWidget>();
            parent->resize(1200, 500);
            page = new K2TabQX5(parent.get());
            page->resize(1200, 500);
        }
        parent->show();
        return page;
    }
    // Members of the derived struct are destroyed before its base, so the parent and its page are
    // gone while the base's core still exists.
    std::unique_ptr<QWidget> parent;
    // Owned by the parent widget, which deletes it; null until the first show().
    K2TabQX5 *page = nullptr;
};

QByteArray qx5Profile(const QByteArray &attributes)
{
    // The attributes are pasted in as they are, quotes included. The element's own value is 0;
    // what the tests vary is in the attributes.
    return "<value name=\"cnc-qx5-encoders-config\" " + attributes + ">0</value>";
}

// Every field of the encoder record that the item sets, channel by channel.
struct Qx5Record {
    std::array<int, 12> resolution;
    std::array<int, 12> muls;
    std::array<int, 12> divs;
    std::array<int, 12> inversion;
    // Eight and not twelve: only channels 0 to 7 have a dimension in the record.
    std::array<double, 8> dimension;
    // The doubles are compared exactly. That is right here, because both sides come from the same
    // text or from an untouched record, not from arithmetic.
    bool operator==(const Qx5Record &o) const
    {
        return resolution == o.resolution && muls == o.muls && divs == o.divs &&
               inversion == o.inversion && dimension == o.dimension;
    }
};

// Copies the values out as plain numbers, so the result is a snapshot that later changes to the
// core do not touch. The two loops have different bounds because the dimension array is shorter.
Qx5Record qx5RecordOf(const ZelCNC &cnc)
{
    Qx5Record r;
    for (size_t i = 0; i < 12; ++i) {
        r.resolution[i] = cnc.qx5_encoder_resolution[i];
        r.muls[i] = cnc.qx5_encoder_muls[i];
        r.divs[i] = cnc.qx5_encoder_divs[i];
        r.inversion[i] = cnc.qx5_encoder_inversion[i];
    }
    for (size_t i = 0; i < 8; ++i)
        r.dimension[i] = cnc.qx5_linear_ratio[i];
    return r;
}

void qx5FillRecord(ZelCNC &cnc)
{
    cnc.qx5_encoder_resolution.fill(Qx5Unchanged);
    cnc.qx5_encoder_muls.fill(Qx5Unchanged);
    cnc.qx5_encoder_divs.fill(Qx5Unchanged);
    // Inversion is a flag, so its filler is 0, "not inverted", and the expected lists fall back to
    // 0 for it instead of 7.
    cnc.qx5_encoder_inversion.fill(0);
    cnc.qx5_linear_ratio.fill(Qx5Unchanged);
}

// The 105 and 106 records and the resynchronisations (codes 112 to 123), in order.
QList<QVector<quint16>> qx5ScalingRecords(const RecordingCore &cnc)
{
    QList<QVector<quint16>> out;
    for (const QVector<quint16> &r : mailboxRecords(cnc)) {
        // value(0) gives 0 for an empty record, so such a record is passed over without an index
        // error. The range 112 to 123 is one code for each of the twelve encoders.
        if (r.value(0) == 105 || r.value(0) == 106 || (r.value(0) >= 112 && r.value(0) < 124))
            out << r;
    }
    return out;
}

// Reduces the records to their codes, for checks where the order of sending matters and the
// contents do not.
QList<int> qx5Codes(const QList<QVector<quint16>> &records)
{
    QList<int> out;
    for (const QVector<quint16> &r : records)
        out << r.value(0);
    return out;
}

} // namespace

class TstK2TabQX5 : public QObject
{
    Q_OBJECT

private slots:
    void pageAndLoaderAgree_data();
    void pageAndLoaderAgree();
    void withoutTheItemNothingLoads();
    void mulAndDivGoToTheBoardAtOnce();
    void resyncFollowsTheMotorOfEachEncoder();
    void labelsRedrawOnlyWhatChanged();
    void refreshRunsOnlyWhileShown();
    void acceptStoresAndSends_data();
    void acceptStoresAndSends();
    void acceptWhileHiddenDoesNothing();
};

void TstK2TabQX5::pageAndLoaderAgree_data()
{
    QTest::addColumn<QByteArray>("attributes");
    // Channel values the record must hold; past a list's end a channel keeps what it had.
    QTest::addColumn<QList<int>>("resolution");
    QTest::addColumn<QList<int>>("muls");
    QTest::addColumn<QList<int>>("divs");
    QTest::addColumn<QList<int>>("inversion");
    QTest::addColumn<QStringList>("dimensionTexts");

    // Stands for an attribute the item does not have: every channel of that list must keep its
    // filler.
    const QList<int> none;
    // The empty part is dropped and the rest moves up: 3 goes to channel 0 and 5 to channel 1,
    // while channels 2 to 11 keep what they had.
    QTest::newRow("resolution drops empty parts")
        << QByteArray("resolution=\"3;;5\"") << QList<int>{3, 5} << none << none << none
        << QStringList();
    // A part that is no number still takes its place, so channel 2 keeps its value and 4 goes to
    // channel 3. The parts 13 and 14 have no channel and are ignored.
    QTest::newRow("resolution past twelve and not numbers")
        << QByteArray("resolution=\"1;2;x;4;5;6;7;8;9;10;11;12;13;14\"")
        << QList<int>{1, 2, Qx5Keep, 4, 5, 6, 7, 8, 9, 10, 11, 12} << none << none << none
        << QStringList();
    // Here an empty part keeps its place, unlike in the resolution: channel 1 is left alone and 5
    // goes to channel 2.
    QTest::newRow("muls keeps empty parts")
        << QByteArray("muls=\"3;;5\"") << none << QList<int>{3, Qx5Keep, 5} << none << none
        << QStringList();
    // Blanks around a number are accepted, so " 6 " gives 6. The 99 is the thirteenth part and
    // must not land anywhere.
    QTest::newRow("muls negative, blank and past twelve")
        << QByteArray("muls=\"-4;x; 6 ;8;8;8;8;8;8;8;8;8;99\"") << none
        << QList<int>{-4, Qx5Keep, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8} << none << none << QStringList();
    // The closing semicolon makes a fourth, empty part, which leaves channel 3 as it was.
    QTest::newRow("divs keeps empty parts")
        << QByteArray("divs=\"2;;4;\"") << none << none << QList<int>{2, Qx5Keep, 4, Qx5Keep}
        << none << QStringList();
    // Without the empty part the list is 1, x, 256, 0, -1 for channels 0 to 4. 256 is there
    // because its low byte is 0: cut to 8 bits before the test against 0, it would not invert.
    QTest::newRow("inversion drops empty parts, any number but 0 inverts")
        << QByteArray("inversion=\"1;x;;256;0;-1\"") << none << none << none
        << QList<int>{1, 0, 1, 0, 1} << QStringList();
    // Each part keeps its channel, so 2.54 belongs to channel 3. "abc" shows as an empty box and
    // counts as 0, and the ninth part lies past the eight channels.
    QTest::newRow("dimensions keep empty parts, not numbers empty")
        << QByteArray("linenar-enc-ratio=\"0.005;abc;;2.54;;;;0.001;9\"") << none << none << none
        << none << QStringList{"0.005", "", "", "2.54", "", "", "", "0.001"};
    // The form accept writes, with a semicolon after each entry, must load without the last
    // separator adding a channel.
    QTest::newRow("a page's own accept")
        << QByteArray("resolution=\"4;4;4;4;4;4;4;4;4;4;4;4;\" muls=\"1;1;1;1;1;1;1;1;1;1;1;1;\" "
                      "divs=\"2;2;2;2;2;2;2;2;2;2;2;2;\" inversion=\"0;1;0;0;0;0;0;0;0;0;0;0;\" "
                      "linenar-enc-ratio=\"0.001;;;;;;;;\"")
        << QList<int>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}
        << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}
        << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"0.001", "", "", "", "", "", "", ""};
}

void TstK2TabQX5::pageAndLoaderAgree()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<int>, resolution);
    QFETCH(QList<int>, muls);
    QFETCH(QList<int>, divs);
    QFETCH(QList<int>, inversion);
    QFETCH(QStringList, dimensionTexts);

    Qx5Rig rig(qx5Profile(attributes));
    // The filler goes in after the rig is built and before the loader is called, so whatever
    // differs from it afterwards was set by that one call.
    qx5FillRecord(*rig.core);
    rig.core->tabqx5_init();
    const Qx5Record loaded = qx5RecordOf(*rig.core);

    // Gives the value a channel must hold. For the list 3, 5 and the filler 7, channel 1 expects 5
    // and channel 2, past the end, expects 7.
    auto expect = [](const QList<int> &given, int i, int unchanged) {
        return i < given.size() && given.at(i) != Qx5Keep ? given.at(i) : unchanged;
    };
    for (int i = 0; i < 12; ++i) {
        const size_t c = size_t(i);
        QCOMPARE(loaded.resolution[c], expect(resolution, i, Qx5Unchanged));
        QCOMPARE(loaded.muls[c], expect(muls, i, Qx5Unchanged));
        QCOMPARE(loaded.divs[c], expect(divs, i, Qx5Unchanged));
        QCOMPARE(loaded.inversion[c], expect(inversion, i, 0));
    }
    for (int i = 0; i < 8; ++i) {
        const QString text = dimensionTexts.value(i);
        // A dimension without a usable text must be 0, not the filler: unlike the other lists, the
        // loader writes all eight dimensions, even when the attribute is absent.
        QCOMPARE(loaded.dimension[size_t(i)], text.isEmpty() ? 0.0 : text.toDouble());
    }

    // The page over a record the loader filled from the same item ends where the loader did,
    // and shows it.
    K2TabQX5 *page = rig.show();
    // Showing the page must leave the record as the loader filled it. A page that read the texts
    // by other rules would change a channel here.
    QVERIFY(qx5RecordOf(*rig.core) == loaded);
    for (size_t i = 0; i < 12; ++i) {
        QCOMPARE(page->lines[i]->currentIndex(), loaded.resolution[i]);
        QCOMPARE(page->multiplier[i]->value(), loaded.muls[i]);
        QCOMPARE(page->divider[i]->value(), loaded.divs[i]);
        QCOMPARE(page->inversion[i]->isChecked(), loaded.inversion[i] != 0);
    }
    for (int i = 0; i < 8; ++i)
        QCOMPARE(page->dimension[size_t(i)]->text(), dimensionTexts.value(i));
}

void TstK2TabQX5::withoutTheItemNothingLoads()
{
    // The profile holds an item of another name, so the page finds none of its own.
    Qx5Rig rig("<value name=\"cnc-gvariable-100\">0</value>");
    // A value set only in the record; finding 4 in the selectors below shows that they are filled
    // from the record when there is no item.
    rig.core->qx5_encoder_resolution.fill(4);
    const Qx5Record before = qx5RecordOf(*rig.core);
    K2TabQX5 *page = rig.show();
    QVERIFY(qx5RecordOf(*rig.core) == before);
    for (size_t i = 0; i < 12; ++i) {
        QCOMPARE(page->lines[i]->currentIndex(), 4);
        // Seventeen entries, so the stored resolution is an index from 0 to 16 and not a number of
        // lines: index 8 is 100 lines and index 16 is 65000.
        QCOMPARE(page->lines[i]->count(), 17);
        QCOMPARE(page->multiplier[i]->value(), 0);
        QCOMPARE(page->divider[i]->value(), 1);
        QVERIFY(!page->inversion[i]->isChecked());
        QVERIFY(page->dimension[i]->text().isEmpty());
    }
    QCOMPARE(page->lines[0]->itemText(8), QStringLiteral("100"));
    QCOMPARE(page->lines[0]->itemText(16), QStringLiteral("65000"));
    // The record holds a dimension for channels 0 to 7 only.
    QVERIFY(page->dimension[7]->isEnabled());
    QVERIFY(!page->dimension[8]->isEnabled());
    // Filling the boxes from the record alone must send nothing to the board.
    QVERIFY(mailboxRecords(*rig.core).isEmpty());

    // The first accept makes the item, its attributes in this order.
    page->accept();
    const KXmlItem *item = rig.core->getItem(Qx5Item);
    QVERIFY(item);
    QStringList names;
    for (const QXmlStreamAttribute &a : item->Attributes)
        names << a.name().toString();
    // The name identifies the item and is not one of the page's settings, so it is left out before
    // the order is compared.
    names.removeAll(QStringLiteral("name"));
    QCOMPARE(names, (QStringList{"resolution", "muls", "divs", "inversion", "linenar-enc-ratio"}));
    QCOMPARE(item->attribute("resolution"), QStringLiteral("4;4;4;4;4;4;4;4;4;4;4;4;"));
    QCOMPARE(item->attribute("muls"), QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;"));
    // Eight semicolons, one for each channel that has a dimension, with nothing before them as all
    // the boxes are empty.
    QCOMPARE(item->attribute("linenar-enc-ratio"), QStringLiteral(";;;;;;;;"));
}

void TstK2TabQX5::mulAndDivGoToTheBoardAtOnce()
{
    // The record as a fresh start holds it, so loading Mul 1 of channel 0 is the first change.
    Qx5Rig rig(qx5Profile("muls=\"1\""));
    K2TabQX5 *page = rig.show();
    // One record for each channel, with the multiplier times 16 plus the channel as its number.
    // Channel 0 with Mul 1 gives 16; the others still have multiplier 0 and send just their
    // channel.
    QList<QVector<quint16>> sent = mailboxRecords(*rig.core, 105);
    QCOMPARE(sent.size(), 12);
    QCOMPARE(sent.at(0), (QVector<quint16>{105, 16, 0}));
    for (int i = 1; i < 12; ++i)
        QCOMPARE(sent.at(i), (QVector<quint16>{105, quint16(i), 0}));
    QVERIFY(mailboxRecords(*rig.core, 106).isEmpty());
    QCOMPARE(rig.core->qx5_encoder_muls[0], 1);

    rig.core->clear();
    page->multiplier[0]->setValue(2);
    // Once loaded, a change sends the record of its own channel only: 2 * 16 + 0 is 32.
    QCOMPARE(mailboxRecords(*rig.core, 105), (QList<QVector<quint16>>{{105, 32, 0}}));
    QCOMPARE(rig.core->qx5_encoder_muls[0], 2);

    rig.core->clear();
    page->divider[5]->setValue(3);
    // The divider is packed the same way under code 106: 3 * 16 + 5 is 53.
    QCOMPARE(mailboxRecords(*rig.core, 106), (QList<QVector<quint16>>{{106, 53, 0}}));
    QVERIFY(mailboxRecords(*rig.core, 105).isEmpty());
    QCOMPARE(int(rig.core->qx5_encoder_divs[5]), 3);

    // A multiplier at the size of a fine encoder, and a negative one, take both words.
    rig.core->clear();
    page->multiplier[3]->setValue(5000);
    // 5000 * 16 + 3 is 80003, too large for one 16-bit word, and -2 * 16 + 4 is -28, which is
    // 0xFFFFFFE4 in 32 bits. Sending only the low word would lose the size of the first and the
    // sign of the second.
    page->multiplier[4]->setValue(-2);
    QCOMPARE(mailboxRecords(*rig.core, 105),
             (QList<QVector<quint16>>{shortRecord(105, 80003), shortRecord(105, 0xFFFFFFE4)}));
}

void TstK2TabQX5::resyncFollowsTheMotorOfEachEncoder()
{
    Qx5Rig rig(qx5Profile("muls=\"1;1;1;1;1;1;1;1;1;1;1;1\""));
    // Motor 2 runs a loop on encoder 9; no motor uses encoder 2, so it follows motor 2 too.
    servo_pid_cfg_t &loop = rig.core->servo_pids[2];
    loop.pid_enabled = 1;
    loop.pid_enc_channel = 9;
    K2TabQX5 *page = rig.show();
    rig.core->clear();
    page->multiplier[0]->setValue(2);
    const QList<QVector<quint16>> sent = qx5ScalingRecords(*rig.core);
    // The code is 112 plus the encoder. Encoders 0 to 7 are resynchronised, and encoder 9 because
    // motor 2 uses it; 8, 10 and 11 have no motor, so 120, 122 and 123 are absent. The new
    // multiplier goes first, so that the resynchronisation follows the changed scaling.
    QCOMPARE(qx5Codes(sent), (QList<int>{105, 112, 113, 114, 115, 116, 117, 118, 119, 121}));

    rig.core->clear();
    page->syncPosition(9);
    QCOMPARE(qx5Codes(mailboxRecords(*rig.core)), QList<int>{121});
    rig.core->clear();
    // Encoder 10 has no motor, and -1 and 12 lie outside the channels 0 to 11; in all three cases
    // nothing may be sent.
    page->syncPosition(10);
    page->syncPosition(-1);
    page->syncPosition(12);
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
}

void TstK2TabQX5::labelsRedrawOnlyWhatChanged()
{
    Qx5Rig rig(qx5Profile("muls=\"1\""));
    K2TabQX5 *page = rig.show();
    // Each value goes to another channel and another array, so a label wired to the wrong array or
    // channel would show a wrong text.
    rig.core->encoder_counts[0] = 4000;
    rig.core->encoder_z_positions[1] = 16777215;
    rig.core->encoder_raw_positions[2] = -120000;
    rig.core->error_positions[3] = 12.5;
    // Calling the handler directly refreshes at a known moment, without waiting for the timer.
    page->timerHandler();
    QCOMPARE(page->count[0]->text(), QStringLiteral("4000"));
    QCOMPARE(page->indexLatch[1]->text(), QStringLiteral("16777215"));
    QCOMPARE(page->position[2]->text(), QStringLiteral("-120000"));
    // Three decimals in a field eight characters wide, so 12.5 gets two blanks in front and 0 gets
    // three.
    QCOMPARE(page->encoderPosition[3]->text(), QStringLiteral("  12.500"));
    // The first refresh draws every label, those of the values still 0 too.
    QCOMPARE(page->count[11]->text(), QStringLiteral("0"));
    QCOMPARE(page->indexLatch[0]->text(), QStringLiteral("0"));
    QCOMPARE(page->position[0]->text(), QStringLiteral("0"));
    QCOMPARE(page->encoderPosition[0]->text(), QStringLiteral("   0.000"));

    // A label whose value did not change is left as it is.
    page->count[0]->setText(QStringLiteral("by hand"));
    // The text written by hand acts as a marker: it survives a refresh only if the handler leaves
    // the label alone. The handler has to compare values, since the text no longer matches the
    // number.
    page->position[2]->setText(QStringLiteral("by hand"));
    page->timerHandler();
    QCOMPARE(page->count[0]->text(), QStringLiteral("by hand"));
    QCOMPARE(page->position[2]->text(), QStringLiteral("by hand"));
    rig.core->encoder_counts[0] = 4001;
    page->timerHandler();
    QCOMPARE(page->count[0]->text(), QStringLiteral("4001"));

    // The encoder position redraws once it moved by more than 1e-5 mm.
    page->encoderPosition[3]->setText(QStringLiteral("by hand"));
    rig.core->error_positions[3] = 12.5 + 1e-5;
    page->timerHandler();
    QCOMPARE(page->encoderPosition[3]->text(), QStringLiteral("by hand"));
    // 2e-5 away from the drawn 12.5 is enough for a redraw. The new text rounds to the same
    // 12.500, so only the vanished marker shows that it happened.
    rig.core->error_positions[3] = 12.5 + 2e-5;
    page->timerHandler();
    QCOMPARE(page->encoderPosition[3]->text(), QStringLiteral("  12.500"));
    rig.core->error_positions[3] = -0.0456;
    page->timerHandler();
    // -0.0456 rounds to -0.046, and the sign takes one of the eight places.
    QCOMPARE(page->encoderPosition[3]->text(), QStringLiteral("  -0.046"));
}

void TstK2TabQX5::refreshRunsOnlyWhileShown()
{
    Qx5Rig rig(qx5Profile("muls=\"1\""));
    K2TabQX5 *page = rig.show();
    QVERIFY(page->refreshTimer);
    QVERIFY(page->refreshTimer->isActive());
    QCOMPARE(page->refreshTimer->interval(), 100);
    rig.core->encoder_counts[6] = 77;
    // QTRY_COMPARE runs the event loop while it waits, so here the page's own timer has to do the
    // refresh.
    QTRY_COMPARE(page->count[6]->text(), QStringLiteral("77"));
    page->hide();
    // Hiding must stop the timer, or the page would go on redrawing labels nobody sees.
    QVERIFY(!page->refreshTimer->isActive());
    // A show after a hide is no new build: the boxes keep the operator's values.
    page->multiplier[0]->setValue(9);
    page->show();
    QVERIFY(page->refreshTimer->isActive());
    // The item still says Mul 1, so a 9 here means that the second show did not load the item
    // again.
    QCOMPARE(page->multiplier[0]->value(), 9);
}

void TstK2TabQX5::acceptStoresAndSends_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<QList<int>>("scalingCodes");
    // The list for the older firmware: twelve records of code 105, one for each channel, and then
    // twelve of code 106.
    QList<int> old;
    for (int i = 0; i < 12; ++i)
        old << 105;
    for (int i = 0; i < 12; ++i)
        old << 106;
    QTest::newRow("firmware 16") << 16.5 << old;
    // From version 17 on, eight records with codes of their own take the place of the twenty-four.
    QTest::newRow("firmware 17") << 17.0 << QList<int>{128, 129, 130, 131, 132, 133, 134, 135};
}

void TstK2TabQX5::acceptStoresAndSends()
{
    QFETCH(double, firmware);
    QFETCH(QList<int>, scalingCodes);
    Qx5Rig rig(qx5Profile("muls=\"1;1;1;1;1;1;1;1;1;1;1;1\" linenar-enc-ratio=\"0.005;x\""));
    // Set before the page is shown, since the version decides which form of the scaling records is
    // sent.
    rig.core->boardFirmwareVersion = firmware;
    K2TabQX5 *page = rig.show();
    page->lines[0]->setCurrentIndex(3);
    page->lines[11]->setCurrentIndex(16);
    page->multiplier[1]->setValue(-250);
    page->divider[2]->setValue(4);
    page->inversion[3]->setChecked(true);
    page->dimension[1]->setText(QStringLiteral("  0.0025 "));
    // A text that is no number is stored as typed, while the record gets 0 for that channel; both
    // are checked below.
    page->dimension[7]->setText(QStringLiteral("one"));
    // Changing Mul and Div has already sent records, so they are cleared here and only those of
    // accept are left to compare.
    rig.core->clear();
    page->accept();

    const KXmlItem *item = rig.core->getItem(Qx5Item);
    QVERIFY(item);
    QCOMPARE(item->attribute("resolution"), QStringLiteral("3;0;0;0;0;0;0;0;0;0;0;16;"));
    QCOMPARE(item->attribute("muls"), QStringLiteral("1;-250;1;1;1;1;1;1;1;1;1;1;"));
    QCOMPARE(item->attribute("divs"), QStringLiteral("1;1;4;1;1;1;1;1;1;1;1;1;"));
    QCOMPARE(item->attribute("inversion"), QStringLiteral("0;0;0;1;0;0;0;0;0;0;0;0;"));
    QCOMPARE(item->attribute("linenar-enc-ratio"), QStringLiteral("0.005;0.0025;;;;;;one;"));
    QCOMPARE(rig.core->qx5_encoder_resolution[11], 16);
    QCOMPARE(rig.core->qx5_encoder_inversion[3], quint8(1));
    QCOMPARE(rig.core->qx5_linear_ratio[1], 0.0025);
    QCOMPARE(rig.core->qx5_linear_ratio[7], 0.0);

    // The lines and inversion, the loop parameters, then the scaling, as the senders send them.
    const QList<QVector<quint16>> sent = mailboxRecords(*rig.core);
    // Guards the fixed positions read below, as at() must not be called past the end of the list.
    QVERIFY(sent.size() > 4);
    QCOMPARE(qx5Codes(sent.mid(0, 4)), (QList<int>{24, 25, 26, 358}));
    QCOMPARE(sent.at(0), (QVector<quint16>{24, 3, 0}));
    // A channel's selector takes 8 bits, four channels to a record, low word first. Channel 11 is
    // the last of code 26, so 16 is shifted by 24 bits to 0x10000000: low word 0, high word
    // 0x1000.
    QCOMPARE(sent.at(2), (QVector<quint16>{26, 0, 0x1000}));
    // Inversion is one bit for each channel; channel 3 alone gives 1 << 3, which is 8.
    QCOMPARE(sent.at(3), shortRecord(358, 8));
    // Counted from the end, because the number of loop parameter records in between is not fixed
    // by this test.
    QCOMPARE(qx5Codes(sent.mid(sent.size() - scalingCodes.size())), scalingCodes);
    rig.core->clear();
    rig.core->sendQX5Encoders();
    rig.core->sendQX5PidData();
    rig.core->sendQX5EncoderMulDiv();
    // Calling the three senders again must give the very same records, which shows that accept
    // updates the core before it sends, keeps this order and adds nothing of its own.
    QCOMPARE(sent, mailboxRecords(*rig.core));
}

void TstK2TabQX5::acceptWhileHiddenDoesNothing()
{
    Qx5Rig rig(qx5Profile("muls=\"1\" resolution=\"2\""));
    K2TabQX5 *page = rig.show();
    page->lines[0]->setCurrentIndex(5);
    page->hide();
    rig.core->clear();
    page->accept();
    // Still "2" without a closing semicolon: accept would have written twelve entries, so the item
    // was not even rewritten with equal values.
    QCOMPARE(rig.attribute(Qx5Item, "resolution"), QStringLiteral("2"));
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
}

ZEL_TEST(TstK2TabQX5)
#include "tst_k2tabqx5.moc"
