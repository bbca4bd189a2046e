/*
 * Each test seeds a rig's profile with XML value items, opens the page on the rig's core object,
 * works the widgets, calls accept() and compares the item attributes and the core's gamepad_cfg
 * lists. The page builds its rows on the first show and loads the profile when shown, and accept()
 * writes only while the page is visible, so the order is seed, construct, show, edit, accept. Some
 * tests then reload the rig and open a second page to prove the round trip. The helpers build the
 * seeded items and turn labels and bindings into string lists, so that one comparison covers a
 * whole row or list.
 */
#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabgamepad.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

// The gamepad settings page: the joystick assignments and their labels, the device list, the
// hat and button actions from the action catalogue, what accept writes into the items and the
// core object's gamepad bindings, and what it loads back.
class TstK2TabGamepad : public QObject
{
    Q_OBJECT

private slots:
    void freshProfile();
    void joystickButtons();
    // Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the same
    // name once for each row.
    void joystickLabels_data();
    void joystickLabels();
    void joystickItems_data();
    void joystickItems();
    void reversedSetToNormal();
    void devices();
    void hatsAndKeys();
    void hiddenPageWritesNothing();
    void badItems_data();
    void badItems();
    void scrollAreaAndTimer();
};

namespace
{

// Joysticks count from 0, so n = 2 gives "pendant-gamepad-joystick-2". Seeding and reading back
// share this name.
QString gamepadPageJoyItem(int n)
{
    return QStringLiteral("pendant-gamepad-joystick-%1").arg(n);
}

// Neither argument is escaped, so callers must pass text that is already valid inside an XML tag.
// The element's own value is 0; what the tests vary is in the attributes.
QByteArray gamepadPageItem(const QString &name, const QString &attributes)
{
    return "<value name=\"" + name.toUtf8() + "\" " + attributes.toUtf8() + ">0</value>\n";
}

// Needs a page that has been shown: joys is empty before the first show, and at(n) does not accept
// an index outside the list.
QStringList gamepadPageLabels(const K2TabGamepad &page, int n)
{
    return {page.joys.at(n).left->text(), page.joys.at(n).right->text()};
}

// One text per binding, in list order: number, axis, inversion as 0 or 1, action. Joystick 1
// reversed on the first axis reads "1 0 1 jog-0". Comparing the whole list also catches a missing,
// extra or reordered binding.
QStringList gamepadPageBindings(const QList<joystick_action_t> &list)
{
    QStringList texts;
    for (const joystick_action_t &b : list)
        texts << QStringLiteral("%1 %2 %3 %4")
                     .arg(b.number)
                     .arg(b.jog_axis)
                     .arg(int(b.inversion))
                     .arg(b.action);
    return texts;
}

} // namespace

// With nothing stored, joystick n starts at value n. A value holds an axis and a direction: value
// / 2 is the axis and an odd value means reversed, so 3 is jog-1 with inversion "yes".
void TstK2TabGamepad::freshProfile()
{
    SettingsPageRig rig;
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    QVERIFY(page.built);
    QCOMPARE(page.joys.size(), 4);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(page.joys.at(n).value, n);
    // Value 1 is axis 0 reversed, which puts the plus sign on the left label.
    QCOMPARE(gamepadPageLabels(page, 1), (QStringList{"+X", "X-"}));
    page.accept();

    // Both lists are indexed by joystick. Values 0 to 3 cover two axes, each first normal and then
    // reversed.
    const QStringList actions{"jog-0", "jog-0", "jog-1", "jog-1"};
    const QStringList inversions{"no", "yes", "no", "yes"};
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(rig.attribute(gamepadPageJoyItem(n), "type"), QString("gamepad"));
        QCOMPARE(rig.attribute(gamepadPageJoyItem(n), "action"), actions.at(n));
        QCOMPARE(rig.attribute(gamepadPageJoyItem(n), "inversion"), inversions.at(n));
    }
    QCOMPARE(gamepadPageBindings(rig.core->gamepad_cfg.joysticks),
             (QStringList{"0 0 0 jog-0", "1 0 1 jog-0", "2 1 0 jog-1", "3 1 1 jog-1"}));
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "enabled"), QString("no"));
    // A null QString compares equal to an empty one, so an empty attribute passes here too.
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "selected"), QString());
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "list"), QString());
    // The profile started without items, so the pointer is valid only because accept created this
    // one.
    QCOMPARE(rig.core->getItem("cnc-gamepad-cfg")->Value, 0.0);
    // Every hat and button is stored, with the catalogue's first entry, "Not defined".
    for (int code : {0, 1, 2, 6, 4, 12, 8, 9})
        QCOMPARE(rig.attribute(QStringLiteral("pendant-gamepad-hat-%1").arg(code), "action"),
                 QString("fake"));
    // The page has twelve button rows, and accept stores an item for every one of them, numbered 0
    // to 11, even when nothing was chosen.
    for (int j = 0; j < 12; ++j)
        QCOMPARE(rig.attribute(QStringLiteral("pendant-gamepad-key-%1").arg(j), "type"),
                 QString("gamepad"));

    // Saved and loaded into a new core object, the items give the same assignments.
    rig.reload();
    K2TabGamepad again(nullptr, rig.core.get());
    again.show();
    for (int n = 0; n < 4; ++n)
        QCOMPARE(again.joys.at(n).value, n);
    QCOMPARE(gamepadPageBindings(rig.core->gamepad_cfg.joysticks),
             (QStringList{"0 0 0 jog-0", "1 0 1 jog-0", "2 1 0 jog-1", "3 1 1 jog-1"}));
}

// The two buttons of a row step the value forwards and backwards through a ring of twelve: six
// axes in two directions.
void TstK2TabGamepad::joystickButtons()
{
    SettingsPageRig rig;
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    // In both groups a button's id is the index of its joystick.
    QCOMPARE(page.nextGroup->id(page.joys.at(2).next), 2);
    QCOMPARE(page.previousGroup->id(page.joys.at(2).previous), 2);

    QList<int> seen;
    // Twelve steps go once round the ring: 1 to 11, then back to 0 and not on to 12.
    for (int i = 0; i < 12; ++i) {
        QTest::mouseClick(page.joys.at(0).next, Qt::LeftButton);
        seen << page.joys.at(0).value;
    }
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    QCOMPARE(gamepadPageLabels(page, 0), (QStringList{"-X", "X+"}));

    // The ring also closes downwards: one step back from 0 gives 11, the last axis reversed, and
    // not -1.
    QTest::mouseClick(page.joys.at(0).previous, Qt::LeftButton);
    QCOMPARE(page.joys.at(0).value, 11);
    QCOMPARE(gamepadPageLabels(page, 0), (QStringList{"+C", "C-"}));
    // The other joysticks keep theirs.
    QCOMPARE(page.joys.at(1).value, 1);
    // Joystick 3 starts at 3, so one step back gives 2, which is axis 1 in its normal direction.
    QTest::mouseClick(page.joys.at(3).previous, Qt::LeftButton);
    QCOMPARE(page.joys.at(3).value, 2);
    QCOMPARE(gamepadPageLabels(page, 3), (QStringList{"-Y", "Y+"}));
}

// The axis letters run X, Y, Z, A, B, C for value / 2. Even values have minus on the left and odd
// ones plus: 11 / 2 is 5, so C, and 11 is odd, so "+C" and "C-".
void TstK2TabGamepad::joystickLabels_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("0 X") << 0 << "-X"
                         << "X+";
    QTest::newRow("1 X reversed") << 1 << "+X"
                                  << "X-";
    QTest::newRow("5 Z reversed") << 5 << "+Z"
                                  << "Z-";
    QTest::newRow("6 A") << 6 << "-A"
                         << "A+";
    QTest::newRow("8 B") << 8 << "-B"
                         << "B+";
    QTest::newRow("11 C reversed") << 11 << "+C"
                                   << "C-";
}

void TstK2TabGamepad::joystickLabels()
{
    QFETCH(int, value);
    QFETCH(QString, left);
    QFETCH(QString, right);
    SettingsPageRig rig;
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    // Writing the field leaves the labels as they were, so updateJoy must follow to bring them in
    // line. A joystick starting at 2 is used, which none of the rows expects.
    page.joys[2].value = value;
    page.updateJoy(2);
    QCOMPARE(gamepadPageLabels(page, 2), (QStringList{left, right}));
}

// A usable item gives twice the axis number, plus 1 when inversion is "yes": jog-4 reversed is 2 *
// 4 + 1 = 9. An item that is refused leaves joystick 1 at its starting value 1, with labels "+X"
// and "X-".
void TstK2TabGamepad::joystickItems_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("value"); // of joystick 1, which starts at 1
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("jog-4") << "type=\"gamepad\" action=\"jog-4\"" << 8 << "-B"
                           << "B+";
    QTest::newRow("jog-4 reversed") << "type=\"gamepad\" action=\"jog-4\" inversion=\"yes\"" << 9
                                    << "+B"
                                    << "B-";
    QTest::newRow("jog-0 inversion no") << "type=\"gamepad\" action=\"jog-0\" inversion=\"no\""
                                        << 0 << "-X"
                                        << "X+";
    // The comparison with "yes" is case-sensitive, so this item counts as normal: 2 * 2 = 4.
    QTest::newRow("inversion Yes is not yes")
        << "type=\"gamepad\" action=\"jog-2\" inversion=\"Yes\"" << 4 << "-Z"
        << "Z+";
    // Only jog-0 to jog-5 are axes of the page; the value stays.
    QTest::newRow("jog-9") << "type=\"gamepad\" action=\"jog-9\"" << 1 << "+X"
                           << "X-";
    QTest::newRow("jog-x") << "type=\"gamepad\" action=\"jog-x\"" << 1 << "+X"
                           << "X-";
    // The action is valid here, but the type is not "gamepad", so the item is passed over.
    QTest::newRow("not a gamepad item") << "type=\"joystick\" action=\"jog-4\"" << 1 << "+X"
                                        << "X-";
}

void TstK2TabGamepad::joystickItems()
{
    QFETCH(QString, attributes);
    QFETCH(int, value);
    QFETCH(QString, left);
    QFETCH(QString, right);
    SettingsPageRig rig(gamepadPageItem(gamepadPageJoyItem(1), attributes));
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(page.joys.at(1).value, value);
    QCOMPARE(gamepadPageLabels(page, 1), (QStringList{left, right}));
    // The item for joystick 1 must not leak into its neighbour.
    QCOMPARE(page.joys.at(0).value, 0);
}

// Going from reversed to normal has to overwrite the stored "yes". If accept wrote the inversion
// only for reversed joysticks, the old attribute would survive and the reload would bring back 5
// instead of 4.
void TstK2TabGamepad::reversedSetToNormal()
{
    SettingsPageRig rig(gamepadPageItem(
        gamepadPageJoyItem(0), "type=\"gamepad\" action=\"jog-2\" inversion=\"yes\""));
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    QCOMPARE(page.joys.at(0).value, 5);
    QTest::mouseClick(page.joys.at(0).previous, Qt::LeftButton);
    page.accept();
    QCOMPARE(rig.attribute(gamepadPageJoyItem(0), "action"), QString("jog-2"));
    QCOMPARE(rig.attribute(gamepadPageJoyItem(0), "inversion"), QString("no"));

    rig.reload();
    K2TabGamepad again(nullptr, rig.core.get());
    again.show();
    QCOMPARE(again.joys.at(0).value, 4);
    QCOMPARE(gamepadPageLabels(again, 0), (QStringList{"-Z", "Z+"}));
    QCOMPARE(rig.core->gamepad_cfg.joysticks.at(0).inversion, false);
}

// The device list is merged from three sources: "pad1" from the stored list, "pad2" from the
// stored selection and "pad3" from the names the core holds. The core's own "pad1" is a duplicate
// and is not added again, and the semicolon ending the stored list makes no empty entry.
void TstK2TabGamepad::devices()
{
    SettingsPageRig rig(gamepadPageItem(
        "cnc-gamepad-cfg", "enabled=\"yes\" selected=\"pad2\" list=\"pad1;\""));
    rig.core->gamepad_names = QStringList{"pad3", "pad1"};
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    // Reads the box anew at each call, so the same lambda serves after every show.
    auto entries = [&page] {
        QStringList texts;
        for (int i = 0; i < page.deviceBox->count(); ++i)
            texts << page.deviceBox->itemText(i);
        return texts;
    };
    QCOMPARE(entries(), (QStringList{"pad1", "pad2", "pad3"}));
    QCOMPARE(page.deviceBox->currentText(), QString("pad1"));
    QCOMPARE(rig.core->gamepad_selected, QString("pad2"));
    QVERIFY(page.enabledBox->isChecked());
    QCOMPARE(rig.core->gamepad_enabled, 1);

    // Merging runs again on this show, and names already in the box must not be added twice.
    page.hide();
    page.show();
    QCOMPARE(entries(), (QStringList{"pad1", "pad2", "pad3"}));

    // The device names are case-sensitive.
    rig.core->gamepad_names << "PAD1";
    page.deviceBox->setCurrentIndex(1);
    page.enabledBox->setChecked(false);
    page.accept();
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "selected"), QString("pad2"));
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "enabled"), QString("no"));
    // Each entry is written with a semicolon after it, in the order of the box. "PAD1" reached the
    // core after the page was shown, so it is not in this list and turns up only at the next show.
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "list"), QString("pad1;pad2;pad3;"));
    QCOMPARE(rig.core->gamepad_enabled, 0);
    page.hide();
    page.show();
    QCOMPARE(entries(), (QStringList{"pad1", "pad2", "pad3", "PAD1"}));
    QCOMPARE(page.deviceBox->currentText(), QString("pad2"));
}

// A hat or button choice goes to two places: the item, and the core's bindings with the same code
// or number. The test checks both, including a code with two bindings and buttons with none.
void TstK2TabGamepad::hatsAndKeys()
{
    // Two hat bindings of code 6 ("06" is octal 6), one of code 1; three button bindings.
    QByteArray items = gamepadPageItem("pendant-gamepad-hat-6", "type=\"gamepad\" action=\"fake\"") +
                       gamepadPageItem("pendant-gamepad-hat-06", "type=\"gamepad\" action=\"fake\"") +
                       gamepadPageItem("pendant-gamepad-hat-1",
                                       "type=\"gamepad\" action=\"file-open\"");
    for (int j = 0; j < 3; ++j)
        items += gamepadPageItem(QStringLiteral("pendant-gamepad-key-%1").arg(j),
                                 "type=\"gamepad\" action=\"fake\"");
    SettingsPageRig rig(items);
    // The names "hat-6" and "hat-06" stay two separate bindings although both mean code 6, which
    // makes three with hat 1.
    QCOMPARE(rig.core->gamepad_cfg.hats.size(), 3);
    QCOMPARE(rig.core->gamepad_cfg.keys.size(), 3);
    // The action keys, their labels and the entries of each box run in parallel, so an index found
    // in this list can be used in all three.
    const QStringList &catalogue = rig.core->hotkey_slot_keys;
    const int play = catalogue.indexOf("player-play");
    const int open = catalogue.indexOf("file-open");
    // indexOf gives -1 for a missing key, and index 0 is the "fake" entry. Above 0 therefore means
    // that the action exists and differs from the default.
    QVERIFY(play > 0 && open > 0);

    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    QList<int> codes;
    QStringList labels;
    for (const keypad_hat_t &hat : page.hats) {
        codes << hat.code;
        labels << hat.label->text();
        QCOMPARE(hat.action->count(), catalogue.size());
        QCOMPARE(hat.action->itemText(open), rig.core->hotkey_slot_labels.at(open));
    }
    // The rows follow this order and not the numeric one, so a row index is not a hat code: row 3
    // is code 6 and row 5 is code 12.
    QCOMPARE(codes, (QList<int>{0, 1, 2, 6, 4, 12, 8, 9}));
    QCOMPARE(labels.first(), QString("Hat #0"));
    QCOMPARE(labels.at(5), QString("Hat #12"));
    QCOMPARE(page.keys.size(), 12);
    QCOMPARE(page.keys.at(11).label->text(), QString("Key #11"));
    QCOMPARE(page.hats.at(1).action->currentIndex(), open);

    page.hats.at(3).action->setCurrentIndex(play); // hat 6
    page.keys.at(2).action->setCurrentIndex(open);
    page.keys.at(3).action->setCurrentIndex(play);
    LogCapture log;
    page.accept();

    QCOMPARE(rig.attribute("pendant-gamepad-hat-6", "action"), QString("player-play"));
    QCOMPARE(rig.attribute("pendant-gamepad-hat-6", "type"), QString("gamepad"));
    // Both bindings of code 6 take the new action, and hat 1 keeps the one it was loaded with. The
    // -1 stands where a joystick binding has its axis.
    QCOMPARE(gamepadPageBindings(rig.core->gamepad_cfg.hats),
             (QStringList{"6 -1 0 player-play", "6 -1 0 player-play", "1 -1 0 file-open"}));
    QCOMPARE(rig.attribute("pendant-gamepad-key-2", "action"), QString("file-open"));
    QCOMPARE(rig.attribute("pendant-gamepad-key-3", "action"), QString("player-play"));
    // Button 3 has no binding: the list keeps its length.
    QCOMPARE(gamepadPageBindings(rig.core->gamepad_cfg.keys),
             (QStringList{"0 -1 0 fake", "1 -1 0 fake", "2 -1 0 file-open"}));
    // The message gives the button number and the length of the binding list. 3 < 3 does not hold,
    // so button 3 has no binding to update.
    QVERIFY(log.contains("SET-ACTION:: 3 < 3 \"player-play\""));
    QVERIFY(log.contains("SET-ACTION:: 11 < 3 \"fake\""));

    // Shown again, the page loads what it stored.
    page.hide();
    page.show();
    QCOMPARE(page.hats.at(3).action->currentIndex(), play);
    // Button 3 has no binding in the core, so its choice can only come back through the item that
    // accept stored.
    QCOMPARE(page.keys.at(3).action->currentIndex(), play);
}

// accept is called twice on a page that is not visible: once before the first show, and once after
// edits followed by a hide. Neither call may write to the items or the core.
void TstK2TabGamepad::hiddenPageWritesNothing()
{
    SettingsPageRig rig(gamepadPageItem(gamepadPageJoyItem(0), "type=\"gamepad\" action=\"jog-3\""));
    // The seeded item may have filled this list. Emptying it makes anything that accept puts there
    // show up at the end.
    rig.core->gamepad_cfg.joysticks.clear();
    K2TabGamepad page(nullptr, rig.core.get());
    page.accept(); // never shown
    page.show();
    QTest::mouseClick(page.joys.at(0).next, Qt::LeftButton);
    page.enabledBox->setChecked(true);
    page.hide();
    page.accept();
    // A null pointer shows that the item was never created. The names checked are ones that were
    // not seeded and that a visible accept would store.
    QVERIFY(!rig.core->getItem("cnc-gamepad-cfg"));
    QVERIFY(!rig.core->getItem(gamepadPageJoyItem(1)));
    QVERIFY(!rig.core->getItem("pendant-gamepad-key-0"));
    QCOMPARE(rig.attribute(gamepadPageJoyItem(0), "action"), QString("jog-3"));
    QVERIFY(rig.core->gamepad_cfg.joysticks.isEmpty());
    QCOMPARE(rig.core->gamepad_enabled, 0);
}

void TstK2TabGamepad::badItems_data()
{
    QTest::addColumn<QByteArray>("items");
    // Far more items than the page has button rows; the extra ones must not lead to an index past
    // the twelfth row.
    QByteArray many;
    for (int j = 0; j < 300; ++j)
        many += gamepadPageItem(QStringLiteral("pendant-gamepad-key-%1").arg(j),
                                "type=\"gamepad\" action=\"player-play\"");
    QTest::newRow("300 button items") << many;
    QByteArray joys;
    for (int n = 0; n < 4; ++n)
        joys += gamepadPageItem(gamepadPageJoyItem(n),
                                "type=\"gamepad\" action=\"jog-9\" inversion=\"yes\"");
    QTest::newRow("jog-9 joysticks") << joys;
    QTest::newRow("unknown hat action")
        << gamepadPageItem("pendant-gamepad-hat-6", "type=\"gamepad\" action=\"no-such-action\"");
    QTest::newRow("list of separators")
        << gamepadPageItem("cnc-gamepad-cfg", "list=\";;;\" selected=\"\" enabled=\"\"");
    QTest::newRow("malformed names")
        << gamepadPageItem("pendant-gamepad-hat-x", "type=\"gamepad\" action=\"fake\"") +
               gamepadPageItem("pendant-gamepad-key-", "type=\"gamepad\" action=\"fake\"");
}

// Whatever the items hold, the page must end up with values and selections that index its tables
// validly, and accept must still store an axis action for all four joysticks.
void TstK2TabGamepad::badItems()
{
    QFETCH(QByteArray, items);
    SettingsPageRig rig(items);
    K2TabGamepad page(nullptr, rig.core.get());
    page.show();
    for (const keypad_joy_t &joy : page.joys)
        QVERIFY(joy.value >= 0 && joy.value < 12);
    const int entries = rig.core->hotkey_slot_keys.size();
    for (const keypad_hat_t &hat : page.hats)
        QVERIFY(hat.action->currentIndex() >= 0 && hat.action->currentIndex() < entries);
    // An index of -1 would mean an empty box, so an unknown action must still leave an existing
    // entry selected.
    for (const keypad_key_t &key : page.keys)
        QVERIFY(key.action->currentIndex() >= 0 && key.action->currentIndex() < entries);
    // None of the rows names a device, so ";;;" must not turn into empty entries.
    QCOMPARE(page.deviceBox->count(), 0);
    page.accept();
    for (int n = 0; n < 4; ++n)
        QVERIFY(rig.attribute(gamepadPageJoyItem(n), "action").startsWith("jog-"));
    QCOMPARE(rig.attribute("cnc-gamepad-cfg", "list"), QString());
}

void TstK2TabGamepad::scrollAreaAndTimer()
{
    SettingsPageRig rig;
    K2TabGamepad page(nullptr, rig.core.get());
    // The constructor makes the scroll area and the timer but no rows. Those come with the first
    // show, so joys must not be indexed before it.
    QVERIFY(!page.built);
    QVERIFY(page.joys.isEmpty());
    QVERIFY(page.scrollArea->widgetResizable());
    QCOMPARE(page.scrollArea->focusPolicy(), Qt::NoFocus);
    QCOMPARE(page.scrollArea->widget(), page.page);
    page.resize(700, 420);
    page.show();
    QCOMPARE(page.scrollArea->geometry(), QRect(0, 0, 700, 420));
    // A resize while the page is visible must carry over to the scroll area, which covers the
    // whole page.
    page.resize(800, 500);
    QCOMPARE(page.scrollArea->geometry(), QRect(0, 0, 800, 500));
    // The timer runs while the page is visible, every 100 ms, and hiding the page stops it.
    QVERIFY(page.timer->isActive());
    QCOMPARE(page.timer->interval(), 100);
    page.hide();
    QVERIFY(!page.timer->isActive());
    // The widgets stay across shows.
    KomboBox *const box = page.keys.at(0).action;
    page.show();
    // The same pointer and an unchanged count show that the second show neither rebuilt the rows
    // nor added a second set.
    QCOMPARE(page.keys.at(0).action, box);
    QCOMPARE(page.keys.size(), 12);
}

ZEL_TEST(TstK2TabGamepad)
#include "tst_k2tabgamepad.moc"
