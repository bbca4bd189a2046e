/*
 * Checks what a panel builds when its fill runs over the screen items registered in the fixture. A
 * test adds items, makes a panel by name, raises the timeout of its fill timer and then compares
 * the box layout, the flex layer, the children, the pollers and the log with what the item types
 * call for. The order matters: the items and the design name must be in place before the fill,
 * because it reads them as it builds. Pointers returned when an item is added give access to the
 * Display, Value and DisplayID the fill writes back. The fixture and two theme globals are set up
 * anew before a test runs, so results do not carry over.
 */
#include "panelcore.h"

#include <core/kdisplaybase.h>
#include <machine/ksdisplayitem.h>
#include <machine/zelglobals.h>
#include <screen/kdisplay.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/ncviewr.h>
#include <screen/qitemwidget.h>
#include <screen/zelitemswidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QLabel>
#include <QtTest>

namespace
{

using panels::NamedPanel;

// Runs the fill directly and does not wait for the timer. A failing QVERIFY marks the test as
// failed but only leaves this helper; the calling test goes on with an unfilled panel.
void fillItems(ZelItemsWidget &panel)
{
    QVERIFY(panel.fillTimer());
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
}

// The texts of the labels that are direct children of the panel, in creation order.
QStringList labelTexts(ZelItemsWidget &panel)
{
    // Labels nested deeper, such as those belonging to a display or a row container, are left out.
    QStringList texts;
    for (QLabel *label : panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

// The texts of the labels of the panel's box layout, in layout order.
QStringList boxLabels(ZelItemsWidget &panel)
{
    // Follows positions in the layout, where labelTexts() follows creation. An entry that is no
    // label is skipped because the cast gives null.
    QStringList texts;
    for (int i = 0; i < panel.boxLayout->count(); ++i)
        if (auto *label = qobject_cast<QLabel *>(panel.boxLayout->itemAt(i)->widget()))
            texts << label->text();
    return texts;
}

// Only the returned flag matters here: getFlexData is false for a widget that was not placed in
// the flex layer, and the four numbers are dropped.
bool inFlexLayer(ZelItemsWidget &panel, QWidget *widget)
{
    int x = 0, y = 0, w = 0, h = 0;
    return panel.getFlexData(widget, x, y, w, h);
}

// Sends a press and a release to the middle of the button, so its own mouse handling runs the
// bound action just as for a user.
void click(KSvgButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// The panel fill by show type: which items a panel builds, in which order, the value displays
// with their placement, design check and binding, the spin and numpad rows, and the types that
// build nothing; on a recording core object and work screen.
class TstZelItemsWidgetFill : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void membership();
    void emptyNameBuildsNothing();
    void labelsInDocumentOrder();
    void displayPlacement_data();
    void displayPlacement();
    void displayBinding();
    void toggleSwitchBinding();
    void spinRows_data();
    void spinRows();
    void numpadRow();
    void ncViewIsFlexOnlyAndChecked_data();
    void ncViewIsFlexOnlyAndChecked();
    void typesThatBuildNothing();

private:
    std::unique_ptr<PanelFixture> m_f;
};

void TstZelItemsWidgetFill::init()
{
    // A new fixture for each test and each data row, so item lists and pollers start afresh.
    m_f = std::make_unique<PanelFixture>();
    HMITheme = "/";
    ButtonSkinBase = "rect";
}

void TstZelItemsWidgetFill::cleanup()
{
    m_f.reset();
}

void TstZelItemsWidgetFill::membership()
{
    // Panel a takes the first item by its widget-name and the fourth by its where. Panel b takes
    // the first and third by where and the fourth by name. The last item's name ends in a space,
    // so it fits neither panel.
    m_f->addScreenItem({"type=label", "widget-name=a", "where=b"}, "both");
    m_f->addScreenItem({"type=label", "widget-name=c", "where=d"}, "neither");
    m_f->addScreenItem({"type=label", "where=b"}, "b only");
    m_f->addScreenItem({"type=label", "widget-name=b", "where=a"}, "b by name");
    m_f->addScreenItem({"type=label", "widget-name=a "}, "not exact");
    NamedPanel a("a");
    NamedPanel b("b");
    // Both panels are filled from the same items, which shows that being built into one panel does
    // not use an item up for the next.
    fillItems(a);
    fillItems(b);
    // `widget-name` first, else `where`, each compared exactly: the first item is in both
    // panels once each, the second in none.
    QCOMPARE(labelTexts(a), (QStringList{"both", "b by name"}));
    QCOMPARE(labelTexts(b), (QStringList{"both", "b only", "b by name"}));
}

void TstZelItemsWidgetFill::emptyNameBuildsNothing()
{
    // Items that name no panel would match an empty name.
    m_f->addScreenItem({"type=label"}, "nameless");
    m_f->addScreenItem({"type=display", "name=display-x"});
    NamedPanel panel("");
    // Created before the fill so that the message about the empty name is caught.
    LogCapture log;
    fillItems(panel);
    QVERIFY(log.contains("Widget Name is Empty. Cannot find any iteml to add into"));
    QCOMPARE(panel.boxLayout->count(), 0);
    QVERIFY(panel.findChildren<QWidget *>().isEmpty());
}

void TstZelItemsWidgetFill::labelsInDocumentOrder()
{
    m_f->addScreenItem({"type=label", "widget-name=p"}, "one");
    // Has no text and so makes no label: four items give three entries.
    m_f->addScreenItem({"type=label", "widget-name=p"});
    m_f->addScreenItem({"type=label", "where=p"}, "two");
    m_f->addScreenItem({"type=label", "widget-name=p", "labelFgColor=#ff0000"}, "three");
    NamedPanel panel("p");
    fillItems(panel);
    // Plain labels, not value displays; the one without a text builds nothing.
    QCOMPARE(panel.boxLayout->count(), 3);
    QCOMPARE(boxLabels(panel), (QStringList{"one", "two", "three"}));
    QVERIFY(panel.findChildren<KDisplay *>().isEmpty());
    // Labels get no stretch factor, so they do not claim the panel's spare room.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panel.boxLayout->stretch(i), 0);
    // The label attributes reach the label.
    auto *third = qobject_cast<QLabel *>(panel.boxLayout->itemAt(2)->widget());
    // The colour is read from the palette under the label's own foreground role, which is where
    // the labelFgColor attribute has to end up.
    QCOMPARE(third->palette().color(third->foregroundRole()), QColor("#ff0000"));
}

// The flex column tells where the display goes and the designed column whether the design mode
// takes it. The two differ by type: a led is not taken even in the flex layer, while a meter is
// taken even in the box.
void TstZelItemsWidgetFill::displayPlacement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("flex");
    QTest::addColumn<bool>("designed");
    QTest::newRow("display in the box") << "display"
                                        << "" << false << false;
    QTest::newRow("display in the flex layer") << "display"
                                               << "100;50" << true << true;
    // One unreadable half spoils the whole position, so 100;x counts as no position and the
    // display goes into the box.
    QTest::newRow("display, position not read") << "display"
                                                << "100;x" << false << false;
    QTest::newRow("kdisplay in the flex layer") << "kdisplay"
                                                << "100;50" << true << true;
    QTest::newRow("progress bar in the box") << "progress-bar"
                                             << "" << false << false;
    QTest::newRow("led in the flex layer") << "led"
                                           << "100;50" << true << false;
    QTest::newRow("led in the box") << "led"
                                    << "" << false << false;
    QTest::newRow("meter in the box") << "meter"
                                      << "" << false << true;
    QTest::newRow("svgdisplay in the flex layer") << "svgdisplay"
                                                  << "100;50" << true << true;
}

void TstZelItemsWidgetFill::displayPlacement()
{
    QFETCH(QString, type);
    QFETCH(QString, position);
    QFETCH(bool, flex);
    QFETCH(bool, designed);
    // Equals the name given to the item in each row, so whether the display is taken depends on
    // its type and place alone.
    m_f->cnc->hot_design = QStringLiteral("display-speed");
    QStringList attributes{"type=" + type, "widget-name=p", "name=display-speed",
                           "width=200",    "height=40",     "format=%.1f"};
    if (!position.isEmpty())
        attributes << "position=" + position;
    KXmlItem *item = m_f->addScreenItem(attributes);
    NamedPanel panel("p");
    // Sized before the fill, since the flex layer scales the design numbers to the panel. At 512
    // by 384 position 100;50 and size 200 by 40 become 50, 25, 100 and 20.
    panel.resize(512, 384);
    fillItems(panel);

    const QList<KDisplay *> displays = panel.findChildren<KDisplay *>();
    QCOMPARE(displays.size(), 1);
    KDisplay *display = displays.first();
    QCOMPARE(display->parentWidget(), &panel);
    QCOMPARE(item->Display, static_cast<KDisplayBase *>(display));
    QCOMPARE(inFlexLayer(panel, display), flex);
    // indexOf() is -1 for a widget the layout does not hold, so a display must be in exactly one
    // of the two places.
    QCOMPARE(panel.boxLayout->indexOf(display) >= 0, !flex);
    if (flex) {
        // Half the design size of 1024 x 768.
        QCOMPARE(display->geometry(), QRect(50, 25, 100, 20));
    } else {
        QCOMPARE(panel.boxLayout->stretch(panel.boxLayout->indexOf(display)), 0);
    }
    QCOMPARE(m_f->cnc->hotDesignControl.data(), designed ? display : nullptr);
}

void TstZelItemsWidgetFill::displayBinding()
{
    // Must be known before the fill, because the led looks the value up while it is being built.
    m_f->cnc->addItem(QStringLiteral("thickness"), 4.5);
    KXmlItem *copied = m_f->addScreenItem({"type=led", "widget-name=p", "name=display-thickness"});
    KXmlItem *polled = m_f->addScreenItem(
        {"type=display", "widget-name=p", "name=display-cnc-gvariable-7001", "autoupdate=200"});
    KXmlItem *spin =
        m_f->addScreenItem({"type=kspinbox", "widget-name=p", "name=display-cnc-variable-0x92",
                            "action=zmap-generate;zmap-apply"});
    KXmlItem *numpad = m_f->addScreenItem(
        {"type=combo-numpad", "widget-name=p", "name=display-zeldev-var:3/17/x2"});
    // The count before the fill is the base for the indexes below, so pollers the fixture may
    // already hold do not shift them.
    const int pollersBefore = m_f->cnc->displayPollers.size();
    NamedPanel panel("p");
    fillItems(panel);

    // Another item's value, copied once into the item and its display; no poller.
    QCOMPARE(copied->Value, 4.5);
    // Checked on the display as well as on the item, because the binding has to write both.
    QCOMPARE(copied->Display->value, 4.5);
    // The G-variable, the board variable and the device variable each get a poller of their
    // display, in fill order.
    QCOMPARE(m_f->cnc->displayPollers.size(), pollersBefore + 3);
    // The pollers come in the order in which the items were added, with the led skipped, so the
    // G-variable is first.
    auto *gvar = static_cast<KSDisplayItem *>(m_f->cnc->displayPollers.at(pollersBefore));
    QCOMPARE(gvar->display, polled->Display);
    QCOMPARE(gvar->device(), 10001);
    QCOMPARE(gvar->variable(), 7001);
    QCOMPARE(gvar->autoUpdatePeriod, 200);
    auto *board = static_cast<KSDisplayItem *>(m_f->cnc->displayPollers.at(pollersBefore + 1));
    QCOMPARE(board->display, spin->Display);
    QCOMPARE(board->device(), 2);
    // The name gives the number in hexadecimal; 0x92 is 146.
    QCOMPARE(board->variable(), 0x92);
    auto *device = static_cast<KSDisplayItem *>(m_f->cnc->displayPollers.at(pollersBefore + 2));
    QCOMPARE(device->display, numpad->Display);
    QCOMPARE(device->device(), 3);
    QCOMPARE(device->variable(), 17);
    // The x2 at the end of the name asks for a read of width 2.
    QCOMPARE(device->readWidth(), 2);
    // The G-variable display refreshes from the identifier of its number.
    QCOMPARE(polled->DisplayID, 20000 + 7001);
}

// A toggle switch is bound by name like a display but hands no display over. So the first switch
// still gets the item's value and the second its identifier 27002, while no poller can be made.
void TstZelItemsWidgetFill::toggleSwitchBinding()
{
    m_f->cnc->addItem(QStringLiteral("pierce-delay"), 3.0);
    KXmlItem *toggle =
        m_f->addScreenItem({"type=toggle-switch", "widget-name=p", "name=display-pierce-delay",
                            "action=cnc-gvariable-7000"});
    KXmlItem *variable =
        m_f->addScreenItem({"type=toggle-switch", "widget-name=p",
                            "name=display-cnc-gvariable-7002", "action=cnc-gvariable-7002"});
    const int pollersBefore = m_f->cnc->displayPollers.size();
    NamedPanel panel("p");
    fillItems(panel);
    // Bound without a display: the named item's value and the identifier reach the item, and
    // a variable name makes no poller.
    QCOMPARE(toggle->Value, 3.0);
    QCOMPARE(variable->DisplayID, 20000 + 7002);
    QCOMPARE(m_f->cnc->displayPollers.size(), pollersBefore);
    // Both switches are built, so the missing pollers do not come from items that were passed
    // over.
    QCOMPARE(panel.findChildren<KSvgToggleSwitch *>().size(), 2);
}

// The two side buttons need exactly two actions after empty parts are dropped. One or three leave
// both buttons unbound with their default skins, even if a picture is given, and log an error.
void TstZelItemsWidgetFill::spinRows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("leftSkin");
    QTest::addColumn<QString>("rightSkin");
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<bool>("wrongAction");
    // The display's own defaults stay when no action is bound.
    QTest::newRow("one action") << "kspinbox"
                                << "zmap-generate"
                                << "arrow"
                                << "player-play-back"
                                << "player-play" << QStringList() << true;
    QTest::newRow("three actions") << "kspinbox"
                                   << "zmap-generate;zmap-apply;zmap-save"
                                   << ""
                                   << "player-play-back"
                                   << "player-play" << QStringList() << true;
    // One picture serves both buttons, and each button asks the question of its own action, the
    // left one first.
    QTest::newRow("two actions, one image")
        << "kspinbox"
        << "update-cnc-software;update-cnc-profile"
        << "arrow"
        << "arrow"
        << "arrow"
        << QStringList{"Update the CNC control SOFTWARE. Are you sure?",
                       "Update the PROFILE. Are you sure?"}
        << false;
    // The text splits into four parts of which two are empty, so it counts as two actions and is
    // accepted.
    QTest::newRow("two actions, empty parts dropped")
        << "kspinbox2"
        << ";bootloader-firmware-update;;update-cnc-profile"
        << "down;up"
        << "down"
        << "up"
        << QStringList{"Update the FIRMWARE. Are you sure?", "Update the PROFILE. Are you sure?"}
        << false;
}

void TstZelItemsWidgetFill::spinRows()
{
    QFETCH(QString, type);
    QFETCH(QString, action);
    QFETCH(QString, image);
    QFETCH(QString, leftSkin);
    QFETCH(QString, rightSkin);
    QFETCH(QStringList, clicked);
    QFETCH(bool, wrongAction);
    KXmlItem *item =
        m_f->addScreenItem({"type=" + type, "widget-name=p", "name=spin", "action=" + action,
                            "image=" + image, "address=0x10", "format=%.1f"},
                           "Feed");
    NamedPanel panel("p");
    // Catches the message about a wrong number of actions, which is written during the fill.
    LogCapture log;
    fillItems(panel);

    // A row container in the box layout, holding the display.
    QCOMPARE(panel.boxLayout->count(), 1);
    auto *row = qobject_cast<QItemWidget *>(panel.boxLayout->itemAt(0)->widget());
    QVERIFY(row);
    // The row takes no spare room in the panel's layout.
    QCOMPARE(panel.boxLayout->stretch(0), 0);
    QCOMPARE(row->layout()->contentsMargins(), QMargins());
    QCOMPARE(row->layout()->spacing(), 0);
    auto *display = qobject_cast<KDisplay *>(row->layout()->itemAt(0)->widget());
    QVERIFY(display);
    QCOMPARE(item->Display, static_cast<KDisplayBase *>(display));
    // Both buttons exist even when no action is bound; this also guards the uses of the two
    // pointers below.
    QVERIFY(display->leftButton && display->rightButton);

    // One line per faulty item. It must carry the action text, the address and the caption, so the
    // item can be found among others.
    const QStringList wrong = log.lines().filter("Wrong action for kspinbox:");
    QCOMPARE(wrong.size(), wrongAction ? 1 : 0);
    if (wrongAction) {
        QVERIFY(wrong.first().contains(action));
        QVERIFY(wrong.first().contains("0x10"));
        QVERIFY(wrong.first().contains("Feed"));
    }
    QVERIFY(display->leftButton->getSkin().endsWith(leftSkin));
    QVERIFY(display->rightButton->getSkin().endsWith(rightSkin));
    // The questions the two buttons' update actions open.
    QStringList asked;
    // Clicked left, then right, so the order of the questions shows which action went to which
    // button.
    for (KSvgButton *button : {display->leftButton, display->rightButton}) {
        // Runs the click and gives back the text of the question it opened, or an empty text if
        // there was none, which is left out of the list.
        const QString question = panels::questionOpenedBy([button] { click(button); });
        if (!question.isEmpty())
            asked << question;
    }
    QCOMPARE(asked, clicked);
}

// A numpad display stands in a row container like a spin display, but has a single button on the
// right. It therefore needs one action where the spin rows need two.
void TstZelItemsWidgetFill::numpadRow()
{
    KXmlItem *item = m_f->addScreenItem(
        {"type=combo-numpad", "widget-name=p", "action=update-cnc-profile", "image=pad"});
    NamedPanel panel("p");
    fillItems(panel);

    // Not a stretch: a row container with the display, its numpad button bound to the action.
    QCOMPARE(panel.boxLayout->count(), 1);
    QVERIFY(!panel.boxLayout->itemAt(0)->spacerItem());
    auto *row = qobject_cast<QItemWidget *>(panel.boxLayout->itemAt(0)->widget());
    QVERIFY(row);
    auto *display = qobject_cast<KDisplay *>(row->layout()->itemAt(0)->widget());
    QVERIFY(display);
    // The display belongs to the row and not to the panel, unlike the displays in
    // displayPlacement().
    QCOMPARE(display->parentWidget(), row);
    QCOMPARE(item->Display, static_cast<KDisplayBase *>(display));
    // Must be null and not merely hidden, so code that uses the left button has to allow for its
    // absence.
    QCOMPARE(display->leftButton, nullptr);
    QVERIFY(display->rightButton->getSkin().endsWith("pad"));
    // The click opens the question of the bound action, which proves the binding without carrying
    // the update out.
    QCOMPARE(panels::questionOpenedBy([display] { click(display->rightButton); }),
             QStringLiteral("Update the PROFILE. Are you sure?"));
}

void TstZelItemsWidgetFill::ncViewIsFlexOnlyAndChecked_data()
{
    QTest::addColumn<QString>("position");
    QTest::newRow("no position") << "";
    QTest::newRow("position") << "10;20";
}

void TstZelItemsWidgetFill::ncViewIsFlexOnlyAndChecked()
{
    QFETCH(QString, position);
    // Same as the item's name, so the view is taken by the design mode in both rows.
    m_f->cnc->hot_design = QStringLiteral("view");
    QStringList attributes{"type=ncview", "widget-name=p", "name=view", "width=300", "height=200"};
    if (!position.isEmpty())
        attributes << "position=" + position;
    m_f->addScreenItem(attributes);
    NamedPanel panel("p");
    fillItems(panel);

    // The work screen's ruler view, offered to the design mode with or without a place; never
    // in the box layout.
    const QList<NCViewR *> views = panel.findChildren<NCViewR *>();
    // The view is made as a child of the panel even without a position; it is then neither in the
    // box nor in the flex layer.
    QCOMPARE(views.size(), 1);
    NCViewR *view = views.first();
    QCOMPARE(m_f->cnc->hotDesignControl.data(), view);
    QCOMPARE(panel.boxLayout->count(), 0);
    // The position decides only the place in the flex layer, not whether the view exists or is
    // offered.
    QCOMPARE(inFlexLayer(panel, view), !position.isEmpty());
}

void TstZelItemsWidgetFill::typesThatBuildNothing()
{
    // The first five items build nothing and also log nothing, including the one without a type
    // and the one whose type is the unknown word foo. Only the 3dview item reaches the message
    // about an unknown show type.
    m_f->addScreenItem({"type=info", "widget-name=p", "name=i"}, "Info");
    m_f->addScreenItem({"type=key", "widget-name=p", "name=k"}, "Key");
    m_f->addScreenItem({"type=serialkey", "widget-name=p"}, "Serial");
    m_f->addScreenItem({"widget-name=p"}, "No type");
    m_f->addScreenItem({"type=foo", "widget-name=p"}, "Unknown");
    m_f->addScreenItem({"type=3dview", "widget-name=p", "name=solid"});
    NamedPanel panel("p");
    LogCapture log;
    fillItems(panel);
    QCOMPARE(panel.boxLayout->count(), 0);
    // Looks for widgets of any kind and at any depth, so a child made outside the layouts would be
    // found as well.
    QVERIFY(panel.findChildren<QWidget *>().isEmpty());
    // Only the show type the fill does not know is logged, with its number and the name.
    const QStringList unknown = log.lines().filter("ZelItemsWidget::fill(): Unknown Show_Type:");
    // Exactly one line for six items, so the silent types must not add a message of their own.
    QCOMPARE(unknown.size(), 1);
    QVERIFY(unknown.first().contains("25"));
    QVERIFY(unknown.first().contains("solid"));
}

ZEL_TEST(TstZelItemsWidgetFill)
#include "tst_zelitemswidget_fill.moc"
