// The wired pendant page "Hard Pendant" on a real core object over a profile of its own: a key
// switched off keeps its input as the one's complement, the hand-wheel lists it writes and
// reads (bad lists included), what accept puts on the core object's record and, over the real
// link to a fake board, on the board (and nothing below the pendant firmware), the record after
// a save and reload, and a hidden page that writes nothing.
#include "pendantpagesrig.h"

#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabhardpendant.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// One key of the page: its attribute, its widgets and its field of the core object's record.
struct HardPendantKey {
    // The pointers are borrowed from the page and the core object given to hardPendantKey(), so a
    // key must not be used after either of them is gone. `item` and `attribute` say where the
    // profile keeps the same input.
    QString item;
    QString attribute;
    QCheckBox *box;
    QSpinBox *spin;
    int *record;
};

// Axis indexes run from X = 0 to C = 5, hence the 5 for "cminus". A name that matches none of the
// tests falls through to the Emergency key, so a new key needs a branch of its own before the last
// return.
HardPendantKey hardPendantKey(K2TabHardPendant &page, ZelCNC &cnc, const QString &name)
{
    static const QString Jog = QStringLiteral("cnc-hard-pendant-jog");
    static const QString Buttons = QStringLiteral("cnc-hard-pendant-buttons");
    if (name == QLatin1String("xplus"))
        return {Jog, name, page.jogPlusBox[0], page.jogPlusSpin[0], &cnc.hard_pendant_jog_plus[0]};
    if (name == QLatin1String("cminus"))
        return {Jog, name, page.jogMinusBox[5], page.jogMinusSpin[5],
                &cnc.hard_pendant_jog_minus[5]};
    if (name == QLatin1String("eaxis0minus"))
        return {Jog, name, page.extraMinusBox, page.extraMinusSpin,
                &cnc.hard_pendant_eaxis_minus[0]};
    if (name == QLatin1String("stop"))
        return {Buttons, name, page.stopBox, page.stopSpin, &cnc.hard_pendant_stop};
    return {Buttons, name, page.emergencyBox, page.emergencySpin, &cnc.hard_pendant_emergency};
}

// One character per hand wheel, wheel 0 first: "1101" means that only wheel 2 is off.
QString hardPendantFlags(const K2TabHardPendant &page)
{
    QString flags;
    for (const QCheckBox *box : page.wheelEnabled)
        flags += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

// Taking the array by reference keeps its length in the type, so the range loop works and an array
// of another size does not compile. An index of -1 in the result is a box without a choice.
QList<int> hardPendantIndexes(KomboBox *const (&boxes)[K2TabHardPendant::Wheels])
{
    QList<int> indexes;
    for (const KomboBox *box : boxes)
        indexes << box->currentIndex();
    return indexes;
}

QStringList hardPendantTexts(QLineEdit *const (&edits)[K2TabHardPendant::Wheels])
{
    QStringList texts;
    for (const QLineEdit *edit : edits)
        texts << edit->text();
    return texts;
}

// The fields of the core object's wired pendant record that the page and the sender use, in
// the record's order: the jog keys of X to C, Stop, Start, Emergency, the first extra axis's
// keys and the hand wheels.
QList<double> hardPendantRecord(const ZelCNC &cnc)
{
    // Everything is put into one list of doubles so that a single comparison covers the whole
    // record. Flags become 1 or 0, and the int inputs fit a double exactly, including the negative
    // ones of keys that are off.
    QList<double> record;
    for (int axis = 0; axis < K2TabHardPendant::BuiltAxes; ++axis)
        record << cnc.hard_pendant_jog_minus[size_t(axis)];
    for (int axis = 0; axis < K2TabHardPendant::BuiltAxes; ++axis)
        record << cnc.hard_pendant_jog_plus[size_t(axis)];
    record << cnc.hard_pendant_stop << cnc.hard_pendant_start << cnc.hard_pendant_emergency;
    record << cnc.hard_pendant_eaxis_plus[0] << cnc.hard_pendant_eaxis_minus[0];
    for (bool v : cnc.hard_pendant_mpg_enabled)
        record << v;
    for (int v : cnc.hard_pendant_mpg_axis)
        record << v;
    for (int v : cnc.hard_pendant_mpg_addr)
        record << v;
    for (double v : cnc.hard_pendant_mpg_step)
        record << v;
    for (double v : cnc.hard_pendant_mpg_mul)
        record << v;
    return record;
}

// The lists go in unchecked, so a row can give too few parts, too many, or text that is no number.
QByteArray hardPendantWheelsItem(const QString &enabled, const QString &addr, const QString &axis,
                                 const QString &step, const QString &mul)
{
    return QStringLiteral("<value name=\"cnc-hard-pendant-mpg\" enabled=\"%1\" addr=\"%2\" "
                          "axis=\"%3\" step=\"%4\" mul=\"%5\">0</value>")
        .arg(enabled, addr, axis, step, mul)
        .toUtf8();
}

// Pulses per mm of the axes X to V, all linear.
const QByteArray HardPendantAxes =
    "<value name=\"cnc-controller-axes-mapping\" x=\"x1\" y=\"y1\" z=\"z1\" a=\"linear\" "
    "b=\"linear\" c=\"linear\">0</value>\n"
    "<value name=\"cnc-pulses-per-unit-0\">200</value>\n"
    "<value name=\"cnc-pulses-per-unit-1\">250</value>\n"
    "<value name=\"cnc-pulses-per-unit-2\">400</value>\n";

} // namespace

class TstK2TabHardPendant : public QObject
{
    Q_OBJECT

private slots:
    void keyKeepsItsInputWhenOff_data();
    void keyKeepsItsInputWhenOff();
    void keyThatDoesNotRead_data();
    void keyThatDoesNotRead();
    void wheelsWrittenAsLists();
    void wheelListsRead_data();
    void wheelListsRead();
    void acceptSendsTheRecord_data();
    void acceptSendsTheRecord();
    void savedRecordReloads();
    void hiddenPageWritesNothing();
};

void TstK2TabHardPendant::keyKeepsItsInputWhenOff_data()
{
    // `checked` and `input` are set on the page, `stored` is the attribute text expected after
    // accept, and the last two columns are what a new page shows after the reload.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("reloadedChecked");
    QTest::addColumn<int>("reloadedInput");
    // A key that is off is stored as the one's complement, -n - 1: input 5 becomes -6, and taking
    // the complement of -6 gives 5 again. The sign alone tells on from off.
    QTest::newRow("Jog X+ off on input 5") << "xplus" << false << 5 << "-6" << false << 5;
    QTest::newRow("Jog X+ on input 5") << "xplus" << true << 5 << "5" << true << 5;
    // Input 0 is a real input, so on it is stored as 0. Off on input 0 would be -1, which keeps
    // the two apart.
    QTest::newRow("Jog X+ on input 0") << "xplus" << true << 0 << "0" << true << 0;
    // A spin box at -1 is no input: off it is stored as -2 and comes back as input 1, on as
    // -1 and comes back off with input 0.
    QTest::newRow("Jog X+ off at -1") << "xplus" << false << -1 << "-2" << false << 1;
    QTest::newRow("Jog X+ on at -1") << "xplus" << true << -1 << "-1" << false << 0;
    QTest::newRow("Jog C- off on input 159") << "cminus" << false << 159 << "-160" << false << 159;
    QTest::newRow("AxisPlus Jog- on input 42") << "eaxis0minus" << true << 42 << "42" << true << 42;
    QTest::newRow("Stop off on input 12") << "stop" << false << 12 << "-13" << false << 12;
    QTest::newRow("Emergency on input 3") << "emergency" << true << 3 << "3" << true << 3;
}

void TstK2TabHardPendant::keyKeepsItsInputWhenOff()
{
    QFETCH(QString, key);
    QFETCH(bool, checked);
    QFETCH(int, input);
    QFETCH(QString, stored);
    QFETCH(bool, reloadedChecked);
    QFETCH(int, reloadedInput);
    PendantPageRig rig;
    {
        // The block ends the first page before reloadProfile() below, because the page was given a
        // raw pointer to the present core object.
        K2TabHardPendant page(nullptr, rig.core.get());
        page.show();
        const HardPendantKey k = hardPendantKey(page, *rig.core, key);
        k.box->setChecked(checked);
        k.spin->setValue(input);
        page.accept();
        QCOMPARE(rig.attribute(k.item, k.attribute), stored);
        // accept puts the signed number on the record at once, complement included, without
        // waiting for a load.
        QCOMPARE(*k.record, stored.toInt());
    }
    rig.reloadProfile();
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    // The key is looked up again because the widgets and the record field of the first lookup are
    // gone.
    const HardPendantKey k = hardPendantKey(page, *rig.core, key);
    QCOMPARE(k.box->isChecked(), reloadedChecked);
    QCOMPARE(k.spin->value(), reloadedInput);
    QCOMPARE(*k.record, stored.toInt());
}

void TstK2TabHardPendant::keyThatDoesNotRead_data()
{
    // The same text goes into both items of the profile; from each item the test looks at the one
    // key that belongs there, X+ in the jog item and Stop in the buttons item.
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("xplus=\"\" stop=\"\"");
    QTest::newRow("a word") << QByteArray("xplus=\"five\" stop=\"on\"");
    // Even "2.0" does not count as an input, although its value is whole.
    QTest::newRow("a fraction") << QByteArray("xplus=\"5.5\" stop=\"2.0\"");
}

// A key whose text is no decimal integer shows off on input 0 and is off in the record.
void TstK2TabHardPendant::keyThatDoesNotRead()
{
    QFETCH(QByteArray, attribute);
    PendantPageRig rig("<value name=\"cnc-hard-pendant-jog\" " + attribute +
                       ">0</value>\n<value name=\"cnc-hard-pendant-buttons\" " + attribute +
                       ">0</value>");
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    for (const QString &key : {QStringLiteral("xplus"), QStringLiteral("stop")}) {
        const HardPendantKey k = hardPendantKey(page, *rig.core, key);
        QVERIFY2(!k.box->isChecked(), qPrintable(key));
        QCOMPARE(k.spin->value(), 0);
        // -1 is the one's complement of 0, that is off on input 0, which matches what the page
        // shows.
        QCOMPARE(*k.record, -1);
    }
}

void TstK2TabHardPendant::wheelsWrittenAsLists()
{
    PendantPageRig rig;
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    // The four wheels cover different cases: plain numbers, blanks around a step, an empty step
    // with blanks inside the multiplier, and a multiplier that is a word.
    const bool on[] = {true, false, true, false};
    const int axes[] = {0, 2, 14, 11};
    const char *const steps[] = {"0.01", "  0.1 ", "", "1"};
    const char *const muls[] = {"10", "1", " 2   5 ", "x"};
    for (int n = 0; n < K2TabHardPendant::Wheels; ++n) {
        page.wheelEnabled[n]->setChecked(on[n]);
        page.wheelEncoder[n]->setCurrentIndex(n);
        page.wheelAxis[n]->setCurrentIndex(axes[n]);
        page.wheelStep[n]->setText(QLatin1String(steps[n]));
        page.wheelMul[n]->setText(QLatin1String(muls[n]));
    }
    page.accept();
    const QString item = QStringLiteral("cnc-hard-pendant-mpg");
    // All four wheels are written, the ones switched off too, and part n belongs to wheel n.
    QCOMPARE(rig.attribute(item, "addr"), QStringLiteral("0;1;2;3"));
    QCOMPARE(rig.attribute(item, "axis"), QStringLiteral("0;2;14;11"));
    QCOMPARE(rig.attribute(item, "enabled"), QStringLiteral("1;0;1;0"));
    // Blanks at the ends go, inner runs become one; a text that is no number stays as typed.
    QCOMPARE(rig.attribute(item, "mul"), QStringLiteral("10;1;2 5;x"));
    // The empty step of wheel 2 leaves an empty part between two separators, so the 1 of wheel 3
    // keeps its place.
    QCOMPARE(rig.attribute(item, "step"), QStringLiteral("0.01;0.1;;1"));
    // Three separators make four parts. The count matters to the reader: wheelListsRead() shows
    // that a list of another length is not applied wheel by wheel.
    for (const char *name : {"addr", "axis", "enabled", "mul", "step"})
        QCOMPARE(rig.attribute(item, name).count(QLatin1Char(';')), 3);
    // The lists are written in this order.
    KXmlItem *written = rig.core->getItem(item);
    // An empty name marks the end of the attributes. The item's own "name" is taken out
    // afterwards, since just the order of the lists is of interest.
    QStringList order;
    for (int i = 0; !written->attributeNameByNumber(i).isEmpty(); ++i)
        order << written->attributeNameByNumber(i);
    order.removeAll(QStringLiteral("name"));
    QCOMPARE(order, (QStringList{"addr", "axis", "enabled", "mul", "step"}));

    const ZelCNC &cnc = *rig.core;
    // The outer parentheses keep the commas of the array type and its values inside one macro
    // argument.
    QCOMPARE(cnc.hard_pendant_mpg_enabled, (std::array<bool, 4>{{true, false, true, false}}));
    QCOMPARE(cnc.hard_pendant_mpg_addr, (std::array<int, 4>{{0, 1, 2, 3}}));
    QCOMPARE(cnc.hard_pendant_mpg_axis, (std::array<int, 4>{{0, 2, 14, 11}}));
    // A text that is no number counts as 0 on the record, though the profile keeps it: here the
    // empty step, and below the multipliers "2 5" and "x".
    QCOMPARE(cnc.hard_pendant_mpg_step, (std::array<double, 4>{{0.01, 0.1, 0, 1}}));
    QCOMPARE(cnc.hard_pendant_mpg_mul, (std::array<double, 4>{{10, 1, 0, 0}}));
}

void TstK2TabHardPendant::wheelListsRead_data()
{
    // The page and the record have separate columns because bad lists can leave them different: an
    // address of 9 gives box index -1 but stays 9 on the record. `flags` has to hold for both.
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QList<int>>("encoders");
    QTest::addColumn<QList<int>>("axes");
    QTest::addColumn<QList<int>>("recordAddr");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<double>>("recordSteps");
    const QList<int> first{0, 0, 0, 0};
    QTest::newRow("four of each") << hardPendantWheelsItem("1;0;1;1", "3;2;1;0", "0;1;14;15",
                                                           "0.01;0.1;1;0.001", "1;10;100;1")
                                  << "1011" << QList<int>{3, 2, 1, 0} << QList<int>{0, 1, 14, 15}
                                  << QList<int>{3, 2, 1, 0}
                                  << QStringList{"0.01", "0.1", "1", "0.001"}
                                  << QList<double>{0.01, 0.1, 1, 0.001};
    // With three parts it is not clear which wheel lacks its flag, so all wheels go off. The other
    // lists are still read.
    QTest::newRow("three enabled parts switch all off")
        << hardPendantWheelsItem("1;0;1", "0;1;2;3", "0;1;2;3", "1;1;1;1", "1;1;1;1") << "0000"
        << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3}
        << QStringList{"1", "1", "1", "1"} << QList<double>{1, 1, 1, 1};
    // "1;;0;1;1" has five parts, and without the empty one the remaining four are 1, 0, 1, 1.
    // Empty parts count in the step list, as the row with three separators shows.
    QTest::newRow("an empty enabled part is dropped")
        << hardPendantWheelsItem("1;;0;1;1", "0;1;2;3", "0;1;2;3", "1;1;1;1", "1;1;1;1") << "1011"
        << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3}
        << QStringList{"1", "1", "1", "1"} << QList<double>{1, 1, 1, 1};
    // The unreadable address of wheel 2 becomes 0 and switches that wheel off, though its flag is
    // 1; the other three stay on.
    QTest::newRow("an address that does not read")
        << hardPendantWheelsItem("1;1;1;1", "1;2;x;4", "0;1;2;3", "1;1;1;1", "1;1;1;1") << "1101"
        << QList<int>{1, 2, 0, 4} << QList<int>{0, 1, 2, 3} << QList<int>{1, 2, 0, 4}
        << QStringList{"1", "1", "1", "1"} << QList<double>{1, 1, 1, 1};
    // The short address list is not used in part: the record has 15 for each wheel, the encoder
    // boxes stay on entry 0 and the flags of 1 lose their effect. The axis list is read on its own
    // and still applies.
    QTest::newRow("three addresses switch all off and change no box")
        << hardPendantWheelsItem("1;1;1;1", "1;2;3", "5;6;7;8", "1;1;1;1", "1;1;1;1") << "0000"
        << first << QList<int>{5, 6, 7, 8} << QList<int>{15, 15, 15, 15}
        << QStringList{"1", "1", "1", "1"} << QList<double>{1, 1, 1, 1};
    // A number outside the lists leaves its box without a choice; the record keeps it.
    QTest::newRow("an address and an axis outside the lists")
        << hardPendantWheelsItem("1;1;1;1", "0;1;9;3", "0;1;2;16", "1;1;1;1", "1;1;1;1") << "1111"
        << QList<int>{0, 1, -1, 3} << QList<int>{0, 1, 2, -1} << QList<int>{0, 1, 9, 3}
        << QStringList{"1", "1", "1", "1"} << QList<double>{1, 1, 1, 1};
    // Three separators make four empty parts, a list of the right length, so the steps are really
    // set to 0. A list that is not applied leaves 0.001 instead.
    QTest::newRow("steps of three separators only")
        << hardPendantWheelsItem("1;1;1;1", "0;1;2;3", "0;1;2;3", ";;;", "1;1;1;1") << "1111"
        << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3}
        << QStringList{"", "", "", ""} << QList<double>{0, 0, 0, 0};
    // The edits show the stored text as it is, while the record gets 0 for each part that does not
    // read, "0,5" with its comma among them.
    QTest::newRow("steps that are no numbers")
        << hardPendantWheelsItem("1;1;1;1", "0;1;2;3", "0;1;2;3", "a;0,5;;2", "1;1;1;1") << "1111"
        << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3}
        << QStringList{"a", "0,5", "", "2"} << QList<double>{0, 0, 0, 2};
    // A list of five parts is dropped as a whole: the edits stay empty and the record keeps 0.001,
    // the same as with no item at all.
    QTest::newRow("five steps change nothing")
        << hardPendantWheelsItem("1;1;1;1", "0;1;2;3", "0;1;2;3", "1;2;3;4;5", "1;1;1;1") << "1111"
        << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3}
        << QStringList{"", "", "", ""} << QList<double>{0.001, 0.001, 0.001, 0.001};
    QTest::newRow("no hand-wheel item")
        << QByteArray() << "0000" << first << first << QList<int>{15, 15, 15, 15}
        << QStringList{"", "", "", ""} << QList<double>{0.001, 0.001, 0.001, 0.001};
}

void TstK2TabHardPendant::wheelListsRead()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, flags);
    QFETCH(QList<int>, encoders);
    QFETCH(QList<int>, axes);
    QFETCH(QList<int>, recordAddr);
    QFETCH(QStringList, steps);
    QFETCH(QList<double>, recordSteps);
    PendantPageRig rig(item);
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(hardPendantFlags(page), flags);
    QCOMPARE(hardPendantIndexes(page.wheelEncoder), encoders);
    QCOMPARE(hardPendantIndexes(page.wheelAxis), axes);
    QCOMPARE(hardPendantTexts(page.wheelStep), steps);
    const ZelCNC &cnc = *rig.core;
    QList<int> addr;
    QList<double> stepValues;
    QString recordFlags;
    for (int n = 0; n < K2TabHardPendant::Wheels; ++n) {
        addr << cnc.hard_pendant_mpg_addr[size_t(n)];
        stepValues << cnc.hard_pendant_mpg_step[size_t(n)];
        recordFlags +=
            cnc.hard_pendant_mpg_enabled[size_t(n)] ? QLatin1Char('1') : QLatin1Char('0');
    }
    // A wheel switched off by a bad list has to be off on the record as well as on the page.
    QCOMPARE(recordFlags, flags);
    QCOMPARE(addr, recordAddr);
    QCOMPARE(stepValues, recordSteps);

    // A box without a choice is written as -1.
    page.accept();
    // accept writes the boxes and not the record. In the row with address 9 the attribute becomes
    // "0;1;-1;3", and in the row with three addresses it becomes "0;0;0;0".
    QStringList written;
    for (int index : encoders)
        written << QString::number(index);
    QCOMPARE(rig.attribute(QStringLiteral("cnc-hard-pendant-mpg"), "addr"),
             written.join(QLatin1Char(';')));
}

void TstK2TabHardPendant::acceptSendsTheRecord_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("sends");
    // The board's version packet carries thousandths: 15.046 is the first version at or
    // above the pendant's 15.0455, 15.045 the last one below it.
    QTest::newRow("firmware 15.046") << 46 << true;
    QTest::newRow("firmware 15.045") << 45 << false;
}

void TstK2TabHardPendant::acceptSendsTheRecord()
{
    QFETCH(int, minor);
    QFETCH(bool, sends);
    PendantLinkRig rig(HardPendantAxes, 15, minor);
    QVERIFY(rig.start());
    K2TabHardPendant page(nullptr, &rig.link.cnc);
    page.show();
    page.jogPlusBox[0]->setChecked(true);
    page.jogPlusSpin[0]->setValue(5);
    // The box of this key stays unchecked, so input 7 must not reach the board: the expected word
    // is 1, the slot alone, and not 0x0701.
    page.jogMinusSpin[0]->setValue(7);
    page.jogPlusBox[1]->setChecked(true);
    // Input 0 would leave the high byte empty and look like a key that is off, which is why the
    // board gets bit 15 instead: 0x8000 + slot 2 = 0x8002.
    page.jogPlusSpin[1]->setValue(0);
    page.stopBox->setChecked(true);
    page.stopSpin->setValue(12);
    page.emergencyBox->setChecked(true);
    page.emergencySpin->setValue(3);
    page.wheelEnabled[0]->setChecked(true);
    page.wheelEncoder[0]->setCurrentIndex(2);
    page.wheelAxis[0]->setCurrentIndex(1);
    page.wheelStep[0]->setText(QStringLiteral("0.01"));
    page.wheelMul[0]->setText(QStringLiteral("10"));
    page.accept();
    const QList<VariableWrite> writes = rig.writesUpToMarker();
    const QList<QVector<quint16>> records = VariableWrite::mailbox(writes);
    // Below the pendant's version the list of writes has to be empty altogether, not just free of
    // pendant records.
    if (!sends) {
        QCOMPARE(writes.size(), 0);
        return;
    }
    // The list is built in sending order. For the keys the word is input x 256 + slot: X+ on input
    // 5 in slot 0 gives 0x0500, Stop on 12 in slot 14 gives 0x0C0E and Emergency on 3 in slot 16
    // gives 0x0310.
    QList<QVector<quint16>> expected;
    // Jog plus of X to C (slots 0, 2, .. 10), jog minus (1, 3, .. 11), Stop 14, Start 15,
    // Emergency 16, the extra axis's plus 12 and minus 13: an input n > 0 in the high byte,
    // input 0 as bit 15, a key that is off as its slot alone.
    for (quint32 word : {0x0500u, 0x8002u, 4u, 6u, 8u, 10u, 1u, 3u, 5u, 7u, 9u, 11u, 0x0C0Eu, 15u,
                         0x0310u, 12u, 13u})
        expected << shortRecord(8351, word);
    // Wheel 0 on encoder 2 moves Y (axis 1): (1 x 16 + 2) in the high byte, 64 + 0; wheels 1
    // to 3 are off: 68 + n.
    for (quint32 word : {0x1240u, 69u, 70u, 71u})
        expected << shortRecord(8351, word);
    // The multiplier 10 in the high word; the others are 0.
    for (quint32 word : {0x000A0000u, 1u, 2u, 3u})
        expected << shortRecord(8353, word);
    // 0.01 mm x 2^20 x 250 pulses per mm = 2621440, shifted by 4; steps of 0 send the wheel.
    for (quint32 word : {2621440u << 4, 1u, 2u, 3u})
        expected << shortRecord(8352, word);
    // The expected part has 29 records: 17 keys, then 4 each for the wheels, the multipliers and
    // the steps. If fewer were sent, mid() returns a shorter list and the comparison fails.
    QCOMPARE(records.mid(0, expected.size()), expected);
    // Then the jog speed and acceleration of each axis X to V, and the jog override.
    QList<int> codes;
    for (const QVector<quint16> &r : records.mid(expected.size()))
        codes << r.value(0);
    // Three codes for each of 8 axes and the override make 25 in all.
    QList<int> speedCodes;
    for (int axis = 0; axis < 8; ++axis)
        speedCodes << 8345 << 8346 << 8347;
    speedCodes << 8348;
    // This has to come before the loop below. A failed comparison leaves the test, so once it
    // holds, the records exist and at() stays within the list.
    QCOMPARE(codes, speedCodes);
    // The first record of each group of three carries its axis as a bit: 1 for axis 0, 2 for axis
    // 1, up to 128 for axis 7.
    for (int axis = 0; axis < 8; ++axis)
        QCOMPARE(records.at(expected.size() + 3 * axis), shortRecord(8345, 1u << axis));
}

// What accept put on the core object's record is what a core object reads from the saved
// profile, and what a new page shows.
void TstK2TabHardPendant::savedRecordReloads()
{
    PendantPageRig rig;
    QList<double> record;
    {
        K2TabHardPendant page(nullptr, rig.core.get());
        page.show();
        // The inputs all differ, 10 to 15 for plus and 20 to 25 for minus, so a swapped axis or
        // direction would show. Plus keys are on for even axes, and of the minus keys just axis 3
        // is on, which mixes plain and complemented numbers.
        for (int axis = 0; axis < K2TabHardPendant::BuiltAxes; ++axis) {
            page.jogPlusBox[axis]->setChecked(axis % 2 == 0);
            page.jogPlusSpin[axis]->setValue(10 + axis);
            page.jogMinusSpin[axis]->setValue(20 + axis);
            page.jogMinusBox[axis]->setChecked(axis == 3);
        }
        page.extraPlusBox->setChecked(true);
        page.extraPlusSpin->setValue(150);
        page.startBox->setChecked(true);
        page.startSpin->setValue(33);
        page.stopSpin->setValue(34);
        for (int n = 0; n < K2TabHardPendant::Wheels; ++n) {
            page.wheelEnabled[n]->setChecked(n != 2);
            // Encoders run down from 7 to 4 while the axes go up as 0, 4, 8, 12, so a list read in
            // the wrong order or into the wrong field cannot match.
            page.wheelEncoder[n]->setCurrentIndex(7 - n);
            page.wheelAxis[n]->setCurrentIndex(n * 4);
            page.wheelStep[n]->setText(QString::number(0.005 * (n + 1)));
            page.wheelMul[n]->setText(QString::number(n + 1));
        }
        page.accept();
        // Copied as values before the core object is replaced; the pages and core objects that
        // follow are measured against it.
        record = hardPendantRecord(*rig.core);
    }
    rig.reloadProfile();
    // No page exists yet at this point, so the match comes from the core object's own reading of
    // the profile. The second comparison then shows that filling a page does not alter the record.
    QCOMPARE(hardPendantRecord(*rig.core), record);
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(hardPendantRecord(*rig.core), record);
    QVERIFY(page.jogPlusBox[4]->isChecked());
    QCOMPARE(page.jogPlusSpin[4]->value(), 14);
    // Axis 5 was off on input 15, stored as -16; the new page has to bring back both the unchecked
    // box and the 15.
    QVERIFY(!page.jogPlusBox[5]->isChecked());
    QCOMPARE(page.jogPlusSpin[5]->value(), 15);
    QVERIFY(page.jogMinusBox[3]->isChecked());
    QCOMPARE(page.jogMinusSpin[3]->value(), 23);
    QCOMPARE(page.extraPlusSpin->value(), 150);
    // Stop was given an input but not switched on, so it is stored as -35 and comes back off with
    // 34.
    QVERIFY(!page.stopBox->isChecked());
    QCOMPARE(page.stopSpin->value(), 34);
    QCOMPARE(hardPendantFlags(page), QStringLiteral("1101"));
    QCOMPARE(hardPendantIndexes(page.wheelEncoder), (QList<int>{7, 6, 5, 4}));
    QCOMPARE(hardPendantIndexes(page.wheelAxis), (QList<int>{0, 4, 8, 12}));
    QCOMPARE(hardPendantTexts(page.wheelStep), (QStringList{"0.005", "0.01", "0.015", "0.02"}));
}

void TstK2TabHardPendant::hiddenPageWritesNothing()
{
    PendantPageRig rig;
    K2TabHardPendant page(nullptr, rig.core.get());
    page.show();
    page.jogPlusBox[0]->setChecked(true);
    page.jogPlusSpin[0]->setValue(5);
    // The changes are made while the page is visible and it is hidden before accept, so there is
    // something to write and the hidden state alone has to stop it.
    page.hide();
    // Taken after the edits and the hide, so the comparison at the end measures accept alone.
    const QList<double> record = hardPendantRecord(*rig.core);
    page.accept();
    // The profile began without these items, and accept on a hidden page must not create them, not
    // even with default values.
    for (const char *name :
         {"cnc-hard-pendant-jog", "cnc-hard-pendant-buttons", "cnc-hard-pendant-mpg"})
        QVERIFY2(!rig.core->getItem(QLatin1String(name)), name);
    QCOMPARE(hardPendantRecord(*rig.core), record);
}

ZEL_TEST(TstK2TabHardPendant)
#include "tst_k2tabhardpendant.moc"
