// The page "MPG through binary inputs" on a real core object over a profile of its own: the
// slot items accept writes (slots on encoders with their fixed second input and range), what
// the axis becomes for each function and target and how it loads back, the extra axis 1 that
// has no entry, the older ";" form and the older single item, the enable boxes, the core
// object's wheel list after a save and reload, and, over the real link to a fake board, the
// wheel blocks and axis scales the board gets and the encoder channel's mode.
#include "pendantpagesrig.h"

#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabmpginputs.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Slots count from 0 on the page and items from 1 in the profile, so slot 4 is stored as
// "mpg-through-inputs-5".
QString mpgSlotItem(int slot)
{
    return QStringLiteral("mpg-through-inputs-%1").arg(slot + 1);
}

// Builds one profile line for a slot. Both texts go in as they are, so they must already be valid
// XML, with the quotes round the attribute values included.
QByteArray mpgSlotXml(int slot, const QString &text, const QString &attributes = QString())
{
    // The two-text arg() fills %2 and %3 in a single pass, so a percent sign in the attributes
    // can't be taken for the next place marker. The attributes come first here, against the order
    // of the parameters.
    return QStringLiteral("<text-value name=\"mpg-through-inputs-%1\" %2>%3</text-value>\n")
        .arg(slot + 1)
        .arg(attributes, text)
        .toUtf8();
}

// A wheel of the core object's list as one text.
QString mpgWheelText(const ZelPendant &w)
{
    // The casts make the inputs and the type print as numbers. A slot with no second input shows
    // up as 255 there, as in "in 3/255".
    return QStringLiteral("slot %1 in %2/%3 type %4 code %5 follows %6 step %7 scale %8")
        .arg(w.wheel_index)
        .arg(int(w.input_a))
        .arg(int(w.input_b))
        .arg(int(w.axis_type))
        .arg(w.variable)
        .arg(w.soft_step)
        .arg(w.step)
        .arg(w.scale);
}

// Keeps the order of the core object's list, so comparing two results checks the number and order
// of the wheels as well as their fields.
QStringList mpgWheels(const ZelCNC &cnc)
{
    QStringList wheels;
    for (const ZelPendant &w : cnc.mpg_wheels)
        wheels << mpgWheelText(w);
    return wheels;
}

// The axes X to V linear at user-sized pulses per mm, and the encoder channels' modes.
const QByteArray MpgAxes =
    "<value name=\"cnc-controller-axes-mapping\" x=\"x1\" y=\"y1\" z=\"z1\" a=\"linear\" "
    "b=\"linear\" c=\"linear\">0</value>\n"
    "<value name=\"cnc-pulses-per-unit-0\">200</value>\n"
    "<value name=\"cnc-pulses-per-unit-1\">250</value>\n"
    "<value name=\"cnc-pulses-per-unit-2\">400</value>\n"
    "<value name=\"cnc-pulses-per-unit-3\">160</value>\n"
    "<value name=\"cnc-pulses-per-unit-4\">1000</value>\n"
    "<value name=\"cnc-pulses-per-unit-5\">78.7402</value>\n"
    "<value name=\"cnc-pulses-per-unit-6\">320</value>\n"
    "<value name=\"cnc-pulses-per-unit-7\">12.5</value>\n"
    "<value name=\"cnc-qx5-encoders-config\" resolution=\"4;4;4;4;4;4;4;4;4;4;4;4;\">0</value>";

} // namespace

// Each slot runs as a test of its own, and a function ending in _data feeds its rows to the test
// of the same name. The tests share no state: each builds its own rig, and so its own profile and
// core object.
class TstK2TabMPGInputs : public QObject
{
    Q_OBJECT

private slots:
    void acceptSendsTheWheels();
    void axisOfFunctionAndTarget_data();
    void axisOfFunctionAndTarget();
    void extraAxisOneKeepsItsAxis();
    void olderForm_data();
    void olderForm();
    void olderSingleItemRemoved();
    void textsThatDoNotRead();
    void enableBoxDisablesTheSlot();
    void savedWheelsReload();
    void hiddenPageWritesNothing();
};

// Follows one accept from the widgets to the slot items, then to the encoder mode in the core
// object, and last to the words that reach the board over the link.
void TstK2TabMPGInputs::acceptSendsTheWheels()
{
    PendantLinkRig rig(MpgAxes, 15, 46);
    QVERIFY(rig.start());
    ZelCNC &cnc = rig.link.cnc;
    K2TabMPGInputs page(nullptr, &cnc);
    page.show();
    // Slot 4 on encoder channel 3 jogs X; slot 0 on inputs 10 and 11 is the torch-height
    // offset.
    page.enabled[4]->setChecked(true);
    // On an encoder slot the list index is the channel number itself and is what ends up in "in1".
    page.encoder[4]->setCurrentIndex(3);
    page.target[4]->setCurrentIndex(0);
    // The blanks round the number must be gone from the stored step, which is "0.01" below.
    page.dimension[4]->setText(QStringLiteral("  0.01 "));
    page.enabled[0]->setChecked(true);
    page.input1[0]->setValue(10);
    page.input2[0]->setValue(11);
    page.resolution[0]->setValue(400);
    // The target of slot 0 is left alone: the function alone makes the axis "thc-z".
    page.function[0]->setCurrentIndex(K2TabMPGInputs::ThcOffset);
    // The run of blanks inside the text shrinks to one, giving "soft* 10"; it isn't removed
    // altogether.
    page.dimension[0]->setText(QStringLiteral("soft*   10"));
    page.accept();

    // A missing item gives a text that matches no expected value, so the comparison fails with a
    // readable message where a null item would crash the test.
    auto attribute = [&cnc](int slot, const char *name) {
        KXmlItem *item = cnc.getItem(mpgSlotItem(slot));
        return item ? item->attribute(QLatin1String(name)) : QStringLiteral("<no item>");
    };
    QCOMPARE(cnc.getItem(mpgSlotItem(4))->TextValue, QStringLiteral("---"));
    QCOMPARE(attribute(4, "enabled"), QStringLiteral("yes"));
    QCOMPARE(attribute(4, "in1"), QStringLiteral("3"));
    // An encoder slot has no second input to choose, so accept writes the fixed -1 and, next to
    // it, the fixed range 65536.
    QCOMPARE(attribute(4, "in2"), QStringLiteral("-1"));
    QCOMPARE(attribute(4, "encoder-max"), QStringLiteral("65536"));
    QCOMPARE(attribute(4, "axis"), QStringLiteral("x"));
    QCOMPARE(attribute(4, "step"), QStringLiteral("0.01"));
    QCOMPARE(attribute(0, "in1"), QStringLiteral("10"));
    QCOMPARE(attribute(0, "in2"), QStringLiteral("11"));
    QCOMPARE(attribute(0, "encoder-max"), QStringLiteral("400"));
    QCOMPARE(attribute(0, "axis"), QStringLiteral("thc-z"));
    QCOMPARE(attribute(0, "step"), QStringLiteral("soft* 10"));
    // Every slot has its item; the others are off.
    for (int slot = 1; slot < K2TabMPGInputs::Slots; ++slot) {
        if (slot != 4)
            QCOMPARE(attribute(slot, "enabled"), QStringLiteral("no"));
    }
    // The encoder channel 3 reads a hand wheel now.
    QCOMPARE(cnc.qx5_encoder_resolution[3], 7);
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-qx5-encoders-config"))
                 ->attribute(QStringLiteral("resolution")),
             QStringLiteral("4;4;4;7;4;4;4;4;4;4;4;4;"));

    QList<VariableWrite> wheels;
    QList<VariableWrite> scales;
    // Sorts the writes by their first address: 134 starts a wheel block, and 192 to 207 are the
    // sixteen words of the axis scales, two for each of eight axes. Other traffic is passed over.
    for (const VariableWrite &w : rig.writesUpToMarker()) {
        if (w.slave == 2 && w.first == 134)
            wheels << w;
        else if (w.slave == 2 && w.first >= 192 && w.first <= 207)
            scales << w;
    }
    // In slot order: slot 0, 10 + 256 x 11, the height-control code 0x5050; slot 4, encoder
    // 3 + 256 x 255 (no second input), no code.
    QCOMPARE(wheels.size(), 2);
    // The mask has one bit for each word written: 7 for the three words of a wheel block, 3 for
    // the two words of a scale. The three words are the slot, both inputs packed into one word,
    // and the code.
    QCOMPARE(wheels[0].mask, 7u);
    QCOMPARE(wheels[0].values, (QVector<quint16>{0, 2826, 20560}));
    QCOMPARE(wheels[1].values, (QVector<quint16>{4, 65283, 0}));
    // Pulses per mm x 256, two words per axis, low first: 51200, 64000, 102400 = 0x19000,
    // 40960, 256000 = 0x3E800, 78.7402 x 256 = 20157.49 -> 20157, 81920 = 0x14000, 3200.
    const QVector<QVector<quint16>> expected{{51200, 0},  {64000, 0}, {0x9000, 1}, {40960, 0},
                                             {0xE800, 3}, {20157, 0}, {0x4000, 1}, {3200, 0}};
    // The size is checked first because a failed QCOMPARE leaves the function, which keeps the
    // loop from reading past the end of the list.
    QCOMPARE(scales.size(), 8);
    for (int axis = 0; axis < 8; ++axis) {
        // Two words per axis put axis 2 at 196 and axis 7 at 206.
        QCOMPARE(scales[axis].first, 192 + 2 * axis);
        QCOMPARE(scales[axis].mask, 3u);
        QCOMPARE(scales[axis].values, expected[axis]);
    }
}

// The first two columns are what is set on the page, "axis" is the text accept stores, and the
// last two are what a new page shows after reading that text back. Where the loaded pair differs
// from the set one, the axis text can't hold both choices.
void TstK2TabMPGInputs::axisOfFunctionAndTarget_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("loadedFunction");
    QTest::addColumn<int>("loadedTarget");
    QTest::newRow("MPG wheel on X") << 0 << 0 << "x" << 0 << 0;
    QTest::newRow("MPG wheel on C") << 0 << 5 << "c" << 0 << 5;
    QTest::newRow("MPG wheel on W") << 0 << 8 << "w" << 0 << 8;
    QTest::newRow("MPG wheel on the pendant") << 0 << 9 << "soft" << 0 << 9;
    QTest::newRow("MPG wheel on spindle sync") << 0 << 10 << "spindle" << 0 << 10;
    QTest::newRow("MPG wheel on N/A") << 0 << 11 << "n/a" << 0 << 11;
    QTest::newRow("MPG wheel on the spindle speed") << 0 << 12 << "spindle-speed" << 0 << 12;
    QTest::newRow("MPG wheel general purpose") << 0 << 13 << "gp-encoder" << 0 << 13;
    QTest::newRow("MPG wheel on Plus (0)") << 0 << 14 << "plus0" << 0 << 14;
    // The function decides whatever the target shows.
    QTest::newRow("THC/Z axis offset") << 1 << 3 << "thc-z" << 1 << 11;
    // Spindle Sync comes back as the MPG wheel on the spindle sync target.
    QTest::newRow("Spindle Sync") << 2 << 6 << "spindle" << 0 << 10;
}

void TstK2TabMPGInputs::axisOfFunctionAndTarget()
{
    QFETCH(int, function);
    QFETCH(int, target);
    QFETCH(QString, axis);
    QFETCH(int, loadedFunction);
    QFETCH(int, loadedTarget);
    PendantPageRig rig;
    // One slot from each kind: 1 has two input boxes, 6 an encoder list. The second round opens a
    // new page on what the first one accepted, so slot 1 is also loaded and written again before
    // the reload.
    for (int slot : {1, 6}) {
        K2TabMPGInputs page(nullptr, rig.core.get());
        page.show();
        page.function[slot]->setCurrentIndex(function);
        page.target[slot]->setCurrentIndex(target);
        page.accept();
        QCOMPARE(rig.attribute(mpgSlotItem(slot), "axis"), axis);
    }
    // The pages of the loop are gone by now, so none holds a core pointer across the reload; the
    // next page fetches it anew.
    rig.reloadProfile();
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    for (int slot : {1, 6}) {
        QCOMPARE(page.function[slot]->currentIndex(), loadedFunction);
        QCOMPARE(page.target[slot]->currentIndex(), loadedTarget);
    }
    // Accepted again as it loaded, the slot keeps its axis.
    page.accept();
    // This matters most for the rows that load differently: function 1 with target 11 must still
    // give "thc-z", and function 0 with target 10 must still give "spindle".
    for (int slot : {1, 6})
        QCOMPARE(rig.attribute(mpgSlotItem(slot), "axis"), axis);
}

void TstK2TabMPGInputs::extraAxisOneKeepsItsAxis()
{
    PendantPageRig rig(mpgSlotXml(2, "---", "enabled=\"yes\" in1=\"7\" in2=\"8\" axis=\"plus1\""));
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    // The list has no entry for "plus1", so nothing is selected. Accept must then keep the stored
    // axis and not fall back on an entry.
    QCOMPARE(page.target[2]->currentIndex(), -1);
    // Changing another field proves that accept did rewrite the item, and that the axis wasn't
    // kept merely because the slot was skipped.
    page.dimension[2]->setText(QStringLiteral("0.1"));
    page.accept();
    QCOMPARE(rig.attribute(mpgSlotItem(2), "axis"), QStringLiteral("plus1"));
    QCOMPARE(rig.attribute(mpgSlotItem(2), "step"), QStringLiteral("0.1"));
    // The core object's wheel on the extra axis 1, inputs 7 and 8, a fixed step.
    QCOMPARE(mpgWheels(*rig.core),
             QStringList{"slot 2 in 7/8 type 33 code 0 follows 0 step 0.1 scale 1"});
}

// The older text holds the first input, the second input and the kind, then an optional step and
// an optional offset word, parted by semicolons. The columns give what the page shows after
// loading, and "axis" what accept then stores.
void TstK2TabMPGInputs::olderForm_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("axis");
    QTest::newRow("two inputs, X, a fixed step")
        << 0 << "3;7;fixed-axis-x;fixed-step-0.05" << 3 << 7 << 0 << 0 << "0.05"
        << "x";
    // Axis numbers count from 0 as the targets do, so 4 is "b". The unreadable step leaves the
    // dimension empty.
    QTest::newRow("an axis by its number, a step that is no number")
        << 1 << "12;13;fixed-axis-4;fixed-step-abc" << 12 << 13 << 4 << 0 << ""
        << "b";
    QTest::newRow("the extra axis 0") << 3 << "1;2;fixed-axis-plus0" << 1 << 2 << 14 << 0 << ""
                                      << "plus0";
    // The older form loads as function 2, unlike the current form's "spindle", which loads as
    // function 0. Both keep target 10.
    QTest::newRow("spindle sync") << 2 << "5;6;spindle-sync" << 5 << 6 << 10 << 2 << ""
                                  << "spindle";
    // Two words act on different widgets: the pendant word sets target 9 and the offset word sets
    // function 1. On accept the function wins, hence "thc-z".
    QTest::newRow("the pendant, then the height offset")
        << 0 << "1;2;soft-mpg-axis;fixed-step-1;manual-z-offset" << 1 << 2 << 9 << 1 << "1"
        << "thc-z";
    // Inputs that aren't numbers read as 0, and a kind that isn't known selects N/A.
    QTest::newRow("an unknown kind") << 1 << "x;y;whatever" << 0 << 0 << 11 << 0 << ""
                                     << "n/a";
    // With no third part there is no kind to judge, so the target stays on its first entry, X, and
    // not on N/A as in the row above.
    QTest::newRow("the separator alone") << 1 << ";" << 0 << 0 << 0 << 0 << ""
                                         << "x";
    // The second number, 9, is dropped: an encoder slot always stores -1 there.
    QTest::newRow("an encoder slot")
        << 5 << "3;9;fixed-axis-y;fixed-step-0.002" << 3 << -1 << 1 << 0 << "0.002"
        << "y";
    QTest::newRow("an encoder slot on the spindle speed")
        << 7 << "11;;spindle-speed" << 11 << -1 << 12 << 0 << ""
        << "spindle-speed";
}

// An older slot item loads its parts, stays off, and accept rewrites it in the current form.
void TstK2TabMPGInputs::olderForm()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, target);
    QFETCH(int, function);
    QFETCH(QString, dimension);
    QFETCH(QString, axis);
    // The item says enabled="yes" on purpose: a slot in the older form must load switched off all
    // the same.
    PendantPageRig rig(mpgSlotXml(slot, text, "enabled=\"yes\""));
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    QVERIFY(!page.enabled[slot]->isChecked());
    // Slots below InputSlots have two spin boxes, the rest one encoder list. For the latter the
    // expected second input, -1, shows only in the item after accept.
    if (slot < K2TabMPGInputs::InputSlots) {
        QCOMPARE(page.input1[slot]->value(), first);
        QCOMPARE(page.input2[slot]->value(), second);
    } else {
        QCOMPARE(page.encoder[slot]->currentIndex(), first);
    }
    QCOMPARE(page.target[slot]->currentIndex(), target);
    QCOMPARE(page.function[slot]->currentIndex(), function);
    QCOMPARE(page.dimension[slot]->text(), dimension);
    page.accept();
    KXmlItem *item = rig.core->getItem(mpgSlotItem(slot));
    // The text "---" replaces the older parts, which now live in the attributes.
    QCOMPARE(item->TextValue, QStringLiteral("---"));
    QCOMPARE(item->attribute(QStringLiteral("enabled")), QStringLiteral("no"));
    QCOMPARE(item->attribute(QStringLiteral("in1")), QString::number(first));
    QCOMPARE(item->attribute(QStringLiteral("in2")), QString::number(second));
    QCOMPARE(item->attribute(QStringLiteral("axis")), axis);
    QCOMPARE(item->attribute(QStringLiteral("step")), dimension);
}

// The item without a slot number is dropped, not converted: it must disappear both when a page is
// shown and when it is accepted, without touching slot 0.
void TstK2TabMPGInputs::olderSingleItemRemoved()
{
    PendantPageRig rig("<text-value name=\"mpg-through-inputs\">1;2;fixed-axis-x</text-value>\n" +
                       mpgSlotXml(0, "---", "enabled=\"yes\" in1=\"4\" in2=\"5\" axis=\"y\""));
    // The profile reader took it out already; a page on a document that still holds it does
    // too.
    rig.core->addItem(QStringLiteral("mpg-through-inputs"), QStringLiteral("1;2;fixed-axis-x"));
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    // Checked before any accept, so it is the loading of the page that removed the item.
    QVERIFY(!rig.core->getItem(QStringLiteral("mpg-through-inputs")));
    // Slot 0 shows its own inputs and Y, not the 1 and X of the older item.
    QCOMPARE(page.input1[0]->value(), 4);
    QCOMPARE(page.target[0]->currentIndex(), 1);
    // Put back while the page is open, so that accept has to remove it as well.
    rig.core->addItem(QStringLiteral("mpg-through-inputs"), QStringLiteral("1;2;fixed-axis-x"));
    page.accept();
    QVERIFY(!rig.core->getItem(QStringLiteral("mpg-through-inputs")));
}

// Texts that do not read leave a widget at its start value: spin boxes at their minimum, the
// target on its first entry, the dimension empty.
void TstK2TabMPGInputs::textsThatDoNotRead()
{
    PendantPageRig rig(
        mpgSlotXml(0, "---",
                   "enabled=\"Yes\" in1=\"x\" in2=\"\" encoder-max=\"lots\" axis=\"elbow\"") +
        mpgSlotXml(4, "---", "enabled=\"yes\" in1=\"3.5\" axis=\"X\" step=\"\""));
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    // The value is compared with its case: "Yes" doesn't switch the slot on, while "yes" in slot 4
    // does.
    QVERIFY(!page.enabled[0]->isChecked());
    QCOMPARE(page.input1[0]->value(), 0);
    QCOMPARE(page.input2[0]->value(), 0);
    // The range box starts at its minimum, 100, so the unreadable "lots" doesn't end up as 0.
    QCOMPARE(page.resolution[0]->value(), 100);
    QCOMPARE(page.target[0]->currentIndex(), 0);
    QCOMPARE(page.function[0]->currentIndex(), 0);
    QVERIFY(page.enabled[4]->isChecked());
    // "3.5" isn't a whole number, so it is refused outright and not cut to channel 3.
    QCOMPARE(page.encoder[4]->currentIndex(), 0);
    QCOMPARE(page.target[4]->currentIndex(), 0);
    QCOMPARE(page.dimension[4]->text(), QString());
}

void TstK2TabMPGInputs::enableBoxDisablesTheSlot()
{
    PendantPageRig rig(mpgSlotXml(1, "---", "enabled=\"yes\" in1=\"4\" in2=\"5\" axis=\"z\"") +
                       mpgSlotXml(5, "---", "enabled=\"yes\" in1=\"2\" axis=\"a\""));
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    // Both wheels are in the list before anything is accepted, so they come from the profile.
    QCOMPARE(mpgWheels(*rig.core).size(), 2);
    // Collects what the enable box governs, without the box itself. The input and encoder widgets
    // exist for one kind of slot each, so the slot number decides which ones are read.
    auto slotWidgets = [&page](int slot) {
        QList<QWidget *> widgets{page.slotLabel[slot], page.function[slot], page.target[slot],
                                 page.dimension[slot]};
        if (slot < K2TabMPGInputs::InputSlots)
            widgets << page.input1[slot] << page.input2[slot] << page.resolution[slot];
        else
            widgets << page.encoder[slot];
        return widgets;
    };
    for (int slot = 0; slot < K2TabMPGInputs::Slots; ++slot) {
        const bool on = slot == 1 || slot == 5;
        for (QWidget *widget : slotWidgets(slot))
            QCOMPARE(widget->isEnabled(), on);
        // The box must stay usable on a slot that is off, or the slot could never be switched on
        // again.
        QVERIFY(page.enabled[slot]->isEnabled());
    }
    // The widgets follow the box at once, before accept.
    page.enabled[1]->setChecked(false);
    for (QWidget *widget : slotWidgets(1))
        QVERIFY(!widget->isEnabled());
    page.accept();
    QCOMPARE(rig.attribute(mpgSlotItem(1), "enabled"), QStringLiteral("no"));
    // Slots that are off leave no entry, so only slot 5 remains. Type 4 is axis A, one above its
    // target index 3; with no step given the wheel follows the soft step and holds -1 as its own.
    QCOMPARE(mpgWheels(*rig.core),
             QStringList{"slot 5 in 2/255 type 4 code 0 follows 1 step -1 scale 1"});
}

// What accept gave the core object's wheel list is what a core object reads from the saved
// profile, and a new page shows what was accepted.
void TstK2TabMPGInputs::savedWheelsReload()
{
    // The profile starts with all encoder channels at 4, which lets the end of the test tell
    // changed channels from untouched ones.
    PendantPageRig rig(MpgAxes);
    QStringList wheels;
    {
        K2TabMPGInputs page(nullptr, rig.core.get());
        page.show();
        page.enabled[0]->setChecked(true);
        page.input1[0]->setValue(20);
        page.input2[0]->setValue(21);
        page.target[0]->setCurrentIndex(2);
        page.dimension[0]->setText(QStringLiteral("0.005"));
        page.enabled[3]->setChecked(true);
        page.input1[3]->setValue(158);
        page.input2[3]->setValue(159);
        page.target[3]->setCurrentIndex(12);
        page.enabled[6]->setChecked(true);
        page.encoder[6]->setCurrentIndex(11);
        page.target[6]->setCurrentIndex(9);
        page.dimension[6]->setText(QStringLiteral("soft*5"));
        page.enabled[7]->setChecked(true);
        page.encoder[7]->setCurrentIndex(0);
        page.function[7]->setCurrentIndex(K2TabMPGInputs::SpindleSync);
        page.accept();
        wheels = mpgWheels(*rig.core);
    }
    // A plain number gives a fixed step and follows 0. An empty dimension gives follows 1 with
    // step -1, and "soft*5" does the same with scale 5. Of these four, only the spindle speed
    // carries a code, 20561, which is 0x5051.
    QCOMPARE(wheels, (QStringList{"slot 0 in 20/21 type 3 code 0 follows 0 step 0.005 scale 1",
                                  "slot 3 in 158/159 type 102 code 20561 follows 1 step -1 scale 1",
                                  "slot 6 in 11/255 type 100 code 0 follows 1 step -1 scale 5",
                                  "slot 7 in 0/255 type 101 code 0 follows 1 step -1 scale 1"}));
    rig.reloadProfile();
    // Compared before a page exists, so this list comes from the saved profile alone; the
    // comparison after show() proves that opening a page doesn't alter it.
    QCOMPARE(mpgWheels(*rig.core), wheels);
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(mpgWheels(*rig.core), wheels);
    QCOMPARE(page.input1[3]->value(), 158);
    QCOMPARE(page.input2[3]->value(), 159);
    QCOMPARE(page.target[3]->currentIndex(), 12);
    QCOMPARE(page.encoder[6]->currentIndex(), 11);
    QCOMPARE(page.dimension[6]->text(), QStringLiteral("soft*5"));
    // Set through the function SpindleSync, but it comes back as the spindle sync target, since
    // the item stores only "spindle".
    QCOMPARE(page.target[7]->currentIndex(), 10);
    // Channels 11 and 0 are the ones picked in slots 6 and 7; channel 1 belongs to no wheel and
    // stays at 4.
    QCOMPARE(rig.core->qx5_encoder_resolution[11], 7);
    QCOMPARE(rig.core->qx5_encoder_resolution[0], 7);
    QCOMPARE(rig.core->qx5_encoder_resolution[1], 4);
}

// Accept works only on a visible page, which is why the other tests call show() before it. Here a
// changed widget is waiting, yet neither the items nor the wheel list may be touched.
void TstK2TabMPGInputs::hiddenPageWritesNothing()
{
    PendantPageRig rig;
    K2TabMPGInputs page(nullptr, rig.core.get());
    page.show();
    page.enabled[0]->setChecked(true);
    page.hide();
    page.accept();
    // The rig's profile starts without slot items, so a single write of any slot, even one that is
    // off, would show here.
    for (int slot = 0; slot < K2TabMPGInputs::Slots; ++slot)
        QVERIFY(!rig.core->getItem(mpgSlotItem(slot)));
    QVERIFY(rig.core->mpg_wheels.isEmpty());
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ZEL_TEST(TstK2TabMPGInputs)
#include "tst_k2tabmpginputs.moc"
