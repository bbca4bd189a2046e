// The profile document view of the parameter editor: the "value" items of a document as
// caption-and-value pairs, two to a row; the display attributes it writes into the shown items;
// an entered value stored in its item within the item's limits; the numbered variables handed
// on after every edit, by the shape library's editor only.
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/slabel.h>
#include <settings/ksettings.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

// Lets a QVariant hold a pointer to the variable list, so that value<QList<shape_variable_t> *>()
// can read it from a signal spy's recorded arguments. The macro has to stand outside the namespace
// below.
Q_DECLARE_METATYPE(QList<shape_variable_t> *)

namespace
{

// A "value" item of the document under its insertion point, with `number` (none when null),
// its value and its caption.
KXmlItem *appendShapeValue(KXmlConfig &doc, const char *number, double value,
                           const QString &caption = QString())
{
    // append() also moves the insertion point into the new item, so what is appended next becomes
    // its child until up() is called.
    KXmlItem *item = doc.append(QStringLiteral("value"));
    if (number)
        item->setAttribute(QStringLiteral("number"), QLatin1String(number));
    item->Value = value;
    if (!caption.isEmpty()) {
        // Text and language go into two parallel lists, one entry each. An empty caption adds
        // neither and leaves the item without a message.
        item->Messages << caption;
        item->MessageLanguages << QStringLiteral("en");
    }
    // Back to the level the caller was on; without this the next value would nest inside this one
    // instead of following it.
    doc.up();
    return item;
}

// A rectangle plate's variables: width and height, a section holding the corner radius, a text
// and a PLC function, which are no values, and the hole diameter and count.
void fillPlate(KXmlConfig &doc)
{
    appendShapeValue(doc, "100", 250, QStringLiteral("Width"));
    appendShapeValue(doc, "101", 120, QStringLiteral("Height"));
    KXmlItem *section = doc.append(QStringLiteral("section"));
    section->Value = 1;
    // The section is still open here, so this value becomes its child; the up() after it closes
    // the section.
    appendShapeValue(doc, "102", 6.5, QStringLiteral("Corner radius"));
    doc.up();
    doc.append(QStringLiteral("text-value"));
    doc.up();
    doc.append(QStringLiteral("plc-function"));
    doc.up();
    appendShapeValue(doc, "103", 12, QStringLiteral("Hole dia."));
    // Neither number nor caption: the fifth value, which leaves the last row with a single pair.
    appendShapeValue(doc, nullptr, 4);
}

// Turns a row's layout into words in layout order, so a whole row is compared as one string and a
// mismatch shows what stood where.
QString rowShape(QLayout *row)
{
    QStringList parts;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        // A stretch has no widget, and qobject_cast of a null pointer is null, so it falls through
        // both casts to the spacerItem() test.
        if (qobject_cast<KLabel *>(item->widget()))
            parts << QStringLiteral("value");
        else if (qobject_cast<SLabel *>(item->widget()))
            parts << QStringLiteral("caption");
        else if (item->spacerItem())
            parts << QStringLiteral("stretch");
        else
            parts << QStringLiteral("?");
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which runs once per row; the QFETCH names must match the column names.
class TstKXmlSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void twoPairsToARow();
    void refillAndAppend();
    void variablesAfterAnEdit_data();
    void variablesAfterAnEdit();
    void enteredValueWithinLimits();
    void variablesHandedOnByTheLibraryEditor_data();
    void variablesHandedOnByTheLibraryEditor();
    void acceptOnlyLogs();
};

void TstKXmlSettingsView::twoPairsToARow()
{
    // Declared before the editor and so destroyed after it: the entries point to the document's
    // own items.
    KXmlConfig doc;
    fillPlate(doc);
    // The top level holds Width, Height, the section, then the text, hence index 3; the corner
    // radius is a child of the section and does not count here.
    KXmlItem *text = doc.Root->Children.at(3);
    KSettings editor(nullptr, KSettings::LibraryWidget, 0, 1);
    editor.fillXConfig(&doc, true);
    KXmlSettingsView *view = editor.itemView;
    // Five values are found, the one inside the section included, and at two to a row they need
    // three rows.
    QCOMPARE(view->items.size(), 5);
    QCOMPARE(view->rowsLayout->count(), 3);
    QCOMPARE(rowShape(view->rowsLayout->itemAt(0)->layout()),
             QStringLiteral("caption value caption value stretch"));
    QCOMPARE(rowShape(view->rowsLayout->itemAt(1)->layout()),
             QStringLiteral("caption value caption value stretch"));
    QCOMPARE(rowShape(view->rowsLayout->itemAt(2)->layout()),
             QStringLiteral("caption value stretch"));
    QStringList captions;
    for (int i = 0; i < view->items.size(); ++i) {
        const KXmlSettingsItem *entry = view->items.at(i);
        // The entry that opens a row carries it: 0, 2 and 4 here. Entries 1 and 3 join the row
        // before them and have a null row.
        QCOMPARE(entry->row != nullptr, i % 2 == 0);
        QCOMPARE(entry->caption->size(), QSize(250, 40));
        QCOMPARE(entry->display->size(), QSize(100, 40));
        QCOMPARE(entry->display->targetItem, entry->item);
        // Every shown value is edited through the keypad.
        QVERIFY(!entry->display->readOnly);
        captions << entry->caption->text();
        for (const auto &attribute :
             {std::make_pair("bgColor", "##b-display"), std::make_pair("fgColor", "##f-display"),
              std::make_pair("fontSize", "20"), std::make_pair("labelFontSize", "16")})
            QCOMPARE(entry->item->attribute(QLatin1String(attribute.first)),
                     QLatin1String(attribute.second));
    }
    // Depth-first in document order; an item without a message has an empty caption.
    QCOMPARE(captions, (QStringList{"Width", "Height", "Corner radius", "Hole dia.", ""}));
    // The text item is not shown, so no display attribute was written into it.
    QCOMPARE(text->attribute(QStringLiteral("bgColor")), QString());
    editor.resize(900, 500);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(view->scrollArea->size(), view->size());
    QCOMPARE(view->items.at(2)->display->text(), QStringLiteral("6.5"));
}

void TstKXmlSettingsView::refillAndAppend()
{
    KXmlConfig doc;
    fillPlate(doc);
    KXmlConfig more;
    appendShapeValue(more, "110", 3, QStringLiteral("Slots"));
    appendShapeValue(more, "111", 45, QStringLiteral("Slot length"));
    KSettings editor(nullptr, KSettings::LibraryWidget, 0, 1);
    editor.fillXConfig(&doc, true);
    // False keeps the shown values: 5 + 2 = 7, in four rows. Slots, at index 5, takes the free
    // half of the third row and Slot length opens the fourth.
    editor.fillXConfig(&more, false);
    KXmlSettingsView *view = editor.itemView;
    QCOMPARE(view->items.size(), 7);
    QCOMPARE(view->rowsLayout->count(), 4);
    QCOMPARE(rowShape(view->rowsLayout->itemAt(2)->layout()),
             QStringLiteral("caption value caption value stretch"));
    QCOMPARE(view->items.at(5)->caption->text(), QStringLiteral("Slots"));
    // True drops the shown values first, so the same document filled again gives two entries, not
    // nine.
    editor.fillXConfig(&more, true);
    QCOMPARE(view->items.size(), 2);
    QCOMPARE(view->rowsLayout->count(), 1);
    // A null document is allowed and, with true, just empties the view.
    editor.fillXConfig(nullptr, true);
    QCOMPARE(view->items.size(), 0);
    QCOMPARE(view->rowsLayout->count(), 0);
}

void TstKXmlSettingsView::variablesAfterAnEdit_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("variables");
    QTest::newRow("12") << "12"
                        << "12=3.5 100=40";
    QTest::newRow("letter") << "a"
                            << "100=40";
    QTest::newRow("fraction") << "12.5"
                              << "100=40";
    QTest::newRow("empty") << ""
                           << "100=40";
    // A number has to be a whole one to be listed, but it may be negative.
    QTest::newRow("negative") << "-3"
                              << "-3=3.5 100=40";
}

// An edit of another item lists every numbered item with its current value.
void TstKXmlSettingsView::variablesAfterAnEdit()
{
    QFETCH(QString, number);
    QFETCH(QString, variables);
    KXmlConfig doc;
    KXmlItem *item = appendShapeValue(doc, nullptr, 3.5, QStringLiteral("Radius"));
    // Set here and not through the helper, so that the "empty" row has an attribute that is
    // present but blank.
    item->setAttribute(QStringLiteral("number"), number);
    appendShapeValue(doc, "100", 25, QStringLiteral("Width"));
    KXmlSettingsView view(nullptr);
    for (KXmlItem *shown : doc.Root->Children) {
        auto *entry = new KXmlSettingsItem;
        entry->item = shown;
        view.items.append(entry);
    }
    // Called once every entry is in the list with its item set, as showItems() works on that list.
    view.showItems();
    QSignalSpy updated(&view, &KXmlSettingsView::settingsUpdated);
    // Width is edited from 25 to 40, yet the Radius item is listed too, with its untouched 3.5, if
    // its number is usable.
    view.items.at(1)->display->qwertyAccepted(QStringLiteral("40"));
    QCOMPARE(updated.count(), 1);
    QStringList listed;
    for (const shape_variable_t &variable : qAsConst(view.variables))
        listed << QStringLiteral("%1=%2").arg(variable.number).arg(variable.value);
    QCOMPARE(listed.join(QLatin1Char(' ')), variables);
}

void TstKXmlSettingsView::enteredValueWithinLimits()
{
    KXmlConfig doc;
    KXmlItem *width = appendShapeValue(doc, "100", 250, QStringLiteral("Width"));
    width->setAttribute(QStringLiteral("min"), QStringLiteral("10"));
    width->setAttribute(QStringLiteral("max"), QStringLiteral("500"));
    // The limits are written as text attributes; updateRange() follows once both are in place.
    width->updateRange();
    KSettings editor(nullptr, KSettings::LibraryWidget, 0, 1);
    editor.fillXConfig(&doc, true);
    KLabel *display = editor.itemView->items.first()->display;
    display->qwertyAccepted(QStringLiteral("900"));
    // 900 lies above the maximum of 500 and is cut to it, not refused; the variable list gets the
    // limited value as well.
    QCOMPARE(width->Value, 500.0);
    QCOMPARE(editor.itemView->variables.first().value, 500.0);
    // A text that is no number leaves the value.
    display->qwertyAccepted(QStringLiteral("wide"));
    // Still the 500 of the first entry: "wide" counts neither as 0 nor as the minimum of 10.
    QCOMPARE(width->Value, 500.0);
    display->qwertyAccepted(QStringLiteral("312.5"));
    QCOMPARE(width->Value, 312.5);
    QCOMPARE(editor.itemView->variables.first().value, 312.5);
}

void TstKXmlSettingsView::variablesHandedOnByTheLibraryEditor_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<bool>("unknown");
    QTest::newRow("shape library") << int(KSettings::LibraryWidget) << true << false;
    QTest::newRow("variables") << int(KSettings::VariablesWidget) << false << false;
    QTest::newRow("PLC hardware") << int(KSettings::PlcHardwareWidget) << false << false;
    // An id the editor does not know hands nothing on and logs a message, while the variables and
    // PLC hardware editors stay silent.
    QTest::newRow("other") << 12 << false << true;
}

void TstKXmlSettingsView::variablesHandedOnByTheLibraryEditor()
{
    QFETCH(int, id);
    QFETCH(bool, handed);
    QFETCH(bool, unknown);
    // The spy can record an argument of this pointer type only if it is registered, so this comes
    // before the spy is made.
    qRegisterMetaType<QList<shape_variable_t> *>();
    KXmlConfig doc;
    appendShapeValue(doc, "100", 250, QStringLiteral("Width"));
    KSettings editor(nullptr, id, 0, 1);
    editor.fillXConfig(&doc, true);
    QSignalSpy lists(&editor, &KSettings::updateLibVariables);
    LogCapture log;
    editor.itemView->items.first()->display->qwertyAccepted(QStringLiteral("180"));
    QCOMPARE(lists.count(), handed ? 1 : 0);
    if (handed) {
        auto *list = lists.first().first().value<QList<shape_variable_t> *>();
        // The signal carries the address of the view's own list, not a copy, so a receiver that
        // keeps the pointer sees later edits too.
        QCOMPARE(list, &editor.itemView->variables);
        QCOMPARE(list->size(), 1);
        QCOMPARE(list->first().number, 100);
        QCOMPARE(list->first().value, 180.0);
    }
    QCOMPARE(log.contains(QStringLiteral("KSettings::updateValue(): unknown widget ID")), unknown);
}

void TstKXmlSettingsView::acceptOnlyLogs()
{
    KXmlConfig doc;
    KXmlItem *width = appendShapeValue(doc, "100", 250, QStringLiteral("Width"));
    KXmlSettingsView view(nullptr);
    auto *entry = new KXmlSettingsItem;
    entry->item = width;
    view.items.append(entry);
    view.showItems();
    LogCapture log;
    view.accept();
    // The view has not been shown yet, and accept() on a hidden view logs nothing. The same
    // capture serves both calls, so this check has to come before show().
    QVERIFY(!log.contains(QStringLiteral("void KXmlSettingsView::accept()")));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.accept();
    QVERIFY(log.contains(QStringLiteral("void KXmlSettingsView::accept()")));
    // accept() leaves the item alone; a value is stored when it is entered.
    QCOMPARE(width->Value, 250.0);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
ZEL_TEST(TstKXmlSettingsView)
#include "tst_kxmlsettingsview.moc"
