/*
 * Follows alarm codes from being raised to being lines on the screen. appendAlarm() and
 * removeAlarm() change the list of codes and shorten the refresh timer, while the labels are
 * rebuilt only in timerHandler(), so the tests run that before they expect new lines. Alarms of
 * the core object arrive through KAlarmLists, a single shared instance that must be installed and
 * given the list first. It and the global HMIStyle are reset by cleanup() after each test and data
 * row.
 */
#include <machine/zelcnc.h>
#include <screen/hmistyle.h>
#include <screen/kalarmlists.h>
#include <screen/kalarmwidget.h>
#include <screen/slabel.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

// The texts of the labels the list shows, top to bottom.
static QStringList shownLines(const KAlarmWidget &list)
{
    // findChildren() knows nothing of screen positions, so the labels are sorted by y; the result
    // has a meaning only once they are laid out.
    QList<SLabel *> labels = list.findChildren<SLabel *>();
    std::sort(labels.begin(), labels.end(),
              [](const SLabel *a, const SLabel *b) { return a->y() < b->y(); });
    QStringList lines;
    for (const SLabel *label : labels)
        lines << label->text();
    return lines;
}

// The alarm list: the texts by code, duplicates and order, the gathered refresh, sizing and
// style, and the alarms of the core object reaching a registered list.
class TstKAlarmWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void alarmText_data();
    void alarmText();
    void unknownCodesAddNothing_data();
    void unknownCodesAddNothing();
    void duplicateShownOnceInOrderRaised();
    void burstGivesOneRefresh();
    void sizedAndCentredInTheParent();
    void styleFromTheStyleText();
    void coreAlarmsReachTheRegisteredList();
};

void TstKAlarmWidget::cleanup()
{
    HMIStyle.clear();
    // Also runs after tests that never called install(), so it has to be harmless then.
    KAlarmLists::instance().uninstall();
}

void TstKAlarmWidget::alarmText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "End switch +X";
    QTest::newRow("5") << 5 << "End switch -Z";
    QTest::newRow("6") << 6 << "Collision Alarm.";
    QTest::newRow("8") << 8 << "X2: Servodrive not ready.";
    QTest::newRow("13") << 13 << "C: Servodrive not ready.";
    QTest::newRow("17") << 17 << "Emergency Button pressed.";
    QTest::newRow("19") << 19 << "No fuel gas pressure.";
    QTest::newRow("24") << 24 << "Y2: Servodrive not ready.";
    QTest::newRow("26") << 26 << "End switch -A";
    QTest::newRow("30") << 30 << "End switch -C";
    QTest::newRow("32") << 32 << "Head control not connected!";
    QTest::newRow("33") << 33 << "X: Closed-Loop FError.";
    QTest::newRow("39") << 39 << "Axis Plus: Closed-Loop FError.";
    QTest::newRow("45") << 45 << "End switch +Z*";
    QTest::newRow("46") << 46 << "End switch -Z*";
    QTest::newRow("47") << 47 << "Collision Alarm(#2).";
    // Soft limits put minus first, whereas code 0 of the end switches is +X. Exchanging the pair
    // would report the wrong direction of travel.
    QTest::newRow("48 minus first") << 48 << "Soft Limit -X";
    QTest::newRow("49") << 49 << "Soft Limit +X";
    QTest::newRow("53") << 53 << "Soft Limit +Z";
}

void TstKAlarmWidget::alarmText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(KAlarmWidget::alarmText(code), text);
}

void TstKAlarmWidget::unknownCodesAddNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("logged");

    // Codes without a text lie inside the range as well as past its end: 18, 40 to 44 and 54.
    QTest::newRow("18") << 18 << true;
    for (int code = 40; code <= 44; ++code)
        QTest::newRow(qPrintable(QString::number(code))) << code << true;
    QTest::newRow("54") << 54 << true;
    QTest::newRow("negative ignored") << -1 << false;
}

void TstKAlarmWidget::unknownCodesAddNothing()
{
    QFETCH(int, code);
    QFETCH(bool, logged);

    QWidget parent;
    KAlarmWidget list(&parent);
    LogCapture log;
    list.appendAlarm(code);
    QVERIFY(list.alarms().isEmpty());
    QCOMPARE(log.contains("Unknown sensor message: " + QString::number(code)), logged);
    // An accepted code would have set 100, so 500 shows that no early refresh was asked for.
    QCOMPARE(list.refreshTimer()->interval(), 500);
}

void TstKAlarmWidget::duplicateShownOnceInOrderRaised()
{
    QWidget parent;
    parent.resize(800, 600);
    KAlarmWidget list(&parent);
    list.appendAlarm(0);
    list.appendAlarm(0);
    list.timerHandler();
    QCOMPARE(shownLines(list), QStringList{"End switch +X"});

    // One removal is enough although code 0 was raised twice: repeats are not counted.
    list.removeAlarm(0);
    list.removeAlarm(7);  // not listed: nothing
    // 49 goes in before 48, so sorting by code would fail the comparison below.
    list.appendAlarm(49);
    list.appendAlarm(48);
    list.timerHandler();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Waits for the layout: until the labels have their final y, shownLines() cannot tell their
    // order.
    QTRY_COMPARE(shownLines(list), QStringList({"Soft Limit +X", "Soft Limit -X"}));
}

void TstKAlarmWidget::burstGivesOneRefresh()
{
    QWidget parent;
    parent.resize(800, 600);
    KAlarmWidget list(&parent);
    QTimer *timer = list.refreshTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);

    list.appendAlarm(17);
    list.appendAlarm(6);
    QCOMPARE(timer->interval(), 100);
    // Both codes are waiting; no label exists before the tick.
    QVERIFY(shownLines(list).isEmpty());
    QSignalSpy ticks(timer, &QTimer::timeout);
    // QTimer::timeout is a private signal that cannot be emitted from here, but it can be invoked
    // by name, which runs the connected refresh at once.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(shownLines(list), QStringList({"Emergency Button pressed.", "Collision Alarm."}));
    // The parent is never shown in this test, so isVisible() would be false whatever the list
    // does.
    QVERIFY(list.isVisibleTo(&parent));
    QVERIFY(!timer->isActive());

    // Nothing changed: a stray tick rebuilds nothing.
    const QList<SLabel *> labels = list.findChildren<SLabel *>();
    // Comparing the label pointers notices a rebuild even if it gave the same texts.
    list.timerHandler();
    QCOMPARE(list.findChildren<SLabel *>(), labels);

    list.removeAlarm(17);
    list.removeAlarm(6);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    QPointer<SLabel> first = labels.at(0);
    list.timerHandler();
    // Null without a return to the event loop: old labels are deleted at once, not by
    // deleteLater().
    QVERIFY(first.isNull());
    QVERIFY(shownLines(list).isEmpty());
    QVERIFY(!list.isVisibleTo(&parent));
}

void TstKAlarmWidget::sizedAndCentredInTheParent()
{
    QWidget parent;
    parent.resize(800, 600);
    KAlarmWidget list(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    for (int code : {17, 0, 6})
        list.appendAlarm(code);
    list.timerHandler();
    // A row is as high as the bounding box of this text in the application font, plus 6.
    const int row =
        QFontMetrics(QGuiApplication::font()).boundingRect("Emergency Button pressed.").height() +
        6;
    // The width leaves 50 pixels at each side, 800 - 100 = 700. With rows of 20 the height would
    // be 3 * 20 + 50 = 110 and the top (600 - 110) / 2 = 245.
    const QSize size(700, 3 * row + 50);
    QCOMPARE(list.size(), size);
    QCOMPARE(list.pos(), QPoint(50, (600 - size.height()) / 2));

    parent.resize(1000, 600);
    list.slotParentResized();
    QCOMPARE(list.width(), 900);
    QCOMPARE(list.pos().x(), 50);
}

void TstKAlarmWidget::styleFromTheStyleText()
{
    {
        // A new list for each style text, as the sheet is checked right after construction.
        KAlarmWidget list(nullptr);
        QCOMPARE(list.styleSheet(), QStringLiteral("KAlarmWidget {background: gray; }"));
    }
    HMIStyle = "SLabel {color: red; }";
    {
        KAlarmWidget list(nullptr);
        QCOMPARE(list.styleSheet(), QStringLiteral("KAlarmWidget {background: gray; }"));
    }
    HMIStyle = "SLabel {color: red; }\nKAlarmWidget {background: blue; }";
    KAlarmWidget list(nullptr);
    // The text is taken whole, SLabel rule included, since Qt applies a parent's style sheet to
    // its children too.
    QCOMPARE(list.styleSheet(), HMIStyle);
}

void TstKAlarmWidget::coreAlarmsReachTheRegisteredList()
{
    ZelCNC cnc;
    QWidget parent;
    parent.resize(800, 600);
    KAlarmLists::instance().install();
    // On the heap, because it has to go before its parent does.
    auto *list = new KAlarmWidget(&parent);
    KAlarmLists::instance().registerList(list);
    QCOMPARE(KAlarmLists::instance().count(), 1);

    cnc.setSenError(17);
    list->timerHandler();
    QCOMPARE(shownLines(*list), QStringList{"Emergency Button pressed."});
    cnc.clearSenError(17);
    // The code leaves the list immediately; only the labels wait for a refresh.
    QVERIFY(list->alarms().isEmpty());

    // A list that goes leaves the others.
    delete list;
    QCOMPARE(KAlarmLists::instance().count(), 0);
    // Raised with no list registered: a pointer kept to the deleted one would be used here.
    cnc.setSenError(17);
}

ZEL_TEST(TstKAlarmWidget)
#include "tst_kalarmwidget.moc"
