// The circular saw page "Circular Saw": what it shows of the item "cnc-saw-cutting", what
// accept writes and in which order, and that a stored value the page cannot show survives a
// Save the operator did not touch it in.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabsawcutting.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// Holds the saw page in a parent widget of fixed size. The parent owns the page, so the plain
// pointer is valid as long as the parent lives.
struct SawRig : SettingsPageRigOf<SettingsPageCore> {
    explicit SawRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<SettingsPageCore>(items, RigHome::Temporary)
    {
    }
    // Builds a new page on each call; replacing the parent deletes the previous page with it, and
    // earlier pointers to it dangle.
    K2TabSawCutting *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 700);
        page = new K2TabSawCutting(parent.get());
        page->resize(1000, 700);
        // Comes after the page is created: Qt shows existing children along with their parent, but
        // a child added to a visible parent stays hidden, and accept on a hidden page writes
        // nothing.
        parent->show();
        return page;
    }
    // As a member of the derived class it is destroyed before the base, so the page goes while the
    // core still exists.
    std::unique_ptr<QWidget> parent;
    K2TabSawCutting *page = nullptr;
};

// The item's value is a plain 0; the settings are in its attributes, which must be passed ready
// quoted.
QByteArray sawItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-saw-cutting\" " + attributes + ">0</value>";
}

// The attributes of the item in their order, "name=value", without the item's own name.
QStringList sawAttributes(KXmlItem *item)
{
    // Walks by number until an empty name marks the end. The item must not be null.
    QStringList out;
    for (int i = 0; !item->attributeNameByNumber(i).isEmpty(); ++i) {
        if (item->attributeNameByNumber(i) != QLatin1String("name"))
            out << item->attributeNameByNumber(i) + '=' + item->attributeValueByNumber(i);
    }
    return out;
}

// The caption in column 0 of the given grid row. No grid, an empty cell or a widget of another
// kind gives an empty string, so a misplaced caption fails the comparison instead of crashing the
// test.
QString sawCaption(K2TabSawCutting *page, int row)
{
    auto *grid = page->inner->findChild<QGridLayout *>();
    QLayoutItem *cell = grid ? grid->itemAtPosition(row, 0) : nullptr;
    auto *label = cell ? qobject_cast<SLabel *>(cell->widget()) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

class TstK2TabSawCutting : public QObject
{
    Q_OBJECT

private slots:
    void withoutItem();
    void load_data();
    void load();
    void acceptWritesTheAttributesInOrder();
    void unshownValuesSurviveASave_data();
    void unshownValuesSurviveASave();
    void editedValuesReplaceThem();
    void hiddenAcceptWritesNothing();
};

// Without an item the number fields are empty and the lists stand on their first entry. Showing
// the page must not create the item.
void TstK2TabSawCutting::withoutItem()
{
    SawRig rig;
    K2TabSawCutting *page = rig.show();
    QVERIFY(page->distance->text().isEmpty());
    QVERIFY(page->minX->text().isEmpty());
    QCOMPARE(page->cuts->value(), 0);
    QCOMPARE(page->axis->currentText(), QStringLiteral("X"));
    QCOMPARE(page->toolX->currentText(), QStringLiteral("T00"));
    // 99 entries from T00 to T98, so the index in the list equals the tool number.
    QCOMPARE(page->toolY->count(), 99);
    QCOMPARE(page->toolY->itemText(98), QStringLiteral("T98"));
    QCOMPARE(page->endOfProgram->currentText(), QStringLiteral("M2"));
    QCOMPARE(sawCaption(page, 11), QStringLiteral("Generate g-code"));
    QCOMPARE(sawCaption(page, 12), QStringLiteral("End Of program"));
    QVERIFY(!rig.core->getItem("cnc-saw-cutting"));
}

void TstK2TabSawCutting::load_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("toolX");
    // An item without end-of-program shows M30, whereas a page without an item shows M2.
    QTest::newRow("no end of program") << QByteArray("axis=\"1\" tool-x=\"12\"") << "Y" << "M30"
                                       << "T12";
    QTest::newRow("M2") << QByteArray("end-of-program=\"M2\" axis=\"0\"") << "X" << "M2" << "T00";
    // The comparison is exact: lower case "m2" counts as something else and gives M30. The axis is
    // stored as a number, so the letter "Y" does not read and falls back to X.
    QTest::newRow("anything else") << QByteArray("end-of-program=\"m2\" axis=\"Y\"") << "X"
                                   << "M30" << "T00";
}

void TstK2TabSawCutting::load()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, axis);
    QFETCH(QString, end);
    QFETCH(QString, toolX);
    // The row's attributes are appended to a common set, so a row must not repeat one of these
    // names. The flags come in two spellings: 1 and 0 for move-to-top and skip-1st, yes and no for
    // generate.
    SawRig rig(sawItem("distance=\"12.5\" cuts=\"7\" min-x=\"-10\" max-x=\"1250\" "
                       "move-to-top=\"1\" skip-1st=\"0\" generate=\"yes\" thickness=\"6\" " +
                       attributes));
    K2TabSawCutting *page = rig.show();
    QCOMPARE(page->distance->text(), QStringLiteral("12.5"));
    QCOMPARE(page->minX->text(), QStringLiteral("-10"));
    QCOMPARE(page->maxX->text(), QStringLiteral("1250"));
    QCOMPARE(page->thickness->text(), QStringLiteral("6"));
    QCOMPARE(page->cuts->value(), 7);
    QVERIFY(page->moveToTop->isChecked());
    QVERIFY(!page->skipFirst->isChecked());
    QVERIFY(page->generate->isChecked());
    QCOMPARE(page->axis->currentText(), axis);
    QCOMPARE(page->endOfProgram->currentText(), end);
    QCOMPARE(page->toolX->currentText(), toolX);
}

// Gives each field a value and compares the whole attribute list, so a missing, extra or moved
// attribute fails.
void TstK2TabSawCutting::acceptWritesTheAttributesInOrder()
{
    SawRig rig;
    K2TabSawCutting *page = rig.show();
    page->distance->setText("12");
    page->cuts->setValue(4);
    // Axis and tools are stored as the index (1 for Y, 98 for T98), the end of program as its
    // text: index 1 becomes M30.
    page->axis->setCurrentIndex(1);
    page->toolX->setCurrentIndex(3);
    page->toolY->setCurrentIndex(98);
    page->minX->setText("0");
    page->maxX->setText("2500");
    page->minY->setText("-5");
    page->maxY->setText("1250");
    page->endOfProgram->setCurrentIndex(1);
    page->moveToTop->setChecked(true);
    page->toolLift->setText("15");
    page->thickness->setText("3.2");
    page->skipFirst->setChecked(false);
    page->generate->setChecked(false);
    page->accept();
    KXmlItem *item = rig.core->getItem("cnc-saw-cutting");
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(sawAttributes(item),
             (QStringList{"distance=12", "cuts=4", "axis=1", "tool-x=3", "tool-y=98", "min-x=0",
                          "max-x=2500", "min-y=-5", "max-y=1250", "end-of-program=M30",
                          "move-to-top=1", "tool-lift=15", "thickness=3.2", "skip-1st=0",
                          "generate=no"}));
    // Read through the pointer fetched before, so the second accept must change the item in place
    // and not replace it.
    page->generate->setChecked(true);
    page->accept();
    QCOMPARE(item->attribute("generate"), QStringLiteral("yes"));
}

// Values the page has no way to show: a decimal comma, tools outside 0 to 98, and words where a
// number belongs.
void TstK2TabSawCutting::unshownValuesSurviveASave_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("decimal comma") << QByteArray("distance=\"12,5\"") << "distance" << "12,5";
    QTest::newRow("tool 120") << QByteArray("tool-x=\"120\"") << "tool-x" << "120";
    QTest::newRow("tool -1") << QByteArray("tool-y=\"-1\"") << "tool-y" << "-1";
    QTest::newRow("tool a word") << QByteArray("tool-y=\"T5\"") << "tool-y" << "T5";
    QTest::newRow("lift a word") << QByteArray("tool-lift=\"high\"") << "tool-lift" << "high";
}

void TstK2TabSawCutting::unshownValuesSurviveASave()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, name);
    QFETCH(QString, kept);
    SawRig rig(sawItem("cuts=\"3\" " + attributes));
    K2TabSawCutting *page = rig.show();
    if (name == QLatin1String("tool-x"))
        QCOMPARE(page->toolX->currentIndex(), -1);
    // Changing another field from 3 to 5 proves that the save did write the item while leaving the
    // odd value alone.
    page->cuts->setValue(5);
    page->accept();
    QCOMPARE(rig.attribute("cnc-saw-cutting", name), kept);
    QCOMPARE(rig.attribute("cnc-saw-cutting", "cuts"), QStringLiteral("5"));
}

// The counterpart: once the operator edits such a field, the new value replaces the one that could
// not be shown.
void TstK2TabSawCutting::editedValuesReplaceThem()
{
    SawRig rig(sawItem("distance=\"12,5\" tool-x=\"120\""));
    K2TabSawCutting *page = rig.show();
    // Typed with the keyboard because setText() clears the line edit's modified flag. The result
    // "20" also shows that the field was empty before, not filled with "12,5".
    QTest::keyClicks(page->distance, "20");
    QVERIFY(page->distance->isModified());
    page->toolX->setCurrentIndex(4);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it.
    emit page->toolX->activated(4);
    page->accept();
    QCOMPARE(rig.attribute("cnc-saw-cutting", "distance"), QStringLiteral("20"));
    QCOMPARE(rig.attribute("cnc-saw-cutting", "tool-x"), QStringLiteral("4"));
}

void TstK2TabSawCutting::hiddenAcceptWritesNothing()
{
    SawRig rig(sawItem("distance=\"12\""));
    K2TabSawCutting *page = rig.show();
    page->distance->setText("40");
    page->hide();
    page->accept();
    // Comparing the complete list shows that the edit to 40 was dropped and that no other
    // attributes were added.
    QCOMPARE(sawAttributes(rig.core->getItem("cnc-saw-cutting")), QStringList{"distance=12"});
}

ZEL_TEST(TstK2TabSawCutting)
#include "tst_k2tabsawcutting.moc"
