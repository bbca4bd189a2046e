/*
 * Checks a panel's button building, its display-name binding and its creation of named views by
 * calling them directly and then reading back what they left behind. An item goes into
 * addButtonsGroup, parseDisplayName or appendView, and the results are read from the panel's
 * children, its box layout, its flex layer, the item itself and the pollers and design control
 * held by the fixture's cnc object. One test goes through the panel's fill timer instead, to show
 * that the fill reaches the same button code. The fixture has to exist before a panel is made, so
 * init() builds it and cleanup() drops it after the test's local panels are gone. Log texts are
 * part of the expected result, so a LogCapture is created before the call that should write them.
 */
#include "panelcore.h"

#include <core/kdisplaybase.h>
#include <machine/ksdisplayitem.h>
#include <machine/zelglobals.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/kxbutton.h>
#include <screen/statusbar.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QLabel>
#include <QtTest>

namespace
{

using panels::itemWith;
using panels::NamedPanel;
using panels::Panel;

// A value display that keeps what it is given.
class RecordingDisplay : public KDisplayBase
{
public:
    // Stores the number together with the forced flag and does not call the base class, so a test
    // can tell how often, with what and in which mode a display was set.
    void setValue(double v, bool forced) override { calls << qMakePair(v, forced); }
    QList<QPair<double, bool>> calls;
};

// Layouts are not widgets, so a button inside a nested box is still a direct child of the panel
// and is found here. The list follows creation order, which lets tests match buttons to actions by
// index.
QList<KSvgButton *> buttonsOf(QWidget &panel)
{
    return panel.findChildren<KSvgButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// What a layout holds, in order: "stretch N", "label TEXT", "button", "layout".
QStringList contents(QLayout *layout)
{
    // An entry that fits none of the four kinds adds nothing, so the list can be shorter than the
    // layout's count. The stretch factor comes last in each text: a caption "Save map" with factor
    // 1 reads "label Save map 1".
    QStringList found;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *entry = layout->itemAt(i);
        // Stretch factors exist only on box layouts; for another layout type the text shows 0.
        const int stretch = box ? box->stretch(i) : 0;
        // Spacers are tested first. For an entry without a widget, widget() is null and
        // qobject_cast of null gives null, so a nested layout falls through both widget tests to
        // the last branch.
        if (entry->spacerItem())
            found << QStringLiteral("stretch %1").arg(stretch);
        else if (auto *label = qobject_cast<QLabel *>(entry->widget()))
            found << QStringLiteral("label %1 %2").arg(label->text()).arg(stretch);
        else if (qobject_cast<KSvgButton *>(entry->widget()))
            found << QStringLiteral("button %1").arg(stretch);
        else if (entry->layout())
            found << QStringLiteral("layout %1").arg(stretch);
    }
    return found;
}

} // namespace

// The buttons of a panel item with their caption and box, the binding of a value display to
// what its name names, and the views a panel makes by name.
class TstZelItemsWidgetButtons : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and, where a function has data,
    // around each of its rows. A slot ending in _data supplies the rows for the slot of the same
    // name without that ending, so the two must be renamed together.
    void init();
    void cleanup();
    void buttonSizes_data();
    void buttonSizes();
    void captionBox_data();
    void captionBox();
    void groupBox();
    void flexButtonIsOfferedToTheDesignMode();
    void hotKeyButton();
    void imageButtons();
    void fillBuildsEveryButtonKind();
    void displayNames_data();
    void displayNames();
    void secondHeightController();
    void otherItemValue();
    void nestedPanel_data();
    void nestedPanel();
    void registeredViews();
    void unknownView();

private:
    // Held by pointer so that init() can replace the whole fixture, which gives each row empty
    // poller lists and an unset design control to start from.
    std::unique_ptr<PanelFixture> m_f;
};

void TstZelItemsWidgetButtons::init()
{
    m_f = std::make_unique<PanelFixture>();
    // These two are globals that outlive the fixture, so they are written before each test instead
    // of relying on what an earlier test left. The skin checks compare only the end of the path
    // and do not depend on the theme part.
    HMITheme = "/";
    ButtonSkinBase = "rect";
}

void TstZelItemsWidgetButtons::cleanup()
{
    // Runs after the test function has returned, so the panels and items local to it are already
    // destroyed when the fixture goes.
    m_f.reset();
}

void TstZelItemsWidgetButtons::buttonSizes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QSize>("size");
    // When one side is missing it takes the value of the other, so width=40 alone gives 40 by 40.
    // With both missing the size falls back to 16 by 16.
    QTest::newRow("width only: a square") << QStringList{"width=40"} << QSize(40, 40);
    QTest::newRow("height only: a square") << QStringList{"height=30"} << QSize(30, 30);
    QTest::newRow("both") << QStringList{"width=50", "height=20"} << QSize(50, 20);
    QTest::newRow("neither") << QStringList{} << QSize(16, 16);
    // A width that is present but unreadable is different from a missing one: it becomes 0 and is
    // not filled in from the height. So width=x with height=24 gives 0 by 24, not 24 by 24.
    QTest::newRow("not a number counts as 0")
        << QStringList{"width=x", "height=24"} << QSize(0, 24);
}

// A single button without a caption or a position goes straight into the panel's layout.
void TstZelItemsWidgetButtons::buttonSizes()
{
    // The row's size attributes are appended to a fixed set that makes a valid button, so the size
    // is the only thing that varies between rows.
    QFETCH(QStringList, attributes);
    QFETCH(QSize, size);
    Panel panel;
    KXmlItem item =
        itemWith(QStringList{"name=b", "type=button", "action=zmap-save", "image=x"} + attributes);
    // The last argument is false for a single button and true for a group. It decides whether the
    // action is taken as one or split into several.
    panel.addButtonsGroup(panel.boxLayout, &item, false);
    const QList<KSvgButton *> buttons = buttonsOf(panel);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(contents(panel.boxLayout), QStringList{"button 1"});
    // Minimum and maximum are both equal to the expected size, which fixes the button: the stretch
    // factor 1 it has in the layout cannot make it grow.
    QCOMPARE(buttons[0]->minimumSize(), size);
    QCOMPARE(buttons[0]->maximumSize(), size);
}

// The caption stands above the button for "vertical" and beside it otherwise. The "diagonal" row
// shows that an unknown word is treated as horizontal and not refused.
void TstZelItemsWidgetButtons::captionBox_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("vertical") << "vertical" << true;
    QTest::newRow("horizontal") << "horizontal" << false;
    QTest::newRow("anything else") << "diagonal" << false;
}

// A single button with a caption: a box of spacing 0 in the panel's layout, caption first.
void TstZelItemsWidgetButtons::captionBox()
{
    QFETCH(QString, orientation);
    QFETCH(bool, vertical);
    Panel panel;
    KXmlItem item = itemWith({"name=b", "type=button", "action=zmap-save", "image=x",
                              "orientation=" + orientation, "width=40"},
                             "Save map");
    panel.addButtonsGroup(panel.boxLayout, &item, false);
    // The box itself gets stretch 0, while a button placed straight into the panel's layout gets
    // 1, as buttonSizes() expects.
    QCOMPARE(contents(panel.boxLayout), QStringList{"layout 0"});
    QLayout *box = panel.boxLayout->itemAt(0)->layout();
    // For the two rows that are not vertical this only rules out a QVBoxLayout; the next check
    // makes sure that the layout is still some box layout.
    QCOMPARE(qobject_cast<QVBoxLayout *>(box) != nullptr, vertical);
    QVERIFY(qobject_cast<QBoxLayout *>(box));
    QCOMPARE(box->spacing(), 0);
    QCOMPARE(box->contentsMargins(), QMargins());
    QCOMPARE(contents(box), QStringList({"label Save map 1", "button 1"}));
    // Only the vertical box is centred in the panel's layout. The horizontal one keeps the empty
    // alignment and may use the full width.
    QCOMPARE(panel.boxLayout->itemAt(0)->alignment(),
             vertical ? Qt::Alignment(Qt::AlignCenter) : Qt::Alignment());
}

// A group: its box holds a stretch, the caption, one button per non-empty action and a
// stretch; the pictures are split alike, the first standing in for missing ones.
void TstZelItemsWidgetButtons::groupBox()
{
    // The action text splits into zmap-generate, an empty part, zmap-apply and zmap-open; dropping
    // the empty part leaves three buttons. The image text leaves two pictures, first and second.
    // Buttons 0 and 1 take them in turn, and button 2 has none left and falls back to first.
    Panel panel;
    KXmlItem item = itemWith({"name=g", "type=button-group", "orientation=vertical",
                              "action=zmap-generate;;zmap-apply;zmap-open", "image=first;;second",
                              "width=30", "height=20"},
                             "Height map");
    panel.addButtonsGroup(panel.boxLayout, &item, true);
    QCOMPARE(contents(panel.boxLayout), QStringList{"layout 0"});
    QLayout *box = panel.boxLayout->itemAt(0)->layout();
    QVERIFY(qobject_cast<QVBoxLayout *>(box));
    QCOMPARE(contents(box), QStringList({"stretch 1", "label Height map 1", "button 1", "button 1",
                                         "button 1", "stretch 1"}));
    const QList<KSvgButton *> buttons = buttonsOf(panel);
    QCOMPARE(buttons.size(), 3);
    QVERIFY(buttons[0]->getSkin().endsWith("first"));
    QVERIFY(buttons[1]->getSkin().endsWith("second"));
    QVERIFY(buttons[2]->getSkin().endsWith("first"));
    // The panel is never shown, so no layout pass is needed for these numbers: 30 by 20 must
    // already be set on each button when the group is built.
    for (KSvgButton *button : buttons)
        QCOMPARE(button->size(), QSize(30, 20));

    // No actions: the box with its caption and stretches, no button.
    Panel empty;
    // Leaves out the orientation, the picture and the size as well, so the group has to cope with
    // an item that carries nothing beyond its name, type and caption.
    KXmlItem none = itemWith({"name=n", "type=button-group"}, "Nothing");
    empty.addButtonsGroup(empty.boxLayout, &none, true);
    QVERIFY(buttonsOf(empty).isEmpty());
    QCOMPARE(contents(empty.boxLayout->itemAt(0)->layout()),
             QStringList({"stretch 1", "label Nothing 1", "stretch 1"}));
}

// A position sends a single button to the flex layer instead of the box layout. The design mode
// then takes it as its control if the button's name equals hot_design.
void TstZelItemsWidgetButtons::flexButtonIsOfferedToTheDesignMode()
{
    Panel panel;
    // Set before the button is made, because addButtonsGroup is where the name is compared; the
    // test has no later step that would pick the button up.
    m_f->cnc->hot_design = QStringLiteral("placed");
    KXmlItem item = itemWith({"name=placed", "type=button", "action=zmap-save", "image=x",
                              "position=10;20", "width=30", "height=40"},
                             "Not shown");
    panel.addButtonsGroup(panel.boxLayout, &item, false);
    const QList<KSvgButton *> buttons = buttonsOf(panel);
    QCOMPARE(buttons.size(), 1);
    // No box and no caption: the button is in the flex layer only.
    QCOMPARE(panel.boxLayout->count(), 0);
    // Searches at any depth, not only among direct children, so a caption placed inside some other
    // child widget would be noticed too.
    QVERIFY(panel.findChildren<QLabel *>().isEmpty());
    int x = 0, y = 0, w = 0, h = 0;
    // getFlexData returns false for a widget the flex layer does not know and otherwise fills in
    // the four numbers. They are the ones from the attributes: position 10;20 with width 30 and
    // height 40 gives the rectangle 10, 20, 30, 40.
    QVERIFY(panel.getFlexData(buttons[0], x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(10, 20, 30, 40));
    QCOMPARE(m_f->cnc->hotDesignControl.data(), buttons[0]);

    // Another name leaves the design control alone; a button in a box is never offered.
    KXmlItem other = itemWith({"name=other", "type=button", "action=zmap-save", "image=x",
                               "position=50;20", "width=30", "height=40"});
    panel.addButtonsGroup(panel.boxLayout, &other, false);
    // This item has the very name the design mode asks for but no position. That the control still
    // points to the first button shows that the place decides as well as the name.
    KXmlItem boxed = itemWith({"name=placed", "type=button", "action=zmap-save", "image=x"});
    panel.addButtonsGroup(panel.boxLayout, &boxed, false);
    QCOMPARE(buttonsOf(panel).size(), 3);
    QCOMPARE(m_f->cnc->hotDesignControl.data(), buttons[0]);
}

// Only an item with a hotkey gets a pointer to its button in Widget, so that the key can be led to
// the button. Without a hotkey, or when no button is made, the pointer stays null.
void TstZelItemsWidgetButtons::hotKeyButton()
{
    Panel panel;
    KXmlItem hot = itemWith({"name=h", "type=button", "action=zmap-save", "image=x", "hotkey=F5"});
    panel.addButtonsGroup(panel.boxLayout, &hot, false);
    // value(0) gives null for an empty list where an index would assert. Two nulls would compare
    // equal, so the next line also demands a real pointer.
    QCOMPARE(hot.Widget, buttonsOf(panel).value(0));
    QVERIFY(hot.Widget);

    KXmlItem plain = itemWith({"name=p", "type=button", "action=zmap-save", "image=x"});
    panel.addButtonsGroup(panel.boxLayout, &plain, false);
    QVERIFY(!plain.Widget);

    // A refused button leaves no pointer behind in its item.
    KXmlItem refused = itemWith({"name=r", "type=button", "action=abc", "image=x", "hotkey=F6"});
    panel.addButtonsGroup(panel.boxLayout, &refused, false);
    // The two buttons are those of the items before; the refused one added none.
    QCOMPARE(buttonsOf(panel).size(), 2);
    QVERIFY(!refused.Widget);
}

// An xbutton is a button and a value display at once. Its action must be accepted before the
// display name is bound, so the refused item has to end with no button, no Display, no layout
// entry and no poller.
void TstZelItemsWidgetButtons::imageButtons()
{
    Panel panel;
    KXmlItem refused = itemWith({"name=lamp-refused", "type=xbutton", "action=abc", "image=x"});
    LogCapture log;
    panel.addButtonsGroup(panel.boxLayout, &refused, false);
    QVERIFY(buttonsOf(panel).isEmpty());
    QVERIFY(!refused.Display);
    QCOMPARE(panel.boxLayout->count(), 0);
    // Both texts are looked for in the same line, so the message must say which item was refused
    // and not just that some action was wrong.
    bool warned = false;
    for (const QString &line : log.lines())
        warned |= line.contains("XBUTTON:::  ACTION ERROR") && line.contains("lamp-refused");
    QVERIFY2(warned, qPrintable(log.lines().join('\n')));
    QVERIFY(m_f->cnc->displayPollers.isEmpty());

    KXmlItem bound = itemWith(
        {"name=display-cnc-gvariable:5001", "type=xbutton", "action=zmap-save", "image=x"});
    panel.addButtonsGroup(panel.boxLayout, &bound, false);
    const QList<KXButton *> buttons = panel.findChildren<KXButton *>();
    QCOMPARE(buttons.size(), 1);
    // The cast picks the KDisplayBase part of the button, so both sides of the comparison have the
    // same pointer type.
    QCOMPARE(bound.Display, static_cast<KDisplayBase *>(buttons[0]));
    // The identifier of a G-variable display is 20000 plus the variable's number, here 25001.
    QCOMPARE(bound.DisplayID, 20000 + 5001);
    // The display-name binding: a G-variable poller showing on the button.
    QCOMPARE(m_f->cnc->displayPollers.size(), 1);
    // The list holds pointers to the poller's base class. The cast down is needed to reach the
    // display member, and it relies on the name binding having made a KSDisplayItem.
    auto *poller = static_cast<KSDisplayItem *>(m_f->cnc->displayPollers[0]);
    QCOMPARE(poller->display, static_cast<KDisplayBase *>(buttons[0]));
    // 10001 is the device number G-variable pollers report, while board variables report 2. The
    // variable number itself is kept apart from it in variable().
    QCOMPARE(poller->device(), 10001);
    QCOMPARE(poller->variable(), 5001);
}

// Every button kind of the fill makes skinned buttons: a "pbutton" one, a "button-group" one
// per action.
void TstZelItemsWidgetButtons::fillBuildsEveryButtonKind()
{
    // Items are registered before the panel is filled, and the panel picks those whose widget-name
    // equals its own name, here "kinds".
    m_f->addScreenItem(
        {"name=p", "type=pbutton", "widget-name=kinds", "action=zmap-save", "image=x", "width=20"},
        "Pressed");
    m_f->addScreenItem({"name=g", "type=button-group", "widget-name=kinds",
                        "action=zmap-open;zmap-apply", "image=x"});
    NamedPanel panel(QStringLiteral("kinds"));
    // Raises the timer's timeout by name, so the fill runs at once inside this call and the test
    // needs no event loop and no waiting.
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    // One button from the pbutton and two from the group's two actions.
    QCOMPARE(buttonsOf(panel).size(), 3);
    QCOMPARE(contents(panel.boxLayout), QStringList({"layout 0", "layout 0"}));
    // The pbutton is laid out like a captioned single button, without stretches; the group has a
    // stretch at both ends even though it has no caption.
    QCOMPARE(contents(panel.boxLayout->itemAt(0)->layout()),
             QStringList({"label Pressed 1", "button 1"}));
    QCOMPARE(contents(panel.boxLayout->itemAt(1)->layout()),
             QStringList({"stretch 1", "button 1", "button 1", "stretch 1"}));
}

// Rows cover the accepted spellings first, then malformed names, then names that bind nothing. An
// expected poller reads as device, variable, width, so "2 146 1" is board variable 0x92 in
// decimal, read with width 1.
void TstZelItemsWidgetButtons::displayNames_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("withDisplay");
    // The poller made ("" for none): kind, number and read width, and a log line expected.
    QTest::addColumn<QString>("poller");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("board variable, hexadecimal")
        << QStringList{"name=display-cnc-variable-0x92"} << true << "2 146 1"
        << "";
    QTest::newRow("board variable, colon form")
        << QStringList{"name=display-cnc-variable:12"} << true << "2 12 1"
        << "";
    QTest::newRow("G-variable, colon")
        << QStringList{"name=display-cnc-gvariable:5001"} << true << "10001 5001 1"
        << "";
    QTest::newRow("G-variable, dash")
        << QStringList{"name=display-cnc-gvariable-7013"} << true << "10001 7013 1"
        << "";
    // The optional third part x2 doubles the read width from 1 to 2. Any other third part, such as
    // the y two rows below, leaves it at 1.
    QTest::newRow("device variable, 32 bits")
        << QStringList{"name=display-zeldev-var:3/17/x2"} << true << "3 17 2"
        << "";
    QTest::newRow("device variable, 16 bits")
        << QStringList{"name=display-zeldev-var:3/17"} << true << "3 17 1"
        << "";
    // Numbers follow C rules: 0x10 is 16, and the leading zero makes 017 octal, which is 15.
    QTest::newRow("device variable, C notation")
        << QStringList{"name=display-zeldev-var:0x10/017/y"} << true << "16 15 1"
        << "";
    QTest::newRow("PLC variable") << QStringList{"name=display-plc-var-4"} << true << "10002 -1 1"
                                  << "";
    // A device variable takes two or three parts separated by slashes. One part or four are
    // refused with a log line and make no poller.
    QTest::newRow("device variable without its number")
        << QStringList{"name=display-zeldev-var:3"} << true << ""
        << "Wrong format for \"display-zeldev-var\"";
    QTest::newRow("device variable with four parts")
        << QStringList{"name=display-zeldev-var:3/4/x2/5"} << true << ""
        << "Wrong format for \"display-zeldev-var\"";
    QTest::newRow("G-variable not a number")
        << QStringList{"name=display-cnc-gvariable:zz"} << true << ""
        << "Wrong conversion to Int for: \"zz\"";
    QTest::newRow("device not a number")
        << QStringList{"name=display-zeldev-var:three/4"} << true << ""
        << "Wrong conversion to Int for: \"three\"";
    QTest::newRow("no display") << QStringList{"name=display-cnc-variable-0x92"} << false << ""
                                << "";
    // 0xa3 is 163 and is bound as a plain board variable here. With two height controllers the
    // same name is rewritten, as secondHeightController() shows.
    QTest::newRow("shared height register with one controller")
        << QStringList{"name=display-cnc-variable-0xa3"} << true << "2 163 1"
        << "";
    QTest::newRow("not a display name") << QStringList{"name=cnc-variable-5"} << true << ""
                                        << "";
}

void TstZelItemsWidgetButtons::displayNames()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, withDisplay);
    QFETCH(QString, poller);
    QFETCH(QString, logLine);
    Panel panel;
    KXmlItem item = itemWith(attributes);
    // Taken before the call because parseDisplayName can rewrite the item's name; the comparison
    // near the end shows that none of these rows triggers that.
    const QString name = item.attribute("name");
    RecordingDisplay display;
    LogCapture log;
    // The display is null in the one row that expects no poller for an otherwise valid name: a
    // variable can only be polled for something that shows it.
    panel.parseDisplayName(withDisplay ? &display : nullptr, &item);
    // Stays empty when no poller was made, so the rows with an empty expectation also prove that
    // nothing was bound.
    QString made;
    if (!m_f->cnc->displayPollers.isEmpty()) {
        QCOMPARE(m_f->cnc->displayPollers.size(), 1);
        auto *p = static_cast<KSDisplayItem *>(m_f->cnc->displayPollers[0]);
        QCOMPARE(p->display, static_cast<KDisplayBase *>(&display));
        made = QStringLiteral("%1 %2 %3").arg(p->device()).arg(p->variable()).arg(p->width);
    }
    QCOMPARE(made, poller);
    // Rows without an expected text do not check the log, so they say nothing about its content.
    if (!logLine.isEmpty())
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
    QCOMPARE(item.attribute("name"), name);
    // Binding to a variable only registers the poller; the display is not given a value during the
    // call.
    QVERIFY(display.calls.isEmpty());
}

// With two height controllers the shared register 0xa3 cannot stand for one of them, so the
// binding moves to G-variable 7013. The replacement is written into the item's name and the log,
// and the identifier, device and number all follow the new name.
void TstZelItemsWidgetButtons::secondHeightController()
{
    Panel panel;
    m_f->cnc->thc_count = 2;
    KXmlItem item = itemWith({"name=display-cnc-variable-0xa3", "autoupdate=0x80"});
    RecordingDisplay display;
    LogCapture log;
    panel.parseDisplayName(&display, &item);
    QCOMPARE(item.attribute("name"), QStringLiteral("display-cnc-gvariable-7013"));
    QVERIFY(log.contains("0XA3--REPLACED-BY-7013"));
    QCOMPARE(item.DisplayID, 20000 + 7013);
    QCOMPARE(m_f->cnc->displayPollers.size(), 1);
    KSDisplayItemBase *poller = m_f->cnc->displayPollers[0];
    QCOMPARE(poller->device(), 10001);
    QCOMPARE(poller->variable(), 7013);
    // The period is read with C rules as well: 0x80 is 128.
    QCOMPARE(poller->autoUpdatePeriod, 128);

    // A period that does not read is none.
    KXmlItem slow = itemWith({"name=display-cnc-variable-5", "autoupdate=soon"});
    // The same display is bound again, which adds a second poller and does not replace the first.
    // This item's period, "soon", is no number and becomes 0.
    panel.parseDisplayName(&display, &slow);
    QCOMPARE(m_f->cnc->displayPollers.size(), 2);
    QCOMPARE(m_f->cnc->displayPollers[1]->autoUpdatePeriod, 0);
}

// A name after "display-" that is no variable form is looked up among the known items. Its current
// value is copied once, and no poller is made.
void TstZelItemsWidgetButtons::otherItemValue()
{
    Panel panel;
    m_f->cnc->addItem(QStringLiteral("cut-height"), 2.5);
    KXmlItem item = itemWith({"name=display-cut-height"});
    RecordingDisplay display;
    panel.parseDisplayName(&display, &item);
    QCOMPARE(item.Value, 2.5);
    // Exactly one call, not forced.
    QCOMPARE(display.calls, (QList<QPair<double, bool>>{{2.5, false}}));
    QVERIFY(m_f->cnc->displayPollers.isEmpty());

    // Without a display only the item takes the value; an unknown item changes nothing.
    KXmlItem bare = itemWith({"name=display-cut-height"});
    panel.parseDisplayName(nullptr, &bare);
    QCOMPARE(bare.Value, 2.5);
    KXmlItem unknown = itemWith({"name=display-no-such-item"});
    // A value other than 0 is set first, so that an item reset to 0 by the failed lookup could not
    // pass for an untouched one.
    unknown.Value = 7;
    panel.parseDisplayName(&display, &unknown);
    QCOMPARE(unknown.Value, 7.0);
    QCOMPARE(display.calls.size(), 1);
    QVERIFY(m_f->cnc->displayPollers.isEmpty());
}

// SHWOP -1 puts the panel in the run-only list and hides it at first, 1 puts it in the idle-only
// list and leaves it shown, and 2 has no effect. A width or height of 0 or one that is no number
// leaves the minimum at 0.
void TstZelItemsWidgetButtons::nestedPanel_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("runOnly");
    QTest::addColumn<bool>("idleOnly");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("plain") << QStringList{"name=inner"} << false << false << false << QSize(0, 0);
    QTest::newRow("shown only while a job runs")
        << QStringList{"name=inner", "SHWOP=-1"} << true << true << false << QSize(0, 0);
    QTest::newRow("hidden while a job runs")
        << QStringList{"name=inner", "SHWOP=1"} << false << false << true << QSize(0, 0);
    QTest::newRow("other job-state values")
        << QStringList{"name=inner", "SHWOP=2"} << false << false << false << QSize(0, 0);
    QTest::newRow("hidden yes") << QStringList{"name=inner", "hidden=yes"} << true << false << false
                                << QSize(0, 0);
    QTest::newRow("hidden 1") << QStringList{"name=inner", "hidden=1"} << true << false << false
                              << QSize(0, 0);
    QTest::newRow("minimum size") << QStringList{"name=inner", "width=300", "height=200"} << false
                                  << false << false << QSize(300, 200);
    QTest::newRow("sizes 0 or not numbers") << QStringList{"name=inner", "width=0", "height=big"}
                                            << false << false << false << QSize(0, 0);
}

void TstZelItemsWidgetButtons::nestedPanel()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, hidden);
    QFETCH(bool, runOnly);
    QFETCH(bool, idleOnly);
    QFETCH(QSize, minimum);
    Panel panel;
    KXmlItem item = itemWith(attributes);
    QXmlStreamAttributes xml = item.Attributes;
    QWidget *view = panel.appendView(QStringLiteral("zelitems"), xml, &item);
    auto *nested = qobject_cast<ZelItemsWidget *>(view);
    QVERIFY(nested);
    QCOMPARE(nested->parentWidget(), &panel);
    QCOMPARE(nested->name, QStringLiteral("inner"));
    // The nested panel points to this very item and not to a copy, so the item has to live as long
    // as the panel uses it.
    QCOMPARE(nested->item, &item);
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false in every
    // row, because the outer panel is never shown.
    QCOMPARE(nested->isHidden(), hidden);
    ZelScreenEngine &engine = m_f->screens->engine;
    QCOMPARE(engine.runOnlyWidgets.contains(nested), runOnly);
    QCOMPARE(engine.idleOnlyWidgets.contains(nested), idleOnly);
    QCOMPARE(nested->minimumSize(), minimum);
    // The job-state lists switch it.
    if (runOnly || idleOnly) {
        // With a job running, the run-only panel appears and the idle-only one is hidden; the
        // second call turns both around. In each row one flag is true, so the other flag is the
        // expected hidden state.
        engine.showRunWidgets(true);
        QCOMPARE(nested->isHidden(), idleOnly);
        engine.showRunWidgets(false);
        QCOMPARE(nested->isHidden(), runOnly);
    }
}

void TstZelItemsWidgetButtons::registeredViews()
{
    Panel panel;
    QXmlStreamAttributes none;
    // The camera view without its maker, and with one that finds no capture device.
    QCOMPARE(panel.appendView(QStringLiteral("cameraview"), none, nullptr), nullptr);
    // Counts how often the factory is called, since a null result alone looks the same whether it
    // was asked or not.
    int asked = 0;
    ZelViewFactories::setFactory(
        "cameraview", [&asked](QWidget *, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
            ++asked;
            return nullptr;
        });
    QCOMPARE(panel.appendView(QStringLiteral("cameraview"), none, nullptr), nullptr);
    // The lambda holds the counter by reference, so it must be taken out of the global table
    // before this function ends.
    ZelViewFactories::setFactory("cameraview", nullptr);
    // The first appendView came before the factory was set, so only the second one counts.
    QCOMPARE(asked, 1);
    QVERIFY(panel.findChildren<QWidget *>().isEmpty());

    // The pendant popup is modal when made and lives embedded in the panel.
    ZelViewFactories::setFactory("pendant",
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new KWidget(parent, true); });
    QWidget *pendant = panel.appendView(QStringLiteral("pendant"), none, nullptr);
    // Taken out right after use, before a failing check can leave the function and the factory
    // would stay for later tests.
    ZelViewFactories::setFactory("pendant", nullptr);
    QVERIFY(pendant);
    QCOMPARE(pendant->parentWidget(), &panel);
    // The popup was made with true, which enters it as modal. Once embedded it must be off that
    // list, or it would count as an open dialog while being part of the panel.
    QVERIFY(!m_f->cnc->modalPopups.contains(static_cast<KWidget *>(pendant)));

    QWidget *bar = panel.appendView(QStringLiteral("statusbar"), none, nullptr);
    QVERIFY(qobject_cast<StatusBar *>(bar));
    QCOMPARE(bar->parentWidget(), &panel);
}

// An unknown name gives null and one log text with the name in quotes, and must not leave a
// half-made child in the panel.
void TstZelItemsWidgetButtons::unknownView()
{
    Panel panel;
    QXmlStreamAttributes none;
    LogCapture log;
    QCOMPARE(panel.appendView(QStringLiteral("foo"), none, nullptr), nullptr);
    QVERIFY(log.contains("ZelItemsView::appendView(): Unknown Name: \"foo\""));
    QVERIFY(panel.findChildren<QWidget *>().isEmpty());
}

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after it,
// below.
ZEL_TEST(TstZelItemsWidgetButtons)
#include "tst_zelitemswidget_buttons.moc"
