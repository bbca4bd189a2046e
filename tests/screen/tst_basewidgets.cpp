/*
 * Builds the styled widgets directly, without a running program, and checks them through rendered
 * pixels, emitted signals and the calls they make on the core object. The style tests put a sheet
 * in the global HMIStyle before they construct a widget, because the widget has taken the sheet
 * over by the time its constructor returns. The combo box and teach list tests first set up a
 * PanelFixture, whose recording core receives what the widgets send without being handed to them.
 * Items passed to a combo box are locals of the test, so each is declared before its box and
 * outlives it.
 */
#include "panelcore.h"

#include <screen/hmistyle.h>
#include <screen/kcombobox.h>
#include <screen/kframe.h>
#include <screen/klistbox.h>
#include <screen/klistwidget.h>
#include <screen/ksvgbutton.h>
#include <screen/kteachlistbox.h>
#include <screen/messagelabel.h>
#include <screen/s2label.h>
#include <screen/s3label.h>
#include <screen/slabel.h>
#include <screen/zellabel.h>
#include <screen/zellistbox.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace
{

// Pixels of the grabbed widget whose red clearly outweighs green and blue.
int reddish(QWidget &widget)
{
    // grab() renders the widget into a pixmap without showing it; the pixmap is turned into an
    // image because only an image gives access to single pixels.
    const QImage image = widget.grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Glyph edges blended half with a light ground fall out: red over white gives about
            // (255, 128, 128), whose green is not below 100. The count therefore covers the solid
            // parts of the strokes.
            n += (c.red() > 150 && c.green() < 100 && c.blue() < 100) ? 1 : 0;
        }
    return n;
}

// Unlike panels::itemWith and screenItem, this does not call parseAttributes(), so the item
// carries just what setItemAttributes() put there.
KXmlItem baseItemWith(const QStringList &attributes)
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    return item;
}

QStringList entries(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

} // namespace

using WidgetMaker = std::function<QWidget *()>;
// QFETCH and addColumn carry values through QVariant, so the function type has to be known to the
// meta-type system.
Q_DECLARE_METATYPE(WidgetMaker)

// The styled base widgets: the style file reaches them by class name; the index label, the
// bound combo box with its entries and its hand-over, the taught-points list and the list box
// with buttons.
class TstBaseWidgets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void labelColourBySelector();
    void backgroundBySelector_data();
    void backgroundBySelector();
    void zelLabelIndex();
    void comboEntries_data();
    void comboEntries();
    void thicknessEntries();
    void comboSetValue_data();
    void comboSetValue();
    void comboActions();
    void comboSettings();
    void teachList();
    void listBoxButtons();
};

// Qt Test runs this after each test function and each data row, also after a failed check, so a
// sheet set by one case cannot style the widgets of the next.
void TstBaseWidgets::cleanup()
{
    HMIStyle.clear();
}

void TstBaseWidgets::labelColourBySelector()
{
    HMIStyle = "SLabel { color: #ff0000; font-size: 20px; }";
    SLabel styled("WWWW");
    QLabel plain("WWWW");
    // The plain label gets the very same sheet, so its lack of red shows that the rule matches the
    // class name SLabel and not every QLabel.
    plain.setStyleSheet(HMIStyle);
    for (QLabel *label : {static_cast<QLabel *>(&styled), &plain})
        label->resize(80, 30);
    // A low bound instead of an exact count, because the number of solid red pixels depends on the
    // font that is found.
    QVERIFY(reddish(styled) > 10);
    QCOMPARE(reddish(plain), 0);
}

void TstBaseWidgets::backgroundBySelector_data()
{
    QTest::addColumn<QString>("selector");
    // The rows hold makers and not widgets: the rows are filled before the test body sets
    // HMIStyle, and the body needs two fresh widgets, one for each sheet.
    QTest::addColumn<WidgetMaker>("make");
    QTest::newRow("S2Label") << "S2Label" << WidgetMaker([] { return new S2Label("x"); });
    QTest::newRow("S3Label") << "S3Label" << WidgetMaker([] { return new S3Label("x"); });
    QTest::newRow("MessageLabel") << "MessageLabel"
                                  << WidgetMaker([] { return new MessageLabel("x"); });
    QTest::newRow("ZelLabel") << "ZelLabel" << WidgetMaker([] { return new ZelLabel(nullptr, 1); });
    QTest::newRow("KFrame") << "KFrame" << WidgetMaker([] { return new KFrame; });
    QTest::newRow("KListWidget") << "KListWidget" << WidgetMaker([] { return new KListWidget; });
    QTest::newRow("KListBox") << "KListBox"
                              << WidgetMaker([] { return new KListBox(nullptr, nullptr); });
}

void TstBaseWidgets::backgroundBySelector()
{
    QFETCH(QString, selector);
    QFETCH(WidgetMaker, make);
    HMIStyle = selector + " { background-color: #ff0000; border: none; }";
    // The makers give the widget no parent, so the test owns it and must delete it.
    std::unique_ptr<QWidget> widget(make());
    QCOMPARE(widget->styleSheet(), HMIStyle);
    widget->resize(40, 40);
    QCOMPARE(widget->grab().toImage().pixelColor(30, 30), QColor(255, 0, 0));

    // Another class's selector leaves it alone.
    HMIStyle = "QPushButton { background-color: #ff0000; }";
    std::unique_ptr<QWidget> other(make());
    other->resize(40, 40);
    QVERIFY(other->grab().toImage().pixelColor(30, 30) != QColor(255, 0, 0));
}

void TstBaseWidgets::zelLabelIndex()
{
    ZelLabel label(nullptr, 7);
    label.resize(20, 20);
    QSignalSpy spy(&label, &ZelLabel::zelMousePressed);
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
}

void TstBaseWidgets::comboEntries_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QStringList>("expected");
    // Splitting "a;;b;" at the semicolons gives "a", "", "b" and ""; the two empty parts make no
    // entries.
    QTest::newRow("empty parts dropped") << QStringList{"list=a;;b;"} << QStringList{"a", "b"};
    QTest::newRow("list before the thickness name")
        << QStringList{"list=x", "name=cnc-plasma-cutchart-material-thickness"} << QStringList{"x"};
    // The name begins with the thickness name but has one more character, so a match by prefix
    // would wrongly fill this box.
    QTest::newRow("another cut-chart name")
        << QStringList{"name=cnc-plasma-cutchart-material-thickness2"} << QStringList{};
    QTest::newRow("neither") << QStringList{"name=display-x"} << QStringList{};
}

void TstBaseWidgets::comboEntries()
{
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, expected);
    KXmlItem item = baseItemWith(attributes);
    KComboBox box(nullptr, &item);
    QCOMPARE(entries(box), expected);
    QCOMPARE(KComboBox(nullptr, nullptr).count(), 0);
}

void TstBaseWidgets::thicknessEntries()
{
    KXmlItem item = baseItemWith({"name=cnc-plasma-cutchart-material-thickness"});
    KComboBox box(nullptr, &item);
    const QStringList texts = entries(box);
    // 115 rows are "None" at index 0, 100 thicknesses at 1 to 100 and 14 empty rows at 101 to 114.
    QCOMPARE(texts.size(), 115);
    QCOMPARE(texts.mid(0, 4), (QStringList{"None", "0.4", "0.5", "0.6"}));
    QCOMPARE(texts.at(21), QString("4.85"));
    QCOMPARE(texts.mid(79, 3), (QStringList{"130.0", "135.0", "140.0"}));
    QCOMPARE(texts.at(100), QString("305.0"));
    QCOMPARE(texts.mid(101), QStringList(QVector<QString>(14).toList()));
    // Ascending thickness after the "None" row, as the gauge lookup needs.
    for (int i = 2; i <= 100; ++i)
        QVERIFY2(texts.at(i).toDouble() > texts.at(i - 1).toDouble(), qPrintable(texts.at(i)));
}

void TstBaseWidgets::comboSetValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("index");
    // The value is rounded to the nearest index: 2.5 gives 3, 1.49 gives 1 and -0.4 gives 0
    // instead of the -1 that means no selection.
    QTest::newRow("half up") << 2.5 << 3;
    QTest::newRow("below a half") << 1.49 << 1;
    QTest::newRow("small negative") << -0.4 << 0;
}

void TstBaseWidgets::comboSetValue()
{
    QFETCH(double, value);
    QFETCH(int, index);
    KXmlItem item = baseItemWith({"list=a;b;c;d;e"});
    KComboBox box(nullptr, &item);
    // Starts from the last entry, which no row expects, so a setValue() that does nothing fails in
    // each row.
    box.setCurrentIndex(4);
    box.setValue(value);
    QCOMPARE(box.currentIndex(), index);
}

void TstBaseWidgets::comboActions()
{
    PanelFixture f;
    KXmlItem run = baseItemWith({"list=1;2", "action=direct-run:G0 X%v;G1 Y%v"});
    // The box is a temporary that dies at the end of this statement, so the action has to run
    // within updateItem(). The text "5" is not in the list and still replaces each "%v"; the
    // semicolon separates two program lines, which the recording core joins with "|".
    KComboBox(nullptr, &run).updateItem("5");
    QCOMPARE(f.cnc->calls, QStringList{"run G0 X5|G1 Y5"});

    // Without "%v" the action is not run; an action of no known prefix is logged.
    f.cnc->calls.clear();
    KXmlItem fixed = baseItemWith({"action=direct-run:G0 X1"});
    KComboBox(nullptr, &fixed).updateItem("5");
    // Capturing starts after the fixed action has been tried, so the message found below comes
    // from the unknown prefix.
    LogCapture log;
    KXmlItem unknown = baseItemWith({"action=nowhere:%v"});
    KComboBox(nullptr, &unknown).updateItem("5");
    QVERIFY(f.cnc->calls.isEmpty());
    QVERIFY(log.contains("Action is not defined yet"));

    // No item: nothing.
    KComboBox(nullptr, nullptr).updateItem("5");
    QVERIFY(f.cnc->calls.isEmpty());
}

void TstBaseWidgets::comboSettings()
{
    PanelFixture f;
    KXmlItem *number = f.cnc->addItem(QStringLiteral("cnc-combo-number"), 0.0);
    QVERIFY(number);
    number->Maximum = 10;
    // The "display-" prefix is dropped to find the bound setting, here cnc-combo-number.
    KXmlItem numberBox = baseItemWith({"name=display-cnc-combo-number", "list=a;b;c"});
    KComboBox box(nullptr, &numberBox);
    box.setCurrentIndex(2);
    // A numeric setting takes the index of the current entry, 2 for "c", and not the text passed
    // in.
    box.updateItem("ignored");
    QCOMPARE(number->Value, 2.0);
    QVERIFY(f.cnc->calls.contains("cfg cnc-combo-number 2"));

    KXmlItem *text = f.cnc->addItem(QStringLiteral("cnc-combo-text"), QStringLiteral("a"));
    QVERIFY(text);
    QCOMPARE(text->Tag, QString("text-value"));
    KXmlItem textBox = baseItemWith({"name=display-cnc-combo-text", "list=a;b;c"});
    KComboBox texts(nullptr, &textBox);
    texts.setCurrentIndex(1);
    texts.updateItem("ignored");
    // The recording core notes readCfgTextValue() without forwarding it, so this text was stored
    // outside that call. It is the current entry, not the argument.
    QCOMPARE(text->TextValue, QString("b"));
    QVERIFY(f.cnc->calls.contains("cfgtext cnc-combo-text b"));

    // A missing G-variable item is made with the given number; other names and texts that
    // are no numbers make nothing.
    QVERIFY(!f.cnc->getItem("cnc-gvariable-7100"));
    KXmlItem gvar = baseItemWith({"name=display-cnc-gvariable-7100"});
    // With no existing setting to take an index, the passed text itself is parsed: "3.5" becomes
    // the value of the new item.
    KComboBox(nullptr, &gvar).updateItem("3.5");
    KXmlItem *made = f.cnc->getItem("cnc-gvariable-7100");
    QVERIFY(made);
    QCOMPARE(made->Value, 3.5);
    KXmlItem gvarText = baseItemWith({"name=display-cnc-gvariable-7101"});
    KComboBox(nullptr, &gvarText).updateItem("many");
    KXmlItem other = baseItemWith({"name=display-cnc-missing"});
    KComboBox(nullptr, &other).updateItem("3.5");
    QVERIFY(!f.cnc->getItem("cnc-gvariable-7101"));
    QVERIFY(!f.cnc->getItem("cnc-missing"));
}

void TstBaseWidgets::teachList()
{
    PanelFixture f;
    KTeachListBox box(nullptr, nullptr);
    // The points are in place while the change flag is still down, so the empty list below shows
    // that the flag, and not the points, triggers the filling.
    f.cnc->taughtPoints = {ZelXPoint(12.345, 1, 0), ZelXPoint(1234.5, -2, 0)};
    box.show();
    QVERIFY(box.timer.isActive());
    QCOMPARE(box.timer.interval(), 300);
    QCOMPARE(box.count(), 0);

    // Nothing before the flag is set.
    QMetaObject::invokeMethod(&box.timer, "timeout");
    QCOMPARE(box.count(), 0);
    QCOMPARE(f.work.updates, 0);

    f.cnc->taughtPointsChanged = true;
    // Fires the timeout by name, since it is a private signal that outside code cannot emit; the
    // test need not wait out the 300 ms interval.
    QMetaObject::invokeMethod(&box.timer, "timeout");
    QCOMPARE(box.count(), 2);
    // Coordinates are written with three significant digits, so 12.345 gives 12.3 and 1234.5 turns
    // to 1.23e+03; the third coordinate is not shown.
    QCOMPARE(box.QListWidget::item(0)->text(), QString("(12.3, 1)"));
    QCOMPARE(box.QListWidget::item(1)->text(), QString("(1.23e+03, -2)"));
    // The box lowers the flag itself, so one change causes one refill and one refresh of the work
    // view.
    QVERIFY(!f.cnc->taughtPointsChanged);
    QCOMPARE(f.work.updates, 1);

    f.cnc->taughtPoints.clear();
    f.cnc->taughtPointsChanged = true;
    QMetaObject::invokeMethod(&box.timer, "timeout");
    QCOMPARE(box.count(), 0);
    QCOMPARE(f.work.updates, 2);

    box.hide();
    QVERIFY(!box.timer.isActive());
}

void TstBaseWidgets::listBoxButtons()
{
    QWidget parent;
    auto *layout = new QHBoxLayout(&parent);
    ZelListBox box("Materials", &parent, layout);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->stretch(0), 1);
    QListWidget *list = box.list();
    QCOMPARE(list->selectionMode(), QAbstractItemView::ContiguousSelection);
    QCOMPARE(box.caption()->text(), QString("Materials"));
    for (KSvgButton *button : {box.prevButton(), box.nextButton(), box.allButton()}) {
        QCOMPARE(button->size(), QSize(40, 40));
        QVERIFY(button->autoRepeat());
    }

    // An empty list gets no current row.
    box.selectNext();
    box.selectPrev();
    QCOMPARE(list->currentRow(), -1);

    list->addItems({"a", "b", "c"});
    list->setCurrentRow(0);
    // Stepping back from the first row stays there; the selection does not wrap round to the last.
    box.selectPrev();
    QCOMPARE(list->currentRow(), 0);
    QTest::mouseClick(box.nextButton(), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 1);
    // Row 1 is current, so the first step reaches the last row, 2, and the second must stay on it.
    box.selectNext();
    box.selectNext();
    QCOMPARE(list->currentRow(), 2);
    QTest::mouseClick(box.prevButton(), Qt::LeftButton);
    QCOMPARE(list->currentRow(), 1);
    box.selectAll();
    QCOMPARE(list->selectedItems().size(), 3);

    // A widget that was never shown already reports isHidden(), so the parent is shown first to
    // make the check below depend on setHidden().
    parent.show();
    box.setHidden(true);
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(box.caption()),
                       static_cast<QWidget *>(box.allButton())})
        QVERIFY(w->isHidden());
}

ZEL_TEST(TstBaseWidgets)
#include "tst_basewidgets.moc"
