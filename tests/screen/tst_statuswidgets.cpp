/*
 * Builds the status bar, the clock and the probing panel without showing them, and compares their
 * texts, fonts, colours and size limits with fixed expectations. In the status tests a core object
 * on the stack receives the values, and refresh() carries them to the labels, although the bar is
 * never handed that object. The bar also remembers what it last showed, so a second refresh is
 * tested for what it leaves alone. The clock gets its time from a replaceable function, and the
 * panel is complete once constructed. A slot ending in _data supplies the rows for the slot it is
 * named after, which runs once per row.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/probingwidget.h>
#include <screen/slabel.h>
#include <screen/statusbar.h>
#include <screen/timewidget.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QFontMetrics>
#include <QXmlStreamAttributes>
#include <QtTest>

// The status bar's refresh from the core object, the clock's texts from an injected time and
// the probing panel's build from its layout attributes.
class TstStatusWidgets : public QObject
{
    Q_OBJECT

private slots:
    void statusFirstRefresh();
    void statusRewritesOnlyChanges();
    void statusMotionWords_data();
    void statusMotionWords();
    void statusStyleAndHeight();
    void statusWithoutCore();
    void clockTexts_data();
    void clockTexts();
    void clockFormatAndHeight();
    void probingRows_data();
    void probingRows();
    void probingSizes();
    void probingBackground_data();
    void probingBackground();
};

namespace
{

// A core object whose board stop is a no-op, so that the counters can be set through the
// position feedback's watchdog.
class StatusCore : public ZelCNC
{
public:
    void stopControl() override {}
};

// The attributes are "name=value" strings. They are parsed after being stored and before the item
// is returned, so a widget built from the result finds them ready.
KXmlItem statusItemWith(const QStringList &attributes)
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    item.parseAttributes();
    return item;
}

// The status bar's texts in layout order, the captions included.
QStringList texts(StatusBar &bar)
{
    QStringList shown;
    QLayout *box = bar.layout();
    for (int i = 0; i < box->count(); ++i) {
        // A stretch has no widget, so the cast gives null and the entry becomes "|". That keeps
        // the position of the stretches in the comparison, not just the order of the labels.
        if (auto *label = qobject_cast<QLabel *>(box->itemAt(i)->widget()))
            shown << label->text();
        else
            shown << QStringLiteral("|");
    }
    return shown;
}

} // namespace

// Each source gets a different value, so a label wired to the wrong one shows up: counters 12 and
// 34, board state 18 for "Line", PLC 7 and work status 2. The G-variable 2.6 appears as "(3)",
// which shows rounding rather than truncation. The value after "C:" stays empty even after the
// refresh.
void TstStatusWidgets::statusFirstRefresh()
{
    StatusCore cnc;
    cnc.setFilenameOperate(QStringLiteral("/jobs/part.nc"));
    cnc.devDrive()->checkStopped(12, 34, 8192);
    cnc.devDrive()->setBoardState(18);
    // Zero-initialised, so that plc_proc is the one field that differs from zero.
    zelcnc_hw_t status{};
    status.plc_proc = 7;
    cnc.keepBoardStatus(status);
    cnc.setWorkStatus(2);
    cnc.setGVariable(5480, 2.6);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    // The line before any refresh: captions only, stretches between the groups.
    QCOMPARE(texts(bar), (QStringList{"", "|", "MCC:", "", "|", "C:", "", "|", "PLC:", "", "|",
                                      "I:", "", "|", "Cmd:", "", "/", "", ""}));
    bar.refresh();
    QCOMPARE(texts(bar),
             (QStringList{"/jobs/part.nc", "|", "MCC:", "Line", "|", "C:", "", "|", "PLC:", "7",
                          "|", "I:", "2", "|", "Cmd:", "12", "/", "34", "(3)"}));
    cnc.setWorkStatus(0);
}

// Goes through three stages: nothing differs from the remembered values, then single values
// change, then labels are altered by hand to reveal whether refresh() writes them again.
void TstStatusWidgets::statusRewritesOnlyChanges()
{
    StatusCore cnc;
    // Every value at its start: no label is written, not even the G-variable's at -99.
    cnc.devDrive()->checkStopped(-1, 0, 8192);
    // -99 is also what a new bar holds in lastGvar, so the first refresh sees no change here.
    cnc.setGVariable(5480, -99);
    cnc.devDrive()->setBoardState(-1);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    // These three remembered values are set to what the core reports at this point. Without that,
    // the first refresh could take them for changes and write "0" into labels that must stay
    // empty.
    bar.lastPlc = 0;
    bar.lastRun = 0;
    bar.lastSecond = 0;
    bar.refresh();
    for (SLabel *label : {bar.jobLabel, bar.motionValue, bar.plcValue, bar.runValue,
                          bar.firstCounter, bar.secondCounter, bar.gvarValue})
        QCOMPARE(label->text(), QString());

    cnc.setFilenameOperate(QStringLiteral("a.nc"));
    cnc.setGVariable(5480, 4);
    bar.refresh();
    QCOMPARE(bar.jobLabel->text(), QStringLiteral("a.nc"));
    QCOMPARE(bar.gvarValue->text(), QStringLiteral("(4)"));
    // A label changed behind the bar's back stays while its value does not change.
    bar.runValue->setText(QStringLiteral("kept"));
    bar.gvarValue->setText(QStringLiteral("kept"));
    cnc.setFilenameOperate(QString());
    bar.refresh();
    QCOMPARE(bar.runValue->text(), QStringLiteral("kept"));
    QCOMPARE(bar.gvarValue->text(), QStringLiteral("kept"));
    // The closed job's name stays on the bar.
    QCOMPARE(bar.jobLabel->text(), QStringLiteral("a.nc"));
    // A real change from 0 to 1 replaces the "kept" text, which proves that the label was skipped
    // earlier and not cut off from its value.
    cnc.setWorkStatus(1);
    bar.refresh();
    QCOMPARE(bar.runValue->text(), QStringLiteral("1"));
    cnc.setWorkStatus(0);
}

// Several codes share a word, such as 28 and 34 for "Rapid". The last two rows, 7 and 0, are codes
// without a word and must give an empty text.
void TstStatusWidgets::statusMotionWords_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("word");
    const QList<QPair<int, QString>> rows{{3, "Idle"},   {18, "Line"},  {19, "Arc"},
                                          {28, "Rapid"}, {34, "Rapid"}, {40, "Wheel"},
                                          {103, "Tech"}, {114, "Tech"}, {116, "Tech"},
                                          {109, "Jog"},  {7, ""},       {0, ""}};
    for (const auto &row : rows)
        QTest::addRow("%d", row.first) << row.first << row.second;
}

void TstStatusWidgets::statusMotionWords()
{
    QFETCH(int, code);
    QFETCH(QString, word);
    StatusCore cnc;
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    // The preset text makes the empty rows meaningful: for code 7 the label must go from "before"
    // to "", so a refresh that merely skipped unknown codes would fail.
    bar.motionValue->setText(QStringLiteral("before"));
    cnc.devDrive()->setBoardState(code);
    bar.refresh();
    QCOMPARE(bar.motionValue->text(), word);
}

void TstStatusWidgets::statusStyleAndHeight()
{
    StatusCore cnc;
    cnc.nar_style_active = 1;
    // Through this constructor a height that is no number counts as 0 and is still applied, fixing
    // the bar at height 0.
    QXmlStreamAttributes height = attributesOf({"height=x"});
    StatusBar styled(nullptr, height);
    QCOMPARE(styled.styleSheet(),
             QStringLiteral("QWidget {color: rgb(224, 224, 0); background: rgb(0, 0, 0);} "));
    QCOMPARE(styled.jobLabel->font().weight(), 75);
    QCOMPARE(styled.maximumHeight(), 0);
    QCOMPARE(styled.minimumHeight(), 0);

    // The style is looked up while a bar is being constructed, as no refresh comes before the
    // checks, so the switch has to happen before the next bar is built.
    cnc.nar_style_active = 0;
    KXmlItem item = statusItemWith({"height=24"});
    StatusBar plain(nullptr, &item);
    QVERIFY(!plain.styleSheet().contains(QLatin1String("224")));
    QCOMPARE(plain.jobLabel->font().weight(), plain.font().weight());
    QCOMPARE(plain.maximumHeight(), 24);
    QCOMPARE(plain.minimumHeight(), 24);
    // With no height attribute the item leaves the bar unfixed, and the maximum stays at Qt's
    // default.
    KXmlItem free = statusItemWith({});
    StatusBar unfixed(nullptr, &free);
    QCOMPARE(unfixed.maximumHeight(), QWIDGETSIZE_MAX);
}

void TstStatusWidgets::statusWithoutCore()
{
    // Precondition: no core object may be alive. The other tests keep theirs on the stack, so it
    // is gone when they return. Both construction and refresh() must cope with the null pointer
    // and leave the labels and lastGvar at their start values.
    QVERIFY(!zelcnc);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    bar.refresh();
    QCOMPARE(bar.gvarValue->text(), QString());
    QCOMPARE(bar.lastGvar, -99);
    QCOMPARE(bar.motionValue->text(), QString());
}

void TstStatusWidgets::clockTexts_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("twelve");
    QTest::addColumn<QString>("twentyFour");
    QTest::newRow("noon") << QTime(12, 5, 9) << "12:05:09 PM" << "12:05:09";
    // Hour 0 stays "00" in the twelve-hour text instead of becoming 12. Just the hours above 12
    // are reduced: 13 gives "01" and 23 gives "11", while noon stays 12 with PM.
    QTest::newRow("midnight") << QTime(0, 5, 9) << "00:05:09 AM" << "00:05:09";
    QTest::newRow("morning") << QTime(11, 59, 59) << "11:59:59 AM" << "11:59:59";
    QTest::newRow("last second") << QTime(23, 59, 59) << "11:59:59 PM" << "23:59:59";
    QTest::newRow("afternoon") << QTime(13, 0, 0) << "01:00:00 PM" << "13:00:00";
}

void TstStatusWidgets::clockTexts()
{
    QFETCH(QTime, time);
    QFETCH(QString, twelve);
    QFETCH(QString, twentyFour);
    KXmlItem item = statusItemWith({"format=12h"});
    TimeWidget clock(nullptr, &item);
    QVERIFY(clock.twelveHour);
    clock.clock = [time] { return time; };
    // Sending the timer event directly exercises the path of a tick without waiting for a real
    // timer. The second clock calls showTime() itself and, having no format attribute, shows 24
    // hours.
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(&clock, &tick);
    QCOMPARE(clock.text(), twelve);
    QXmlStreamAttributes none;
    TimeWidget layoutClock(nullptr, none);
    layoutClock.clock = [time] { return time; };
    layoutClock.showTime();
    QCOMPARE(layoutClock.text(), twentyFour);
}

void TstStatusWidgets::clockFormatAndHeight()
{
    // The match is exact and case-sensitive: "12H" and an empty format both leave the clock in
    // 24-hour mode.
    for (const char *format : {"24h", "12H", ""}) {
        KXmlItem item = statusItemWith({QStringLiteral("format=%1").arg(format)});
        TimeWidget clock(nullptr, &item);
        QVERIFY2(!clock.twelveHour, format);
    }
    QXmlStreamAttributes sized = attributesOf({"height=44", "fontSize=20", "fcolor=red",
                                               "bcolor=#0000ff", "fontStyle=bold italic"});
    TimeWidget clock(nullptr, sized);
    QCOMPARE(clock.minimumHeight(), 44);
    QCOMPARE(clock.font().pointSize(), 20);
    QVERIFY(clock.font().bold());
    QVERIFY(clock.font().italic());
    QCOMPARE(clock.palette().color(clock.foregroundRole()), QColor(Qt::red));
    QCOMPARE(clock.palette().color(clock.backgroundRole()), QColor(Qt::blue));
    QVERIFY(clock.autoFillBackground());
    QCOMPARE(clock.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // Without attributes the font is 12 points, the background is not filled, and the minimum
    // height is the measured height of "88:88:88" plus 10 pixels.
    QXmlStreamAttributes none;
    TimeWidget measured(nullptr, none);
    QCOMPARE(measured.font().pointSize(), 12);
    QVERIFY(!measured.autoFillBackground());
    QCOMPARE(measured.minimumHeight(),
             QFontMetrics(measured.font()).boundingRect(QStringLiteral("88:88:88")).height() +
                 10);
    // Values that do not parse give 0.
    QXmlStreamAttributes bad = attributesOf({"height=tall"});
    TimeWidget zero(nullptr, bad);
    QCOMPARE(zero.minimumHeight(), 0);
}

void TstStatusWidgets::probingRows_data()
{
    QTest::addColumn<QString>("typeId");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QStringList>("captions");
    const QStringList square{"Window X:", "Window Y:", "Deep Z:"};
    const QStringList round{"Diameter:", "Deep Z:"};
    QTest::newRow("corner 0") << "0" << "probing/probing-corner-10" << square;
    QTest::newRow("corner 2") << "2" << "probing/probing-corner-12" << square;
    QTest::newRow("square hole") << "4" << "probing/probing-square-hole-01" << square;
    QTest::newRow("circle hole") << "5" << "probing/probing-circle-hole-01" << round;
    QTest::newRow("boss") << "6" << "probing/probing-circle--01" << round;
    // An id outside the known ones yields a panel without rows, but the picture button still
    // exists with an empty skin.
    QTest::newRow("none") << "7" << "" << QStringList();
    // Text that is no number counts as 0, so "x" gives the same panel as "corner 0".
    QTest::newRow("not a number") << "x" << "probing/probing-corner-10" << square;
}

void TstStatusWidgets::probingRows()
{
    QFETCH(QString, typeId);
    QFETCH(QString, skin);
    QFETCH(QStringList, captions);
    QXmlStreamAttributes attributes = attributesOf({"typeid=" + typeId});
    ProbingWidget panel(nullptr, attributes);
    QVERIFY(panel.picture);
    QCOMPARE(panel.picture->getSkin(), skin);
    QStringList shown;
    for (SLabel *label : panel.findChildren<SLabel *>())
        shown << label->text();
    QCOMPARE(shown, captions);
    const QList<K2Display *> fields = panel.findChildren<K2Display *>();
    QCOMPARE(fields.size(), captions.size());
    for (K2Display *field : fields)
        QCOMPARE(field->text(), QStringLiteral("######"));
    // secondValue is null unless the panel has three rows, so code using it must check the pointer
    // first.
    QCOMPARE(panel.secondValue != nullptr, captions.size() == 3);
}

void TstStatusWidgets::probingSizes()
{
    // The height is the reference for the rest: the picture becomes a 90 by 90 square and each
    // value field gets 90 / 3 - 3 = 27.
    QXmlStreamAttributes high = attributesOf({"height=90"});
    ProbingWidget panel(nullptr, high);
    QCOMPARE(panel.maximumHeight(), 90);
    QCOMPARE(panel.picture->minimumSize(), QSize(90, 90));
    QCOMPARE(panel.picture->maximumSize(), QSize(90, 90));
    QCOMPARE(panel.depthValue->maximumHeight(), 27);
    QCOMPARE(panel.firstValue->minimumHeight(), 27);

    // bwidth accepts hexadecimal, 0x40 being 64, and sets the picture's width alone. With no
    // height given the reference is 80, so the picture is 80 high and a field is 80 / 3 - 3 = 23
    // in integer division.
    QXmlStreamAttributes wide = attributesOf({"width=300", "bwidth=0x40"});
    ProbingWidget defaults(nullptr, wide);
    QCOMPARE(defaults.maximumWidth(), 300);
    QCOMPARE(defaults.maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(defaults.picture->maximumSize(), QSize(64, 80));
    QCOMPARE(defaults.depthValue->maximumHeight(), 80 / 3 - 3);

    // A height that does not parse leaves the panel free and the reference 0.
    QXmlStreamAttributes bad = attributesOf({"height=tall"});
    ProbingWidget free(nullptr, bad);
    QCOMPARE(free.maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(free.picture->maximumSize(), QSize(0, 0));
}

void TstStatusWidgets::probingBackground_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("expected");
    // Eight hex digits are read as alpha, red, green, blue: FF 00 FF 00 is opaque green.
    QTest::newRow("argb") << "0xFF00FF00" << QColor(0, 255, 0);
    QTest::newRow("name") << "red" << QColor(Qt::red);
    // The same kind of value in decimal, 4278190335, exceeds a signed 32-bit integer, so the
    // parsing has to be unsigned or wider.
    QTest::newRow("decimal") << QString::number(0xFF0000FFu) << QColor(0, 0, 255);
}

void TstStatusWidgets::probingBackground()
{
    QFETCH(QString, colour);
    QFETCH(QColor, expected);
    QXmlStreamAttributes attributes = attributesOf({"bgColor=" + colour});
    ProbingWidget panel(nullptr, attributes);
    QVERIFY(panel.autoFillBackground());
    // A palette holds separate colours per group, so all three are checked; otherwise a disabled
    // or inactive panel could show another ground.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(panel.palette().color(group, panel.backgroundRole()), expected);
    QXmlStreamAttributes none;
    ProbingWidget plain(nullptr, none);
    QVERIFY(!plain.autoFillBackground());
}

ZEL_TEST(TstStatusWidgets)
#include "tst_statuswidgets.moc"
