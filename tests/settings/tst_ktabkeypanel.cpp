/*
 * Checks that a key panel row stays the same across its forms: the page's items, the editor
 * widgets on screen, the XML records of the profile, the exchange file and the rows the core
 * object runs keys from. A typical test fills page.items with addHItem(), a map button or an
 * import, calls accept() to write records and settings, then loads them back through init() or a
 * rebuilt core object. Order matters: the port must be attached before the page is constructed,
 * because the constructor already loads the settings and may open the port, and the page must be
 * visible for accept() to store. Helpers turn rows, editors and records into plain strings, so
 * that one comparison covers all their fields and their order. The message box contents are static
 * and shared by the tests, which is why each test is followed by a cleanup.
 */
#include "settingspagerig.h"

#include <machine/naction.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <settings/keypanelmaps.h>
#include <settings/keypanelroweditor.h>
#include <settings/ktabkeypanel.h>
#include <support/byteserialport.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

// The serial key panel page over a profile of its own and the port layer's test device: the
// key records and the settings item it stores and loads, the rows it hands to the core
// object's key-panel runtime, the debug view and the send field, the built-in maps and the
// key exchange file with its notices.
class TstKTabKeyPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises this slot by its name and calls it after each test function, and after
    // each data row of a data-driven one; it is not a test itself.
    void cleanup();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it: the table is
    // built first, then the test runs once per row.
    void storedAttributes_data();
    void storedAttributes();
    void parametersComeBack_data();
    void parametersComeBack();
    void pendantEntryTakesP1();
    void unusedRowsAndNumbering();
    void foreignRecords();
    void manyRecords();
    void nestedRecords();
    void loadedSettings_data();
    void loadedSettings();
    void storedSettings();
    void hiddenPageStoresNothing();
    void debugView();
    void sendLine();
    void releaseSelectorShown();
    void removeButton();
    void thousandsOfRows();
    void focusedRowKeepsItsWidgets();
    void tabGoesRowByRow();
    void runtimeRows();
    void destroyedPageKeepsRows();
    void maps();
    void mapTwice();
    void exchangeRoundTrip();
    void importRecordLine();
    void exportAsksBeforeOverwrite();
    void importMissingFile();
    void exportIntoFolder();
};

namespace
{

// The core object over a profile holding `items`, with the test port listing two locations.
struct KeyPanelRig : SettingsPageRig {
    // `items` is XML text placed in the profile before the page sees it. The port is attached
    // here, once the base class has built the core object, so that a page constructed on this rig
    // finds the two locations and can open one.
    explicit KeyPanelRig(const QByteArray &items = QByteArray()) : SettingsPageRig(items)
    {
        attachPort();
    }
    // Gives the current core object a new test device. The core object owns the device; the rig
    // keeps a plain pointer to look at what was opened and written.
    void attachPort()
    {
        auto device = std::make_unique<ByteSerialPort>(
            QStringList{QStringLiteral("/dev/ttyTEST0"), QStringLiteral("/dev/ttyTEST1")});
        // Only the first location has a description, which covers both forms of the selector text:
        // "/dev/ttyTEST0(Panel)" and "/dev/ttyTEST1()".
        device->descriptions.insert(QStringLiteral("/dev/ttyTEST0"), QStringLiteral("Panel"));
        // The pointer has to be taken before the move in the next statement, since `device` is
        // null afterwards.
        port = device.get();
        core->setZelpanelPort(std::move(device));
    }
    // Use this instead of a bare reload(): the reload brings a new core object, which needs a
    // device of its own, and `port` must follow to that device.
    void reloadWithPort()
    {
        reload();
        attachPort();
    }
    // The key records of the main document in document order.
    QList<KXmlItem *> records() const
    {
        // The tree is flattened first, so records nested inside other items are found as well.
        QVector<KXmlItem *> list;
        core->registry().variablesDocument()->Root->buildList(&list);
        QList<KXmlItem *> found;
        for (KXmlItem *item : list) {
            // An item with an address is something else than a panel key even if its type is
            // "serialkey"; foreignRecords() keeps such an item beside the key records.
            if (item->attribute("type") == "serialkey" && item->attribute("address").isEmpty())
                found << item;
        }
        // The pointers belong to the document. A store replaces the records, so the list has to be
        // fetched again after each accept().
        return found;
    }
    // Not owned; it is valid as long as the core object it was attached to.
    ByteSerialPort *port = nullptr;
};

// The attributes go into the XML unescaped, so the caller passes complete name="value" pairs with
// any special characters already escaped.
QByteArray keyPanelRecord(const QString &attributes)
{
    return "<item " + attributes.toUtf8() + "></item>\n";
}

// The same rule holds here: the attribute text is inserted as it is. The element text 0 becomes
// the item's value, and the settings themselves are in the attributes.
QByteArray keyPanelSettings(const QString &attributes)
{
    return "<value name=\"cnc-zelpanel-serial\" " + attributes.toUtf8() + ">0</value>\n";
}

// The attributes of an item as "name=value", in the item's order.
QStringList keyPanelAttributes(const KXmlItem *item)
{
    // The item's own order is kept and nothing is sorted, so comparing with this list also fails
    // when an attribute moves.
    QStringList list;
    for (const QXmlStreamAttribute &a : item->Attributes)
        list << a.name().toString() + QLatin1Char('=') + a.value().toString();
    return list;
}

// The label the catalogue gives an action string.
QString keyPanelLabel(const ZelCNC &core, const QString &action)
{
    // Keys and labels are parallel lists joined by index. An action that is not in the catalogue
    // gives index -1, for which value() returns an empty string rather than failing.
    return core.hotkey_slot_labels.value(core.hotkey_slot_keys.indexOf(action));
}

// A row as the page shows it: code, boxes, selector labels, parameters.
QString keyPanelRowText(const ZelCNC &core, const k2tabserialkey_item_t *row)
{
    // A row with code 7, Pressed and Shift set, press slot labelled "A" with parameter "x" and no
    // release action reads "7 P-S [A|x] [Not defined|]". The four labels and parameters go in
    // through one arg() call, so a percent sign followed by a digit in an operator's parameter is
    // not taken for a place marker.
    return QStringLiteral("%1 %2%3%4 [%5|%6] [%7|%8]")
        .arg(row->code)
        .arg(row->pressed ? "P" : "-")
        .arg(row->released ? "R" : "-")
        .arg(row->shift ? "S" : "-")
        .arg(core.hotkey_slot_labels.value(row->pressSlot), row->pressParam,
             core.hotkey_slot_labels.value(row->releaseSlot), row->releaseParam);
}

// One text per row in page order, including unused rows with code -1, which a store would leave
// out.
QStringList keyPanelRowTexts(const ZelCNC &core, const KTabKeyPanel &page)
{
    QStringList texts;
    for (const k2tabserialkey_item_t *row : page.items)
        texts << keyPanelRowText(core, row);
    return texts;
}

// The same from the widgets that show the row.
QString keyPanelEditorText(const KeyPanelRowEditor *editor)
{
    // The format must stay identical to that of keyPanelRowText(): tests compare the two strings
    // to prove that an editor shows the row it is bound to.
    return QStringLiteral("%1 %2%3%4 [%5|%6] [%7|%8]")
        .arg(editor->code->value())
        .arg(editor->pressed->isChecked() ? "P" : "-")
        .arg(editor->released->isChecked() ? "R" : "-")
        .arg(editor->shift->isChecked() ? "S" : "-")
        .arg(editor->pressSlot->currentText(), editor->pressParam->text(),
             editor->releaseSlot->currentText(), editor->releaseParam->text());
}

// An exchange file of `count` rows: key i; "plc-run:" with "M<i>" on odd keys, "player-play"
// on even ones; every third row acts on the release too, with "jog-0-stop".
QByteArray keyPanelTable(int count)
{
    // The fields after the tag are code, press action, press parameter, release action, release
    // parameter, shift, pressed and released. Row 3 becomes
    // "PanelKey;3;plc-run:;M3;jog-0-stop;;0;1;1" and row 2 becomes
    // "PanelKey;2;player-play;M2;fake;;0;1;0". The code equals the row index, which lets tests
    // recognise a row after others have been removed.
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        const bool both = i % 3 == 0;
        lines += QStringLiteral("PanelKey;%1;%2;M%1;%3;;0;1;%4\n")
                     .arg(i)
                     .arg(i % 2 ? "plc-run:" : "player-play")
                     .arg(both ? "jog-0-stop" : "fake")
                     .arg(both ? 1 : 0)
                     .toUtf8();
    }
    return lines;
}

// The page at 1280 x 1024, shown and active, with a table of `count` rows imported from a
// file in `dir`.
bool keyPanelShowTable(KTabKeyPanel &page, const QTemporaryDir &dir, int count)
{
    // False means that the file could not be written, the window did not become active or the
    // number of imported rows is wrong. Tests that move the keyboard focus depend on the active
    // window, because Qt reports no focus widget for an inactive application.
    const QString path = dir.filePath("keys.txt");
    if (!writeTestFile(path, keyPanelTable(count)))
        return false;
    page.resize(1280, 1024);
    page.show();
    QApplication::setActiveWindow(&page);
    if (!QTest::qWaitForWindowActive(&page))
        return false;
    // The import reads its path from the same field as the export.
    page.exportPath->setText(path);
    page.importKeys();
    return page.items.size() == count;
}

// Empty when no box is open, so a test can use isEmpty() to state that no notice appeared.
QString keyPanelBoxText(const KMessageBoxContent &content)
{
    return content.currentBox && content.label ? content.label->text() : QString();
}

} // namespace

// The box contents outlive the page, so a box left open by a failed check would still be
// currentBox in the next test. Rejecting it closes it as a refusal. The deferred deletes are run
// by hand because Qt otherwise keeps them until control returns to an event loop.
void TstKTabKeyPanel::cleanup()
{
    for (KMessageBoxContent *content : {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk})
        if (content->currentBox)
            content->currentBox->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstKTabKeyPanel::storedAttributes_data()
{
    // The first five columns and the shift are what the test passes to addHItem(); the last one is
    // the complete attribute list expected in the record, in order.
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("pressAction");
    QTest::addColumn<QString>("pressParam");
    QTest::addColumn<QString>("releaseAction");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("attributes");

    // The part common to all data rows: the first stored row is numbered 001, and 74 is the code
    // the test gives it.
    const QStringList head{"name=cnc-serialkey-generated-001", "type=serialkey", "code=74"};
    // Released is unchecked and the release action is "fake", yet the record gets the stop of the
    // same axis as action2 and the event "both". A jog key stored as "pressed" alone would have no
    // stop on its release.
    QTest::newRow("jog X-: X stop on release")
        << true << false << "jog-0-minus" << "" << "fake" << false
        << head + QStringList{"action2=jog-0-stop", "event=both", "action=jog-0-minus", "shift=no"};
    // With two axes in the action no single axis stop is enough, so the stop for all of them is
    // stored.
    QTest::newRow("jog X-Y+: all stop")
        << true << false << "jog-0-minus-1-plus" << "" << "fake" << false
        << head + QStringList{"action2=jog-stop", "event=both", "action=jog-0-minus-1-plus",
                              "shift=no"};
    // The axis number is carried over from the press action: "jog-2-minus" gives "jog-2-stop".
    // This row also shows that the shift box does not affect the choice.
    QTest::newRow("jog Z-: Z stop")
        << true << false << "jog-2-minus" << "" << "fake" << true
        << head + QStringList{"action2=jog-2-stop", "event=both", "action=jog-2-minus",
                              "shift=yes"};
    // Counterpart of the rows above: this jog action has no axis to stop, and the release action
    // chosen by the operator is stored unchanged.
    QTest::newRow("jog ctrl keeps its release action")
        << true << true << "jog-ctrl-set" << "" << "jog-ctrl-clear" << false
        << head + QStringList{"action2=jog-ctrl-clear", "event=both", "action=jog-ctrl-set",
                              "shift=no"};
    // For an action ending in a colon the parameter is stored twice, alone in p1 and appended to
    // the action. No action2 is written for "fake".
    QTest::newRow("procedure with its parameter")
        << true << false << "plc-run:" << "M03/#5524" << "fake" << false
        << head + QStringList{"event=pressed", "p1=M03/#5524", "action=plc-run:M03/#5524",
                              "shift=no"};
    // A key acting on the release only still takes its action from the press selector; the event
    // attribute alone tells when it runs.
    QTest::newRow("released only")
        << false << true << "player-play" << "" << "fake" << false
        << head + QStringList{"event=released", "action=player-play", "shift=no"};
    // "fake" stands for no action: neither event, action nor p1 is written and the parameter is
    // dropped, but the row is still stored because its code is valid.
    QTest::newRow("no box, no action")
        << false << false << "fake" << "ignored" << "fake" << false
        << head + QStringList{"shift=no"};
}

void TstKTabKeyPanel::storedAttributes()
{
    QFETCH(bool, pressed);
    QFETCH(bool, released);
    QFETCH(QString, pressAction);
    QFETCH(QString, pressParam);
    QFETCH(QString, releaseAction);
    QFETCH(bool, shift);
    QFETCH(QStringList, attributes);

    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    // Without this the store below would do nothing, since accept() ignores a page that is not
    // visible.
    page.show();
    page.addHItem(74, pressed, released, pressAction, pressParam, releaseAction, QString(), shift);
    page.accept();
    QCOMPARE(rig.records().size(), 1);
    QCOMPARE(keyPanelAttributes(rig.records().first()), attributes);
    QCOMPARE(rig.records().first()->Tag, QString("item"));
    // The page keeps its boxes until the next load.
    QCOMPARE(page.items.first()->pressed, pressed);
    QCOMPARE(page.items.first()->released, released);
}

void TstKTabKeyPanel::parametersComeBack_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("procedure") << "plc-run:" << "M03/#5524" << "M03/#5524";
    // Only the colon that ends the catalogue key separates; "direct-run:G0 X1:Y2" must come back
    // with the second colon inside the parameter.
    QTest::newRow("colon in the parameter") << "direct-run:" << "G0 X1:Y2" << "G0 X1:Y2";
    // Outer blanks go and inner runs shrink to one, so "  a   b " is stored and loaded as "a b".
    QTest::newRow("blanks simplified") << "xkey-press:" << "  a   b " << "a b";
    QTest::newRow("UTF-8") << "show-widget-user:" << "é tab" << "é tab";
}

void TstKTabKeyPanel::parametersComeBack()
{
    QFETCH(QString, action);
    QFETCH(QString, param);
    QFETCH(QString, loaded);

    KeyPanelRig rig;
    {
        // The block ends this page before the reload replaces the core object it works on.
        KTabKeyPanel page(nullptr, rig.core.get());
        page.show();
        page.addHItem(1003, true, false, action, param, "fake", QString(), false);
        page.accept();
        // The parameter is already simplified in the record, in both places, and not just when it
        // is loaded again.
        QCOMPARE(rig.records().first()->attribute("action"), action + loaded);
        QCOMPARE(rig.records().first()->attribute("p1"), loaded);
    }
    rig.reloadWithPort();
    KTabKeyPanel page(nullptr, rig.core.get());
    // This page is never shown: loading happens in the constructor, and only storing needs
    // visibility. The stored row has no release action and comes back as "Not defined".
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             QStringList{QStringLiteral("1003 P-- [%1|%2] [Not defined|]")
                             .arg(keyPanelLabel(*rig.core, action), loaded)});
}

void TstKTabKeyPanel::pendantEntryTakesP1()
{
    // The pendant's set entries are whole catalogue keys: their text after ":" is no
    // parameter; the field comes from "p1" only.
    KeyPanelRig rig(keyPanelRecord("name=\"k\" type=\"serialkey\" code=\"5\" event=\"pressed\" "
                                   "action=\"pendant-set-mul:0/1\" p1=\"x\"") +
                    keyPanelRecord("name=\"l\" type=\"serialkey\" code=\"6\" event=\"pressed\" "
                                   "action=\"pendant-set-axis:0/3\""));
    KTabKeyPanel page(nullptr, rig.core.get());
    // The first record shows "x" because it has a p1. The second has none, so its field stays
    // empty although its action contains text after a colon.
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             (QStringList{"5 P-- [Pendant0: x0.01|x] [Not defined|]",
                          "6 P-- [Pendant0: Axis Z|] [Not defined|]"}));
}

void TstKTabKeyPanel::unusedRowsAndNumbering()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    page.show();
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    // Code -1 marks a row without a key. It stays on the page but is skipped by the store, and it
    // uses up no number: the row with code 7 becomes 002, not 003.
    page.addHItem(-1, true, false, "player-stop", QString(), "fake", QString(), false);
    page.addHItem(7, true, false, "player-stop", QString(), "fake", QString(), false);
    page.accept();
    QStringList names;
    for (KXmlItem *item : rig.records())
        names << item->attribute("name") + " " + item->attribute("code");
    QCOMPARE(names, (QStringList{"cnc-serialkey-generated-001 5", "cnc-serialkey-generated-002 7"}));

    // The first row goes: the next store numbers from 001 again.
    page.removeHItem(page.rowEditor(0)->removeButton);
    // The rows left are the unused one and the one with code 7, so the latter moves from 002 to
    // 001.
    page.accept();
    names.clear();
    for (KXmlItem *item : rig.records())
        names << item->attribute("name") + " " + item->attribute("code");
    QCOMPARE(names, QStringList{"cnc-serialkey-generated-001 7"});
    // The record that held the higher number must be removed too; otherwise the next load would
    // bring back a key the operator had deleted.
    QVERIFY(!rig.core->getItem("cnc-serialkey-generated-002"));

    // After a load the unused row is gone.
    page.init();
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             QStringList{"7 P-- [Job: Stop running|] [Not defined|]"});
}

void TstKTabKeyPanel::foreignRecords()
{
    // Capturing has to start before the page exists, as the messages come from the load in its
    // constructor.
    LogCapture log;
    // Three cases: a "serialkey" item with an address, a hand-made record with unknown actions,
    // and a record whose code is not a number.
    KeyPanelRig rig(
        keyPanelRecord("name=\"relay-key\" type=\"serialkey\" address=\"inputs\" code=\"3\"") +
        keyPanelRecord("name=\"by-hand\" type=\"serialkey\" code=\"9\" event=\"both\" "
                       "action=\"no-such-action:x\" action2=\"no-such-release\" shift=\"yes\"") +
        keyPanelRecord("name=\"copied\" type=\"serialkey\" code=\"abc\" event=\"pressed\" "
                       "action=\"player-play\""));
    KTabKeyPanel page(nullptr, rig.core.get());
    // Hand-named records take the generated names at the load; the one with an address is
    // not a key record.
    QCOMPARE(rig.core->getItem("cnc-serialkey-generated-001")->attribute("code"), QString("9"));
    QCOMPARE(rig.core->getItem("cnc-serialkey-generated-002")->attribute("code"), QString("abc"));
    QCOMPARE(rig.attribute("relay-key", "code"), QString("3"));
    // The unknown press action is logged by its key up to the colon, without the parameter "x".
    // The unknown release action is not reported.
    QVERIFY(log.contains("serialkey-Error no-such-action:"));
    QVERIFY(!log.contains("no-such-release"));
    // Unknown actions leave the row in place with empty selectors, and its boxes are still read. A
    // code that is not a number becomes -1, which makes the row an unused one.
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             (QStringList{"9 PRS [Not defined|] [Not defined|]",
                          "-1 P-- [Job: Start running|] [Not defined|]"}));

    page.show();
    page.accept();
    // Only the row with code 9 is left, because the store skips the row that got -1. Its shift
    // survives although neither of its actions was known.
    QCOMPARE(rig.records().size(), 1);
    QCOMPARE(rig.records().first()->attribute("shift"), QString("yes"));
    // The item with an address must come through the load and the store with exactly the
    // attributes it had.
    QCOMPARE(keyPanelAttributes(rig.core->getItem("relay-key")),
             (QStringList{"name=relay-key", "type=serialkey", "address=inputs", "code=3"}));
}

void TstKTabKeyPanel::manyRecords()
{
    // Records numbered beyond 255 go at the next store like every other record.
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    page.show();
    // Codes run from 1 in step with the rows, so the code of a record tells which row it came
    // from.
    for (int code = 1; code <= 300; ++code)
        page.addHItem(code, true, false, "player-play", QString(), "fake", QString(), false);
    page.accept();
    QCOMPARE(rig.records().size(), 300);
    QCOMPARE(rig.records().last()->attribute("name"), QString("cnc-serialkey-generated-300"));
    // Removing row 0 moves the others up, so repeating it takes the codes 1 to 10. The 290 rows
    // left start at code 11 and are numbered 001 to 290.
    for (int i = 0; i < 10; ++i)
        page.removeHItem(page.rowEditor(0)->removeButton);
    page.accept();
    const QList<KXmlItem *> records = rig.records();
    QCOMPARE(records.size(), 290);
    QCOMPARE(records.first()->attribute("code"), QString("11"));
    QCOMPARE(records.last()->attribute("name"), QString("cnc-serialkey-generated-290"));
    QVERIFY(!rig.core->getItem("cnc-serialkey-generated-291"));
}

void TstKTabKeyPanel::nestedRecords()
{
    // A record inside another: both are rows, and the store removes the inner one before the
    // one holding it.
    KeyPanelRig rig("<item name=\"outer\" type=\"serialkey\" code=\"1\" event=\"pressed\" "
                    "action=\"player-play\"><item name=\"inner\" type=\"serialkey\" code=\"2\" "
                    "event=\"pressed\" action=\"player-stop\"></item></item>\n");
    // The load walks the whole tree, so the inner record becomes a row of its own after the outer
    // one.
    KTabKeyPanel page(nullptr, rig.core.get());
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             (QStringList{"1 P-- [Job: Start running|] [Not defined|]",
                          "2 P-- [Job: Stop running|] [Not defined|]"}));
    page.show();
    page.accept();
    QStringList stored;
    // The number of children is part of the text to show that the records are written side by
    // side: both must have 0.
    for (KXmlItem *item : rig.records())
        stored << item->attribute("name") + " " + item->attribute("code") + " " +
                      QString::number(item->Children.size());
    QCOMPARE(stored, (QStringList{"cnc-serialkey-generated-001 1 0",
                                  "cnc-serialkey-generated-002 2 0"}));
}

void TstKTabKeyPanel::loadedSettings_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("baudrate");

    // In the table, only the exact word "yes" sets a flag, and a speed that is not entirely a
    // number falls back to 115200, as "9600x" does.
    QTest::newRow("all set") << "enabled=\"yes\" debug=\"yes\" baudrate=\"57600\"" << true << true
                             << 57600;
    QTest::newRow("not a number") << "enabled=\"no\" debug=\"no\" baudrate=\"abc\"" << false
                                  << false << 115200;
    QTest::newRow("only yes sets") << "enabled=\"Yes\" debug=\"true\" baudrate=\"9600x\""
                                   << false << false << 115200;
    QTest::newRow("missing") << "" << false << false << 115200;
}

void TstKTabKeyPanel::loadedSettings()
{
    QFETCH(QString, attributes);
    QFETCH(bool, enabled);
    QFETCH(bool, debug);
    QFETCH(int, baudrate);

    // The port and export texts are the same for each data row, so the row named "missing" lacks
    // just the flags and the speed.
    KeyPanelRig rig(keyPanelSettings(attributes + " port=\"/dev/ttyTEST1()\" export=\" a  b \""));
    // These starting values differ from each expected result. Without them a load that left a
    // field untouched could pass by finding the right value already there.
    rig.core->zelpanel_cfg.baudrate = 1;
    rig.core->zelpanel_cfg.panel_enabled = !enabled;
    KTabKeyPanel page(nullptr, rig.core.get());
    const ZelPanelCfg &panel = rig.core->zelpanel_cfg;
    QCOMPARE(panel.panel_enabled, enabled);
    QCOMPARE(panel.panel_debug, debug);
    QCOMPARE(panel.baudrate, baudrate);
    QCOMPARE(panel.port_name, QString("/dev/ttyTEST1()"));
    QCOMPARE(page.enabledBox->isChecked(), enabled);
    QCOMPARE(page.debugBox->isChecked(), debug);
    QCOMPARE(page.speedBox->currentText(), QString::number(baudrate));
    QCOMPARE(page.portBox->currentText(), QString("/dev/ttyTEST1()"));
    // Loading keeps the blanks of the export path as stored; they are simplified when the page
    // writes the path, as storedSettings() shows.
    QCOMPARE(page.exportPath->text(), QString(" a  b "));
    // Enabled or in debug, the port named before the "(" is open at that speed.
    QCOMPARE(rig.port->isOpen(), enabled || debug);
    // With both flags off the port is left closed, so there is no opening to compare.
    if (enabled || debug) {
        QCOMPARE(rig.port->openedAt, QString("/dev/ttyTEST1"));
        QCOMPARE(rig.port->openedBaudrate, baudrate);
    }
}

void TstKTabKeyPanel::storedSettings()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    // The selector lists the locations of the test device as location and description in brackets,
    // with empty brackets when there is no description.
    QCOMPARE(page.portBox->count(), 2);
    QCOMPARE(page.portBox->itemText(0), QString("/dev/ttyTEST0(Panel)"));
    QCOMPARE(page.portBox->itemText(1), QString("/dev/ttyTEST1()"));
    // Without a settings item the controls show the panel's defaults.
    QCOMPARE(page.speedBox->currentText(), QString("115200"));
    // Constructing the page without a settings item must not open a port.
    QVERIFY(!page.enabledBox->isChecked());
    QVERIFY(!rig.port->isOpen());

    page.show();
    page.enabledBox->setChecked(true);
    page.speedBox->setCurrentIndex(page.speedBox->findText("19200"));
    page.portBox->setCurrentIndex(0);
    // The blanks around and inside the path are there to be simplified: the item must contain
    // "/tmp/keys file.txt".
    page.exportPath->setText("  /tmp/keys   file.txt ");
    page.accept();
    // The whole list is compared, so the order of the attributes and the words "yes" and "no" are
    // fixed here as well. The port is stored with its description, as the selector shows it.
    QCOMPARE(keyPanelAttributes(rig.core->getItem("cnc-zelpanel-serial")),
             (QStringList{"name=cnc-zelpanel-serial", "enabled=yes", "debug=no", "baudrate=19200",
                          "port=/dev/ttyTEST0(Panel)", "export=/tmp/keys file.txt"}));
    QCOMPARE(rig.core->getItem("cnc-zelpanel-serial")->Value, 0.0);
    // accept() also updates the running configuration and opens the port at once; no restart is
    // needed. The configuration keeps the full selector text, while the device is opened at the
    // part before the bracket.
    const ZelPanelCfg &panel = rig.core->zelpanel_cfg;
    QVERIFY(panel.panel_enabled);
    QVERIFY(!panel.panel_debug);
    QCOMPARE(panel.baudrate, 19200);
    QCOMPARE(panel.port_name, QString("/dev/ttyTEST0(Panel)"));
    QVERIFY(rig.port->isOpen());
    QCOMPARE(rig.port->openedAt, QString("/dev/ttyTEST0"));
    QCOMPARE(rig.port->openedBaudrate, 19200);

    // Saved and loaded into a new core object: the same settings.
    rig.reloadWithPort();
    // This page takes its values from the reloaded profile alone, and the new device is opened
    // during its construction.
    KTabKeyPanel again(nullptr, rig.core.get());
    QVERIFY(again.enabledBox->isChecked());
    QCOMPARE(again.speedBox->currentText(), QString("19200"));
    QCOMPARE(again.portBox->currentText(), QString("/dev/ttyTEST0(Panel)"));
    QCOMPARE(again.exportPath->text(), QString("/tmp/keys file.txt"));
    QVERIFY(rig.port->isOpen());
}

void TstKTabKeyPanel::hiddenPageStoresNothing()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    // Rows and boxes can be changed on a hidden page; it is the store that is refused. The item,
    // the records and the running configuration must all stay as they were.
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    page.enabledBox->setChecked(true);
    page.accept();
    QVERIFY(!rig.core->getItem("cnc-zelpanel-serial"));
    QVERIFY(rig.records().isEmpty());
    QVERIFY(!rig.core->zelpanel_cfg.panel_enabled);
}

void TstKTabKeyPanel::debugView()
{
    KeyPanelRig rig(keyPanelSettings("debug=\"yes\" port=\"/dev/ttyTEST0(Panel)\""));
    KTabKeyPanel page(nullptr, rig.core.get());
    // In debug the timer drains the lines while the page is hidden, oldest first.
    QVERIFY(!page.isVisible());
    // A timer id of 0 means that no timer is running.
    QVERIFY(page.drainTimer() != 0);
    // The lines are put straight into the list shared by the runtime and the page. The page has to
    // remove what it shows, which the wait below checks.
    rig.core->zelpanel_cfg.messages << "Key Pressed(1)  3"
                                    << "Key Released(1)  3";
    // QTRY_VERIFY keeps processing events while it waits, which is what lets the timer fire.
    QTRY_VERIFY(rig.core->zelpanel_cfg.messages.isEmpty());
    // The first line was produced when the page opened the port in its constructor. It comes
    // before the two keys because lines are shown in the order they were added.
    QCOMPARE(page.debugView->toPlainText(),
             QString("Re-Open: </dev/ttyTEST0>OK\nKey Pressed(1)  3\nKey Released(1)  3"));
    // Hiding a shown page normally stops the timer; with debug set it has to keep running, so that
    // lines arriving later are still taken.
    page.show();
    page.hide();
    QVERIFY(page.drainTimer() != 0);
    rig.core->zelpanel_cfg.messages << "later";
    QTRY_VERIFY(page.debugView->toPlainText().endsWith("\nlater"));

    // Without debug the timer runs only while the page is shown.
    KeyPanelRig plain;
    KTabKeyPanel quiet(nullptr, plain.core.get());
    // This rig has no settings item, so debug is off and a page not yet shown needs no timer.
    QCOMPARE(quiet.drainTimer(), 0);
    quiet.show();
    QVERIFY(quiet.drainTimer() != 0);
    plain.core->zelpanel_cfg.messages << "shown";
    QTRY_COMPARE(quiet.debugView->toPlainText(), QString("shown"));
    quiet.hide();
    QCOMPARE(quiet.drainTimer(), 0);
}

void TstKTabKeyPanel::sendLine()
{
    KeyPanelRig rig(keyPanelSettings("enabled=\"yes\" port=\"/dev/ttyTEST0(Panel)\""));
    KTabKeyPanel page(nullptr, rig.core.get());
    QVERIFY(rig.port->isOpen());
    // The text is simplified before it goes out and gets a carriage return and a line feed: "  G0
    // X0 " is sent as "G0 X0\r\n".
    page.sendField->setText("  G0   X0 ");
    QTest::mouseClick(page.sendButton, Qt::LeftButton);
    QCOMPARE(rig.port->written, QByteArray("G0 X0\r\n"));
    QVERIFY(page.sendField->text().isEmpty());
    // Blanks only: nothing sent.
    page.sendField->setText("   ");
    // Calls send() directly, the field being the only input. The bytes written so far must not
    // grow, not even by an empty line.
    page.send();
    QCOMPARE(rig.port->written, QByteArray("G0 X0\r\n"));

    // With the port closed nothing goes and the text stays.
    rig.port->close();
    // The field is emptied only after a successful send, so that the operator does not lose the
    // text when the port is closed.
    page.sendField->setText("M3");
    page.send();
    QCOMPARE(rig.port->written, QByteArray("G0 X0\r\n"));
    QCOMPARE(page.sendField->text(), QString("M3"));
}

void TstKTabKeyPanel::releaseSelectorShown()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    page.show();
    page.addHItem(8, true, true, "jog-ctrl-set", QString(), "jog-ctrl-clear", QString(), false);
    // Row editors exist only for rows near the view; rowEditor() returns the one bound to the
    // given row and brings that row into view.
    KeyPanelRowEditor *row = page.rowEditor(0);
    QVERIFY(row->releaseSlot->isVisible());
    QVERIFY(row->releaseParam->isVisible());
    // Unchecking hides the two release widgets but leaves the action chosen in them in the row.
    row->released->setChecked(false);
    QVERIFY(!row->releaseSlot->isVisible());
    QVERIFY(!row->releaseParam->isVisible());
    // Hidden, the release selector still counts at the store.
    page.accept();
    QCOMPARE(rig.records().first()->attribute("action2"), QString("jog-ctrl-clear"));
    // The event stays "both" because of the press action "jog-ctrl-set". It is not a rule for all
    // keys: in thousandsOfRows() a "plc-run:" row with Released unchecked is stored as "pressed".
    QCOMPARE(rig.records().first()->attribute("event"), QString("both"));
    // The next load shows the stored events.
    page.init();
    // The box was unchecked on the page, but the record says "both", so the load checks it again
    // and the selector reappears.
    QVERIFY(page.rowEditor(0)->released->isChecked());
    QVERIFY(page.rowEditor(0)->releaseSlot->isVisible());
}

void TstKTabKeyPanel::removeButton()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    // Tall enough to show every row, each with its remove button.
    page.resize(1280, 1024);
    page.show();
    page.addHItem(1, true, false, "player-play", QString(), "fake", QString(), false);
    page.addHItem(2, true, false, "player-stop", QString(), "fake", QString(), false);
    // The add button appends an empty row: code -1, no boxes, no actions. Its press number is -1
    // because nothing has been parsed.
    QTest::mouseClick(page.addButton, Qt::LeftButton);
    QCOMPARE(page.items.size(), 3);
    QCOMPARE(keyPanelRowText(*rig.core, page.items.last()),
             QString("-1 --- [Not defined|] [Not defined|]"));
    QCOMPARE(page.items.last()->pressNumber, -1);
    QTest::mouseClick(page.rowEditor(0)->removeButton, Qt::LeftButton);
    // Qt holds deferred deletes until control returns to an event loop, so they are run here
    // before the rows are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             (QStringList{"2 P-- [Job: Stop running|] [Not defined|]",
                          "-1 --- [Not defined|] [Not defined|]"}));
    // The group must lose the button of the removed row; one is left for each of the two rows in
    // view.
    QCOMPARE(page.removeGroup->buttons().size(), 2);
    // Nothing is stored, and undo brings the stored rows (none) back.
    QVERIFY(rig.records().isEmpty());
    // Undo loads the stored records again. Nothing was stored here, so the page ends up without
    // rows.
    QTest::mouseClick(page.undoButton, Qt::LeftButton);
    QVERIFY(page.items.isEmpty());
}

void TstKTabKeyPanel::thousandsOfRows()
{
    // Widgets only for the rows in view; wherever the page is scrolled, the widgets of a row
    // show that row, stand one under the other, and an edit there lands in the row.
    KeyPanelRig rig;
    QTemporaryDir dir;
    KTabKeyPanel page(nullptr, rig.core.get());
    QVERIFY(keyPanelShowTable(page, dir, 3000));
    // 2999 is odd, hence "plc-run:", and not a multiple of three, hence no release action.
    QCOMPARE(keyPanelRowText(*rig.core, page.items.at(2999)),
             QString("2999 P-- [PLC: Run procedure|M2999] [Not defined|]"));
    QVERIFY(page.findChildren<KeyPanelRowEditor *>().size() < 100);

    // The order jumps between both ends and the middle, so that editors are given to new rows in
    // both directions. 0 and 1500 are multiples of three and must show the release selector; 1,
    // 2996 and 2999 must not, even on an editor that has just shown a row with one.
    for (int i : {0, 1500, 2996, 2999, 1, 0}) {
        KeyPanelRowEditor *editor = page.rowEditor(i);
        QVERIFY(editor);
        QCOMPARE(keyPanelEditorText(editor), keyPanelRowText(*rig.core, page.items.at(i)));
        QCOMPARE(editor->releaseSlot->isVisible(), i % 3 == 0);
        // Asking for the editor must have scrolled the row into view: the centre of the editor has
        // to lie inside the viewport.
        QVERIFY(page.scrollArea->viewport()->rect().contains(
            editor->mapTo(page.scrollArea->viewport(), editor->rect().center())));
    }
    // Checked again after the scrolling, because editors have to be reused rather than added for
    // each place visited.
    QVERIFY(page.findChildren<KeyPanelRowEditor *>().size() < 100);
    // A row acting on the release shows two lines of selectors; the next row starts below.
    KeyPanelRowEditor *two = page.rowEditor(2997);
    KeyPanelRowEditor *one = page.rowEditor(2998);
    QVERIFY(two->height() > one->height());
    // QRect::bottom() is the last row of pixels inside the rectangle, so the extra 1 makes this
    // the number of free pixels between the editors. It is 0 when they touch and negative when
    // they overlap.
    const int gap = one->y() - two->geometry().bottom() - 1;
    QVERIFY(gap >= 0);
    const int below = one->y();
    // Released unchecked: one line, and the rows below move up.
    two->released->setChecked(false);
    // The click has to reach the row data and not just the widget, since the store works from the
    // rows.
    QVERIFY(!page.items.at(2997)->released);
    QVERIFY(!two->releaseSlot->isVisible());
    // The row below keeps its editor when it moves up; only its position changes, and the gap must
    // be the same as before.
    QCOMPARE(page.rowEditor(2998), one);
    QVERIFY(one->y() < below);
    QCOMPARE(one->y() - two->geometry().bottom() - 1, gap);

    // Edits made through the widgets are checked in the row itself, before any store.
    one->pressParam->setText("edited");
    one->code->setValue(7000);
    QCOMPARE(page.items.at(2998)->pressParam, QString("edited"));
    QCOMPARE(page.items.at(2998)->code, 7000);
    QTest::mouseClick(page.rowEditor(1500)->removeButton, Qt::LeftButton);
    QCOMPARE(page.items.size(), 2999);
    // The row that followed has moved up to index 1500. The editor found there must show it and
    // not the removed one.
    QCOMPARE(page.items.at(1500)->code, 1501);
    QCOMPARE(keyPanelEditorText(page.rowEditor(1500)),
             QString("1501 P-- [PLC: Run procedure|M1501] [Not defined|]"));

    page.accept();
    const QList<KXmlItem *> records = rig.records();
    QCOMPARE(records.size(), 2999);
    // The edited row was at index 2998 and moved to 2997 with the removal. Its code 2998 was even,
    // so its action is "player-play"; this key has no colon, so the parameter is stored in p1
    // alone.
    QCOMPARE(records.at(2997)->attribute("code"), QString("7000"));
    QCOMPARE(records.at(2997)->attribute("action"), QString("player-play"));
    QCOMPARE(records.at(2997)->attribute("p1"), QString("edited"));
    // This is the former row 2997, whose Released box was unchecked above. Its press action is
    // "plc-run:", so the event follows the box.
    QCOMPARE(records.at(2996)->attribute("event"), QString("pressed"));
}

void TstKTabKeyPanel::focusedRowKeepsItsWidgets()
{
    // The operator types into a row's field and scrolls away: the typing still goes to that
    // row, not to a row scrolled into view.
    KeyPanelRig rig;
    QTemporaryDir dir;
    KTabKeyPanel page(nullptr, rig.core.get());
    QVERIFY(keyPanelShowTable(page, dir, 500));
    // The pointer is kept to see later whether these very widgets still belong to row 5.
    KeyPanelRowEditor *editor = page.rowEditor(5);
    editor->pressParam->setFocus();
    QCOMPARE(QApplication::focusWidget(), editor->pressParam);
    // Asking for row 499 scrolls far enough to need editors for other rows. The one with the focus
    // must not be handed over, or the next key typed would change row 499.
    QVERIFY(page.rowEditor(499) != editor);
    QVERIFY(editor->row() == page.items.at(5));
    // Typed while row 5 is out of view; "M5" becomes "M5x" and the row now on screen keeps "M499".
    QTest::keyClicks(editor->pressParam, "x");
    QCOMPARE(page.items.at(5)->pressParam, QString("M5x"));
    QCOMPARE(page.items.at(499)->pressParam, QString("M499"));
    // Scrolled back, the row shows its edit on the same widgets.
    QCOMPARE(page.rowEditor(5), editor);
    QCOMPARE(editor->pressParam->text(), QString("M5x"));
}

void TstKTabKeyPanel::tabGoesRowByRow()
{
    // From the first row's key number, Tab visits every widget of each row in turn, and the
    // rows one after the other, beyond the first screenful too.
    KeyPanelRig rig;
    QTemporaryDir dir;
    KTabKeyPanel page(nullptr, rig.core.get());
    QVERIFY(keyPanelShowTable(page, dir, 200));
    page.rowEditor(0)->code->setFocus();
    // The focus sits on a widget inside an editor, so the search goes up through the parents. Null
    // means that the focus has left the rows.
    auto editorOfFocus = []() -> KeyPanelRowEditor * {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto *editor = qobject_cast<KeyPanelRowEditor *>(w))
                return editor;
        return nullptr;
    };
    QVERIFY(editorOfFocus());
    int row = 0;
    int steps = 0;
    // The 1000 steps bound the loop: if Tab stopped advancing, the check after the loop would fail
    // instead of the test hanging.
    while (row < 60 && steps < 1000) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ++steps;
        KeyPanelRowEditor *editor = editorOfFocus();
        QVERIFY(editor);
        const int next = page.items.indexOf(editor->row());
        // A step stays in the row or goes to the next one. Skipping a row or going back fails,
        // which could happen if the focus followed the order in which reused editors were created.
        QVERIFY2(next == row || next == row + 1,
                 qPrintable(QStringLiteral("from row %1 to %2").arg(row).arg(next)));
        // A new row is entered at its key number, and the area shows it.
        if (next == row + 1) {
            // The key number is the first stop of a row. Entering at another widget would mean
            // that some were passed over.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor->code));
            QVERIFY(page.scrollArea->viewport()->rect().contains(
                editor->code->mapTo(page.scrollArea->viewport(), editor->code->rect().center())));
        }
        row = next;
    }
    QCOMPARE(row, 60);
}

void TstKTabKeyPanel::runtimeRows()
{
    KeyPanelRig rig;
    // Makes the core object log the actions as "number parameter shift", with "-" when the row has
    // no shift. An empty parameter leaves two blanks in a row.
    rig.core->recordActions = true;
    KTabKeyPanel page(nullptr, rig.core.get());
    page.show();
    // Two rows share the key 1042, and both have to run on one press, in row order.
    page.addHItem(1042, true, false, "player-play", "a", "fake", QString(), false);
    page.addHItem(1042, true, false, "player-stop", "b", "fake", QString(), true);
    page.addHItem(7, true, true, "jog-0-minus", QString(), "jog-0-stop", "s", false);
    // This row acts on the release only and has its action in the press selector, which is where
    // the runtime must take it from.
    page.addHItem(8, false, true, "plc-run:", "M5", "fake", QString(), false);
    // Not parsed yet: no key runs anything.
    rig.core->serialKeyEvent(1, 0, 1042);
    QVERIFY(rig.core->actions.isEmpty());

    // The store also parses the rows, which turns the action strings into the numbers the runtime
    // uses.
    page.accept();
    rig.core->serialKeyEvent(1, 0, 1042);
    QCOMPARE(rig.core->actions,
             (QStringList{QStringLiteral("%1 a -").arg(NACTION_PLAYER_PLAY),
                          QStringLiteral("%1 b shift").arg(NACTION_PLAYER_STOP)}));
    rig.core->actions.clear();
    // The first argument is 1 for a press and 0 for a release. Neither row of this key acts on the
    // release, so nothing is logged.
    rig.core->serialKeyEvent(0, 0, 1042);
    QVERIFY(rig.core->actions.isEmpty());

    // Pressed and Released: the release action on release; Released only: the press action.
    rig.core->serialKeyEvent(1, 0, 7);
    rig.core->serialKeyEvent(0, 0, 7);
    rig.core->serialKeyEvent(1, 0, 8);
    rig.core->serialKeyEvent(0, 0, 8);
    // Key 7 runs the jog on the press and the stop with "s" on the release. Key 8 runs nothing on
    // the press and "M5" on the release. That makes three entries from four events.
    QCOMPARE(rig.core->actions,
             (QStringList{QStringLiteral("%1  -").arg(NACTION_JOG_0_MINUS),
                          QStringLiteral("%1 s -").arg(NACTION_JOG_0_STOP),
                          QStringLiteral("%1 M5 -").arg(NACTION_RUN_PLC)}));
    rig.core->actions.clear();

    // A new row runs nothing until a store or an export parses it.
    page.addHItem(9, true, false, "player-play", QString(), "fake", QString(), false);
    // The row is on the page but still has no action number, so the runtime passes over it.
    rig.core->serialKeyEvent(1, 0, 9);
    QVERIFY(rig.core->actions.isEmpty());
    QTemporaryDir dir;
    page.exportPath->setText(dir.filePath("keys.txt"));
    // The export parses the rows as well, so the new key works from here on without any store.
    page.exportKeys();
    rig.core->serialKeyEvent(1, 0, 9);
    QCOMPARE(rig.core->actions, QStringList{QStringLiteral("%1  -").arg(NACTION_PLAYER_PLAY)});
}

void TstKTabKeyPanel::destroyedPageKeepsRows()
{
    KeyPanelRig rig;
    rig.core->recordActions = true;
    // On the heap, so that the page can be destroyed while the core object lives on.
    auto *page = new KTabKeyPanel(nullptr, rig.core.get());
    page->addHItem(1003, true, false, "player-play", QString(), "fake", QString(), false);
    // Parsed directly: the page is not shown, so accept() would do nothing.
    page->parseSerialKeys();
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The rows must outlive the page, since keys keep arriving for the core object after the
    // configuration screen has been closed.
    rig.core->serialKeyEvent(1, 0, 1003);
    QCOMPARE(rig.core->actions, QStringList{QStringLiteral("%1  -").arg(NACTION_PLAYER_PLAY)});
}

void TstKTabKeyPanel::maps()
{
    // The maps are plain lists that need no page. Sizes, both ends and one row inside are checked,
    // so a row lost or moved in a map is noticed.
    const QList<keypanel_row_t> one = KeyPanelMaps::defaultKeys1();
    QCOMPARE(one.size(), 53);
    QCOMPARE(one.first().code, 24);
    QCOMPARE(one.first().pressAction, QString("key-press-delete"));
    QCOMPARE(one.last().code, 99);
    QCOMPARE(one.last().pressAction, QString("mdi-open"));
    QCOMPARE(one.at(22).code, 74);
    // A map row states its axis stop itself, with Released set.
    QCOMPARE(one.at(22).releaseAction, QString("jog-0-stop"));
    QVERIFY(one.at(22).released);

    const QList<keypanel_row_t> two = KeyPanelMaps::defaultKeys2();
    QCOMPARE(two.size(), 77);
    // Twelve keys: a digit, "dot" or "space" without Shift, then a letter with it.
    QStringList pairs;
    // Rows come in twos with the same code: the first two give "7" and "G", joined to "7G". The 24
    // rows make the twelve texts compared below.
    for (int i = 0; i < 24; i += 2) {
        QCOMPARE(two.at(i).code, two.at(i + 1).code);
        QVERIFY(!two.at(i).shift);
        QVERIFY(two.at(i + 1).shift);
        pairs << two.at(i).pressParam + two.at(i + 1).pressParam;
    }
    QCOMPARE(pairs, (QStringList{"7G", "8X", "9Y", "4J", "5A", "6B", "1M", "2Z", "3F", "dotT",
                                 "0I", "spaceP"}));
    int shifted = 0;
    for (const keypanel_row_t &row : two)
        shifted += row.shift ? 1 : 0;
    // Twelve shifted rows come from the pairs above, so the rest of the map has exactly one more.
    QCOMPARE(shifted, 13);
    QCOMPARE(two.last().code, 200);
    QCOMPARE(two.last().pressAction, QString("direct-run:"));
    QCOMPARE(two.last().pressParam,
             QString("N20 G90 G10 L2 P#5220 X[#5021-#5401] Y[#5022-#5402]  Z[#5023-#5403]"));

    const QList<keypanel_row_t> nar = KeyPanelMaps::narKeys();
    QCOMPARE(nar.size(), 21);
    // Counts the rows for key 24: a second one would run two actions on one press.
    int key24 = 0;
    for (const keypanel_row_t &row : nar)
        key24 += row.code == 24 ? 1 : 0;
    QCOMPARE(key24, 1);
    QCOMPARE(nar.last().code, 4);
    QCOMPARE(nar.last().releaseAction, QString("jog-2-stop"));

    // Every action of the maps is in the catalogue; only rows with a release action act on a
    // release; none has a release parameter.
    SettingsPageRig rig;
    for (const QList<keypanel_row_t> &map : {one, two, nar}) {
        for (const keypanel_row_t &row : map) {
            QVERIFY2(rig.core->hotkey_slot_keys.contains(row.pressAction),
                     qPrintable(row.pressAction));
            QVERIFY(row.pressed);
            // In the maps an empty release action means that there is none, whereas the page and
            // the exchange file use "fake" for it. The flag and the action must agree in both
            // directions.
            QCOMPARE(row.released, !row.releaseAction.isEmpty());
            if (row.released)
                QVERIFY(rig.core->hotkey_slot_keys.contains(row.releaseAction));
            QVERIFY(row.releaseParam.isEmpty());
        }
    }
}

void TstKTabKeyPanel::mapTwice()
{
    KeyPanelRig rig;
    KTabKeyPanel page(nullptr, rig.core.get());
    // This row must be gone after the map is loaded: a map replaces the rows and is not added to
    // them.
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    QTest::mouseClick(page.loadDefault2Button, Qt::LeftButton);
    const QStringList first = keyPanelRowTexts(*rig.core, page);
    // 77 and not 78 shows the replacement, and the second click below must give the same list
    // again and not twice as many rows.
    QCOMPARE(first.size(), 77);
    QCOMPARE(first.first(), QString("51 P-- [Key Press:|7] [Not defined|]"));
    QCOMPARE(first.at(1), QString("51 P-S [Key Press:|G] [Not defined|]"));
    QCOMPARE(first.at(33), QString("172 PR- [(Dlg)Key Press: Shift|] [(Dlg)Key Release: Shift|]"));
    QTest::mouseClick(page.loadDefault2Button, Qt::LeftButton);
    QCOMPARE(keyPanelRowTexts(*rig.core, page), first);
    // Nothing parsed: the rows have no action numbers yet.
    QCOMPARE(page.items.first()->pressNumber, -1);

    // Each button replaces the map loaded before it, so the sizes are those of the single maps.
    QTest::mouseClick(page.loadDefault1Button, Qt::LeftButton);
    QCOMPARE(page.items.size(), 53);
    QTest::mouseClick(page.loadNarButton, Qt::LeftButton);
    QCOMPARE(page.items.size(), 21);
    QCOMPARE(keyPanelRowText(*rig.core, page.items.at(9)),
             QString("24 P-- [PLC: Run procedure|M114/0] "
                     "[Not defined|]"));
    // Loading maps changes the page only; the profile has no key records until a store.
    QVERIFY(rig.records().isEmpty());
}

void TstKTabKeyPanel::exchangeRoundTrip()
{
    KeyPanelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.txt");
    KTabKeyPanel page(nullptr, rig.core.get());
    page.show();
    // The rows cover a parameter with blanks, an unused row with all flags set, a row without
    // actions and a parameter outside ASCII.
    page.addHItem(25, true, false, "plc-run:", "  M03/#5524 ", "fake", QString(), false);
    page.addHItem(-1, true, true, "jog-0-plus", QString(), "jog-0-stop", "x  y", true);
    page.addHItem(3, false, true, "fake", QString(), "fake", QString(), false);
    page.addHItem(4, true, false, "show-widget-user:", "é", "fake", QString(), false);
    // The blanks around the path are dropped, so the file is found at `path` itself.
    page.exportPath->setText("  " + path + " ");
    QTest::mouseClick(page.exportButton, Qt::LeftButton);
    // Unlike the store, the export writes the row with code -1 too. Parameters are simplified, the
    // text is UTF-8, and the last three fields are shift, pressed and released.
    QCOMPARE(readTestFile(path),
             QByteArray("PanelKey;25;plc-run:;M03/#5524;fake;;0;1;0\n"
                        "PanelKey;-1;jog-0-plus;;jog-0-stop;x y;1;1;1\n"
                        "PanelKey;3;fake;;fake;;0;0;1\n"
                        "PanelKey;4;show-widget-user:;\xc3\xa9;fake;;0;1;0\n"));

    // Other rows are loaded first, so the import must both replace them and bring the file's rows
    // back.
    page.loadDefault1();
    page.importKeys();
    QCOMPARE(
        keyPanelRowTexts(*rig.core, page),
        (QStringList{"25 P-- [PLC: Run procedure|M03/#5524] [Not defined|]",
                     "-1 PRS [Jog: X+|] [Jog: Stop X|x y]", "3 -R- [Not defined|] [Not defined|]",
                     "4 P-- [Show: User widget|é] [Not defined|]"}));
    // The unused row is dropped by the next store.
    page.accept();
    // Row -1 came back with the import, but no record is made of it.
    QStringList codes;
    for (KXmlItem *item : rig.records())
        codes << item->attribute("code");
    QCOMPARE(codes, (QStringList{"25", "3", "4"}));
}

void TstKTabKeyPanel::importRecordLine()
{
    KeyPanelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.txt");
    // A valid line has nine fields and the exact tag "PanelKey". The line for key 25 has eight,
    // the one for 26 has ten, and the one for 28 has its tag in lower case; these and the "#" line
    // are skipped. Line ends are mixed, and the last line has none.
    writeTestFile(path, "# keys\r\n"
                        "PanelKey;24;plc-run:;M114/0;fake;;0;1;0\r\n"
                        "PanelKey;25;player-play;;fake;;0;1\n"
                        "PanelKey;26;player-play;a;b;fake;;0;1;0\n"
                        "PanelKey;27;no-such-action;p;fake;;1;1;0\n"
                        "panelkey;28;player-play;;fake;;0;1;0\n"
                        "PanelKey;x;player-stop;;fake;;0;1;0");
    KTabKeyPanel page(nullptr, rig.core.get());
    page.exportPath->setText(path);
    QTest::mouseClick(page.importButton, Qt::LeftButton);
    // An unknown action does not cost the row: key 27 keeps its code and boxes, but loses the
    // action and its parameter. A code that is not a number becomes 0 here, while one in a profile
    // record becomes -1.
    QCOMPARE(keyPanelRowTexts(*rig.core, page),
             (QStringList{"24 P-- [PLC: Run procedure|M114/0] [Not defined|]",
                          "27 P-S [Not defined|] [Not defined|]",
                          "0 P-- [Job: Stop running|] [Not defined|]"}));
    // Skipped lines are passed over silently; the notice is for a file that does not exist.
    QVERIFY(keyPanelBoxText(KMessageBox::Content_Ok).isEmpty());
}

void TstKTabKeyPanel::exportAsksBeforeOverwrite()
{
    KeyPanelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("keys.txt");
    writeTestFile(path, "old\n");
    KTabKeyPanel page(nullptr, rig.core.get());
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    page.exportPath->setText(path);
    // A reference to the shared content, so currentBox is read anew after each export.
    const KMessageBoxContent &content = KMessageBox::Content_CancelOk;

    // The call returns while the question is still open, and the file is written from the answer.
    // That is why the test can click the buttons itself.
    page.exportKeys();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    QCOMPARE(keyPanelBoxText(content), QString("Export file is exists. Rewrite it?"));
    // Cancel must leave the old content untouched.
    content.cancelButton->click();
    QCOMPARE(readTestFile(path), QByteArray("old\n"));

    page.exportKeys();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    // By the time click() returns the file has been written, so it can be read directly.
    content.okButton->click();
    QCOMPARE(readTestFile(path), QByteArray("PanelKey;5;player-play;;fake;;0;1;0\n"));

    // No rows or no path: nothing is asked and nothing written.
    page.exportPath->clear();
    page.exportKeys();
    QVERIFY(!content.currentBox);
    page.exportPath->setText(path);
    // Nothing was stored, so this load empties the page and the export below has no rows.
    page.init();
    page.exportKeys();
    QVERIFY(!content.currentBox);
    QCOMPARE(readTestFile(path), QByteArray("PanelKey;5;player-play;;fake;;0;1;0\n"));
}

void TstKTabKeyPanel::importMissingFile()
{
    KeyPanelRig rig;
    QTemporaryDir dir;
    KTabKeyPanel page(nullptr, rig.core.get());
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    // A path of blanks counts as a missing file and gives the same notice.
    for (const QString &path : {dir.filePath("missing.txt"), QString("   ")}) {
        page.exportPath->setText(path);
        page.importKeys();
        QCOMPARE(keyPanelBoxText(KMessageBox::Content_Ok), QString("Import file does not exists."));
        // Closing the notice lets the second pass prove that it opened one of its own.
        KMessageBox::Content_Ok.okButton->click();
        // A failed import must keep the rows already on the page.
        QCOMPARE(page.items.size(), 1);
    }
}

void TstKTabKeyPanel::exportIntoFolder()
{
    KeyPanelRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("taken");
    // A folder at the export path makes the file impossible to open for writing.
    QVERIFY(QDir().mkpath(path));
    KTabKeyPanel page(nullptr, rig.core.get());
    page.addHItem(5, true, false, "player-play", QString(), "fake", QString(), false);
    page.exportPath->setText(path);
    page.exportKeys();
    // A folder is not a file to overwrite, so no question is asked and the error notice comes at
    // once.
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    QCOMPARE(keyPanelBoxText(KMessageBox::Content_Ok), QString("Error writing export file."));
    QVERIFY(QFileInfo(path).isDir());
}

ZEL_TEST(TstKTabKeyPanel)
#include "tst_ktabkeypanel.moc"
