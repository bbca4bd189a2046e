// The exhaust page "Exhaust/Extraction control": the sections it loads (with and without the
// counter), decimal window ends through load, accept and a restart, the rows renumbered at
// accept, the undo button, accept while hidden, the page and the profile load filling the
// core object's sections alike, and the handler switching the outputs of accepted sections.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/exhaustcontrol_item_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabexhaustcontrol.h>
#include <settings/k2tabexhaustcontrol_item_t.h>
#include <support/devicerig.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The recording core whose exhaust handler runs (the rig's own only records the call).
class ExhaustCore : public RecordingCore
{
public:
    // Named with its class, the call reaches ZelCNC's handler; a plain call would end in the
    // recording version and switch nothing.
    void runExhaust() { ZelCNC::exhaustControlHandler(); }
};

using ExhaustRig = ShownPageRigOf<K2TabExhaustControl, ExhaustCore>;
using ExhaustMailbox = QList<QVector<quint16>>;

QByteArray exhaustCounter(int n, const char *enabled)
{
    return QByteArray("<value name=\"cnc-exhaust-control-sections-counter\" enabled=\"") + enabled +
           "\">" + QByteArray::number(n) + "</value>";
}

// Section numbers have two digits, so 5 becomes "05"; without the padding the item would have a
// name that the page does not look for.
QByteArray exhaustSection(int n, const QByteArray &attributes)
{
    return "<value name=\"cnc-exhaust-control-section-" +
           QByteArray::number(n).rightJustified(2, '0') + "\" " + attributes + ">0</value>";
}

// The core object's sections: "axis min max output inversion" each.
QStringList exhaustRecords(const ZelCNC &cnc)
{
    QStringList out;
    for (const exhaustcontrol_item_t *s : cnc.exhaust_sections)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(s->section_axis)
                   .arg(s->section_min)
                   .arg(s->section_max)
                   .arg(s->section_output)
                   .arg(s->section_inversion);
    return out;
}

// The rows: "axis min max output inversion" each, the texts as shown.
QStringList exhaustRows(const K2TabExhaustControl *page)
{
    // Takes the edit fields' texts as they stand, so a text that is no number stays visible. An
    // empty end leaves two spaces side by side, as in "Z x  35 no".
    QStringList out;
    for (const k2tabexhaustcontrol_item_t *row : page->rows)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(row->axis->currentText(), row->minimum->text(), row->maximum->text())
                   .arg(row->output->value())
                   .arg(row->inversion->isChecked() ? "yes" : "no");
    return out;
}

void fillExhaustRow(k2tabexhaustcontrol_item_t *row, int axis, const char *min, const char *max,
                    int output, bool inversion = false)
{
    row->axis->setCurrentIndex(axis);
    row->minimum->setText(QLatin1String(min));
    row->maximum->setText(QLatin1String(max));
    row->output->setValue(output);
    row->inversion->setChecked(inversion);
}

} // namespace

// The core object's exhaust_sections can be filled in three ways: by the page when it loads, by
// its accept(), and by tabexhaustcontrol_init() at the profile load. The tests compare the outcome
// as texts through exhaustRecords(), and the switching test runs the handler over an accepted
// section.
class TstK2TabExhaustControl : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void decimalWindowThroughRestart();
    void removedRowRenumbers();
    void undoKeepsTheCheckedBox();
    void hiddenAcceptWritesNothing();
    void pageAndLoaderAgree_data();
    void pageAndLoaderAgree();
    void acceptedSectionsSwitch_data();
    void acceptedSectionsSwitch();
};

// The stored sections are 00, 05, 15 and 16, so loading must step over the gaps. A counter of 6
// covers the numbers 00 to 05, which hold two sections: it limits the section number, not the
// count of rows. Without a counter, or with 16, the numbers up to 15 are tried and 16 is left out.
void TstK2TabExhaustControl::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("flag");
    const QByteArray sections =
        exhaustSection(0, "axis=\"0\" output=\"3\" min=\"0\" max=\"1250\" inversion=\"no\"") +
        exhaustSection(5, "axis=\"1\" output=\"4\" min=\"-20\" max=\"600.5\" inversion=\"yes\"") +
        exhaustSection(15, "axis=\"2\" output=\"35\" min=\"x\" max=\"\"") +
        exhaustSection(16, "axis=\"0\" output=\"7\" min=\"0\" max=\"1\"");
    // The third row's "x" and its empty end are shown as stored, and a missing inversion counts as
    // "no".
    const QStringList fifteen{"X 0 1250 3 no", "Y -20 600.5 4 yes", "Z x  35 no"};
    // The core object's flag is on before the page loads.
    QTest::newRow("no counter: sections 00 to 15, the box and flag left")
        << sections << fifteen << false << true;
    // A counter of 0 is a real count, unlike a missing one: the stored sections are passed over.
    QTest::newRow("counter 0: no rows")
        << exhaustCounter(0, "yes") + sections << QStringList() << true << true;
    QTest::newRow("counter 6, disabled")
        << exhaustCounter(6, "no") + sections << QStringList(fifteen.mid(0, 2)) << false << false;
    QTest::newRow("counter 16, enabled")
        << exhaustCounter(16, "yes") + sections << fifteen << true << true;
}

void TstK2TabExhaustControl::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, rows);
    QFETCH(bool, box);
    QFETCH(bool, flag);
    ExhaustRig rig(items);
    // A flag that is on and an old section: the load must replace the list, not add to it, and
    // without a counter it must leave the flag as it is.
    rig.core->exhaust_enabled = true;
    rig.core->exhaust_sections << new exhaustcontrol_item_t;
    K2TabExhaustControl *page = rig.show();
    QCOMPARE(exhaustRows(page), rows);
    QCOMPARE(rig.core->exhaust_sections.size(), rows.size());
    QCOMPARE(page->enableBox->isChecked(), box);
    QCOMPARE(rig.core->exhaust_enabled, flag);
}

// The window ends must stay decimal on the whole way: a step that cut them to whole numbers would
// turn 12.5 into 12 and 1250.25 into 1250.
void TstK2TabExhaustControl::decimalWindowThroughRestart()
{
    ExhaustRig rig(exhaustCounter(1, "yes") +
                   exhaustSection(0, "axis=\"0\" output=\"3\" min=\"12.5\" max=\"100\""));
    K2TabExhaustControl *page = rig.show();
    QCOMPARE(exhaustRecords(*rig.core), QStringList{"0 12.5 100 3 0"});
    page->rows.at(0)->maximum->setText(QStringLiteral("1250.25"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-exhaust-control-section-00", "min"), QStringLiteral("12.5"));
    QCOMPARE(exhaustRecords(*rig.core), QStringList{"0 12.5 1250.25 3 0"});
    // A restart: the profile load, then the page.
    rig.parent.reset();
    rig.reload();
    // The list is compared after the profile load and again after the page has loaded, because
    // both fill it and either could lose the decimals.
    rig.core->tabexhaustcontrol_init();
    QCOMPARE(exhaustRecords(*rig.core), QStringList{"0 12.5 1250.25 3 0"});
    rig.show();
    QCOMPARE(exhaustRecords(*rig.core), QStringList{"0 12.5 1250.25 3 0"});
}

void TstK2TabExhaustControl::removedRowRenumbers()
{
    ExhaustRig rig(exhaustCounter(3, "no") +
                   exhaustSection(0, "axis=\"0\" output=\"3\" min=\"0\" max=\"600\"") +
                   exhaustSection(1, "axis=\"1\" output=\"4\" min=\"0\" max=\"400\"") +
                   exhaustSection(2, "axis=\"2\" output=\"40\" min=\"-50\" max=\"-10\" "
                                     "inversion=\"yes\""));
    K2TabExhaustControl *page = rig.show();
    QCOMPARE(page->rows.size(), 3);
    page->enableBox->setChecked(true);
    QTest::mouseClick(page->rows.at(1)->removeButton, Qt::LeftButton);
    QCOMPARE(page->rows.size(), 2);
    page->accept();
    QCOMPARE(rig.value("cnc-exhaust-control-sections-counter"), 2.0);
    QCOMPARE(rig.attribute("cnc-exhaust-control-sections-counter", "enabled"),
             QStringLiteral("yes"));
    QCOMPARE(rig.attribute("cnc-exhaust-control-section-00", "output"), QStringLiteral("3"));
    QCOMPARE(rig.attribute("cnc-exhaust-control-section-01", "output"), QStringLiteral("40"));
    QCOMPARE(rig.attribute("cnc-exhaust-control-section-01", "inversion"), QStringLiteral("yes"));
    // The third section has moved from number 02 to 01. A leftover 02 would come back as a second
    // copy if the counter were ever missing, since the numbers up to 15 are then tried.
    QVERIFY(!rig.core->getItem("cnc-exhaust-control-section-02"));
    QCOMPARE(exhaustRecords(*rig.core), (QStringList{"0 0 600 3 0", "2 -50 -10 40 1"}));
    QVERIFY(rig.core->exhaust_enabled);
    rig.reloadAndShow();
    QCOMPARE(exhaustRows(rig.page), (QStringList{"X 0 600 3 no", "Z -50 -10 40 yes"}));
}

// Undo brings the rows back as the file has them: the added row goes and the removed one returns.
// The box is treated differently: it stays checked although the stored counter says "no", and the
// core object's flag is on without an accept.
void TstK2TabExhaustControl::undoKeepsTheCheckedBox()
{
    ExhaustRig rig(exhaustCounter(1, "no") +
                   exhaustSection(0, "axis=\"1\" output=\"5\" min=\"100\" max=\"200\""));
    K2TabExhaustControl *page = rig.show();
    page->enableBox->setChecked(true);
    page->addExItem();
    QTest::mouseClick(page->rows.at(0)->removeButton, Qt::LeftButton);
    QTest::mouseClick(page->undoButton, Qt::LeftButton);
    QCOMPARE(exhaustRows(page), QStringList{"Y 100 200 5 no"});
    QVERIFY(page->enableBox->isChecked());
    QVERIFY(rig.core->exhaust_enabled);
}

// A hidden page ignores accept, so the added row reaches neither the file nor the core object: the
// counter stays 1 and no section 01 appears.
void TstK2TabExhaustControl::hiddenAcceptWritesNothing()
{
    ExhaustRig rig(exhaustCounter(1, "no") +
                   exhaustSection(0, "axis=\"0\" output=\"3\" min=\"0\" max=\"100\""));
    K2TabExhaustControl *page = rig.show();
    page->addExItem();
    page->hide();
    page->accept();
    QCOMPARE(rig.value("cnc-exhaust-control-sections-counter"), 1.0);
    QVERIFY(!rig.core->getItem("cnc-exhaust-control-section-01"));
    QCOMPARE(exhaustRecords(*rig.core), QStringList{"0 0 100 3 0"});
}

// The rows hold values that two readers could take differently: decimals, an axis of 5 or -3,
// texts in place of numbers, a comma in "1,5", a capital in "Yes", missing attributes. The test
// asks for agreement, not for a given result.
void TstK2TabExhaustControl::pageAndLoaderAgree_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::newRow("decimal ends") << exhaustCounter(2, "yes") +
                                         exhaustSection(0, "axis=\"1\" output=\"12\" min=\"12.5\" "
                                                           "max=\"1000.75\" inversion=\"yes\"") +
                                         exhaustSection(1, "axis=\"2\" output=\"3\" min=\"-5\" "
                                                           "max=\"5\"");
    // The spin box shows 99; both keep the stored output.
    QTest::newRow("axis 5, output 120, texts")
        << exhaustCounter(1, "yes") + exhaustSection(0, "axis=\"5\" output=\"120\""
                                                        " min=\"abc\" max=\"1,5\""
                                                        " inversion=\"Yes\"");
    QTest::newRow("axis -3, no counter") << exhaustSection(3, "axis=\"-3\" output=\"x\" max=\"9\"");
}

void TstK2TabExhaustControl::pageAndLoaderAgree()
{
    QFETCH(QByteArray, items);
    ExhaustRig rig(items);
    rig.core->tabexhaustcontrol_init();
    const QStringList loaded = exhaustRecords(*rig.core);
    // Two empty lists would agree as well and prove nothing.
    QVERIFY(!loaded.isEmpty());
    rig.show();
    QCOMPARE(exhaustRecords(*rig.core), loaded);
}

// The window runs from 0 to 10, and position 10 already counts as outside. Output 3 travels as bit
// 3, hence the 8: outside the window it goes out in the write that starts with 43, inside in the
// one that starts with 42, and the other of the pair carries 0.
void TstK2TabExhaustControl::acceptedSectionsSwitch_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<double>("position");
    QTest::addColumn<ExhaustMailbox>("first");
    // Position 5, after the first tick: the writes of the change, then none at the next tick.
    QTest::addColumn<ExhaustMailbox>("inside");
    QTest::newRow("output 3, at the window's end")
        << 3 << 10.0 << ExhaustMailbox{{42, 0, 0}, {43, 8, 0}}
        << ExhaustMailbox{{42, 8, 0}, {43, 0, 0}};
    QTest::newRow("output 3, below the window")
        << 3 << -0.5 << ExhaustMailbox{{42, 0, 0}, {43, 8, 0}}
        << ExhaustMailbox{{42, 8, 0}, {43, 0, 0}};
    // At 0.0 the first tick writes nothing and the one write comes at position 5, so the window's
    // start does not count as inside either. Output 40 goes out by its number, not as a bit.
    QTest::newRow("output 40, at the window's start")
        << 40 << 0.0 << ExhaustMailbox{} << ExhaustMailbox{{40, 40, 0}};
}

void TstK2TabExhaustControl::acceptedSectionsSwitch()
{
    QFETCH(int, output);
    QFETCH(double, position);
    QFETCH(ExhaustMailbox, first);
    QFETCH(ExhaustMailbox, inside);
    // The page starts without rows, so the section under test comes from the add button and
    // reaches the handler through accept().
    ExhaustRig rig(exhaustCounter(0, "no"));
    K2TabExhaustControl *page = rig.show();
    QTest::mouseClick(page->addButton, Qt::LeftButton);
    QCOMPARE(page->rows.size(), 1);
    fillExhaustRow(page->rows.at(0), 0, "0", "10", output);
    page->enableBox->setChecked(true);
    page->accept();
    // Drops what showing and accepting the page may have recorded, so that mailbox() holds the
    // first tick's writes alone.
    rig.core->clear();
    // The handler takes the position for a section on axis 0 from variable 5021.
    rig.core->setVariable(5021, position);
    rig.core->runExhaust();
    QCOMPARE(rig.core->mailbox(), first);
    rig.core->clear();
    rig.core->setVariable(5021, 5);
    rig.core->runExhaust();
    QCOMPARE(rig.core->mailbox(), inside);
    rig.core->clear();
    // The position has not moved since the last tick. Writes follow a change of state, so an
    // output that was sent again at this point would fail the test.
    rig.core->runExhaust();
    QCOMPARE(rig.core->mailbox(), ExhaustMailbox{});
}

ZEL_TEST(TstK2TabExhaustControl)
#include "tst_k2tabexhaustcontrol.moc"
