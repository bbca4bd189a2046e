/*
 * Checks how a value label turns numbers, item attributes and mouse presses into text, fonts, list
 * entries and core actions. Most tests build an item in memory, hand its raw pointer to a label,
 * call an update method and compare the text or state that results. Data functions feed the
 * table-driven tests, while init() and cleanup() surround every row with a new core object and a
 * new recording screen engine. Two pieces of global state are shared: the installed GUI neighbours
 * and KDisplayList. The core object has to end while the recorder is still installed, so the order
 * in cleanup() matters.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/klabel.h>
#include <screen/numberformat.h>
#include <screen/widgetattributes.h>
#include <screen/zelscreenengine.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <memory>

// A screen engine that keeps the panel calls it was given.
class PanelRecorder : public ZelScreenEngine
{
public:
    // The three hooks write to one list as "verb:name", so a single comparison checks the call,
    // the panel and the order.
    void showZelWidget(const QString &name) override { calls << "show:" + name; }
    void hideZelWidget(const QString &name) override { calls << "hide:" + name; }
    void toggleZelWidget(const QString &name) override { calls << "toggle:" + name; }
    QStringList calls;
};

// An item of element `tag` with the given "name=value" attributes.
static std::unique_ptr<KXmlItem> labelItem(const QStringList &attributes,
                                           const QString &tag = QStringLiteral("display"))
{
    // The caller owns the item and labels get a bare pointer to it, so a test declares the item
    // before the label that uses it. Destruction in reverse order then ends the label first.
    auto item = std::make_unique<KXmlItem>();
    item->Tag = tag;
    // The first "=" parts name and value: "prefix=X=" yields the prefix "X=".
    setItemAttributes(*item, attributes);
    return item;
}

// The value label on a real core object with a recording screen engine installed.
class TstKLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numberFormats_data();
    void numberFormats();
    void emptyFormat_data();
    void emptyFormat();
    void updateTime_data();
    void updateTime();
    void prefixAndSuffix();
    void showEventOfValueItem();
    void selfUpdateSources();
    void options_data();
    void options();
    void optionSwitchValues_data();
    void optionSwitchValues();
    void optionSizeFactors();
    void kindsFromItem_data();
    void kindsFromItem();
    void toolTips();
    void setTypeAndDisplayList();
    void destroyedLabelLeavesList();
    void editThisAfterPanelRebuild();
    void pressRunsButtonAction();
    void pressOfReadOnlyAndEditableLabels();
    void panelHooksReachTheScreens();
    void passwordEcho();
    void colours();
    void labelAttributes_data();
    void labelAttributes();
    void widgetAttributes();

private:
    // cleanup() resets these by hand. Plain member destruction runs in reverse order of
    // declaration and would end the recorder before the core object.
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<PanelRecorder> m_screens;
    // The neighbours that were installed before the test, handed back by setZelGuiNeighbours() and
    // put back in cleanup().
    ZelGuiNeighbours m_previous;
};

void TstKLabel::init()
{
    // A new core per row keeps variables and items of one test out of the next. The stepping tests
    // count on this: the first press on "0;1;2" is expected to give 1.
    m_cnc = std::make_unique<ZelCNC>();
    m_screens = std::make_unique<PanelRecorder>();
    // One recorder stands in for all three roles, so a panel call is caught whichever role it goes
    // through. The struct holds bare pointers, so the recorder must stay alive as long as it is
    // installed.
    ZelGuiNeighbours gui;
    gui.dialogs = m_screens.get();
    gui.views = m_screens.get();
    gui.screens = m_screens.get();
    m_previous = setZelGuiNeighbours(gui);
    // The list is global. Tests compare exact counts in it, which hold only from an empty start.
    KDisplayList.clear();
}

void TstKLabel::cleanup()
{
    // The core goes first because its end still reaches the screens, as destroyedLabelLeavesList()
    // shows. The recorder goes last, once the previous neighbours are back and nothing installed
    // points to it.
    m_cnc.reset();
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    KDisplayList.clear();
}

// A format is applied only if it can be fed by exactly one number. Otherwise the value appears in
// a fallback form, so the display never goes blank through a bad format.
void TstKLabel::numberFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("applied");

    // Not applied: the general form with 6 significant digits.
    QTest::newRow("string") << "%s" << 1234.5678 << "1234.57" << false;
    // In printf "%n" writes through a pointer argument instead of printing, so it must not be
    // handed a number.
    QTest::newRow("store count") << "%n" << 1234.5678 << "1234.57" << false;
    // Two conversions would read a second argument, but there is just one value to pass.
    QTest::newRow("two conversions") << "%d %d" << 1234.5678 << "1234.57" << false;
    QTest::newRow("long") << "%ld" << 1234.5678 << "1234.57" << false;
    QTest::newRow("short") << "%hd" << 1234.5678 << "1234.57" << false;
    QTest::newRow("unknown conversion") << "%5.2q" << 1234.5678 << "1234.57" << false;
    // A "*" takes its width from an extra int argument, which is not there.
    QTest::newRow("star width") << "%*d" << 3.0 << "3" << false;
    QTest::newRow("trailing percent") << "%1.2" << 3.0 << "3" << false;
    QTest::newRow("huge width") << "%999999f" << 3.0 << "3" << false;
    // Applied; integer conversions get the value rounded halves away from zero.
    QTest::newRow("width") << "%5d" << 2.5 << "    3" << true;
    QTest::newRow("width negative half") << "%5d" << -2.5 << "   -3" << true;
    // The rounding comes before the conversion: 255.5 becomes 256, which is 100 in hex.
    QTest::newRow("hex") << "%x" << 255.5 << "100" << true;
    QTest::newRow("exponent") << "%1.3e" << 1500.0 << "1.500e+03" << true;
    QTest::newRow("zero padded") << "%03d" << 7.6 << "008" << true;
    QTest::newRow("fixed") << "%1.2f" << 7.6 << "7.60" << true;
    QTest::newRow("literal percent") << "%3.0f%%" << 50.0 << " 50%" << true;
    // Floating conversions get the value unrounded. 2.25 is exact in binary, and the tie goes to
    // the even digit, giving 2.2 and not 2.3.
    QTest::newRow("text around") << "X=%1.1f mm" << 2.25 << "X=2.2 mm" << true;
    // No conversion: plain text.
    QTest::newRow("plain") << "Open;Closed" << 1.0 << "Open;Closed" << true;
    // "%%" shrinks to one percent sign even when the text holds no conversion.
    QTest::newRow("plain percent") << "100%%" << 1.0 << "100%" << true;
}

void TstKLabel::numberFormats()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, applied);

    KLabel label(nullptr, nullptr);
    // parseFormat() reads the string as a number format alone, so "Open;Closed" stays one text.
    // Splitting into options is the work of setFormat().
    label.parseFormat(format);
    // Capture starts after parseFormat(), so the single message counted below comes from
    // setValue(), where the format is used.
    LogCapture log;
    label.setValue(value);
    QCOMPARE(label.text(), text);
    // Rounding touches the text only; the label keeps the full number, 2.5 for a shown "3".
    QCOMPARE(label.value, value);
    QCOMPARE(log.count("Number format not applied: " + format), applied ? 0 : 1);
    // The checker and the label must agree on every row. Plain text without a conversion is not
    // rejected.
    QCOMPARE(checkNumberFormat(format) == NumberFormatKind::Rejected, !applied);
}

// Without a format setValue() uses the general form, which drops trailing zeros. updateItem() has
// another default, "%8.3f", tested in prefixAndSuffix().
void TstKLabel::emptyFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.50") << 2.50 << "2.5";
    QTest::newRow("3") << 3.0 << "3";
    QTest::newRow("-0.125") << -0.125 << "-0.125";
}

void TstKLabel::emptyFormat()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    KLabel label(nullptr, nullptr);
    label.setValue(value);
    QCOMPARE(label.text(), text);
}

// The seconds are rounded before they are split, so 59.5 becomes 60 and carries into the minutes
// instead of showing "00:00:60". 3725 is 1 * 3600 + 2 * 60 + 5, and 90000 / 3600 gives 25 hours
// with no day wrap.
void TstKLabel::updateTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("3725") << 3725.0 << "01:02:05";
    QTest::newRow("59.5 rounds up") << 59.5 << "00:01:00";
    QTest::newRow("hours do not wrap") << 90000.0 << "25:00:00";
}

void TstKLabel::updateTime()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // Prefix and suffix are set here to show that a time is written without them.
    auto item = labelItem({"name=t", "prefix=P", "suffix=S"});
    KLabel label(nullptr, item.get());
    QCOMPARE(label.updateTime(seconds), text);
    QCOMPARE(label.text(), text);
}

void TstKLabel::prefixAndSuffix()
{
    auto item = labelItem({"name=x", "prefix=X=", "suffix= mm"});
    KLabel label(nullptr, item.get());
    label.setText("before");
    // Text that is no number leaves the label as it was, affixes included.
    label.updateItem("abc");
    QCOMPARE(label.text(), QStringLiteral("before"));
    label.updateItem("2");
    // The prefix stands outside the padding: "%8.3f" fills "2.000" up to eight characters with
    // three blanks, and "X=" goes before them.
    QCOMPARE(label.text(), QStringLiteral("X=   2.000 mm"));
    // setKText() adds the affixes but does not run the text through a number format.
    label.setKText("12.5");
    QCOMPARE(label.text(), QStringLiteral("X=12.5 mm"));

    // The item's format, through the format check.
    item->setAttribute("format", "%1.1f");
    label.updateItem("0.25");
    QCOMPARE(label.text(), QStringLiteral("X=0.2 mm"));
    item->setAttribute("format", "%s");
    label.updateItem("0.25");
    // A rejected format changes the number to its general form but keeps the affixes.
    QCOMPARE(label.text(), QStringLiteral("X=0.25 mm"));

    // A label without an item has no affixes and falls back to the default format.
    KLabel bare(nullptr, nullptr);
    bare.setKText("12.5");
    QCOMPARE(bare.text(), QStringLiteral("12.5"));
    bare.updateItem("2");
    QCOMPARE(bare.text(), QStringLiteral("   2.000"));
}

// Showing a label of a "value" element writes the item's number in the item's format, without
// prefix or suffix. The label is hidden in between because a show event comes only when a hidden
// widget is shown.
void TstKLabel::showEventOfValueItem()
{
    auto item =
        labelItem({"name=v", "format=%1.1f", "prefix=X=", "suffix= mm"}, QStringLiteral("value"));
    item->Value = 12.5;
    KLabel label(nullptr, item.get());
    label.show();
    QCOMPARE(label.text(), QStringLiteral("12.5"));
    label.hide();

    item->setAttribute("format", "%03d");
    item->Value = 7.5;
    label.show();
    // 7.5 is rounded to 8 for the integer conversion and then padded with zeros.
    QCOMPARE(label.text(), QStringLiteral("008"));
    label.hide();

    // An item of another element is left alone.
    auto other = labelItem({"name=w", "format=%1.1f"});
    other->Value = 3;
    KLabel display(nullptr, other.get());
    display.setText("kept");
    display.show();
    QCOMPARE(display.text(), QStringLiteral("kept"));
}

void TstKLabel::selfUpdateSources()
{
    // The name "display-feed" makes selfUpdate() look up the core item "feed". The label's own
    // item supplies format and prefix, not the number.
    m_cnc->addItem("feed", 12.5);
    auto item = labelItem({"name=display-feed", "format=%1.1f", "prefix=F="});
    KLabel label(nullptr, item.get());
    // Set by hand to show that a successful update ends an open edit, while the missing source
    // below leaves it open.
    label.editing = true;
    label.selfUpdate();
    QCOMPARE(label.text(), QStringLiteral("F=12.5"));
    // The update also copies the item's format into the label.
    QCOMPARE(label.format, QStringLiteral("%1.1f"));
    QVERIFY(!label.editing);

    // A missing source leaves the label as it was.
    auto missing = labelItem({"name=display-nothing", "format=%1.1f"});
    KLabel none(nullptr, missing.get());
    none.setText("kept");
    none.editing = true;
    none.selfUpdate();
    QCOMPARE(none.text(), QStringLiteral("kept"));
    QVERIFY(none.editing);

    // Another name shows the item's own value; without any format "%8.3f".
    auto own = labelItem({"name=speed"});
    own->Value = 2;
    KLabel plain(nullptr, own.get());
    plain.selfUpdate();
    QCOMPARE(plain.text(), QStringLiteral("   2.000"));
    // Through the option list of the label.
    plain.setFormat("Off;On", QString());
    own->Value = 1;
    plain.selfUpdate();
    QCOMPARE(plain.text(), QStringLiteral("On"));
}

// The list works in two ways. If its parts carry values, or are numbers themselves, the value is
// matched within 1e-6 and a miss shows the number. If they are bare names, the value is rounded to
// an index, and an index outside the list gives an empty text.
void TstKLabel::options_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("within 1e-6") << "One=1;Two=2" << 1.0000005 << "One";
    // The difference is 1e-5, ten times the tolerance, so the number itself appears.
    QTest::newRow("outside 1e-6") << "One=1;Two=2" << 1.00001 << "1.00001";
    QTest::newRow("index past the end") << "Off;On" << 2.0 << "";
    QTest::newRow("index rounds to 0") << "Off;On" << -0.4 << "Off";
    QTest::newRow("index rounds to 1") << "Off;On" << 0.6 << "On";
    // -0.6 rounds to -1, which is outside the list, while -0.4 above still rounds to 0.
    QTest::newRow("negative index") << "Off;On" << -0.6 << "";
    QTest::newRow("value 5") << "Idle=0;Run=1;Fault=5" << 5.0 << "Fault";
    QTest::newRow("no value 3") << "Idle=0;Run=1;Fault=5" << 3.0 << "3";
    // "90" is matched as a value; as an index it would be far past the end.
    QTest::newRow("numbers are values") << "0;90;180" << 90.0 << "90";
    QTest::newRow("part without value") << "Idle=;Run=1" << 1.0 << "Run";
    QTest::newRow("value not a number") << "Idle=x;Run=1" << 1.0 << "Run";
}

void TstKLabel::options()
{
    QFETCH(QString, list);
    QFETCH(double, value);
    QFETCH(QString, text);
    KLabel label(nullptr, nullptr);
    label.setFormat(list, QString());
    // setFormat() stores the whole option list as the label's format, unlike parseRadioData(),
    // which leaves the format alone.
    QCOMPARE(label.format, list);
    QCOMPARE(label.updateRadio(value), text);
    QCOMPARE(label.text(), text);
}

// Switch values are the numbers an option button steps through. They come from the data string if
// it is given, else from the option values, else from the indices.
void TstKLabel::optionSwitchValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QVector<double>>("values");

    QTest::newRow("indices") << "Off;On"
                             << "" << QVector<double>{0, 1};
    QTest::newRow("option values") << "Idle=0;Run=1;Fault=5"
                                   << "" << QVector<double>{0, 1, 5};
    // The order of the data string is kept, and the part "x" is dropped as no number.
    QTest::newRow("data wins") << "Idle=0;Run=1;Fault=5"
                               << "5;x;1" << QVector<double>{5, 1};
    // Both parts are empty, so no option results and the values set before the call stay.
    QTest::newRow("no options keeps them") << "=;="
                                           << "" << QVector<double>{7};
}

void TstKLabel::optionSwitchValues()
{
    QFETCH(QString, list);
    QFETCH(QString, data);
    QFETCH(QVector<double>, values);
    KLabel label(nullptr, nullptr);
    // The 7 is a marker: it survives only if setFormat() leaves the switch values untouched.
    label.switchData = {7};
    label.setFormat(list, data);
    QCOMPARE(label.switchData, values);

    // parseRadioData starts from empty switch values.
    KLabel radio(nullptr, nullptr);
    radio.parseFormat(QStringLiteral("%1.3f"));
    radio.switchData = {7};
    radio.parseRadioData(list, data);
    QCOMPARE(radio.format, QStringLiteral("%1.3f"));
    // In the row where setFormat() keeps the 7, parseRadioData() ends up empty. The other rows
    // give the same values both ways.
    QCOMPARE(radio.switchData, values == QVector<double>{7} ? QVector<double>{} : values);
}

// The third field of an option scales the configured pixel size: 20 * 0.8 = 16 and 20 * 1.5 = 30.
void TstKLabel::optionSizeFactors()
{
    KLabel label(nullptr, nullptr);
    label.setFormat("Small=0=0.8;Big=1=1.5", QString());
    QCOMPARE(label.radioSizes, (QVector<double>{0.8, 1.5}));
    label.fontPixelSize = 20;
    QCOMPARE(label.updateRadio(0), QStringLiteral("Small"));
    QCOMPARE(label.font().pixelSize(), 16);
    QCOMPARE(label.updateRadio(1), QStringLiteral("Big"));
    QCOMPARE(label.font().pixelSize(), 30);
    // No match: the first size factor.
    QCOMPARE(label.updateRadio(4), QStringLiteral("4"));
    QCOMPARE(label.font().pixelSize(), 16);

    // Without a configured size the font stays.
    KLabel plain(nullptr, nullptr);
    QFont font = plain.font();
    // fontPixelSize is not set on this label, so the factor 1.5 has nothing to scale and the 11
    // pixels remain.
    font.setPixelSize(11);
    plain.setFont(font);
    plain.setFormat("Small=0=0.8;Big=1=1.5", QString());
    plain.updateRadio(1);
    QCOMPARE(plain.font().pixelSize(), 11);
    // A value without a factor of its own counts 1.0.
    KLabel mixed(nullptr, nullptr);
    // The matched "5" gets 20 * 1.0 = 20. Taking the first factor, as a miss does, would give 40.
    mixed.setFormat("A=0=2;5", QString());
    mixed.fontPixelSize = 20;
    QCOMPARE(mixed.updateRadio(5), QStringLiteral("5"));
    QCOMPARE(mixed.font().pixelSize(), 20);
}

// The constructor derives kind, the read-only flag and the entry in KDisplayList from the item.
// The type alone does not decide: "action" and "noclick" can change the result.
void TstKLabel::kindsFromItem_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("listed");

    QTest::newRow("display") << QStringList{"type=display"} << 0 << true << 0;
    // Without an action there is nothing to switch, so the label stays a read-only display.
    QTest::newRow("radio without action") << QStringList{"type=radio-display"} << 0 << true << 0;
    QTest::newRow("kdisplay") << QStringList{"type=kdisplay"} << 1 << false << 1;
    QTest::newRow("bdisplay") << QStringList{"type=bdisplay"} << 2 << false << 0;
    QTest::newRow("numpad") << QStringList{"type=numpad"} << 2 << false << 0;
    QTest::newRow("radio2 with action")
        << QStringList{"type=radio2-display", "action=cnc-gvariable-switch-100"} << 3 << false << 0;
    QTest::newRow("b2display") << QStringList{"type=b2display"} << 4 << false << 0;
    // "noclick" changes the kind from 1 to 5, but the label is still listed, so editThis() can
    // find it.
    QTest::newRow("kdisplay noclick")
        << QStringList{"type=kdisplay", "noclick=1"} << 5 << false << 1;
    // The action "mdi-edit" overrides the kind 2 that "numpad" gives on its own.
    QTest::newRow("mdi edit") << QStringList{"type=numpad", "action=mdi-edit"} << 10 << false << 0;
}

void TstKLabel::kindsFromItem()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, kind);
    QFETCH(bool, readOnly);
    QFETCH(int, listed);
    auto item = labelItem(QStringList{"name=k"} + attributes);
    KLabel label(nullptr, item.get());
    QCOMPARE(label.kind, kind);
    QCOMPARE(label.readOnly, readOnly);
    QCOMPARE(KDisplayList.count(&label), listed);
}

void TstKLabel::toolTips()
{
    auto tipped = labelItem({"name=a", "tooltip=Feed rate"});
    KLabel label(nullptr, tipped.get());
    QCOMPARE(label.toolTip(), QStringLiteral("Feed rate"));

    // Language variants count only beside a "tooltip".
    const QString variant = "tooltip_" + m_cnc->languageCode();
    auto untipped = labelItem({"name=b", variant + "=Vorschub"});
    KLabel none(nullptr, untipped.get());
    QCOMPARE(none.toolTip(), QString());
    auto both = labelItem({"name=c", "tooltip=Feed rate", variant + "=Vorschub"});
    LogCapture log;
    KLabel translated(nullptr, both.get());
    QCOMPARE(translated.toolTip(), QStringLiteral("Vorschub"));
    QVERIFY(log.contains("T2::"));
}

void TstKLabel::setTypeAndDisplayList()
{
    KLabel label(nullptr, nullptr);
    QCOMPARE(label.kind, 0);
    QVERIFY(label.readOnly);
    label.setType("bdisplay");
    QCOMPARE(label.kind, 2);
    QVERIFY(!label.readOnly);
    // This type only makes the label read-only; the kind stays at the 2 set before.
    label.setType("radio-display");
    QCOMPARE(label.kind, 2);
    QVERIFY(label.readOnly);
    label.setType("b2display");
    QCOMPARE(label.kind, 4);
    label.setType("other");
    QCOMPARE(label.kind, 0);
    QVERIFY(label.readOnly);

    // Each call adds another entry, with no check for one already there. Code that removes a label
    // must therefore take out all its entries.
    label.setKDisplay();
    label.setKDisplay();
    QCOMPARE(label.kind, 1);
    QVERIFY(!label.readOnly);
    QCOMPARE(KDisplayList.count(&label), 2);
    label.setType("kdisplay");
    QCOMPARE(KDisplayList.count(&label), 3);

    // setAction writes the item's attribute; without an item only a debug line.
    LogCapture log;
    label.setAction("cnc-gvariable-switch-1");
    QVERIFY(log.contains("KLabel::setAction()::: Item is NULLPTR, cannot set action:"));
    auto item = labelItem({"name=a", "action=old"});
    KLabel bound(nullptr, item.get());
    bound.setAction("new");
    QCOMPARE(item->attribute("action"), QStringLiteral("new"));
    // The action text was taken from the item on construction and does not follow the later
    // change.
    QCOMPARE(bound.actionText, QStringLiteral("old"));
}

// The list holds bare pointers, so a destroyed label must vanish from it completely. The first
// label is entered twice, around the second one, to show that both entries go.
void TstKLabel::destroyedLabelLeavesList()
{
    auto *first = new KLabel(nullptr, nullptr);
    KLabel second(nullptr, nullptr);
    first->setKDisplay();
    second.setKDisplay();
    first->setKDisplay();
    QCOMPARE(KDisplayList.size(), 3);
    delete first;
    QCOMPARE(KDisplayList, QList<KLabel *>{&second});

    // The core object's end empties the list through the screens; the labels stay.
    m_cnc.reset();
    QVERIFY(KDisplayList.isEmpty());
    QCOMPARE(second.kind, 1);
}

void TstKLabel::editThisAfterPanelRebuild()
{
    auto item = labelItem({"name=feed", "type=kdisplay"});
    auto other = labelItem({"name=feed", "type=bdisplay"});
    auto panel = std::make_unique<QWidget>();
    // The panel owns this label as its child, so resetting the panel destroys the label and must
    // also take it off the list. Otherwise editThis() would meet a dangling pointer.
    new KLabel(panel.get(), item.get());
    panel.reset();

    // The rebuilt panel: a label of the same name but another type is listed first.
    QWidget rebuilt;
    auto *wrongType = new KLabel(&rebuilt, other.get());
    // This call lists the label and gives it kind 1, yet its item still says "bdisplay".
    // editThis() must pass over it although it comes first and has the right name.
    wrongType->setKDisplay();
    auto *label = new KLabel(&rebuilt, item.get());
    m_cnc->editThis("feed");
    QVERIFY(label->editing);
    QVERIFY(!wrongType->editing);

    // Cleared so that the next check can tell whether the unknown name opened an edit.
    label->editing = false;
    m_cnc->editThis("none");
    QVERIFY(!label->editing);
}

// For these button kinds a press runs the action and emits buttonPressed() instead of opening an
// edit.
void TstKLabel::pressRunsButtonAction()
{
    auto item = labelItem(
        {"name=n", "type=kdisplay", "noclick=1", "action=cnc-gvariable-switch-100", "data=0;1;2"});
    KLabel label(nullptr, item.get());
    QCOMPARE(label.kind, 5);
    QSignalSpy pressed(&label, &KLabel::buttonPressed);
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    // One press steps from 0 to 1, the next entry of "0;1;2".
    QCOMPARE(m_cnc->getFVariable(100), 1.0);
    QVERIFY(!label.editing);
    // Its edit is opened through editThis.
    label.editThis();
    QVERIFY(label.editing);

    // An option button on a G-variable steps through its option values.
    KLabel radio(nullptr, nullptr);
    // The last argument is the number of the variable to switch. The data string is empty, so the
    // option values 0, 4 and 8 are the steps, and the first press goes from 0 to 4.
    radio.setRadioDisplay("Low=0;Mid=4;High=8", QString(), "101");
    QCOMPARE(radio.kind, 3);
    QVERIFY(!radio.readOnly);
    QSignalSpy radioPressed(&radio, &KLabel::buttonPressed);
    QTest::mousePress(&radio, Qt::LeftButton);
    QCOMPARE(m_cnc->getFVariable(101), 4.0);
    QTest::mousePress(&radio, Qt::LeftButton);
    QCOMPARE(m_cnc->getFVariable(101), 8.0);
    QCOMPARE(radioPressed.count(), 2);
    // Other buttons do nothing.
    QTest::mousePress(&radio, Qt::RightButton);
    QCOMPARE(m_cnc->getFVariable(101), 8.0);
    QCOMPARE(radioPressed.count(), 2);
}

void TstKLabel::pressOfReadOnlyAndEditableLabels()
{
    QWidget parent;
    KLabel display(&parent, nullptr);
    QSignalSpy pressed(&display, &KLabel::buttonPressed);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The flag is preset to the opposite of the expected result, so the check proves that the
    // label itself changed it. An ignored press passes on to the parent widget.
    press.accept();
    QApplication::sendEvent(&display, &press);
    QVERIFY(!press.isAccepted());
    QVERIFY(!display.editing);

    auto item = labelItem({"name=e", "type=bdisplay"});
    KLabel editable(&parent, item.get());
    QMouseEvent second(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    second.ignore();
    QApplication::sendEvent(&editable, &second);
    QVERIFY(second.isAccepted());
    QVERIFY(editable.editing);
    // The spy watches the read-only label, whose press must not count as a button press.
    QCOMPARE(pressed.count(), 0);
}

void TstKLabel::panelHooksReachTheScreens()
{
    // The part after the colon reaches the screen engine as the panel name, and the part before it
    // picks the hook.
    const QStringList actions{"zelwidget-toggle:tools", "zelwidget-show:jog", "zelwidget-hide:jog"};
    for (const QString &action : actions) {
        auto item = labelItem({"name=p", "type=b2display", "action=" + action});
        KLabel label(nullptr, item.get());
        QTest::mousePress(&label, Qt::LeftButton);
    }
    QCOMPARE(m_screens->calls, (QStringList{"toggle:tools", "show:jog", "hide:jog"}));
}

// With password echo no path may reveal the number, neither on the screen nor in the log. The
// value is put in the item and in the core, so that both show() and selfUpdate() have something to
// leak.
void TstKLabel::passwordEcho()
{
    auto item = labelItem({"name=display-secret", "echo=password", "format=%1.4f"},
                          QStringLiteral("value"));
    item->Value = 98765.4321;
    m_cnc->addItem("secret", 98765.4321);
    KLabel label(nullptr, item.get());
    QVERIFY(label.passwordEcho);
    LogCapture log;
    label.parseFormat(QStringLiteral("%1.4f"));
    label.setValue(98765.4321);
    label.setKText("98765.4321");
    label.selfUpdate();
    label.show();
    QCOMPARE(label.text(), QString());
    // Searching for the leading digits catches other forms of the number too, such as the general
    // form "98765.4".
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("98765"), qPrintable(line));

    // "Password" in another case is no password echo.
    auto plain = labelItem({"name=p", "echo=Password"});
    KLabel shown(nullptr, plain.get());
    QVERIFY(!shown.passwordEcho);
}

void TstKLabel::colours()
{
    KLabel label(nullptr, nullptr);
    label.setFCodeColor("#ff0000");
    // Colours must hold in the inactive and disabled palette groups as well, or the text would
    // change when the window loses focus or the label is disabled.
    QCOMPARE(label.palette().color(QPalette::Inactive, label.foregroundRole()), QColor(Qt::red));
    QCOMPARE(label.palette().color(QPalette::Disabled, label.foregroundRole()), QColor(Qt::red));
    QVERIFY(!label.autoFillBackground());
    // An empty name is no colour: it neither switches on the background fill nor, at the end of
    // the test, replaces the red text.
    label.setBColor(QString());
    QVERIFY(!label.autoFillBackground());
    label.setBColor("blue");
    QVERIFY(label.autoFillBackground());
    QCOMPARE(label.palette().color(label.backgroundRole()), QColor(Qt::blue));
    label.setBCodeColor("#00ff00");
    QCOMPARE(label.palette().color(label.backgroundRole()), QColor(Qt::green));
    label.setFCodeColor(QString());
    QCOMPARE(label.palette().color(label.foregroundRole()), QColor(Qt::red));
}

// The alignments are Qt flag sums: 0x84 is centred both ways, 0x82 right and vertically centred,
// 0xA4 adds top to the centred value. A width of -1 stands for no fixed width.
void TstKLabel::labelAttributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("fixedWidth");

    QTest::newRow("right vcenter") << QStringList{"labelAlignment=right vcenter"} << 0x82 << -1;
    QTest::newRow("top _center") << QStringList{"labelAlignment=top _center"} << 0xA4 << -1;
    QTest::newRow("none") << QStringList{} << 0x84 << -1;
    // Widths may be hex: 0x50 is 80. "labelWidth" comes before "displayWidth".
    QTest::newRow("labelWidth") << QStringList{"labelWidth=0x50", "displayWidth=90"} << 0x84 << 80;
    QTest::newRow("vertical takes displayWidth")
        << QStringList{"orientation=vertical", "displayWidth=90"} << 0x84 << 90;
    QTest::newRow("label on top takes width")
        << QStringList{"labelPosition=top", "width=70"} << 0x84 << 70;
    QTest::newRow("horizontal ignores displayWidth")
        << QStringList{"displayWidth=90"} << 0x84 << -1;
    // A "labelWidth" that is present but no number still blocks the fallback to "displayWidth", so
    // no width is fixed.
    QTest::newRow("labelWidth not a number")
        << QStringList{"labelWidth=wide", "orientation=vertical", "displayWidth=90"} << 0x84 << -1;
}

void TstKLabel::labelAttributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, alignment);
    QFETCH(int, fixedWidth);
    auto item = labelItem(QStringList{"name=c"} + attributes);
    // A plain QLabel is enough here, as the function does not need a KLabel.
    QLabel label;
    parseLabelAttributes(&label, item.get());
    QCOMPARE(int(label.alignment()), alignment);
    QVERIFY(label.wordWrap());
    if (fixedWidth < 0) {
        QCOMPARE(label.maximumWidth(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(label.minimumWidth(), fixedWidth);
        QCOMPARE(label.maximumWidth(), fixedWidth);
    }
}

void TstKLabel::widgetAttributes()
{
    auto item = labelItem({"name=w", "width=abc", "height=0x10", "fgColor=0xff0000",
                           "bgColor=notacolour", "fontSize=13", "fontStyle=italic bold"});
    QWidget widget;
    // Read before parsing, because the invalid background colour must leave exactly this one in
    // place, even though the fill is switched on.
    const QColor background = widget.palette().color(widget.backgroundRole());
    parseWidgetAttributes(&widget, item.get());
    // A width that is no number fixes it at 0; the height is the number plus 2.
    QCOMPARE(widget.maximumWidth(), 0);
    // 0x10 is 16, and 16 + 2 gives 18. Widths get no such addition, as the 40 below shows.
    QCOMPARE(widget.minimumHeight(), 18);
    QCOMPARE(widget.maximumHeight(), 18);
    QCOMPARE(widget.palette().color(widget.foregroundRole()), QColor(Qt::red));
    QCOMPARE(widget.palette().color(widget.backgroundRole()), background);
    QVERIFY(widget.autoFillBackground());
    QCOMPARE(widget.font().pixelSize(), 13);
    QVERIFY(widget.font().bold());
    QVERIFY(widget.font().italic());

    // "displayWidth" before "width"; a height that is no number leaves it.
    auto sized = labelItem({"name=s", "displayWidth=40", "width=99", "height=tall"});
    QWidget other;
    parseWidgetAttributes(&other, sized.get());
    QCOMPARE(other.maximumWidth(), 40);
    QCOMPARE(other.maximumHeight(), QWIDGETSIZE_MAX);
}

// The moc output is included after this line because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
ZEL_TEST(TstKLabel)
#include "tst_klabel.moc"
