/*
 * Presses the display with a simulated mouse and finds the opened dialogs among the application's
 * top-level widgets, as the tests hold no pointer to them. An entry is played by emitting the
 * dialog's textChanged; its effect is read from the display's text and from dataChanged. Dialogs
 * and the global HMIStyle outlast a test's local objects, so cleanup() clears both after each test
 * and data row. Styling is checked straight after construction, so HMIStyle and the item's
 * attributes must be set before the display is made.
 */
#include <core/kxmlitem.h>
#include <screen/hmistyle.h>
#include <screen/k2display.h>
#include <screen/kqwertydialog.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The entry display: the numeric keyboard a press opens, what an entered text does with and
// without an item, and its styling.
class TstK2Display : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pressOpensNumericKeyboard();
    void enteredText_data();
    void enteredText();
    void styling_data();
    void styling();
    void styleSheetNamingTheClass();
    void backgroundColour();
};

namespace
{

// The order of topLevelWidgets() is not defined, so first() is of use only after the size was
// checked to be 1.
QList<KQwertyDialog *> keyboards()
{
    QList<KQwertyDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<KQwertyDialog *>(widget))
            found << dialog;
    }
    return found;
}

// No release follows: the press alone has to open the keyboard.
void press(QWidget &widget)
{
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

void TstK2Display::cleanup()
{
    // A dialog left over would be counted by the next test's keyboards().
    qDeleteAll(keyboards());
    HMIStyle.clear();
}

void TstK2Display::pressOpensNumericKeyboard()
{
    K2Display display(nullptr, nullptr);
    display.setText(QStringLiteral("  12.5 \n mm "));
    press(display);
    QCOMPARE(keyboards().size(), 1);
    KQwertyDialog *dialog = keyboards().first();
    QCOMPARE(dialog->form(), int(KQwertyDialog::NumericPad));
    // Blanks at the ends go, and the inner run of blanks and line break becomes a single blank.
    QCOMPARE(dialog->text(), QStringLiteral("12.5 mm"));
    QVERIFY(dialog->isVisible());

    // Every press its own dialog.
    press(display);
    // The first dialog is still open, so it counts as well.
    QCOMPARE(keyboards().size(), 2);
}

void TstK2Display::enteredText_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QString>("shown");

    QTest::newRow("without an item shows the text") << false << "42.7";
    QTest::newRow("with an item leaves the text") << true << "old";
}

void TstK2Display::enteredText()
{
    QFETCH(bool, withItem);
    QFETCH(QString, shown);
    // Declared before the display, which keeps a pointer to it, so that it is destroyed after it.
    KXmlItem item;
    setItemAttributes(item, {"name=entry"});
    K2Display display(nullptr, withItem ? &item : nullptr);
    display.setText(QStringLiteral("old"));
    QSignalSpy changed(&display, &KLabel::dataChanged);
    press(display);
    QCOMPARE(keyboards().size(), 1);
    emit keyboards().first()->textChanged(QStringLiteral("42.7"));
    QCOMPARE(display.text(), shown);
    // The entry is announced once in both cases, even where the label still shows "old".
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("42.7"));
}

void TstK2Display::styling_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QString>("bgColor");
    QTest::addColumn<QColor>("background");

    QTest::newRow("item colour") << true << "red" << QColor("red");
    QTest::newRow("item without colour is white") << true << "" << QColor("white");
}

void TstK2Display::styling()
{
    QFETCH(bool, withItem);
    QFETCH(QString, bgColor);
    QFETCH(QColor, background);
    KXmlItem item;
    setItemAttributes(item, {"name=entry"});
    // Leaves bgColor out altogether for the white case instead of setting it empty.
    if (!bgColor.isEmpty())
        setItemAttributes(item, {"bgColor=" + bgColor});
    K2Display display(nullptr, withItem ? &item : nullptr);
    QCOMPARE(display.font().family(), QStringLiteral("Arial"));
    QCOMPARE(display.font().pointSize(), 14);
    QVERIFY(display.font().bold());
    // Without this flag Qt would not fill the label with the palette colour checked next.
    QVERIFY(display.autoFillBackground());
    QCOMPARE(display.palette().color(QPalette::Window), background);
    QCOMPARE(display.alignment(), Qt::AlignCenter);
    QVERIFY(display.styleSheet().isEmpty());
}

// When HMIStyle names the class, the whole text becomes the style sheet and the built-in font, the
// fill and the item's red are left out. Centring stays in both cases.
void TstK2Display::styleSheetNamingTheClass()
{
    HMIStyle = QStringLiteral("K2Display { background: #102030; }");
    KXmlItem item;
    setItemAttributes(item, {"name=entry", "bgColor=red"});
    K2Display display(nullptr, &item);
    QCOMPARE(display.styleSheet(), HMIStyle);
    // Either difference will do, since the default font may share the family or the size.
    QVERIFY(display.font().family() != QLatin1String("Arial") || display.font().pointSize() != 14);
    QVERIFY(!display.autoFillBackground());
    QVERIFY(display.palette().color(QPalette::Window) != QColor("red"));
    QCOMPARE(display.alignment(), Qt::AlignCenter);

    // A style sheet that does not name the class is not applied.
    HMIStyle = QStringLiteral("QLabel { background: #102030; }");
    K2Display other(nullptr, &item);
    QVERIFY(other.styleSheet().isEmpty());
    QCOMPARE(other.font().pointSize(), 14);
}

void TstK2Display::backgroundColour()
{
    K2Display display(nullptr, nullptr);
    display.setBColor(QColor(200, 10, 10));
    QCOMPARE(display.palette().color(QPalette::Window), QColor(200, 10, 10));
}

ZEL_TEST(TstK2Display)
#include "tst_k2display.moc"
