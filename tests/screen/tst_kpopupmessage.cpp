/*
 * Checks the numbered popup messages from opening to deferred deletion. Each test describes popups
 * through profile items, opens them through the core by number or by setting G-variable 9100 plus
 * the number, and finds them in the global PopupMBox table. Time is driven by firing the popup's
 * tick timer by hand, so nothing waits for real seconds. The fixture swaps in a core that records
 * button actions and restores the global state afterwards, which the tests depend on because the
 * table and the factories are shared.
 */
#include "panelcore.h"

#include <machine/zelglobals.h>
#include <machine/zelhelperfactories.h>
#include <screen/kpopupmessage.h>
#include <screen/ksvgbutton.h>
#include <screen/s2label.h>
#include <settings/zelconnectionitem.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace
{

// A core object that records the numbered actions and their parameters.
class PopupCore : public PanelCore
{
public:
    // "numbered" and what follows it is action 42 without a parameter of its own.
    bool parseHotkeyAction(QString action, int &number, QString &parameter) override
    {
        // Returning false marks the text as not numbered; buttonActions() then expects it to be
        // recorded as a plain action.
        if (!action.startsWith(QLatin1String("numbered")))
            return false;
        number = 42;
        // No parameter is supplied here, so the p1 expected in buttonActions() has to come from
        // the text after the colon in the button's action.
        parameter.clear();
        return true;
    }
    void applyNAction(int number, bool released, const QString *parameter, bool) override
    {
        // A null parameter is written as "null" so that it can be told from an empty one.
        calls << QStringLiteral("naction %1 %2 %3")
                     .arg(number)
                     .arg(released)
                     .arg(parameter ? *parameter : QStringLiteral("null"));
    }
};

// The fixture with the recording core, the real connection factory and the popup table
// emptied before and after.
struct PopupFixture {
    PopupFixture()
    {
        ZelHelperFactories factories = zelHelperFactories();
        // The factory takes the core first and the item second, while the constructor takes them
        // the other way round.
        factories.connectionItem = [](ZelCNC *core, KXmlItem *item) -> ZelConnectionItemBase * {
            return new ZelConnectionItem(item, core);
        };
        // The old factories are kept for the destructor, since the setting is global. They are
        // replaced before the new core is made, so that core is built with the real connection
        // factory in place.
        previous = setZelHelperFactories(factories);
        // The reset destroys the old core before the new one is constructed; a plain assignment
        // from make_unique would have both alive for a moment.
        f.cnc.reset();
        f.cnc = std::make_unique<PopupCore>();
        f.work.page.resize(1000, 800);
    }
    ~PopupFixture()
    {
        // The popups go first, while the core still exists. The loop variable is a reference to
        // the pointer, so the null is stored in the table itself and the next test starts with an
        // empty slot. Deleting a child widget also takes it off its parent, so the page does not
        // delete it again.
        for (QWidget *&popup : PopupMBox) {
            delete popup;
            popup = nullptr;
        }
        // The core is destroyed while the factories it was built with are still set.
        f.cnc.reset();
        setZelHelperFactories(previous);
    }
    // The table holds plain QWidget pointers. An empty slot stays null through the cast, so the
    // tests can compare the result with nullptr.
    KPopupMessage *slot(int n) const { return static_cast<KPopupMessage *>(PopupMBox[n]); }
    // The profile item of popup n.
    void popupItem(int n, const QStringList &attributes)
    {
        // The name must match the one the core looks up for popup n. Call this before the popup
        // opens, because an open popup does not read its item again.
        const QString name = "cnc-popup-message-" + QString::number(n);
        KXmlItem *item = f.cnc->addItem(name, QString());
        setItemAttributes(*item, QStringList{"name=" + name} + attributes);
        item->parseAttributes();
    }
    void ticks(KPopupMessage *popup, int count)
    {
        // Invoking the signal directly runs the connected slots before the call returns. The popup
        // may close itself on the last tick, but it must not be ticked again once its deferred
        // deletion has run.
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(popup->tickTimer(), "timeout", Qt::DirectConnection);
    }

    PanelFixture f;
    ZelHelperFactories previous;
};

void runPopupDeletes()
{
    // Objects passed to deleteLater() normally go when control returns to the event loop, which
    // does not happen inside a test function. This delivers those deletions now, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Every test makes its own PopupFixture, so popup numbers can be reused between tests.
class TstKPopupMessage : public QObject
{
    Q_OBJECT

private slots:
    void buildAndSlots();
    void timeout_data();
    void timeout();
    void liveValue_data();
    void liveValue();
    void liveValueSource_data();
    void liveValueSource();
    void liveValueCreeps();
    void keepsWhatItWasBuiltWith();
    void setters();
    void position();
    void buttonActions();
    void closingFromInside_data();
    void closingFromInside();
};

void TstKPopupMessage::buildAndSlots()
{
    PopupFixture p;
    ZelCNC &cnc = *p.f.cnc;
    cnc.showPopupMessage(5);
    KPopupMessage *popup = p.slot(5);
    QVERIFY(popup);
    cnc.showPopupMessage(5);
    QCOMPARE(p.slot(5), popup);
    // The page is not shown in this test, so isVisible() would be false; isVisibleTo() asks only
    // whether the popup would appear along with the page.
    QVERIFY(popup->isVisibleTo(&p.f.work.page));
    QCOMPARE(popup->parentWidget(), &p.f.work.page);
    // No item: the defaults.
    QCOMPARE(popup->size(), QSize(300, 500));
    QVERIFY(popup->headerLabel()->isHidden());
    QVERIFY(popup->messageLabel()->isHidden());
    QVERIFY(popup->footerLabel()->isHidden());
    QCOMPARE(popup->button(), nullptr);
    // A time left of -1 stands for no timeout.
    QCOMPARE(popup->timeLeft(), -1);
    QVERIFY(cnc.modalPopups.contains(popup));

    // Numbers outside the table must be refused without touching a slot, and a core that is not
    // ready must not open even a valid number. The loop at the end confirms that slot 5 is the
    // only one filled.
    cnc.showPopupMessage(64);
    cnc.showPopupMessage(-1);
    cnc.notReady = true;
    cnc.showPopupMessage(6);
    QCOMPARE(p.slot(6), nullptr);
    for (int n = 0; n < PopupMBoxSlots; ++n)
        QVERIFY(n == 5 || !PopupMBox[n]);
}

// A tick counts as 0.2 s, so 3 s takes 15 ticks. Zero and unreadable text both mean that the popup
// stays open.
void TstKPopupMessage::timeout_data()
{
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("closesAfter");
    QTest::newRow("3 s") << "3" << 15;
    QTest::newRow("0 never") << "0" << -1;
    QTest::newRow("not a number") << "x" << -1;
}

void TstKPopupMessage::timeout()
{
    QFETCH(QString, timeout);
    QFETCH(int, closesAfter);
    PopupFixture p;
    p.popupItem(5, {"timeout=" + timeout});
    // Setting 9100 plus n to 1 opens popup n. The variable stays 1 while the popup is open and
    // returns to 0 when it closes.
    p.f.cnc->setGVariable(9105, 1);
    QPointer<KPopupMessage> popup = p.slot(5);
    QVERIFY(popup);
    QCOMPARE(p.f.cnc->getFVariable(9105), 1.0);
    // For 3 s this runs 14 ticks and expects the popup still open, then one more closes it. The
    // popups without a timeout get 100 ticks.
    const int run = closesAfter > 0 ? closesAfter - 1 : 100;
    p.ticks(popup, run);
    QCOMPARE(p.slot(5), popup.data());
    QCOMPARE(p.f.cnc->getFVariable(9105), 1.0);
    if (closesAfter < 0)
        return;
    p.ticks(popup, 1);
    QCOMPARE(p.f.cnc->getFVariable(9105), 0.0);
    QCOMPARE(p.slot(5), nullptr);
}

// A format is filled only when it has a single numeric conversion. With %d the value is rounded,
// not cut off, so 2.6 gives 3. A text conversion or a second conversion is left as written, which
// avoids formatting with missing or mistyped arguments, while %% still becomes a single percent
// sign.
void TstKPopupMessage::liveValue_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer") << "value %d" << "value 3";
    QTest::newRow("float") << "%f" << "2.600000";
    QTest::newRow("literal percent") << "50%% done" << "50% done";
    QTest::newRow("text conversion") << "%s %%" << "%s %";
    QTest::newRow("two conversions") << "%d %d" << "%d %d";
}

void TstKPopupMessage::liveValue()
{
    QFETCH(QString, format);
    QFETCH(QString, shown);
    PopupFixture p;
    p.popupItem(2, {"message=" + format, "dest=cnc-gvariable-7000", "deviation=0.5"});
    p.f.cnc->setVariable(7000, 2.6);
    p.f.cnc->showPopupMessage(2);
    KPopupMessage *popup = p.slot(2);
    // Filled as it is built, and again on each tick.
    QCOMPARE(popup->messageLabel()->text(), shown);
    p.ticks(popup, 1);
    QCOMPARE(popup->messageLabel()->text(), shown);
}

void TstKPopupMessage::setters()
{
    PopupFixture p;
    p.popupItem(4, {"message=%.1f", "dest=cnc-gvariable-7002", "messageFontSize=18"});
    p.f.cnc->setVariable(7002, 1.0);
    p.f.cnc->showPopupMessage(4);
    KPopupMessage *popup = p.slot(4);
    S2Label *line = popup->messageLabel();

    // The line takes the text and hides for an empty one, but the live value keeps its format.
    popup->setMessage(QStringLiteral("Hold on"));
    QCOMPARE(line->text(), QStringLiteral("Hold on"));
    QVERIFY(!line->isHidden());
    popup->setMessage(QString());
    QVERIFY(line->isHidden());
    popup->setMessage(QStringLiteral("again"));
    QVERIFY(!line->isHidden());
    // The tick formats the new value with the item's "%.1f", replacing the text "again" that the
    // setter put on the line.
    p.f.cnc->setVariable(7002, 2.0);
    p.ticks(popup, 1);
    QCOMPARE(line->text(), QStringLiteral("2.0"));

    // The item's size is in pixels, the setter's in points.
    QCOMPARE(line->font().pixelSize(), 18);
    popup->setFontSize(14);
    QCOMPARE(line->font().pointSize(), 14);
    // Changing the family must leave the size from the previous call in place.
    popup->setFontFamily(QStringLiteral("Serif"));
    QCOMPARE(line->font().family(), QStringLiteral("Serif"));
    QCOMPARE(line->font().pointSize(), 14);
}

// A usable source wins over dest; dest is the fallback when source is not a G-variable or has no
// readable number. With neither, the format is shown unfilled. The variables hold different
// values, so the shown number tells which one was picked.
void TstKPopupMessage::liveValueSource_data()
{
    QTest::addColumn<QStringList>("wiring");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("moved");
    // G-variables 7000, 7005 and 7006 hold 2.6, 0 and 7, then 7000 and 7006 move to 11 and 12.
    QTest::newRow("source") << QStringList{"source=cnc-gvariable-7000"} << "Tank 3 litres"
                            << "Tank 11 litres";
    QTest::newRow("dest") << QStringList{"dest=cnc-gvariable-7000"} << "Tank 3 litres"
                          << "Tank 11 litres";
    QTest::newRow("source before dest")
        << QStringList{"source=cnc-gvariable-7006", "dest=cnc-gvariable-7000"} << "Tank 7 litres"
        << "Tank 12 litres";
    QTest::newRow("a source of another kind leaves dest")
        << QStringList{"source=adc:1", "dest=cnc-gvariable-7006"} << "Tank 7 litres"
        << "Tank 12 litres";
    QTest::newRow("a source without a number leaves dest")
        << QStringList{"source=cnc-gvariable-x", "dest=cnc-gvariable-7006"} << "Tank 7 litres"
        << "Tank 12 litres";
    // The value 0 is shown from the start, not the format until the value moves.
    QTest::newRow("a value of 0") << QStringList{"source=cnc-gvariable-7005"} << "Tank 0 litres"
                                  << "Tank 0 litres";
    QTest::newRow("no G-variable") << QStringList{"source=adc:1"} << "Tank %d litres"
                                   << "Tank %d litres";
}

void TstKPopupMessage::liveValueSource()
{
    QFETCH(QStringList, wiring);
    QFETCH(QString, shown);
    QFETCH(QString, moved);
    PopupFixture p;
    p.popupItem(1, QStringList{"message=Tank %d litres"} + wiring);
    p.f.cnc->setVariable(7000, 2.6);
    p.f.cnc->setVariable(7005, 0);
    p.f.cnc->setVariable(7006, 7);
    p.f.cnc->showPopupMessage(1);
    KPopupMessage *popup = p.slot(1);
    QCOMPARE(popup->messageLabel()->text(), shown);
    // The run of 64 ticks includes the periodic refresh, which must leave the text alone while the
    // value has not moved.
    p.ticks(popup, 64);
    QCOMPARE(popup->messageLabel()->text(), shown);
    p.f.cnc->setVariable(7000, 11);
    p.f.cnc->setVariable(7006, 12);
    p.ticks(popup, 1);
    QCOMPARE(popup->messageLabel()->text(), moved);
}

void TstKPopupMessage::keepsWhatItWasBuiltWith()
{
    // The popup messages page rewrites and removes popup items while a popup may be open: the
    // open popup keeps watching the variable it was built with, and reads no item afterwards.
    PopupFixture p;
    p.popupItem(6, {"message=Pressure %d bar", "source=cnc-gvariable-7010"});
    p.f.cnc->setVariable(7010, 4);
    // Variable 7011 holds 9, so a popup that read its changed item again would show 9 instead of
    // 6.
    p.f.cnc->setVariable(7011, 9);
    p.f.cnc->showPopupMessage(6);
    KPopupMessage *popup = p.slot(6);
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("Pressure 4 bar"));
    p.f.cnc->getItem(QStringLiteral("cnc-popup-message-6"))
        ->setAttribute(QStringLiteral("source"), QStringLiteral("cnc-gvariable-7011"));
    p.f.cnc->setVariable(7010, 6);
    p.ticks(popup, 1);
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("Pressure 6 bar"));
    // With the item gone, the popup can only go on if it kept the variable number and the format
    // itself.
    p.f.cnc->removeItem(QStringLiteral("cnc-popup-message-6"));
    p.f.cnc->setVariable(7010, 8);
    p.ticks(popup, 1);
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("Pressure 8 bar"));
}

void TstKPopupMessage::liveValueCreeps()
{
    PopupFixture p;
    // A value creeping below the deviation is still shown every 64 ticks.
    p.popupItem(3, {"message=%.2f", "dest=cnc-gvariable-7001", "deviation=0.5"});
    p.f.cnc->setVariable(7001, 1.0);
    p.f.cnc->showPopupMessage(3);
    KPopupMessage *popup = p.slot(3);
    p.ticks(popup, 1);
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("1.00"));
    // Ticks 2 to 63 raise the value from 1.005 to 1.31 in steps of 0.005. That is never 0.5 away
    // from the 1.00 on show, so the text must not change.
    for (int i = 2; i <= 63; ++i) {
        p.f.cnc->setVariable(7001, 1.0 + 0.005 * (i - 1));
        p.ticks(popup, 1);
    }
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("1.00"));
    // The value 1.3 is also within the deviation, so only the refresh on tick 64 can bring it to
    // the label.
    p.f.cnc->setVariable(7001, 1.3);
    p.ticks(popup, 1);
    QCOMPARE(popup->ticks(), 64);
    QCOMPARE(popup->messageLabel()->text(), QStringLiteral("1.30"));
}

// A position with an unreadable part is not used in part: "10;x" centres the popup on both axes.
void TstKPopupMessage::position()
{
    PopupFixture p;
    p.popupItem(1, {"position=10;x", "width=200", "height=100"});
    p.popupItem(2, {"position=10;20", "width=200", "height=100"});
    p.f.cnc->showPopupMessage(1);
    p.f.cnc->showPopupMessage(2);
    KPopupMessage *centred = p.slot(1);
    KPopupMessage *placed = p.slot(2);
    QVERIFY(centred->centring());
    QVERIFY(!placed->centring());
    QCOMPARE(placed->pos(), QPoint(10, 20));
    // The event is sent by hand with a different old size, to check that handling a resize does
    // not move a placed popup.
    QResizeEvent resize(placed->size(), QSize(1, 1));
    QCoreApplication::sendEvent(placed, &resize);
    QCOMPARE(placed->pos(), QPoint(10, 20));
}

void TstKPopupMessage::buttonActions()
{
    PopupFixture p;
    auto &calls = static_cast<PopupCore &>(*p.f.cnc).calls;
    p.popupItem(1, {"buttonImage=ok", "buttonAction=  unknown-action-name  "});
    // An unreadable height falls back to 80 while the valid width of 60 is kept. This popup has no
    // action, which matters at the end of the test.
    p.popupItem(4, {"buttonImage=ok", "buttonWidth=60", "buttonHeight=x"});
    p.f.cnc->showPopupMessage(1);
    p.f.cnc->showPopupMessage(4);
    QCOMPARE(p.slot(4)->button()->size(), QSize(60, 80));

    // Clearing drops whatever was recorded while the popups opened, so the comparison sees the
    // button's action alone. Spaces around the action name are trimmed.
    calls.clear();
    p.slot(1)->buttonPressed();
    QCOMPARE(calls, QStringList{"action unknown-action-name 0 0"});

    // A numbered action with its parameter after ":".
    p.popupItem(7, {"buttonImage=ok", "buttonAction=numbered: p1 "});
    p.f.cnc->showPopupMessage(7);
    calls.clear();
    p.slot(7)->buttonPressed();
    QCOMPARE(calls, QStringList{"naction 42 0 p1"});

    // An empty action ends the popup.
    p.f.cnc->setGVariable(9104, 1);
    p.slot(4)->buttonPressed();
    QCOMPARE(p.f.cnc->getFVariable(9104), 0.0);
    QCOMPARE(p.slot(4), nullptr);
}

void TstKPopupMessage::closingFromInside_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("own button") << true;
    QTest::newRow("own timeout") << false;
}

// The popup is closed from its own button's mouse event or its own timer's signal. Deleting it on
// the spot would destroy an object whose code is still running, so it is hidden and removed from
// the table at once but deleted later. A timeout of 0.2 s is one tick.
void TstKPopupMessage::closingFromInside()
{
    QFETCH(bool, byButton);
    PopupFixture p;
    p.popupItem(5, {"buttonImage=ok", "timeout=0.2"});
    p.f.cnc->setGVariable(9105, 1);
    QPointer<KPopupMessage> popup = p.slot(5);
    QVERIFY(popup);
    // The page is shown so that the click reaches a visible button.
    p.f.work.page.show();
    if (byButton)
        QTest::mouseClick(popup->button(), Qt::LeftButton);
    else
        p.ticks(popup, 1);
    // The slot is empty at once, the popup goes after the event returns.
    QCOMPARE(p.slot(5), nullptr);
    QVERIFY(!popup.isNull());
    QVERIFY(popup->isHidden());

    // Opened again before the deferred deletion: a new popup that keeps the slot.
    p.f.cnc->setGVariable(9105, 1);
    // The old popup still exists at this point, so the new one has a different address. When the
    // old one is finally deleted it must not empty the slot, which now belongs to its successor.
    KPopupMessage *again = p.slot(5);
    QVERIFY(again && again != popup.data());
    runPopupDeletes();
    QVERIFY(popup.isNull());
    QCOMPARE(p.slot(5), again);
    QVERIFY(!p.f.cnc->modalPopups.contains(popup.data()));
}

ZEL_TEST(TstKPopupMessage)
#include "tst_kpopupmessage.moc"
