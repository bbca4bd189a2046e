// The Hotkeys and Hardkeys pages over a profile of their own: the jog keys and the Ctrl/Shift
// override reaching the core object at accept, the binding items written with their attributes
// in order, bindings loaded from items of any name, rows without a key dropped, the hot-key
// table and the hard-key list read back from the saved profile, and two accepts in a row.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabhardkey_item_t.h>
#include <settings/k2tabhardkeys.h>
#include <settings/k2tabhotkey_item_t.h>
#include <settings/k2tabhotkeys.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// The attributes of `item` as "name=value" joined by "|" in their order; "<no item>" without one.
QString keyItemAttributes(const ZelCNC &core, const QString &name)
{
    // getItem() is called on a non-const core, hence the cast; the item found is only read.
    KXmlItem *found = const_cast<ZelCNC &>(core).getItem(name);
    // A missing item gets its own marker, because an item without attributes would give an empty
    // string and the two could not be told apart.
    if (!found)
        return QStringLiteral("<no item>");
    QStringList out;
    for (const QXmlStreamAttribute &a : qAsConst(found->Attributes))
        out << a.name().toString() + QLatin1Char('=') + a.value().toString();
    return out.join(QLatin1Char('|'));
}

// Relies on the box listing its actions in the order of hotkey_slot_keys, so that a position in
// one is a position in the other. QVERIFY2 returns from this helper alone: an unknown action is
// recorded as a failure, but the calling test runs on.
void chooseAction(const ZelCNC &core, KomboBox *box, const QString &action)
{
    const int index = core.hotkey_slot_keys.indexOf(action);
    QVERIFY2(index >= 0, qPrintable(action));
    box->setCurrentIndex(index);
}

// The reverse of chooseAction(). An index outside the list, such as -1 for a box with no
// selection, gives an empty string rather than an assertion.
QString actionOf(const ZelCNC &core, const KomboBox *box)
{
    return core.hotkey_slot_keys.value(box->currentIndex());
}

// Holds a profile with its core object and one settings page over it, for either the Hotkeys or
// the Hardkeys page.
template <typename Page> struct KeysRig {
    explicit KeysRig(const QByteArray &items = QByteArray()) : profile(items) { make(); }
    void make()
    {
        page = std::make_unique<Page>();
        page->resize(1200, 700);
        page->show();
    }
    // The page is destroyed before the profile is reloaded, so no page lives across the change of
    // the data beneath it. References to the old page are dead afterwards; callers must take the
    // page, its rows and the core from the rig again.
    void reload()
    {
        page.reset();
        profile.reload();
        make();
    }
    // Declared before the page on purpose: members are built in this order and destroyed in
    // reverse, so the profile exists before make() runs and outlives the page.
    SettingsPageRig profile;
    std::unique_ptr<Page> page;
};

} // namespace

// Each slot builds its own KeysRig, so no binding or setting carries over from one test to
// another.
class TstK2TabHotkeys : public QObject
{
    Q_OBJECT

private slots:
    void jogKeysAndOverrideReachTheCore();
    void storedBinding_data();
    void storedBinding();
    void loadedBinding_data();
    void loadedBinding();
    void rowsWithoutKeyAreDropped();
    void savedBindingsReloadIntoTheTable();
    void hiddenPageWritesNothing();
    void addingStopsAtTheBound();
    void hardKeyNewRowUnchanged();
    void hardKeyRows();
    void hardKeyLoadsOlderForms();
    void hardKeysReloadIntoTheList();
};

void TstK2TabHotkeys::jogKeysAndOverrideReachTheCore()
{
    KeysRig<K2TabHotkeys> rig(
        "<value name=\"cnc-jog-hotkeys\" left=\"2\" right=\"1\" up=\"x\" down=\"3\" pgup=\"6\" "
        "pgdown=\"5\">0</value>\n"
        "<value name=\"cnc-ctrl-shift-jog-overspeed\" ctrl-en=\"yes\" shift-en=\"Yes\" "
        "ctrl-speed=\"250\" shift-speed=\"5000\">0</value>\n");
    K2TabHotkeys &page = *rig.page;
    ZelCNC &core = *rig.profile.core;
    // "up" is no number: not assigned; "Yes" is not "yes"; 5000 is held at 1000.
    QCOMPARE(page.jogKeys[0]->currentIndex(), 2);
    // jogKeys runs in the order left, right, up, down, pgup, pgdown, and the box index is the
    // stored number itself: left="2" selects index 2, and the unreadable "x" leaves index 0.
    QCOMPARE(page.jogKeys[2]->currentIndex(), 0);
    QVERIFY(page.ctrlEnabled->isChecked());
    QVERIFY(!page.shiftEnabled->isChecked());
    QCOMPARE(page.ctrlSpeed->value(), 250);
    QCOMPARE(page.shiftSpeed->value(), 1000);
    // The limit already applies to the core object at load, not just to what the spin box can
    // show.
    QCOMPARE(core.shift_jog_speed, 1000);

    page.jogKeys[4]->setCurrentIndex(8);
    page.ctrlEnabled->setChecked(false);
    page.shiftEnabled->setChecked(true);
    page.ctrlSpeed->setValue(40);
    page.shiftSpeed->setValue(300);
    // Changing the boxes does not touch the core object: pgup still has the loaded 6 here and
    // becomes 8 with accept().
    QCOMPARE(core.jog_key_pgup, 6);
    page.accept();
    QCOMPARE(core.jog_key_left, 2);
    QCOMPARE(core.jog_key_right, 1);
    QCOMPARE(core.jog_key_up, 0);
    QCOMPARE(core.jog_key_pgup, 8);
    QCOMPARE(core.ctrl_jog_speed, 40);
    QCOMPARE(core.shift_jog_speed, 300);
    QVERIFY(!core.ctrl_jog_enabled);
    QVERIFY(core.shift_jog_enabled);
    QCOMPARE(rig.profile.attribute("cnc-jog-hotkeys", "pgup"), QStringLiteral("8"));
    QCOMPARE(rig.profile.attribute("cnc-ctrl-shift-jog-overspeed", "shift-en"),
             QStringLiteral("yes"));
    QCOMPARE(rig.profile.attribute("cnc-ctrl-shift-jog-overspeed", "ctrl-speed"),
             QStringLiteral("40"));
}

// The stored column is compared as one string, so it fixes the order of the attributes as well as
// their values. That order varies with the binding: a stop action added for a jog comes before the
// event, a chosen release action after it.
void TstK2TabHotkeys::storedBinding_data()
{
    QTest::addColumn<QString>("modifiers"); // any of "C", "S", "A"
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("events"); // any of "P", "R"
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("action2");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("stored");
    const QString head = QStringLiteral("name=cnc-hotkey-generated-001|type=key|");
    // The modifiers are ticked as "SC" yet stored as Ctrl+Shift: the sequence has a fixed order,
    // Ctrl, Shift, Alt, then the key.
    QTest::newRow("Ctrl+Shift+F5")
        << "SC"
        << "F5"
        << "P"
        << "player-play"
        << ""
        << "fake"
        << "" << head + "hotkey=Ctrl+Shift+F5|event=pressed|action=player-play";
    QTest::newRow("all modifiers in order") << "ASC"
                                            << "A"
                                            << "R"
                                            << "player-stop"
                                            << ""
                                            << "fake"
                                            << ""
                                            << head + "hotkey=Ctrl+Shift+Alt+A|event=released|"
                                                      "action=player-stop";
    // "+" is both the separator and a key name, so the key on its own has to survive as a sequence
    // of one plus.
    QTest::newRow("plus alone") << ""
                                << "+"
                                << "P"
                                << "view-zoom-in"
                                << ""
                                << "fake"
                                << "" << head + "hotkey=+|event=pressed|action=view-zoom-in";
    // A jog must end when the key is let go. Ticking pressed alone is therefore stored as
    // event=both, and jog-2-plus brings its own action2, jog-2-stop.
    QTest::newRow("jog axis 2 pressed only")
        << ""
        << "F5"
        << "P"
        << "jog-2-plus"
        << ""
        << "fake"
        << "" << head + "hotkey=F5|action2=jog-2-stop|event=both|action=jog-2-plus";
    // No event is ticked at all, and the jog is still stored as both. For a two-axis jog the stop
    // action names the first axis: jog-0-minus-1-plus gives jog-0-stop.
    QTest::newRow("two-axis jog stops axis 0")
        << ""
        << "F5"
        << ""
        << "jog-0-minus-1-plus"
        << ""
        << "fake"
        << "" << head + "hotkey=F5|action2=jog-0-stop|event=both|action=jog-0-minus-1-plus";
    // Starting with "jog-" is enough to get event=both, but no axis number follows here from which
    // a stop action could be formed.
    QTest::newRow("jog-stop has no stop action")
        << ""
        << "F5"
        << "P"
        << "jog-stop"
        << ""
        << "fake"
        << "" << head + "hotkey=F5|event=both|action=jog-stop";
    // Axis 6 still gets event=both but no action2, so a jog action does not always bring a stop
    // with it.
    QTest::newRow("jog axis 6 has no stop action")
        << ""
        << "F5"
        << "P"
        << "jog-6-plus"
        << ""
        << "fake"
        << "" << head + "hotkey=F5|event=both|action=jog-6-plus";
    // An action ending in a colon takes its parameter behind it. "  G0   X1 " is simplified to "G0
    // X1" and stored twice, as p1 and at the end of the action.
    QTest::newRow("direct-run simplified")
        << ""
        << "F7"
        << "P"
        << "direct-run:"
        << "  G0   X1 "
        << "fake"
        << "" << head + "hotkey=F7|event=pressed|p1=G0 X1|action=direct-run:G0 X1";
    // With both events ticked the release action is the user's choice, and its parameter is
    // treated like the first: " M09 " becomes p2=M09 and action2=plc-run:M09.
    QTest::newRow("both with a release action")
        << "C"
        << "1"
        << "PR"
        << "cnc-action:"
        << "soft-plc-run"
        << "plc-run:"
        << " M09 "
        << head + "hotkey=Ctrl+1|event=both|action2=plc-run:M09|p1=soft-plc-run|p2=M09|"
                  "action=cnc-action:soft-plc-run";
    // This action contains a colon but does not end in one, so it is complete as it stands: "x" is
    // kept as p1 and not appended.
    QTest::newRow("pendant multiplier") << ""
                                        << "F9"
                                        << "P"
                                        << "pendant-set-mul:0/2"
                                        << "x"
                                        << "fake"
                                        << ""
                                        << head + "hotkey=F9|event=pressed|p1=x|"
                                                  "action=pendant-set-mul:0/2";
    // The "fake" action writes no action attribute, and its parameter "10" is not stored. The
    // release action is still written, but its parameter "20" is not, as player-stop takes none.
    QTest::newRow("not defined stores no action")
        << ""
        << "ESCAPE"
        << "PR"
        << "fake"
        << "10"
        << "player-stop"
        << "20" << head + "hotkey=ESCAPE|event=both|action2=player-stop";
}

void TstK2TabHotkeys::storedBinding()
{
    QFETCH(QString, modifiers);
    QFETCH(QString, key);
    QFETCH(QString, events);
    QFETCH(QString, action);
    QFETCH(QString, p1);
    QFETCH(QString, action2);
    QFETCH(QString, p2);
    QFETCH(QString, stored);
    KeysRig<K2TabHotkeys> rig;
    K2TabHotkeys &page = *rig.page;
    const ZelCNC &core = *rig.profile.core;
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    QCOMPARE(page.rows.size(), 1);
    k2tabhotkey_item_t *row = page.rows.first();
    row->ctrl->setChecked(modifiers.contains('C'));
    row->shift->setChecked(modifiers.contains('S'));
    row->alt->setChecked(modifiers.contains('A'));
    row->key->setCurrentIndex(page.keyNames.indexOf(key));
    row->pressed->setChecked(events.contains('P'));
    row->released->setChecked(events.contains('R'));
    chooseAction(core, row->action, action);
    chooseAction(core, row->action2, action2);
    row->parameter->setText(p1);
    row->parameter2->setText(p2);
    // The second action shows just when both events are ticked, so this check has to follow the
    // two setChecked() calls above.
    QCOMPARE(row->action2->isVisibleTo(&page), events == QLatin1String("PR"));
    page.accept();
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-001"), stored);
    // One row must give one item, with nothing written after it.
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-002"), QStringLiteral("<no item>"));
}

void TstK2TabHotkeys::loadedBinding_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("shown"); // sequence|C S A|key|action|p1|events
    QTest::addColumn<QString>("stored");
    const QString head = QStringLiteral("name=cnc-hotkey-generated-001|type=key|");
    // The sequence is rebuilt from the ticked boxes, not kept as text: "Alt+Ctrl+A" is shown and
    // stored as "Ctrl+Alt+A".
    QTest::newRow("modifiers reordered")
        << QByteArray("hotkey=\"Alt+Ctrl+A\" event=\"pressed\" action=\"player-stop\"")
        << "Ctrl+Alt+A|C-A|A|player-stop||P"
        << head + "hotkey=Ctrl+Alt+A|event=pressed|action=player-stop";
    // An item without an event attribute leaves both event boxes clear and is stored without one
    // again; accept() does not invent an event.
    QTest::newRow("plus alone") << QByteArray("hotkey=\"+\" action=\"view-zoom-in\"")
                                << "+|---|+|view-zoom-in||"
                                << head + "hotkey=+|action=view-zoom-in";
    // In "Ctrl++" the first plus separates and the second is the key, so splitting at each plus
    // would lose the key.
    QTest::newRow("plus after a modifier")
        << QByteArray("hotkey=\"Ctrl++\" event=\"pressed\" action=\"view-zoom-in\"")
        << "Ctrl++|C--|+|view-zoom-in||P"
        << head + "hotkey=Ctrl++|event=pressed|action=view-zoom-in";
    // Loading undoes the joining done at accept: the action is matched up to its colon,
    // "direct-run:", and the rest, "G0 X1", goes to the parameter edit.
    QTest::newRow("direct-run parameter")
        << QByteArray("hotkey=\"F7\" event=\"pressed\" p1=\"G0 X1\" action=\"direct-run:G0 X1\"")
        << "F7|---|F7|direct-run:|G0 X1|P"
        << head + "hotkey=F7|event=pressed|p1=G0 X1|action=direct-run:G0 X1";
    // The full text is an action in its own right, so it is matched whole and "0/2" does not
    // become a parameter.
    QTest::newRow("pendant multiplier")
        << QByteArray("hotkey=\"F9\" event=\"pressed\" action=\"pendant-set-mul:0/2\"")
        << "F9|---|F9|pendant-set-mul:0/2||P"
        << head + "hotkey=F9|event=pressed|action=pendant-set-mul:0/2";
    // Nothing follows the colon, so the parameter is taken from p1; after accept the action
    // carries it too.
    QTest::newRow("p1 fills an empty parameter")
        << QByteArray(
               "hotkey=\"Ctrl+1\" event=\"pressed\" p1=\"soft-plc-run\" action=\"cnc-action:\"")
        << "Ctrl+1|C--|1|cnc-action:|soft-plc-run|P"
        << head + "hotkey=Ctrl+1|event=pressed|p1=soft-plc-run|action=cnc-action:soft-plc-run";
    // Without an action attribute the item's name serves as the action. The next accept writes it
    // out as an attribute under a generated name.
    QTest::newRow("action from the name")
        << QByteArray("name=\"player-play\" hotkey=\"F6\" event=\"both\"")
        << "F6|---|F6|player-play||PR" << head + "hotkey=F6|event=both|action=player-play";
    // A key not in the list shows as N/C with an empty sequence, and an unknown action shows as
    // fake. As the row has no key, accept writes nothing for it, and the loaded item goes as well.
    QTest::newRow("unknown key and action")
        << QByteArray("hotkey=\"X\" action=\"no-such\"") << "|---|N/C|fake||"
        << "<no item>";
}

void TstK2TabHotkeys::loadedBinding()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // Items that bring a name of their own keep it; the others get "old-binding", which matches no
    // action, so the name cannot stand in for a missing or unknown one.
    const QByteArray named = item.contains("name=") ? item : "name=\"old-binding\" " + item;
    KeysRig<K2TabHotkeys> rig("<item type=\"key\" " + named + "/>\n");
    K2TabHotkeys &page = *rig.page;
    const ZelCNC &core = *rig.profile.core;
    QCOMPARE(page.rows.size(), 1);
    const k2tabhotkey_item_t *row = page.rows.first();
    const QString mods = QString(row->ctrl->isChecked() ? "C" : "-") +
                         (row->shift->isChecked() ? "S" : "-") +
                         (row->alt->isChecked() ? "A" : "-");
    const QString events =
        QString(row->pressed->isChecked() ? "P" : "") + (row->released->isChecked() ? "R" : "");
    const QStringList fields{row->sequence->text(),   mods,
                             row->key->currentText(), actionOf(core, row->action),
                             row->parameter->text(),  events};
    QCOMPARE(fields.join(QLatin1Char('|')), shown);
    page.accept();
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-001"), stored);
    // The listed item goes whatever its name: only the written list stays.
    const QString oldName =
        item.contains("name=") ? QStringLiteral("player-play") : QStringLiteral("old-binding");
    QCOMPARE(keyItemAttributes(core, oldName), QStringLiteral("<no item>"));
}

void TstK2TabHotkeys::rowsWithoutKeyAreDropped()
{
    // The last item has a hotkey but also address="inputs", which keeps it off this page. It is
    // there to show that accept leaves such items alone.
    KeysRig<K2TabHotkeys> rig(
        "<item name=\"cnc-hotkey-generated-001\" type=\"key\" hotkey=\"F1\" "
        "action=\"player-play\"/>\n"
        "<item name=\"cnc-hotkey-generated-002\" type=\"key\" hotkey=\"F2\" "
        "action=\"player-stop\"/>\n"
        "<item name=\"cnc-hotkey-generated-003\" type=\"key\" hotkey=\"F3\" "
        "action=\"file-open\"/>\n"
        "<item name=\"button\" type=\"key\" address=\"inputs\" hotkey=\"F4\"/>\n");
    K2TabHotkeys &page = *rig.page;
    const ZelCNC &core = *rig.profile.core;
    QCOMPARE(page.rows.size(), 3);
    // Index 0 is the entry for no key. The row stays in the table, but accept skips it.
    page.rows.at(0)->key->setCurrentIndex(0);
    page.accept();
    // Generated names are positions, not identities: with the first row dropped, F2 moves from 002
    // to 001 and F3 from 003 to 002. The old 003 must then be gone, or F3 would be bound twice.
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-001"),
             QStringLiteral("name=cnc-hotkey-generated-001|type=key|hotkey=F2|action=player-stop"));
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-002"),
             QStringLiteral("name=cnc-hotkey-generated-002|type=key|hotkey=F3|action=file-open"));
    QCOMPARE(keyItemAttributes(core, "cnc-hotkey-generated-003"), QStringLiteral("<no item>"));
    QVERIFY(keyItemAttributes(core, "button") != QLatin1String("<no item>"));
    // A second accept in a row leaves one item per row.
    page.accept();
    QCOMPARE(KRowList::itemsWithPrefix(*rig.profile.core, "cnc-hotkey-generated-").size(), 2);
}

// Takes two bindings from the table through the saved profile into HotKeysList, the form in which
// the core object holds them.
void TstK2TabHotkeys::savedBindingsReloadIntoTheTable()
{
    KeysRig<K2TabHotkeys> rig;
    K2TabHotkeys &page = *rig.page;
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    k2tabhotkey_item_t *jog = page.rows.at(0);
    jog->key->setCurrentIndex(page.keyNames.indexOf("F5"));
    jog->pressed->setChecked(true);
    chooseAction(*rig.profile.core, jog->action, "jog-0-plus");
    k2tabhotkey_item_t *run = page.rows.at(1);
    run->ctrl->setChecked(true);
    run->key->setCurrentIndex(page.keyNames.indexOf("+"));
    run->pressed->setChecked(true);
    chooseAction(*rig.profile.core, run->action, "direct-run:");
    run->parameter->setText("G91 G0 X1");
    page.accept();
    page.accept();
    // From here on page, jog and run refer to a destroyed page, so the rows and the core object
    // are fetched through the rig again.
    rig.reload();
    QCOMPARE(rig.page->rows.size(), 2);
    ZelCNC &core = *rig.profile.core;
    // HotKeysList is read after this call, which builds it from the reloaded items.
    core.parseHotKeys();
    QCOMPARE(core.HotKeysList.size(), 2);
    const SHotkeyItem &first = core.HotKeysList.at(0);
    QCOMPARE(first.key, 0x01000034); // F5
    QCOMPARE(first.modifiers, 0u);
    QCOMPARE(first.item->attribute("action"), QStringLiteral("jog-0-plus"));
    // The stop action may sit in the list entry or still in the item; either place is accepted, as
    // long as it is jog-0-stop.
    QCOMPARE(first.Action2.isEmpty() ? first.item->attribute("action2") : first.Action2,
             QStringLiteral("jog-0-stop"));
    const SHotkeyItem &second = core.HotKeysList.at(1);
    QCOMPARE(second.key, 43); // "+", read with Shift
    // These are Qt's Control and Shift modifier bits. Just Ctrl was ticked; Shift is added for the
    // plus key, so the comparison needs both bits.
    QCOMPARE(second.modifiers, 0x04000000u | 0x02000000u);
    QCOMPARE(second.item->attribute("action"), QStringLiteral("direct-run:G91 G0 X1"));
}

void TstK2TabHotkeys::hiddenPageWritesNothing()
{
    KeysRig<K2TabHotkeys> rig(
        "<item name=\"mine\" type=\"key\" hotkey=\"F1\" action=\"player-play\"/>\n");
    // The key is changed before hiding, so that a write by the hidden page would alter the item or
    // replace it with a generated one.
    rig.page->rows.first()->key->setCurrentIndex(2);
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(keyItemAttributes(*rig.profile.core, "mine"),
             QStringLiteral("name=mine|type=key|hotkey=F1|action=player-play"));
    // The jog keys are guarded in the same way: their item did not exist and must not be created.
    QCOMPARE(rig.profile.attribute("cnc-jog-hotkeys", "left"), QStringLiteral("<no item>"));
}

void TstK2TabHotkeys::addingStopsAtTheBound()
{
    KeysRig<K2TabHotkeys> rig;
    // Rows are added by direct calls up to the limit; the click below is then the first attempt
    // beyond it.
    for (int i = 0; i < K2TabHotkeys::MaxRows; ++i)
        rig.page->addHItem();
    QCOMPARE(rig.page->rows.size(), 255);
    // The collector has to exist before the click, since the refusal is reported by a message
    // during it. The text must name the limit.
    MessageCollector messages;
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 255);
    QVERIFY(messages.texts().join(QLatin1Char(' ')).contains(QLatin1String("255")));
}

// Unlike a hotkey row without a key, an untouched hard-key row is kept. It is written with input
// 0, no event attribute, and "fake" spelled out as its action.
void TstK2TabHotkeys::hardKeyNewRowUnchanged()
{
    KeysRig<K2TabHardkeys> rig;
    K2TabHardkeys &page = *rig.page;
    QCOMPARE(page.pressFilter->value(), 0);
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    page.accept();
    QCOMPARE(keyItemAttributes(*rig.profile.core, "cnc-hardkey-generated-001"),
             QStringLiteral("name=cnc-hardkey-generated-001|type=key|address=inputs|number=0|"
                            "first-delay=0|autorepeat=no|first-repeat=0|auto-repeat=0|"
                            "action=fake|data="));
    QCOMPARE(rig.profile.attribute("cnc-hardkey-cfg", "first_press_filter"), QStringLiteral("0"));
}

void TstK2TabHotkeys::hardKeyRows()
{
    KeysRig<K2TabHardkeys> rig;
    K2TabHardkeys &page = *rig.page;
    const ZelCNC &core = *rig.profile.core;
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(page.addButton, Qt::LeftButton);
    // The repeat times are never set here: ticking autorepeat stores the row's own 300 and 250,
    // whereas the rows without it store 0 for both.
    k2tabhardkey_item_t *both = page.rows.at(0);
    both->input->setValue(37);
    both->pressed->setChecked(true);
    both->released->setChecked(true);
    both->autorepeat->setChecked(true);
    both->delay->setValue(150);
    chooseAction(core, both->action, "plc-run:");
    // The parameter is simplified to "M08 /1" and stored as p1 and data. The action stays
    // "plc-run:", as this page does not append the parameter the way the Hotkeys page does.
    both->parameter->setText("  M08  /1 ");
    chooseAction(core, both->action2, "plc-run:");
    k2tabhardkey_item_t *pressed = page.rows.at(1);
    pressed->input->setValue(140);
    pressed->pressed->setChecked(true);
    // A jog bound to an input keeps the event as ticked: pressed alone stays pressed, and no stop
    // action is added.
    chooseAction(core, pressed->action, "jog-1-plus");
    // Text in the second parameter is kept as p2 even though this row has no release action, so it
    // is not lost when just one event is ticked.
    pressed->parameter2->setText("hidden");
    // Input is left at 0, which is a valid number and is written like any other.
    k2tabhardkey_item_t *released = page.rows.at(2);
    released->released->setChecked(true);
    chooseAction(core, released->action, "player-stop");
    QVERIFY(both->action2->isVisibleTo(&page));
    QVERIFY(!pressed->action2->isVisibleTo(&page));
    page.pressFilter->setValue(3);
    page.accept();
    QCOMPARE(rig.profile.core->hardkey_first_press_filter, 3);
    QCOMPARE(keyItemAttributes(core, "cnc-hardkey-generated-001"),
             QStringLiteral("name=cnc-hardkey-generated-001|type=key|address=inputs|number=37|"
                            "first-delay=150|autorepeat=yes|first-repeat=300|auto-repeat=250|"
                            "p1=M08 /1|event=both|action2=plc-run:|data2=|action=plc-run:|"
                            "data=M08 /1"));
    QCOMPARE(keyItemAttributes(core, "cnc-hardkey-generated-002"),
             QStringLiteral("name=cnc-hardkey-generated-002|type=key|address=inputs|number=140|"
                            "first-delay=0|autorepeat=no|first-repeat=0|auto-repeat=0|"
                            "p2=hidden|event=pressed|action=jog-1-plus|data="));
    QCOMPARE(keyItemAttributes(core, "cnc-hardkey-generated-003"),
             QStringLiteral("name=cnc-hardkey-generated-003|type=key|address=inputs|number=0|"
                            "first-delay=0|autorepeat=no|first-repeat=0|auto-repeat=0|"
                            "event=released|action=player-stop|data="));
}

void TstK2TabHotkeys::hardKeyLoadsOlderForms()
{
    // The first two items give the event through "inversion" or the action through the name; the
    // last has no address="inputs" and belongs to the keyboard page.
    KeysRig<K2TabHardkeys> rig(
        "<value name=\"cnc-hardkey-cfg\" first_press_filter=\"4\">0</value>\n"
        "<item name=\"player-play\" type=\"key\" address=\"inputs\" number=\"12\" "
        "inversion=\"no\"/>\n"
        "<item name=\"old-stop\" type=\"key\" address=\"inputs\" number=\"#NO_SUCH_NAME\" "
        "inversion=\"yes\" event=\"pressed\" action=\"player-stop\" first-delay=\"9000\"/>\n"
        "<item name=\"keyboard\" type=\"key\" hotkey=\"F3\" action=\"player-stop\"/>\n");
    K2TabHardkeys &page = *rig.page;
    const ZelCNC &core = *rig.profile.core;
    QCOMPARE(page.pressFilter->value(), 4);
    QCOMPARE(page.rows.size(), 2);
    // With neither an action nor an event attribute, the name supplies player-play and
    // inversion="no" means pressed.
    QCOMPARE(actionOf(core, page.rows.at(0)->action), QStringLiteral("player-play"));
    QCOMPARE(page.rows.at(0)->input->value(), 12);
    QVERIFY(page.rows.at(0)->pressed->isChecked());
    QVERIFY(!page.rows.at(0)->released->isChecked());
    // An input name that cannot be resolved falls back to input 0, and the row is still listed.
    QCOMPARE(page.rows.at(1)->input->value(), 0);
    // Inversion wins over the event: the item says event="pressed", but inversion="yes" ticks
    // released instead.
    QVERIFY(!page.rows.at(1)->pressed->isChecked());
    QVERIFY(page.rows.at(1)->released->isChecked());
    // The stored delay of 9000 is held at the upper limit of 2000.
    QCOMPARE(page.rows.at(1)->delay->value(), 2000);
    page.accept();
    // The second accept runs over items the first one wrote, and must replace them rather than add
    // to them: two rows, two items.
    page.accept();
    QCOMPARE(keyItemAttributes(core, "cnc-hardkey-generated-001"),
             QStringLiteral("name=cnc-hardkey-generated-001|type=key|address=inputs|number=12|"
                            "first-delay=0|autorepeat=no|first-repeat=0|auto-repeat=0|"
                            "event=pressed|action=player-play|data="));
    QCOMPARE(keyItemAttributes(core, "player-play"), QStringLiteral("<no item>"));
    QCOMPARE(keyItemAttributes(core, "old-stop"), QStringLiteral("<no item>"));
    QCOMPARE(KRowList::itemsWithPrefix(*rig.profile.core, "cnc-hardkey-generated-").size(), 2);
    // The keyboard binding shares type="key" with the listed items, yet must survive their
    // removal.
    QVERIFY(keyItemAttributes(core, "keyboard") != QLatin1String("<no item>"));
}

void TstK2TabHotkeys::hardKeysReloadIntoTheList()
{
    KeysRig<K2TabHardkeys> rig;
    K2TabHardkeys &page = *rig.page;
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    page.rows.first()->input->setValue(21);
    page.rows.first()->pressed->setChecked(true);
    chooseAction(*rig.profile.core, page.rows.first()->action, "player-play");
    page.accept();
    rig.reload();
    QCOMPARE(rig.page->rows.size(), 1);
    QCOMPARE(rig.page->rows.first()->input->value(), 21);
    // The core object is taken after the reload, so what it parses comes from the saved profile
    // and not from the state accept() left behind.
    ZelCNC &core = *rig.profile.core;
    core.parseHotKeys();
    core.parseXMLs();
    QCOMPARE(core.key_items.size(), 1);
    QCOMPARE(core.key_items.first().Number, 21);
    QCOMPARE(core.key_items.first().attribute("action"), QStringLiteral("player-play"));
}

ZEL_TEST(TstK2TabHotkeys)
#include "tst_k2tabhotkeys.moc"
