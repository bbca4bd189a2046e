/*
 * Checks how a panel turns item descriptions into widgets and where it places them. A PanelFixture
 * made before each test supplies the core object and screens. Some tests call one builder directly
 * with an item made by itemWith(), others add items to the fixture and let fillPanel() run the
 * panel's own fill, which picks the items addressed to it and hands them to the builders. Items
 * with a usable position go to the flex layer, a list of records in design units that showFlex()
 * scales to the panel's current size; the rest go to the box layout. Resize timer restarts are
 * collected in a shared list that cleanup() empties.
 */
#include "panelcore.h"

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/numeric.h>
#include <machine/khotdispatcher.h>
#include <machine/zelglobals.h>
#include <screen/gvarsview.h>
#include <screen/kcombobox.h>
#include <screen/koffsetsview.h>
#include <screen/klistbox.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kteachlistbox.h>
#include <screen/qitemwidget.h>
#include <screen/timewidget.h>
#include <screen/zelitemswidget.h>
#include <screen/zelviewfactories.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace
{

using panels::itemWith;
using panels::NamedPanel;
using panels::Panel;

// Looks at direct children, so switches inside nested panels do not count. The list follows
// creation order, which the tests rely on when they take the first or the last switch.
QList<KSvgToggleSwitch *> switchesOf(QWidget &panel)
{
    return panel.findChildren<KSvgToggleSwitch *>(QString(), Qt::FindDirectChildrenOnly);
}

// The first items of the lists of the KComboBox widgets of the panel's box layout, in order.
QStringList comboOrder(ZelItemsWidget &panel)
{
    // Widgets of other classes, spacers and nested layouts are skipped, so the result shows the
    // order of the combo boxes, not their layout index.
    QStringList order;
    for (int i = 0; i < panel.boxLayout->count(); ++i)
        if (auto *box = qobject_cast<KComboBox *>(panel.boxLayout->itemAt(i)->widget()))
            order << box->itemText(0);
    return order;
}

// The restarts of the main window's resize timer, by interval.
QList<int> restarts;
// Installed as the panel's restart hook by the tests that count restarts. It has no object to
// store into, so the list is shared and has to be cleared between tests.
void recordRestart(int ms)
{
    restarts << ms;
}

// Runs the fill at once instead of waiting for the timer. The signal is invoked by name because
// QTimer keeps timeout private to itself. The check covers panels without a name, which have no
// timer.
void fillPanel(ZelItemsWidget &panel)
{
    QVERIFY(panel.fillTimer());
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
}

} // namespace

// The content builders of a panel, its fill from the core object's items and its flex layer.
class TstZelItemsWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parseWidgetAttributes_data();
    void parseWidgetAttributes();
    void addCombobox();
    void mdiComboBox();
    void addListboxAndLabel();
    void switchSize_data();
    void switchSize();
    void switchContainers();
    void switchActions_data();
    void switchActions();
    void namedCoreSwitches();
    void steppingSwitch();
    void unknownSwitchActions();
    void setButtonSkin();
    void classBuilders();
    void fillInListOrder();
    void fillTypes();
    void flexFromItems();
    void flexByNumbers();
    void flexPlacements_data();
    void flexPlacements();
    void flexMaximumSize();
    void flexHiddenAndPlacedTwice();
    void hiddenPanelShownByItsKey_data();
    void hiddenPanelShownByItsKey();
    void resizeTimerRestarts();

private:
    // Made anew for each test, so recorded calls, added items and the engine's MDI state start
    // empty.
    std::unique_ptr<PanelFixture> m_f;
};

void TstZelItemsWidget::cleanup()
{
    // QtTest calls this after a failed test too, so the hook and the list are reset even when a
    // comparison returned early.
    m_f.reset();
    ZelItemsWidget::restartResizeTimer = nullptr;
    restarts.clear();
}

void TstZelItemsWidget::init()
{
    m_f = std::make_unique<PanelFixture>();
    HMITheme = "/";
    // The skin folder used by buttons whose item names no skin base; setButtonSkin() relies on
    // this value.
    ButtonSkinBase = "rect";
}

void TstZelItemsWidget::parseWidgetAttributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QSize>("fixed");
    // Weights are QFont numbers: 50 is normal and 75 is bold. An invalid QSize means that the
    // widget must not get fixed sides.
    QTest::newRow("bold italic") << QStringList{"fontStyle=bold italic"} << 75 << true << 9
                                 << QSize();
    // A widget without a style ends upright in normal weight.
    QTest::newRow("no style") << QStringList{} << 50 << false << 9 << QSize();
    // The style words are matched with their case: "Bold" is not recognised and leaves the weight
    // normal, while "italic" still works.
    QTest::newRow("italic only") << QStringList{"fontStyle=Bold italic"} << 50 << true << 9
                                 << QSize();
    QTest::newRow("size and fixed sides") << QStringList{"fontSize=12", "width=70", "height=30"}
                                          << 50 << false << 12 << QSize(70, 30);
    QTest::newRow("colour codes") << QStringList{"fgColor=##f-panel-test", "bgColor=##b-panel-test"}
                                  << 50 << false << 9 << QSize();
    // None of these values changes anything: the font keeps its 9 pixels and the sides stay free.
    // "0x20" is not taken as hexadecimal.
    QTest::newRow("numbers that do not parse")
        << QStringList{"fontSize=big", "width=0x20", "height=-"} << 50 << false << 9 << QSize();
}

void TstZelItemsWidget::parseWidgetAttributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(int, pixelSize);
    QFETCH(QSize, fixed);
    // The colour table is global. It maps the two codes used by the colour row and is emptied
    // again at the end.
    EnumeratedColors = {{"##f-panel-test", "#123456"}, {"##b-panel-test", "#654321"}};
    Panel panel;
    QWidget widget;
    // The widget starts bold, italic and 9 pixels high. A row without a style therefore proves
    // that both are switched off, and a row without a size that the pixel height is left alone.
    QFont start = widget.font();
    start.setPixelSize(9);
    start.setWeight(75);
    start.setItalic(true);
    widget.setFont(start);
    KXmlItem item = itemWith(attributes);
    panel.parseWidgetAttributes(&widget, &item);
    QCOMPARE(widget.font().weight(), weight);
    QCOMPARE(widget.font().italic(), italic);
    QCOMPARE(widget.font().pixelSize(), pixelSize);
    if (fixed.isValid()) {
        QCOMPARE(widget.minimumSize(), fixed);
        QCOMPARE(widget.maximumSize(), fixed);
    } else {
        QCOMPARE(widget.minimumSize(), QSize(0, 0));
    }
    if (attributes.contains("fgColor=##f-panel-test")) {
        // The checks are spread over the active, disabled and inactive groups, because a colour
        // set for one group alone would be lost when the widget is disabled or its window loses
        // the focus.
        QCOMPARE(widget.palette().color(QPalette::Active, widget.foregroundRole()),
                 QColor("#123456"));
        QCOMPARE(widget.palette().color(QPalette::Disabled, widget.foregroundRole()),
                 QColor("#123456"));
        QCOMPARE(widget.palette().color(QPalette::Inactive, widget.backgroundRole()),
                 QColor("#654321"));
        QVERIFY(widget.autoFillBackground());
    } else {
        QVERIFY(!widget.autoFillBackground());
    }
    // Either argument may be null; the call then has to return without touching anything.
    panel.parseWidgetAttributes(nullptr, &item);
    panel.parseWidgetAttributes(&widget, nullptr);
    EnumeratedColors.clear();
}

void TstZelItemsWidget::addCombobox()
{
    Panel panel;
    auto *layout = new QHBoxLayout;
    // Adding the row to the panel's layout hands over its ownership and lets widgets put into the
    // row become children of the panel.
    panel.boxLayout->addLayout(layout);

    // The text colour has blanks around it, which must not stop it from being read. The background
    // names a code that is in no table.
    KXmlItem combo = itemWith({"type=combobox", "width=120", "height=30", "fontStyle=bold italic",
                               "fontSize=14", "fgColor= #00ff00 ", "bgColor=##no-such-code"});
    QWidget *widget = panel.addCombobox(layout, &combo);
    auto *box = qobject_cast<KomboBox *>(widget);
    QVERIFY(box);
    QCOMPARE(box->parent(), &panel);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), QString(" "));
    // The combo box is made as a child of the panel but not put into the given layout; the input
    // line below is, with stretch 1.
    QCOMPARE(layout->count(), 0);
    QCOMPARE(box->size(), QSize(120, 30));
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    // "bold italic" is neither "bold" nor "italic".
    QVERIFY(!box->font().bold());
    QVERIFY(!box->font().italic());
    QCOMPARE(box->font().pixelSize(), 14);
    QCOMPARE(box->palette().color(box->foregroundRole()), QColor(0, 255, 0));
    // An unknown colour code resolves to black.
    QCOMPARE(box->palette().color(box->backgroundRole()), QColor(0, 0, 0));
    QVERIFY(box->autoFillBackground());

    KXmlItem line = itemWith({"type=inputline", "fontStyle=bold"});
    auto *edit = qobject_cast<QLineEdit *>(panel.addCombobox(layout, &line));
    QVERIFY(edit);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), edit);
    QCOMPARE(layout->stretch(0), 1);
    QVERIFY(edit->font().bold());

    // The builder handles the types combobox and inputline. For another type, or without an item,
    // it returns null and leaves the layout alone.
    KXmlItem other = itemWith({"type=kcombobox"});
    QCOMPARE(panel.addCombobox(layout, &other), nullptr);
    QCOMPARE(panel.addCombobox(layout, nullptr), nullptr);
}

void TstZelItemsWidget::mdiComboBox()
{
    ZelScreenEngine &engine = m_f->screens->engine;
    // This line is added before a box exists. It goes to the history and is not copied into the
    // box made later, whose entries below lack it.
    engine.appendMdiHistory("G0 X0");
    QCOMPARE(engine.mdiHistory(), QStringList{"G0 X0"});
    QVERIFY(!engine.hasMdiComboBox());

    auto panel = std::make_unique<Panel>();
    // The name is what ties this combo box to the engine; the builder registers it while making
    // it.
    KXmlItem item = itemWith({"type=combobox", "name=mdi-nc-line"});
    auto *box = qobject_cast<QComboBox *>(panel->addCombobox(nullptr, &item));
    QVERIFY(box);
    QCOMPARE(engine.mdiComboBox(), box);
    QVERIFY(engine.hasMdiComboBox());
    engine.appendMdiHistory("G1 X5");
    QCOMPARE(engine.mdiComboEntries(), (QStringList{" ", "G1 X5"}));
    QCOMPARE(engine.mdiComboText(), QString("G1 X5"));
    // Going back to the blank entry first makes the selection of the last entry visible as a
    // change from 0 to 1. The run below needs that entry selected, as it takes the box's current
    // text.
    box->setCurrentIndex(0);
    engine.mdiComboSelectLast();
    QCOMPARE(box->currentIndex(), 1);
    // The MDI run takes the box's line.
    m_f->cnc->mdiPlay();
    QCOMPARE(m_f->cnc->calls, QStringList{"run G1 X5"});

    // Destroying the panel destroys its box, and the engine must notice: it reports no box and an
    // empty text instead of using a dangling pointer.
    panel.reset();
    QVERIFY(!engine.hasMdiComboBox());
    QCOMPARE(engine.mdiComboText(), QString());
}

void TstZelItemsWidget::addListboxAndLabel()
{
    Panel panel;
    // The name decides the class: "teach-list" gives a KTeachListBox, other names such as "points"
    // a plain KListBox.
    KXmlItem teach = itemWith({"name=teach-list", "height=50"});
    KXmlItem plain = itemWith({"name=points"});
    LogCapture log;
    KListBox *teachBox = panel.addListbox(nullptr, &teach);
    QVERIFY(qobject_cast<KTeachListBox *>(teachBox));
    // The box keeps the address of the item it was given, not a copy.
    QCOMPARE(teachBox->item, &teach);
    QCOMPARE(teachBox->height(), 50);
    KListBox *plainBox = panel.addListbox(nullptr, &plain);
    QVERIFY(!qobject_cast<KTeachListBox *>(plainBox));
    QVERIFY(log.contains("addListBox"));

    KXmlItem message = itemWith({}, "Feed");
    QLabel *label = panel.addLabel(&message);
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Feed"));
    QCOMPARE(label->parent(), &panel);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // Without a message text there is nothing to show, so null is returned and callers have to
    // expect it.
    KXmlItem silent = itemWith({});
    QCOMPARE(panel.addLabel(&silent), nullptr);
}

void TstZelItemsWidget::switchSize_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QSize>("size");
    // The height counts when set; the width comes from "width", or else from "displayWidth". With
    // one side missing the switch is square, and with neither it is 16 by 16.
    QTest::newRow("height and width") << QStringList{"height=30", "width=50"} << QSize(50, 30);
    QTest::newRow("height and display width")
        << QStringList{"height=30", "displayWidth=70"} << QSize(70, 30);
    QTest::newRow("height alone") << QStringList{"height=30"} << QSize(30, 30);
    // "width" wins over "displayWidth", so the square has sides of 40 and not 70.
    QTest::newRow("width alone") << QStringList{"width=40", "displayWidth=70"} << QSize(40, 40);
    QTest::newRow("display width alone") << QStringList{"displayWidth=24"} << QSize(24, 24);
    QTest::newRow("none") << QStringList{} << QSize(16, 16);
    // A height that is set but does not parse still counts as set and gives 0. It is not replaced
    // by the width, so the size is 50 by 0.
    QTest::newRow("set but no number") << QStringList{"height=x", "width=50"} << QSize(50, 0);
}

void TstZelItemsWidget::switchSize()
{
    QFETCH(QStringList, attributes);
    QFETCH(QSize, size);
    Panel panel;
    KXmlItem item = itemWith(attributes + QStringList{"action=cnc-gvariable-7"});
    panel.addToggleSwitch(nullptr, &item);
    const QList<KSvgToggleSwitch *> switches = switchesOf(panel);
    QCOMPARE(switches.size(), 1);
    // Equal minimum and maximum sizes mean that the layout cannot stretch or squeeze the switch.
    QCOMPARE(switches[0]->minimumSize(), size);
    QCOMPARE(switches[0]->maximumSize(), size);
}

void TstZelItemsWidget::switchContainers()
{
    // Two actions around an empty part: two switches in a row of their own.
    Panel two;
    // The action list is split at semicolons and the empty part between them is dropped, which
    // leaves two switches rather than three.
    KXmlItem pair = itemWith({"action=cnc-gvariable-7;;cnc-gvariable-8"});
    two.addToggleSwitch(nullptr, &pair);
    QCOMPARE(switchesOf(two).size(), 2);
    // The panel's layout holds one entry, the row, and the two switches sit inside it.
    QCOMPARE(two.boxLayout->count(), 1);
    auto *row = qobject_cast<QHBoxLayout *>(two.boxLayout->itemAt(0)->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 2);
    QCOMPARE(row->spacing(), 0);
    QCOMPARE(row->contentsMargins(), QMargins(1, 1, 1, 1));
    QCOMPARE(two.boxLayout->stretch(0), 0);

    // No action with a message: the empty container is still added.
    Panel none;
    // The orientation picks the container class, here a vertical one. The message is not shown,
    // since a label is made only next to a switch.
    KXmlItem silent = itemWith({"orientation=vertical"}, "Coolant");
    none.addToggleSwitch(nullptr, &silent);
    QCOMPARE(switchesOf(none).size(), 0);
    QCOMPARE(none.boxLayout->count(), 1);
    auto *column = qobject_cast<QVBoxLayout *>(none.boxLayout->itemAt(0)->layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 0);

    // A message and one action: the label (stretch 1), then the switch (stretch 0).
    Panel labelled;
    KXmlItem one = itemWith({"action=cnc-gvariable-7"}, "Mist");
    labelled.addToggleSwitch(nullptr, &one);
    auto *box = qobject_cast<QBoxLayout *>(labelled.boxLayout->itemAt(0)->layout());
    QVERIFY(box);
    QCOMPARE(box->count(), 2);
    auto *label = qobject_cast<QLabel *>(box->itemAt(0)->widget());
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Mist"));
    // The label takes the spare room and pushes the switch to the edge at its fixed size.
    QCOMPARE(box->stretch(0), 1);
    QVERIFY(qobject_cast<KSvgToggleSwitch *>(box->itemAt(1)->widget()));
    QCOMPARE(box->stretch(1), 0);

    // One action without a message goes straight into the panel's layout.
    Panel bare;
    KXmlItem plain = itemWith({"action=cnc-gvariable-7"});
    bare.addToggleSwitch(nullptr, &plain);
    QCOMPARE(bare.boxLayout->count(), 1);
    QVERIFY(qobject_cast<KSvgToggleSwitch *>(bare.boxLayout->itemAt(0)->widget()));

    // A position: every switch in the flex layer at that place, none in the box layout.
    Panel flex;
    // This is the design size, so positions and sizes in the item equal pixels and the comparison
    // below needs no scaling.
    flex.resize(1024, 768);
    KXmlItem placed = itemWith({"position=10;20", "width=30", "height=20", "message=x",
                                "action=cnc-gvariable-1;cnc-gvariable-2;cnc-gvariable-3"},
                               "Placed");
    flex.addToggleSwitch(nullptr, &placed);
    const QList<KSvgToggleSwitch *> switches = switchesOf(flex);
    QCOMPARE(switches.size(), 3);
    // With a position the container and the label are left out, although this item has a message
    // both as an attribute and as text.
    QCOMPARE(flex.boxLayout->count(), 0);
    QCOMPARE(flex.flexList().size(), 3);
    for (KSvgToggleSwitch *s : switches)
        QCOMPARE(s->geometry(), QRect(10, 20, 30, 20));
    QCOMPARE(flex.findChildren<QLabel *>().size(), 0);
}

void TstZelItemsWidget::switchActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("calls");
    // The dispatcher's switch runs the second alternative when switched on; one alternative
    // runs nothing.
    QTest::newRow("plc-run") << "plc-run:OFF/0:ON/1"
                             << "" << QStringList{"plc ON 1"};
    QTest::newRow("direct-plc") << "direct-plc:M71"
                                << "" << QStringList{"dispatcher"};
    QTest::newRow("zeldev-var") << "zeldev-var:1/2/3"
                                << "" << QStringList{"dispatcher"};
    // Switching on takes the second alternative, "G0 X2;M5". The semicolon belongs to the program
    // here and does not split the action into two switches; the recorder shows it as a bar.
    QTest::newRow("direct-run") << "direct-run:G0 X1:G0 X2;M5"
                                << "" << QStringList{"run G0 X2|M5"};
    // The switch itself adds its new state to the data, so "a/b" becomes "a/b/1". No dispatcher is
    // involved, unlike in the rows above.
    QTest::newRow("multidev") << "multidev-plc-run:a/b"
                              << "a/b" << QStringList{"multidev a/b/1"};
    // From here on the rows keep their target in the switch data; toggling them makes no recorded
    // call and needs no dispatcher.
    QTest::newRow("cnc-variable number") << "cnc-variable-5"
                                         << "5" << QStringList{};
    QTest::newRow("cnc-variable colon") << "cnc-variable:5/1/0"
                                        << "5/1/0" << QStringList{};
    QTest::newRow("direct-set-cnc-var") << "direct-set-cnc-var:5/1/0"
                                        << "5/1/0" << QStringList{};
    QTest::newRow("gvariable dash") << "cnc-gvariable-7"
                                    << "7" << QStringList{};
    QTest::newRow("gvariable colon") << "cnc-gvariable:7"
                                     << "7" << QStringList{};
    QTest::newRow("item-toggle") << "item-toggle:cnc-x:1:0"
                                 << "cnc-x:1:0" << QStringList{};
}

void TstZelItemsWidget::switchActions()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QStringList, calls);
    Panel panel;
    KXmlItem item = itemWith({"action=" + action});
    panel.addToggleSwitch(nullptr, &item);
    // value(0) yields null when no switch was made, so the next line fails cleanly instead of
    // reading past the list.
    KSvgToggleSwitch *button = switchesOf(panel).value(0);
    QVERIFY(button);
    QCOMPARE(button->switchData, data);
    // "dispatcher": the item's dispatcher is made, and the switch runs nothing through it.
    const bool dispatched = !calls.isEmpty() && !calls[0].startsWith("multidev");
    QCOMPARE(m_f->cnc->hotDispatchers.size(), dispatched ? 1 : 0);
    if (dispatched)
        QCOMPARE(m_f->cnc->hotDispatchers[0]->item, &item);
    if (calls == QStringList{"dispatcher"})
        calls.clear();
    // The switch starts off, so one toggle switches it on.
    button->toggle();
    QCOMPARE(m_f->cnc->calls, calls);
}

void TstZelItemsWidget::namedCoreSwitches()
{
    PanelCore &cnc = *m_f->cnc;
    Panel panel;
    // Builds one switch for an action and returns it; being the newest child, it is the last in
    // the list.
    auto make = [&](const QString &action, const QStringList &more = {}) {
        KXmlItem item = itemWith(QStringList{"action=" + action} + more);
        panel.addToggleSwitch(nullptr, &item);
        return switchesOf(panel).last();
    };
    // Coolant and flood reach the same core slot.
    KSvgToggleSwitch *coolant = make("toggle-button-coolant");
    KSvgToggleSwitch *flood = make("toggle-button-flood");
    // The first toggle turned the shared slot on with M08, so toggling the other switch turns it
    // off with M09, although that switch was itself never on.
    coolant->toggle();
    flood->toggle();
    QCOMPARE(cnc.calls, (QStringList{"plc M08 0", "plc M09 0"}));
    // Both switches register under the same name, and the one made later replaces the earlier one.
    QCOMPARE(cnc.toggleControls.value("flood"), flood);

    // Emptied so that the next comparison starts with the spindle calls and not with the coolant
    // ones.
    cnc.calls.clear();
    KSvgToggleSwitch *spindle = make("toggle-button-spindle");
    spindle->toggle();
    // The second toggle stops the spindle, so the counter-clockwise switch below begins from a
    // stopped spindle and sends its own start code.
    spindle->toggle();
    make("toggle-button-ccw-spindle")->toggle();
    make("toggle-button-mist")->toggle();
    QCOMPARE(cnc.calls,
             (QStringList{"plc M03 #5524", "plc M05 #5524", "plc M04 #5524", "plc M07 0"}));

    QCOMPARE(cnc.coordinatesFlag, 0);
    KSvgToggleSwitch *coordinates = make("toggle-button-coordinates");
    coordinates->toggle();
    QCOMPARE(cnc.coordinatesFlag, 1);
    coordinates->toggle();
    QCOMPARE(cnc.coordinatesFlag, 0);
    QCOMPARE(cnc.toggleControls.value("coordinates"), coordinates);

    // The jog switch starts as jogging is at that moment.
    cnc.jogEnableFlag = 1;
    // The flag is read when the switch is made. Setting it to 0 afterwards and making a second
    // switch shows that the state is not a fixed default.
    QVERIFY(make("toggle-button-jog-enable")->isChecked());
    cnc.jogEnableFlag = 0;
    KSvgToggleSwitch *jog = make("toggle-button-jog-enable");
    QVERIFY(!jog->isChecked());
    jog->toggle();
    QCOMPARE(cnc.jogEnableFlag, 1);

    KSvgToggleSwitch *simulation = make("cnc-mode-cutting-ignore");
    simulation->toggle();
    // This mode is kept as a number in the core's variables, not as a flag or a call, so it is
    // read back from there.
    QCOMPARE(cnc.getFVariable(5528), 1.0);

    // A hot key binds the item to its switch.
    KXmlItem hot = itemWith({"action=toggle-button-mist", "hotkey=F5"});
    panel.addToggleSwitch(nullptr, &hot);
    QCOMPARE(hot.Widget, switchesOf(panel).last());
}

void TstZelItemsWidget::steppingSwitch()
{
    PanelCore &cnc = *m_f->cnc;
    // The variable's item has to exist before the click, because the step and the limits are taken
    // from it.
    KXmlItem *variable = cnc.addItem(QStringLiteral("cnc-variable-5"), 2.0);
    QVERIFY(variable);
    variable->Minimum = 0;
    variable->Maximum = 10;
    variable->Step = 0.5;
    Panel panel;
    KXmlItem inc = itemWith({"action=cnc-variable-5-inc"});
    KXmlItem dec = itemWith({"action=cnc-variable-5-dec"});
    panel.addToggleSwitch(nullptr, &inc);
    panel.addToggleSwitch(nullptr, &dec);
    const QList<KSvgToggleSwitch *> switches = switchesOf(panel);
    QCOMPARE(switches.size(), 2);
    for (KSvgToggleSwitch *s : switches) {
        // The "-inc" or "-dec" ending is cut off, so both switches name the same variable and
        // differ in direction alone. Auto-repeat lets a held switch keep stepping.
        QCOMPARE(s->switchData, QString("cnc-variable-5"));
        QVERIFY(s->autoRepeat());
    }
    // A real click is used rather than toggle(), as these switches act like push buttons. One step
    // up gives 2.0 + 0.5 = 2.5, and two steps down give 1.5.
    QTest::mouseClick(switches[0], Qt::LeftButton);
    QCOMPARE(variable->Value, 2.5);
    QTest::mouseClick(switches[1], Qt::LeftButton);
    QTest::mouseClick(switches[1], Qt::LeftButton);
    QCOMPARE(variable->Value, 1.5);
}

void TstZelItemsWidget::unknownSwitchActions()
{
    Panel panel;
    LogCapture log;
    // One action has an unknown prefix and the other an unknown name after a known prefix. They
    // take different branches with different log lines, but each still gets a switch.
    KXmlItem unknown = itemWith({"action=nowhere:1;toggle-button-turbo"});
    panel.addToggleSwitch(nullptr, &unknown);
    QCOMPARE(switchesOf(panel).size(), 2);
    QVERIFY(log.contains("toggle-button: Unknown Action:"));
    QVERIFY(log.contains("nowhere:1"));
    QVERIFY(log.contains("Error: Unknown ToggleButton Action:"));
    QVERIFY(log.contains("turbo"));
    // An unknown name must not be registered, or the core would hold a control it has no use for.
    QVERIFY(m_f->cnc->toggleControls.isEmpty());
}

void TstZelItemsWidget::setButtonSkin()
{
    Panel panel;
    KSvgButton button(&panel, nullptr);
    button.setSkin("arrow-up", false);
    const QString skin = button.getSkin();
    const QString folder = button.normalPicture()->skinName();
    QVERIFY(folder.contains("rect"));
    // A null name and the word "empty" both mean no change. They return before the item is needed,
    // so null is accepted for it here.
    for (const QString &name : {QString(), QString("empty")}) {
        panel.setButtonSkin(&button, name, nullptr);
        QCOMPARE(button.getSkin(), skin);
    }

    // The item's own skin base takes precedence over the global one for this call.
    KXmlItem based = itemWith({"skinbase=round"});
    panel.setButtonSkin(&button, "arrow-down", &based);
    QCOMPARE(button.getSkin(), QString("arrow-down"));
    QVERIFY2(button.normalPicture()->skinName().contains("round"),
             qPrintable(button.normalPicture()->skinName()));

    KXmlItem plain = itemWith({});
    // Coming after the "round" button, this shows that the base is chosen anew for each call:
    // without a skinbase the global "rect" applies again.
    panel.setButtonSkin(&button, "arrow-left", &plain);
    QCOMPARE(button.getSkin(), QString("arrow-left"));
    QVERIFY(button.normalPicture()->skinName().contains("rect"));
}

void TstZelItemsWidget::classBuilders()
{
    Panel panel;
    KXmlItem item = itemWith({"width=90", "fontStyle=bold", "list=a;b"});
    KComboBox *box = panel.addKombobox(nullptr, &item);
    QCOMPARE(box->parent(), &panel);
    QCOMPARE(box->item, &item);
    // The list attribute is split at semicolons into the entries "a" and "b".
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->width(), 90);
    QVERIFY(box->font().bold());

    // The torch view is made by a registered factory. With none registered the builder returns
    // null.
    QCOMPARE(panel.addTorchview(nullptr, &item), nullptr);
    KXmlItem *seen = nullptr;
    // The lambda refers to a local variable of this test, so the factory is removed right after
    // its single use and cannot be called once that variable is gone.
    ZelViewFactories::setFactory("torchview",
                                 [&](QWidget *parent, QXmlStreamAttributes &, KXmlItem *it) {
                                     seen = it;
                                     return new QWidget(parent);
                                 });
    QWidget *torch = panel.addTorchview(nullptr, &item);
    ZelViewFactories::setFactory("torchview", nullptr);
    QVERIFY(torch);
    QCOMPARE(torch->parent(), &panel);
    QCOMPARE(seen, &item);
    // The builder applies width and font to whatever the factory returned, so a factory need not
    // read those attributes.
    QCOMPARE(torch->width(), 90);
    QVERIFY(torch->font().bold());
    // Building and placing are separate steps: the builders called so far left the box layout
    // empty, and addWidget() does the placing. A null widget is ignored there, so a builder's
    // result can be passed on unchecked.
    QCOMPARE(panel.boxLayout->count(), 0);
    panel.addWidget(torch, 2);
    panel.addWidget(nullptr, 1);
    QCOMPARE(panel.boxLayout->count(), 1);
    QCOMPARE(panel.boxLayout->stretch(0), 2);
    QWidget *clock = panel.addTimeView(nullptr, &item);
    QVERIFY(qobject_cast<TimeWidget *>(clock));
    QCOMPARE(clock->parent(), &panel);
    QCOMPARE(clock->width(), 90);
    QWidget *vars = panel.addVarsview(nullptr, &item);
    QWidget *offsets = panel.addOffsetsview(nullptr, &item);
    QVERIFY(qobject_cast<GVarsView *>(vars));
    QVERIFY(qobject_cast<KOffsetsView *>(offsets));
    for (QWidget *view : {vars, offsets}) {
        QCOMPARE(view->parent(), &panel);
        QCOMPARE(view->width(), 90);
        QVERIFY(view->font().bold());
    }
}

void TstZelItemsWidget::fillInListOrder()
{
    // An item belongs to a panel when "widget-name" or "where" equals the panel's name. The fourth
    // item names q in one and p in the other and is built in both; the fifth names "P", which
    // matches neither panel because case counts.
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=1"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=q", "list=x"});
    m_f->addScreenItem({"type=kcombobox", "where=p", "list=2"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=q", "where=p", "list=3"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=P", "list=y"});
    NamedPanel panel("p");
    NamedPanel other("q");
    // The fill is put off by a one-shot timer started with the panel. Until it fires the panel is
    // empty, as the count below shows.
    QVERIFY(panel.fillTimer()->isSingleShot());
    QCOMPARE(panel.fillTimer()->interval(), 100);
    QVERIFY(panel.fillTimer()->isActive());
    QCOMPARE(panel.boxLayout->count(), 0);
    fillPanel(panel);
    fillPanel(other);
    QCOMPARE(comboOrder(panel), (QStringList{"1", "2", "3"}));
    QCOMPARE(comboOrder(other), (QStringList{"x", "3"}));

    // A panel without a name builds nothing.
    ZelItemsWidget unnamed;
    // Without a name there is nothing to match items against, so no timer is made and a direct
    // call just logs.
    QCOMPARE(unnamed.fillTimer(), nullptr);
    LogCapture log;
    unnamed.fill();
    QVERIFY(log.contains("Widget Name is Empty. Cannot find any iteml to add into"));
}

void TstZelItemsWidget::fillTypes()
{
    // The number after the slash is the stretch of the spacer; text that is no number gives a
    // spacer with stretch 0.
    m_f->addScreenItem({"type=stretch/3", "widget-name=p"});
    m_f->addScreenItem({"type=stretch/x", "widget-name=p"});
    m_f->addScreenItem({"type=button", "widget-name=p", "action=go"});
    m_f->addScreenItem({"type=inputline", "widget-name=p"});
    m_f->addScreenItem({"type=toggle-switch", "widget-name=p", "action=cnc-gvariable-7"});
    m_f->addScreenItem({"type=klistbox", "widget-name=p", "name=teach-list"});
    // This type is known as an item but not to the fill, so it ends in the log. The info and
    // torchview items below also add nothing, but without a log line.
    m_f->addScreenItem({"type=3dview", "widget-name=p", "name=solid"});
    m_f->addScreenItem({"type=info", "widget-name=p"});
    m_f->addScreenItem({"type=torchview", "widget-name=p"});
    m_f->addScreenItem({"type=label", "widget-name=p"}, "Thickness");
    NamedPanel panel("p");
    LogCapture log;
    fillPanel(panel);
    QBoxLayout *box = panel.boxLayout;
    // Ten items leave six entries: two spacers, the input line, the switch, the list box and the
    // label.
    QCOMPARE(box->count(), 6);
    QVERIFY(box->itemAt(0)->spacerItem());
    QCOMPARE(box->stretch(0), 3);
    QVERIFY(box->itemAt(1)->spacerItem());
    QCOMPARE(box->stretch(1), 0);
    // The button waits for its action binding and is gone; the input line keeps stretch 1.
    QCOMPARE(panel.findChildren<KSvgButton *>().size(), 0);
    QVERIFY(qobject_cast<QLineEdit *>(box->itemAt(2)->widget()));
    QCOMPARE(box->stretch(2), 1);
    QVERIFY(qobject_cast<KSvgToggleSwitch *>(box->itemAt(3)->widget()));
    QVERIFY(qobject_cast<KTeachListBox *>(box->itemAt(4)->widget()));
    QVERIFY(log.contains("KXmlItem::show_klistbox:  QWidget* w=addListbox(layout,it);"));
    auto *text = qobject_cast<QLabel *>(box->itemAt(5)->widget());
    QVERIFY(text);
    QCOMPARE(text->text(), QString("Thickness"));
    // Exactly one line, so the other items that built nothing were not reported as unknown.
    QCOMPARE(log.count("ZelItemsWidget::fill(): Unknown Show_Type:"), 1);
    QVERIFY(log.lines().filter("Unknown Show_Type:").value(0).contains("25"));
    QVERIFY(log.lines().filter("Unknown Show_Type:").value(0).contains("solid"));
}

void TstZelItemsWidget::flexFromItems()
{
    // The main window's size, used for centring; it differs from the panel's size so that the two
    // cannot be mixed up below.
    m_f->screens->container.size = QSize(1280, 800);
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=placed", "position=100;50",
                        "width=200", "height=40"});
    // A position needs exactly two parts. This item is refused by the flex layer and falls back to
    // the box layout, as does the one without a width.
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=four parts", "name=four",
                        "position=100;50;200;40", "width=200", "height=40"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=display width", "position=10;10",
                        "displayWidth=120", "height=30"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=no width", "name=narrow",
                        "position=10;10", "height=30"});
    m_f->addScreenItem({"type=kcombobox", "widget-name=p", "list=centred", "position=-1;0",
                        "width=200", "height=40", "hidden=yes"});
    NamedPanel panel("p");
    // Twice the design size of 1024 by 768, so scaled values are double those in the items.
    panel.resize(2048, 1536);
    LogCapture log;
    fillPanel(panel);

    QCOMPARE(comboOrder(panel), (QStringList{"four parts", "no width"}));
    QVERIFY(log.contains(": wrong position given:"));
    QVERIFY(log.lines().filter(": wrong position given:").value(0).contains("four"));
    QVERIFY(log.contains(": wrong width format:"));
    QVERIFY(log.lines().filter(": wrong width format:").value(0).contains("narrow"));
    const QList<FlexItem> &records = panel.flexList();
    QCOMPARE(records.size(), 3);
    QWidget *placed = records[0].widget;
    // 100;50 with 200 by 40 becomes 200, 100, 400 and 80 at factor 2.
    QCOMPARE(placed->geometry(), QRect(200, 100, 400, 80));
    QVERIFY(!placed->isHidden());
    int x = 0, y = 0, w = 0, h = 0;
    // getFlexData() returns the stored design units, here with the display width in place of the
    // missing width, and not the doubled pixels.
    QVERIFY(panel.getFlexData(records[1].widget, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(10, 10, 120, 30));

    // x = -1: at iround(-sx) first, centred in the main window from the next layout on.
    QWidget *centred = records[2].widget;
    QCOMPARE(centred->pos(), QPoint(-2, 0));
    QVERIFY(centred->isHidden());
    // The layout pass places a hidden child as well: 400 pixels wide in a window of 1280 gives x =
    // 440, while the child remains hidden.
    panel.showFlex();
    QCOMPARE(centred->geometry(), QRect((1280 - 400) / 2, 0, 400, 80));

    // A resize of the shown panel lays the layer out again; the hidden child stays hidden.
    panel.show();
    panel.resize(1024, 768);
    QCOMPARE(placed->geometry(), QRect(100, 50, 200, 40));
    QVERIFY(placed->isVisible());
    QVERIFY(!centred->isVisible());
}

void TstZelItemsWidget::flexByNumbers()
{
    Panel panel;
    // Half the design size, so design units are halved.
    panel.resize(512, 384);
    // Children on the stack are declared after their panel. They are destroyed first and leave it,
    // so the panel does not delete them a second time.
    QWidget a(&panel);
    QWidget never(&panel);
    QVERIFY(!panel.putFlexWidget(nullptr, 0, 0, 10, 10, false));
    // A zero height is accepted. The call moves the widget to 50;20 at once and leaves its size to
    // the next layout.
    QVERIFY(panel.putFlexWidget(&a, 100, 40, 200, 0, true));
    QCOMPARE(a.pos(), QPoint(50, 20));
    QVERIFY(a.isHidden());
    // Placed again: the record takes the new values.
    QVERIFY(panel.putFlexWidget(&a, 200, 40, 100, 60, false));
    QCOMPARE(panel.flexList().size(), 1);
    QCOMPARE(a.pos(), QPoint(100, 20));
    // The size follows here: 100 by 60 design units become 50 by 30 pixels.
    panel.showFlex();
    QCOMPARE(a.geometry(), QRect(100, 20, 50, 30));

    // A zero design size hides at the next layout.
    QWidget flat(&panel);
    flat.show();
    panel.putFlexWidget(&flat, 0, 0, 0, 10, false);
    panel.showFlex();
    QVERIFY(flat.isHidden());

    // A nested panel is designed in the size it is given and laid out with its parent.
    ZelItemsWidget *inner = new ZelItemsWidget(&panel);
    QVERIFY(panel.putFlexWidget(inner, 0, 0, 300, 200, false));
    // Placing a panel inside another makes the given size its own design size, so its children are
    // measured in those 300 by 200 units.
    QCOMPARE(inner->baseWidth, 300);
    QCOMPARE(inner->baseHeight, 200);
    QWidget deep(inner);
    inner->putFlexWidget(&deep, 150, 100, 150, 100, false);
    panel.showFlex();
    // The inner panel shrinks to half its design size, and its child is then halved in turn:
    // 150;100 with 150 by 100 becomes 75;50 with 75 by 50.
    QCOMPARE(inner->size(), QSize(150, 100));
    QCOMPARE(deep.geometry(), QRect(75, 50, 75, 50));

    QVERIFY(!panel.removeFlexWidget(&never));
    // Values no record would hold, to show that a failed lookup leaves the caller's variables as
    // they were.
    int x = -5, y = -5, w = -5, h = -5;
    QVERIFY(!panel.getFlexData(&never, x, y, w, h));
    QCOMPARE(x, -5);
    QVERIFY(panel.removeFlexWidget(&a));
    QVERIFY(!panel.removeFlexWidget(&a));

    // A row container takes part in its owner's layer.
    QItemWidget row(&panel);
    QCOMPARE(row.parentPanel, &panel);
    // The addresses are compared: the row hands out its owner's list and keeps none of its own.
    QCOMPARE(&row.flexList(), &panel.flexList());
}

void TstZelItemsWidget::flexPlacements_data()
{
    QTest::addColumn<QStringList>("attributes");
    // Null: refused.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("debug");
    // On a panel of 512 x 384 designed for 1024 x 768.
    QTest::newRow("halved") << QStringList{"position=100;50", "width=200", "height=40"}
                            << QRect(50, 25, 100, 20) << QString();
    // Halved, the values are 0.5, 1.5, 1.5 and 2.5, which round to 1, 2, 2 and 3. Rounding to even
    // would give 0 for the first and 2 for the last.
    QTest::newRow("halves away from zero")
        << QStringList{"position=1;3", "width=3", "height=5"} << QRect(1, 2, 2, 3) << QString();
    QTest::newRow("display width") << QStringList{"position=10;10", "displayWidth=120", "height=30"}
                                   << QRect(5, 5, 60, 15) << QString();
    QTest::newRow("width before display width")
        << QStringList{"position=10;10", "width=20", "displayWidth=120", "height=30"}
        << QRect(5, 5, 10, 15) << QString();
    // An item without a position is an ordinary box layout item, so it is refused without a log
    // line. The refusals below are mistakes in the item and are logged.
    QTest::newRow("no position") << QStringList{"width=20", "height=30"} << QRect() << QString();
    QTest::newRow("three parts") << QStringList{"position=1;2;3", "width=20", "height=30"}
                                 << QRect() << ": wrong position given:";
    QTest::newRow("empty second part") << QStringList{"position=100;", "width=20", "height=30"}
                                       << QRect() << ": wrong position given:";
    QTest::newRow("position not numbers") << QStringList{"position=a;1", "width=20", "height=30"}
                                          << QRect() << ": wrong position given:";
    QTest::newRow("both widths empty") << QStringList{"position=1;1", "height=30"} << QRect()
                                       << ": wrong width format:";
    QTest::newRow("width not a number") << QStringList{"position=1;1", "width=wide", "height=30"}
                                        << QRect() << ": wrong width format:";
    // "displayHeight" does not stand in for a missing height, whereas "displayWidth" does for a
    // missing width.
    QTest::newRow("no height") << QStringList{"position=1;1", "width=20", "displayHeight=30"}
                               << QRect() << ": wrong height format:";
}

void TstZelItemsWidget::flexPlacements()
{
    QFETCH(QStringList, attributes);
    QFETCH(QRect, geometry);
    QFETCH(QString, debug);
    ZelItemsWidget::restartResizeTimer = recordRestart;
    Panel panel;
    panel.resize(512, 384);
    auto *child = new QWidget(&panel);
    // The name is added so that the log line can be traced to this item; the list is the row's own
    // copy.
    KXmlItem item = itemWith(attributes << "name=probe");
    LogCapture log;
    const bool placed = panel.putFlexWidget(child, &item);
    // The timer is restarted once per call, also when the placement is refused.
    QCOMPARE(restarts, QList<int>{500});
    QCOMPARE(placed, !geometry.isNull());
    if (placed) {
        QCOMPARE(child->geometry(), geometry);
        // The size is fixed on both sides, so nothing but the flex layer can change it.
        QCOMPARE(child->minimumSize(), geometry.size());
        QCOMPARE(child->maximumSize(), geometry.size());
        QCOMPARE(panel.flexList().size(), 1);
        // Laid out again at the same size, it stays.
        panel.showFlex();
        QCOMPARE(child->geometry(), geometry);
    } else {
        QVERIFY(panel.flexList().isEmpty());
    }
    if (debug.isEmpty()) {
        QVERIFY(!log.contains("Item->Name:"));
    } else {
        QCOMPARE(log.count(debug), 1);
        QVERIFY(log.lines().filter(debug).value(0).contains("probe"));
    }
}

void TstZelItemsWidget::flexMaximumSize()
{
    Panel panel;
    // The width differs from half the design width on purpose: "max" has to give the panel's 600
    // pixels, not a scaled number.
    panel.resize(600, 384);
    auto *child = new QWidget(&panel);
    KXmlItem item = itemWith({"position=0;10", "width=max", "height=40"});
    QVERIFY(panel.putFlexWidget(child, &item));
    QCOMPARE(child->width(), 600);
    // 40 * 384 / 768 = 20, so the height is still scaled while the width is not.
    QCOMPARE(child->height(), iround(40 * 384 / 768.0));
    QVERIFY(panel.flexList().first().maxWidth);
    QVERIFY(!panel.flexList().first().maxHeight);
    panel.show();
    panel.resize(900, 768);
    // The width follows the panel to 900 and the height reaches its design value, since 768 is the
    // design height. The y position is scaled like the height.
    QCOMPARE(child->geometry(), QRect(0, 10, 900, 40));

    // Both sides at the panel's.
    auto *full = new QWidget(&panel);
    KXmlItem both = itemWith({"position=0;0", "width=max", "height=max"});
    QVERIFY(panel.putFlexWidget(full, &both));
    QCOMPARE(full->size(), QSize(900, 768));
    panel.resize(300, 200);
    // With both sides at "max" the child covers the panel at each size, whatever the ratio of the
    // sides.
    QCOMPARE(full->size(), QSize(300, 200));
}

void TstZelItemsWidget::flexHiddenAndPlacedTwice()
{
    Panel panel;
    panel.resize(1024, 768);
    panel.show();
    auto *hidden = new QWidget(&panel);
    KXmlItem hiddenItem = itemWith({"position=10;10", "width=20", "height=20", "hidden=yes"});
    QVERIFY(panel.putFlexWidget(hidden, &hiddenItem));
    QCOMPARE(panel.flexList().size(), 1);
    // The panel is already shown, so the child would be visible if its "hidden" attribute were
    // ignored. The layout pass must respect it too.
    QVERIFY(!hidden->isVisible());
    panel.showFlex();
    QVERIFY(!hidden->isVisible());
    QCOMPARE(hidden->geometry(), QRect(10, 10, 20, 20));

    auto *twice = new QWidget(&panel);
    KXmlItem first = itemWith({"position=100;100", "width=50", "height=50", "hidden=1"});
    KXmlItem second = itemWith({"position=200;300", "width=60", "height=70", "hidden=no"});
    QVERIFY(panel.putFlexWidget(twice, &first));
    // Placing by item adds a second record for the same widget, unlike placing by numbers, which
    // changes the existing one. The later call also decides the visibility.
    QVERIFY(panel.putFlexWidget(twice, &second));
    QCOMPARE(panel.flexList().size(), 3);
    QVERIFY(twice->isVisible());
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(panel.getFlexData(twice, x, y, w, h));
    // Lookup returns the oldest record. Removal takes that one as well, so the second placement
    // shows up once the first is gone.
    QCOMPARE(QRect(x, y, w, h), QRect(100, 100, 50, 50));
    QVERIFY(panel.removeFlexWidget(twice));
    QCOMPARE(panel.flexList().size(), 2);
    QVERIFY(panel.getFlexData(twice, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(200, 300, 60, 70));
    // The widget itself stays as it is.
    QVERIFY(twice->isVisible());
    QCOMPARE(twice->parentWidget(), &panel);
    QVERIFY(panel.removeFlexWidget(twice));
    QVERIFY(!panel.removeFlexWidget(twice));
    QCOMPARE(panel.flexList().size(), 1);
}

// A panel hidden in a screen layout until its key shows it: the layout gives it the room its
// view takes, whatever the panel's stretch, and a view the panel hid while it had no room (a
// layout pass of the hidden panel at no height) shows again with it.
void TstZelItemsWidget::hiddenPanelShownByItsKey_data()
{
    // The panel's stretch in the host column, and whether the panel is laid out at zero height
    // before its key shows it.
    QTest::addColumn<int>("stretch");
    QTest::addColumn<bool>("collapsedFirst");
    QTest::newRow("stretch 0") << 0 << false;
    QTest::newRow("stretch 0, laid out at no room first") << 0 << true;
    QTest::newRow("stretch 1, laid out at no room first") << 1 << true;
}

void TstZelItemsWidget::hiddenPanelShownByItsKey()
{
    QFETCH(int, stretch);
    QFETCH(bool, collapsedFirst);
    // The view: 760 x 100 design units at 10;10 of a panel designed 780 x 120.
    m_f->addScreenItem({"type=kcombobox", "widget-name=strip", "list=view", "position=10;10",
                        "width=760", "height=100"});
    QWidget host;
    host.resize(800, 600);
    auto *column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    // A filler with stretch 3 competes for the height. A panel with stretch 0 gets its room only
    // if it asks for it.
    column->addWidget(new QWidget(&host), 3);
    QXmlStreamAttributes attributes;
    attributes.append("name", "strip");
    // These set the panel's own design size in place of 1024 by 768, so the item's numbers are
    // scaled against 780 by 120.
    attributes.append("basewidth", "780");
    attributes.append("baseheight", "120");
    auto *panel = new ZelItemsWidget(&host, attributes);
    // Hidden before it joins the column, as a layout does not show a child that was hidden
    // explicitly.
    panel->hide();
    column->addWidget(panel, stretch);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    fillPanel(*panel);
    QCOMPARE(panel->flexList().size(), 1);
    QWidget *view = panel->flexList().first().widget;
    if (collapsedFirst) {
        // At no height the view's scaled height is zero and the layout pass hides it. That must be
        // told apart from a view hidden by its item, because this one has to return.
        panel->resize(800, 0);
        panel->showFlex();
        QVERIFY(view->isHidden());
    }
    panel->toggleShow();
    // Showing the panel and sizing it goes through posted layout events, so the checks wait and
    // retry instead of comparing at once.
    QTRY_VERIFY(view->isVisible());
    // 110 is the lower edge of the view in design units, its y of 10 plus its height of 100.
    QTRY_VERIFY2(panel->height() >= 110,
                 qPrintable(QStringLiteral("panel %1").arg(panel->height())));
    // The view at its design size for the panel's size.
    QTRY_COMPARE(view->size(), QSize(iround(760 * panel->width() / 780.0),
                                     iround(100 * panel->height() / 120.0)));
    // Hidden again by the key, it stays hidden with the panel.
    panel->toggleShow();
    QVERIFY(!panel->isVisible() && !view->isVisible());
}

void TstZelItemsWidget::resizeTimerRestarts()
{
    // The hook is installed before the panel exists, so every placement below is counted.
    ZelItemsWidget::restartResizeTimer = recordRestart;
    Panel panel;
    QWidget child(&panel);
    KXmlItem placed = itemWith({"position=1;1", "width=2", "height=2"});
    KXmlItem unplaced = itemWith({"width=2"});
    // The three calls by item are a null widget, an item without a position and a valid one. The
    // first two place nothing but restart the timer all the same.
    panel.putFlexWidget(nullptr, &placed);
    panel.putFlexWidget(&child, &unplaced);
    panel.putFlexWidget(&child, &placed);
    QCOMPARE(restarts.size(), 3);
    // The same for the calls by numbers: a null widget, a changed record and a changed position
    // each restart it with 500.
    panel.putFlexWidget(nullptr, 0, 0, 1, 1, false);
    panel.putFlexWidget(&child, 0, 0, 1, 1, false);
    panel.putFlexWidget(&child, 5, 5, 1, 1, false);
    QCOMPARE(restarts, (QList<int>{500, 500, 500, 500, 500, 500}));
    // Laying out restarts nothing.
    panel.showFlex();
    QCOMPARE(restarts.size(), 6);
    // The child is destroyed before the panel at the end of the test, so it is taken out of the
    // layer first. A further removal is harmless when no record is left.
    panel.removeFlexWidget(&child);
    panel.removeFlexWidget(&child);
}

ZEL_TEST(TstZelItemsWidget)
#include "tst_zelitemswidget.moc"
