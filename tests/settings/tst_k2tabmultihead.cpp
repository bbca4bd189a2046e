// The multi-head page "Multi Head": what accept writes to the unit items, the unit count and
// the tool table, how the unit items and the tool items load into the rows, choosing another
// tool, later shows, and the eighth unit read back at a profile load.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/ktool.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabmultihead.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace
{

QByteArray headToolsDocument(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-tools version=\"1.0\">\n" +
           items + "\n</zelcnc-tools>\n";
}

// The text holds four fields separated by semicolons: tool, X, Y and Z. "T05;12.5;-3;0" is tool 5
// moved by 12.5 in X and -3 in Y with Z at 0. Some tests pass too few or too many fields on
// purpose.
QByteArray headUnitItem(int unit, const QByteArray &text, const QByteArray &enabled = "yes")
{
    return "<text-value name=\"cnc-multihead-unit-" + QByteArray::number(unit) +
           "\" enabled=\"" + enabled + "\">" + text + "</text-value>\n";
}

// Holds the core object and the shown page together, so that a test can compare what the page
// displays with what the profile and the tool table contain.
struct MultiHeadRig : ShownPageRigOf<K2TabMultiHead, SettingsPageCore> {
    // Without tool items the tool document is passed empty rather than as a root element with
    // nothing in it.
    explicit MultiHeadRig(const QByteArray &items, const QByteArray &tools = QByteArray())
        : ShownPageRigOf(items,
                         RigDocuments{tools.isEmpty() ? QByteArray() : headToolsDocument(tools),
                                      QByteArray()})
    {
    }
    // The unit items 1 to 8 as "text" (with "enabled" not "yes" marked), "-" for a missing one.
    QStringList units() const
    {
        QStringList out;
        for (int k = 1; k <= K2TabMultiHead::Units; ++k) {
            // getItem gives null for a unit that has no item, which is how a removed unit is told
            // apart from one stored with zeros.
            const KXmlItem *item =
                core->getItem(QStringLiteral("cnc-multihead-unit-%1").arg(k));
            if (!item)
                out << QStringLiteral("-");
            else
                out << item->TextValue +
                           (item->attribute("enabled") == "yes" ? QString() : QStringLiteral("!"));
        }
        return out;
    }
    // Takes the unit number from 1 and joins the four texts with blanks. Empty fields still
    // contribute their separators, so a row with tool T01 and no lengths reads "T01" followed by
    // three blanks.
    QString row(int unit) const
    {
        const size_t k = size_t(unit - 1);
        return QStringList{page->tools[k]->currentText(), page->offsetX[k]->text(),
                           page->offsetY[k]->text(), page->lengthZ[k]->text()}
            .join(QLatin1Char(' '));
    }
};

// Three units with a tool and offsets of their own. The values all differ, so a row that ends up
// with another unit's data is noticed.
const QByteArray HeadStored = "<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                              "<value name=\"cnc-multihead-number\">3</value>\n" +
                              headUnitItem(1, "T05;1;2;0") + headUnitItem(2, "T06;3;4;0") +
                              headUnitItem(3, "T07;5;6;0");

} // namespace

class TstK2TabMultiHead : public QObject
{
    Q_OBJECT

private slots:
    void acceptWritesTheUnits_data();
    void acceptWritesTheUnits();
    void unitItemsLoadIntoTheRows_data();
    void unitItemsLoadIntoTheRows();
    void offsetReachesTheToolTable_data();
    void offsetReachesTheToolTable();
    void choosingAToolShowsItsLengths();
    void zLengthNeverReachesTheToolTable();
    void laterShowsOnlyRefreshTheLengths();
    void countGreysTheRows();
    void eighthUnitIsAppliedAtLoad();
    void hiddenAcceptWritesNothing();
};

void TstK2TabMultiHead::acceptWritesTheUnits_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("on");
    // The unit count's text to choose; empty leaves the loaded one.
    QTest::addColumn<QString>("count");
    // Unit 1's offsets as typed (tool T05).
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<double>("number");
    QTest::addColumn<double>("tool5x");
    QTest::addColumn<double>("tool5y");
    const QStringList none{"-", "-", "-", "-", "-", "-", "-", "-"};
    // Switching multi-head off removes the unit items, but the chosen count of 4 is still stored.
    // Nothing is typed into the offsets, so tool 5 keeps the 1 and 2 it was given at the load.
    QTest::newRow("off removes every unit")
        << HeadStored << false << "4" << "" << "" << none << 4.0 << 1.0 << 2.0;
    // Rows 2 and 3 have neither stored data nor edits, so they are saved with what an unfilled row
    // shows: tool T01 and zero lengths.
    QTest::newRow("three units")
        << QByteArray() << true << "3" << "12.5" << "-3"
        << QStringList{"T05;12.5;-3;0", "T01;0;0;0", "T01;0;0;0", "-", "-", "-", "-", "-"}
        << 3.0 << 12.5 << -3.0;
    // Raising the count from 3 to 8 keeps the stored units 2 and 3 and fills units 4 to 8 with the
    // T01 default.
    QTest::newRow("eight units with stored ones")
        << HeadStored << true << "8" << "250.125" << "-40.75"
        << QStringList{"T05;250.125;-40.75;0", "T06;3;4;0", "T07;5;6;0", "T01;0;0;0",
                       "T01;0;0;0", "T01;0;0;0", "T01;0;0;0", "T01;0;0;0"}
        << 8.0 << 250.125 << -40.75;
    // The number read back is 1, yet no unit is written and the stored unit 1 is removed. Tool 5
    // still has 1 and 2, since the load applied the unit before the save took its item away.
    QTest::newRow("stored number 0 counts no unit")
        << QByteArray("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                      "<value name=\"cnc-multihead-number\">0</value>\n" +
                      headUnitItem(1, "T05;1;2;0"))
        << true << "" << "" << "" << none << 1.0 << 1.0 << 2.0;
    // Neither text is a number in C notation, so both are saved as 0. The zeros also replace the
    // offsets 1 and 2 that tool 5 had from the load.
    QTest::newRow("decimal comma stored as 0")
        << HeadStored << true << "" << "12,5" << "abc"
        << QStringList{"T05;0;0;0", "T06;3;4;0", "T07;5;6;0", "-", "-", "-", "-", "-"} << 3.0
        << 0.0 << 0.0;
}

void TstK2TabMultiHead::acceptWritesTheUnits()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, on);
    QFETCH(QString, count);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QStringList, units);
    QFETCH(double, number);
    QFETCH(double, tool5x);
    QFETCH(double, tool5y);
    MultiHeadRig rig(profile);
    K2TabMultiHead *page = rig.show();
    // The stored units' offsets are in the tool table once the page has loaded.
    QCOMPARE(double(rig.core->toolEntry(5)->xOffset), profile.contains("T05") ? 1.0 : 0.0);
    page->enabled->setChecked(on);
    if (!count.isEmpty())
        page->unitCount->setCurrentText(count);
    // The tool is chosen before the offsets are typed, because choosing another tool can replace
    // the row's texts with that tool's lengths.
    page->tools[0]->setCurrentText(QStringLiteral("T05"));
    if (!x.isEmpty()) {
        page->offsetX[0]->setText(x);
        page->offsetY[0]->setText(y);
    }
    page->accept();
    QCOMPARE(rig.units(), units);
    QCOMPARE(rig.value("cnc-multihead-number"), number);
    QCOMPARE(rig.core->getItem("cnc-multihead-enabled")->TextValue,
             on ? QStringLiteral("yes") : QStringLiteral("no"));
    QCOMPARE(rig.core->multihead_enabled, on);
    // The offsets of unit 1 must arrive in the live tool table as well as in the unit item, here
    // for X and below for Y.
    QCOMPARE(double(rig.core->toolEntry(5)->xOffset), tool5x);
    QCOMPARE(double(rig.core->toolEntry(5)->yOffset), tool5y);

    // What was written is what a reload shows and applies.
    rig.parent.reset();
    // The page belonging to the old parent is gone by now, so what follows can come from the saved
    // profile alone. The earlier page pointer must not be used after this point.
    rig.reload();
    // Checked before the page is shown again, so the flag has been set by the profile load and not
    // by the page.
    QCOMPARE(rig.core->multihead_enabled, on);
    rig.show();
    QCOMPARE(rig.units(), units);
    // QString::number writes 3.0 as "3", the form the entries of the count box have.
    QCOMPARE(rig.page->unitCount->currentText(), QString::number(number));
}

void TstK2TabMultiHead::unitItemsLoadIntoTheRows_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("tools");
    // Unit 1's row: tool, X, Y and Z as shown.
    QTest::addColumn<QString>("row");
    // Tool 1's and tool 5's X offset in the tool table after the load (the row's offsets, now
    // the tool's, come back from its items with six decimals); the profile loader
    // takes the first three fields of a unit whatever follows them.
    QTest::addColumn<double>("tool1x");
    QTest::addColumn<double>("tool5x");
    // Tool 5 has no items of its own here, so the row shows the unit's texts unchanged, without
    // padded decimals.
    QTest::newRow("four fields as they stand")
        << headUnitItem(1, "T05;12.5;-3;0") << QByteArray() << "T05 12.5 -3 0" << 0.0 << 12.5;
    // Where the tool has length items, they replace the unit's values in the row. The tool table
    // ends up with 7.25 too, not with the unit's 12.5.
    QTest::newRow("tool items win")
        << headUnitItem(1, "T05;12.5;-3;0")
        << QByteArray("<value name=\"tool-length-offset-5-x\">7.25</value>\n"
                      "<value name=\"tool-length-offset-5-y\">-1.5</value>\n"
                      "<value name=\"tool-length-offset-5-z\">80</value>")
        << "T05 7.250000 -1.500000 80.000000" << 0.0 << 7.25;
    // The page wants exactly four fields, so this row keeps its default tool and empty lengths,
    // while the offset of tool 5 is already 1 from the profile load.
    QTest::newRow("three fields leave the row")
        << headUnitItem(1, "T05;1;2") << QByteArray() << "T01   " << 0.0 << 1.0;
    QTest::newRow("five fields leave the row")
        << headUnitItem(1, "T05;1;2;0;9") << QByteArray() << "T01   " << 0.0 << 1.0;
    // No entry of the tool box matches, so the row stays on T01 but still takes the lengths. X and
    // Y therefore go to tool 1, while Z keeps its plain "0" because it is not passed on to the
    // tool.
    QTest::newRow("T100 matches no tool")
        << headUnitItem(1, "T100;1;2;0") << QByteArray() << "T01 1.000000 2.000000 0" << 1.0
        << 0.0;
    // A unit without an item shows zeros, whereas one with a malformed item shows blanks.
    QTest::newRow("missing unit")
        << QByteArray() << QByteArray() << "T01 0 0 0" << 0.0 << 0.0;
}

void TstK2TabMultiHead::unitItemsLoadIntoTheRows()
{
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, tools);
    QFETCH(QString, row);
    QFETCH(double, tool1x);
    QFETCH(double, tool5x);
    // One unit: a second one on tool T01 would write its own offsets into tool 1 as well.
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">1</value>\n" +
                         unit,
                     tools);
    K2TabMultiHead *page = rig.show();
    QVERIFY(page->enabled->isChecked());
    QCOMPARE(page->unitCount->currentText(), QStringLiteral("1"));
    QCOMPARE(rig.row(1), row);
    // Read after the page has been shown, since showing it can itself write to the table: for T100
    // that is how tool 1 gets its offset of 1.
    QCOMPARE(double(rig.core->toolEntry(1)->xOffset), tool1x);
    QCOMPARE(double(rig.core->toolEntry(5)->xOffset), tool5x);
}

void TstK2TabMultiHead::offsetReachesTheToolTable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("ranged");
    // The compare is by number, not by text: "12.50" equals the stored 12.5, so the item is left
    // alone.
    QTest::newRow("same value") << "12.50" << 12.5 << true;
    // The difference of 0.0009 counts as no move and the tool keeps 12.5. In the next row the
    // difference is 0.002, which is written and costs the item its range.
    QTest::newRow("within a micron step") << "12.5009" << 12.5 << true;
    QTest::newRow("moved") << "12.502" << 12.502 << false;
}

void TstK2TabMultiHead::offsetReachesTheToolTable()
{
    QFETCH(QString, typed);
    QFETCH(double, x);
    QFETCH(bool, ranged);
    // The unit and the tool items agree at 12.5 and -3, so loading moves nothing and both ranges
    // are still there when the save starts. A range lost afterwards is the work of accept.
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">1</value>\n" +
                         headUnitItem(1, "T05;12.5;-3;0"),
                     "<value name=\"tool-length-offset-5-x\" min=\"-500\" max=\"500\">12.5</value>\n"
                     "<value name=\"tool-length-offset-5-y\" min=\"-500\" max=\"500\">-3</value>");
    K2TabMultiHead *page = rig.show();
    QCOMPARE(page->offsetX[0]->text(), QStringLiteral("12.500000"));
    page->offsetX[0]->setText(typed);
    page->accept();
    QCOMPARE(double(rig.core->toolEntry(5)->xOffset), x);
    QCOMPARE(rig.value("tool-length-offset-5-x"), x);
    const QString missing = QStringLiteral("");
    // An item whose value moved is written anew without its limits; one that did not move keeps
    // -500 and 500.
    QCOMPARE(rig.attribute("tool-length-offset-5-x", "min"), ranged ? "-500" : missing);
    QCOMPARE(rig.attribute("tool-length-offset-5-x", "max"), ranged ? "500" : missing);
    // Y did not move: its item keeps its range.
    QCOMPARE(rig.attribute("tool-length-offset-5-y", "min"), QStringLiteral("-500"));
}

void TstK2TabMultiHead::choosingAToolShowsItsLengths()
{
    // Tool 7 has length items but belongs to no unit, so its values can reach row 2 only through
    // the choice made below.
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">2</value>\n" +
                         headUnitItem(2, "T05;12.5;-3;0"),
                     "<value name=\"tool-length-offset-7-x\">3.5</value>\n"
                     "<value name=\"tool-length-offset-7-y\">-1.25</value>\n"
                     "<value name=\"tool-length-offset-7-z\">80</value>");
    K2TabMultiHead *page = rig.show();
    QCOMPARE(rig.row(2), QStringLiteral("T05 12.5 -3 0"));
    // Changing the tool discards the lengths shown for tool 5 and puts those of tool 7 in their
    // place. The six decimals show that they come from the tool's items and not from the unit's
    // text.
    page->tools[1]->setCurrentText(QStringLiteral("T07"));
    QCOMPARE(rig.row(2), QStringLiteral("T07 3.500000 -1.250000 80.000000"));
}

void TstK2TabMultiHead::zLengthNeverReachesTheToolTable()
{
    // Tools 5 and 40 both start with a limited Z item, one on either side of the changer's last
    // tool, 32.
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">1</value>\n" +
                         headUnitItem(1, "T05;12.5;-3;0"),
                     "<value name=\"tool-length-offset-5-z\" min=\"0\" max=\"300\">80</value>\n"
                     "<value name=\"tool-length-offset-40-z\" min=\"0\" max=\"300\">60</value>");
    K2TabMultiHead *page = rig.show();
    // The load takes the range off the Z items of the changer's tools 1 to 32 only.
    QCOMPARE(rig.attribute("tool-length-offset-5-z", "max"), QString());
    QCOMPARE(rig.attribute("tool-length-offset-40-z", "max"), QStringLiteral("300"));
    // Tool 5 has a Z item but none for X and Y, so the row mixes sources: X and Y as the unit
    // stores them, Z from the tool.
    QCOMPARE(rig.row(1), QStringLiteral("T05 12.5 -3 80.000000"));
    page->lengthZ[0]->setText(QStringLiteral("95.5"));
    page->accept();
    // The typed 95.5 goes into the unit's fourth field and stops there: the tool's length and its
    // profile item both stay at 80.
    QCOMPARE(rig.units().first(), QStringLiteral("T05;12.5;-3;95.5"));
    QCOMPARE(double(rig.core->toolEntry(5)->length), 80.0);
    QCOMPARE(rig.value("tool-length-offset-5-z"), 80.0);
}

void TstK2TabMultiHead::laterShowsOnlyRefreshTheLengths()
{
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">1</value>\n" +
                         headUnitItem(1, "T05;12.5;-3;0"),
                     "<value name=\"tool-length-offset-5-x\">12.5</value>");
    K2TabMultiHead *page = rig.show();
    QCOMPARE(page->offsetX[0]->text(), QStringLiteral("12.500000"));
    // The first show has loaded the page. The profile is now changed while the page is hidden, to
    // see which of the changes the second show picks up.
    page->hide();
    rig.core->addItem(QStringLiteral("cnc-multihead-enabled"), QStringLiteral("no"));
    rig.core->addItem(QStringLiteral("cnc-multihead-unit-1"), QStringLiteral("T09;1;1;0"));
    rig.core->addItem(QStringLiteral("tool-length-offset-5-x"), 20.25);
    // An unsaved edit in a field for which tool 5 has no item, so the refresh has nothing to
    // replace it with.
    page->offsetY[0]->setText(QStringLiteral("-4"));
    page->show();
    QVERIFY(page->enabled->isChecked());
    // X follows the changed tool item, while Y keeps the typed -4. The tool is still T05, although
    // the unit item now names T09, because the unit items are not read again.
    QCOMPARE(rig.row(1), QStringLiteral("T05 20.250000 -4 0"));
}

void TstK2TabMultiHead::countGreysTheRows()
{
    MultiHeadRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                     "<value name=\"cnc-multihead-number\">3</value>\n");
    K2TabMultiHead *page = rig.show();
    // Gives one character per row: 1 when its four fields are enabled, 0 when none is, and a
    // question mark for a mixture, so that a row greyed only in part fails the compare.
    auto rows = [page] {
        QString bits;
        for (int k = 0; k < K2TabMultiHead::Units; ++k) {
            const bool all = page->tools[size_t(k)]->isEnabled() &&
                             page->offsetX[size_t(k)]->isEnabled() &&
                             page->offsetY[size_t(k)]->isEnabled() &&
                             page->lengthZ[size_t(k)]->isEnabled();
            const bool any = page->tools[size_t(k)]->isEnabled() ||
                             page->offsetX[size_t(k)]->isEnabled() ||
                             page->offsetY[size_t(k)]->isEnabled() ||
                             page->lengthZ[size_t(k)]->isEnabled();
            bits += all ? QLatin1Char('1') : any ? QLatin1Char('?') : QLatin1Char('0');
        }
        return bits;
    };
    QCOMPARE(rows(), QStringLiteral("11100000"));
    // Fixing the number of labels also keeps the loop at the end from passing over an empty list.
    QCOMPARE(page->labels.size(), 13);
    page->unitCount->setCurrentText(QStringLiteral("5"));
    QCOMPARE(rows(), QStringLiteral("11111000"));
    // The switch outranks the count: rows 1 to 5 were enabled a moment ago and turn grey together
    // with the count box and the labels.
    page->enabled->setChecked(false);
    QCOMPARE(rows(), QStringLiteral("00000000"));
    QVERIFY(!page->unitCount->isEnabled());
    for (const SLabel *label : qAsConst(page->labels))
        QVERIFY(!label->isEnabled());
}

void TstK2TabMultiHead::eighthUnitIsAppliedAtLoad()
{
    // The profile has neither the enabled item nor a unit count, and the page is not shown. The
    // offsets must therefore come from the profile load itself, which applies units 7 and 8
    // regardless. Unit 8 stands before unit 7 in the text, so their order does not matter either.
    MultiHeadRig rig(headUnitItem(8, "T05;1;2;0") + headUnitItem(7, "T06;3;4;0"));
    QCOMPARE(double(rig.core->toolEntry(5)->xOffset), 1.0);
    QCOMPARE(double(rig.core->toolEntry(5)->yOffset), 2.0);
    QCOMPARE(double(rig.core->toolEntry(6)->xOffset), 3.0);
    QCOMPARE(double(rig.core->toolEntry(6)->yOffset), 4.0);
}

void TstK2TabMultiHead::hiddenAcceptWritesNothing()
{
    MultiHeadRig rig(HeadStored);
    K2TabMultiHead *page = rig.show();
    const QStringList stored = rig.units();
    // Saved from a visible page, these two edits would remove the unit items and store a count of
    // 6, so an accept that ignored the hidden state could not go unnoticed.
    page->enabled->setChecked(false);
    page->unitCount->setCurrentText(QStringLiteral("6"));
    page->hide();
    page->accept();
    QCOMPARE(rig.units(), stored);
    QCOMPARE(rig.value("cnc-multihead-number"), 3.0);
    QCOMPARE(rig.core->getItem("cnc-multihead-enabled")->TextValue, QStringLiteral("yes"));
    // The live flag has to stay as well as the stored items, since a save from the visible page
    // changes both.
    QVERIFY(rig.core->multihead_enabled);
}

ZEL_TEST(TstK2TabMultiHead)
#include "tst_k2tabmultihead.moc"
