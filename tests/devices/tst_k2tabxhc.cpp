#include "xhcpagerig.h"

#include <devices/pendant/k2tabxhc.h>
#include <machine/xstandalone.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabsettings.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QXmlStreamAttributes>
#include <QtTest>

// The wireless pendant settings page over a profile of its own on a real core object: the rows
// and bindings that init makes from the key items, what accept writes, the six built-in maps
// against their tables, the live test view driven through the shared pendant record, and the
// page in the settings window, made by its name and accepted by the window.
class TstK2TabXHC : public QObject
{
    Q_OBJECT

private slots:
    void initMakesRowsOfCatalogueSlots();
    void acceptWritesTheRows();
    void acceptWithoutRowsClearsTheMap();
    void defaultMaps_data();
    void defaultMaps();
    void mapReplacesThePrevious();
    void whb04sLeavesNoMap();
    void undoAndRemoveRows();
    void ledFollowsTheHeldKey();
    void testModeWhileShown();
    void messagesShowOnce();
    void deviceListWaitsForTheLock();
    void settingsWindowMakesAndAcceptsThePage();
};

using XhcMapLoader = void (K2TabXHC::*)();
Q_DECLARE_METATYPE(XhcMapLoader)

static const QByteArray XhcPageFixture =
    "<value name=\"xhc-pendant-key-3\" slot=\"player-play\" parameter=\"\">0</value>"
    "<value name=\"xhc-pendant-key-9\" slot=\"direct-run:\" "
    "parameter=\"G90G10L70 P#5220 X0\">0</value>"
    "<value name=\"xhc-pendant-key-12\" slot=\"no-such\" parameter=\"M3\">0</value>";

// Each binding of the list as "key|action text|number|parameter".
static QStringList xhcBindingTexts(const ZelCNC &core)
{
    QStringList texts;
    for (const auto &b : core.xhc_buttons)
        texts << QStringLiteral("%1|%2|%3|%4")
                     .arg(b->key_number)
                     .arg(b->slot_text)
                     .arg(b->action_number)
                     .arg(b->slot_parameter);
    return texts;
}

// Each row as "key|slot index|parameter".
static QStringList xhcRowTexts(const K2TabXHC &page)
{
    QStringList texts;
    for (const cfg_xbutton_t &row : page.rows)
        texts << QStringLiteral("%1|%2|%3")
                     .arg(row.key_spin->value())
                     .arg(row.slot_combo->currentIndex())
                     .arg(row.parameter_edit->text());
    return texts;
}

// The key items 0 to 63 as "key|slot|parameter", each with its value 0.
static QStringList xhcKeyItems(ZelCNC &core)
{
    QStringList texts;
    for (int key = 0; key < 64; ++key) {
        KXmlItem *item = core.getItem(QStringLiteral("xhc-pendant-key-%1").arg(key));
        if (!item)
            continue;
        texts << QStringLiteral("%1|%2|%3")
                     .arg(key)
                     .arg(item->attribute(QStringLiteral("slot")),
                          item->attribute(QStringLiteral("parameter")));
        if (item->Value != 0)
            texts << QStringLiteral("value %1").arg(item->Value);
    }
    return texts;
}

void TstK2TabXHC::initMakesRowsOfCatalogueSlots()
{
    XhcPageRig rig(XhcPageFixture);
    rig.smallCatalogue();
    rig.core->xhc_buttons.push_back(rig.core->makeXhcBinding(40, "player-play", ""));
    rig.core->standAlone()->menuActive = 2;
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));

    // Key 12's slot is not in the catalogue: no row, no binding; the old list is gone.
    QCOMPARE(xhcRowTexts(*page), (QStringList{"3|1|", "9|2|G90G10L70 P#5220 X0"}));
    QCOMPARE(int(rig.core->xhc_buttons.size()), 2);
    QCOMPARE(rig.core->xhc_buttons.at(0)->key_number, 3);
    QCOMPARE(rig.core->xhc_buttons.at(1)->key_number, 9);
    QCOMPARE(rig.core->xhc_buttons.at(1)->slot_parameter, QString("G90G10L70 P#5220 X0"));
    QCOMPARE(rig.core->standAlone()->menuActive, 0);
    QCOMPARE(page->rows.at(0).slot_combo->currentText(), QString("Play"));
    QCOMPARE(page->rows.at(0).slot_combo->count(), 4);

    // The page and the profile loader make the same bindings of the same items.
    const QStringList fromPage = xhcBindingTexts(*rig.core);
    rig.core->tabxhc_init();
    QCOMPARE(xhcBindingTexts(*rig.core), fromPage);
}

void TstK2TabXHC::acceptWritesTheRows()
{
    XhcPageRig rig(XhcPageFixture);
    rig.smallCatalogue();
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QCOMPARE(page->rows.size(), 2);

    // Two rows of key 5: the later one's texts stay in the item, both bindings are listed.
    page->rows[0].key_spin->setValue(5);
    page->rows[1].key_spin->setValue(5);
    page->rows[1].parameter_edit->setText("G0 X12.5 Y-40");
    // A new row left at key 0 and "Not defined"; one whose combo box has no current entry
    // counts as the catalogue's first.
    page->addButton();
    page->addButton();
    QCOMPARE(page->rows.size(), 4);
    QCOMPARE(page->rows.at(2).key_spin->value(), 0);
    page->rows[3].key_spin->setValue(63);
    page->rows[3].slot_combo->setCurrentIndex(-1);
    page->rows[3].parameter_edit->setText("M5");
    // The spin box stops at 63.
    page->rows[3].key_spin->setValue(70);
    QCOMPARE(page->rows.at(3).key_spin->value(), 63);

    page->accept();
    QCOMPARE(xhcKeyItems(*rig.core),
             (QStringList{"0|fake|", "5|direct-run:|G0 X12.5 Y-40", "63|fake|M5"}));
    QCOMPARE(rig.attribute("cnc-dsp-style-config", "xhc-type"), QString("0"));
    QCOMPARE(rig.value("cnc-dsp-style-config"), 0.0);
    QCOMPARE(int(rig.core->xhc_buttons.size()), 4);
    QCOMPARE(rig.core->xhc_buttons.at(0)->key_number, 5);
    QCOMPARE(rig.core->xhc_buttons.at(1)->key_number, 5);
    QCOMPARE(rig.core->xhc_buttons.at(1)->slot_parameter, QString("G0 X12.5 Y-40"));
    QCOMPARE(rig.core->xhc_buttons.at(2)->key_number, 0);
    QCOMPARE(rig.core->xhc_buttons.at(3)->key_number, 63);

    // Hidden, the page writes nothing.
    page->rows[1].parameter_edit->setText("M30");
    rig.parent->hide();
    page->accept();
    QCOMPARE(rig.attribute("xhc-pendant-key-5", "parameter"), QString("G0 X12.5 Y-40"));
}

void TstK2TabXHC::acceptWithoutRowsClearsTheMap()
{
    // The style item exists with a value of its own, which accept keeps.
    XhcPageRig rig(XhcPageFixture + "<value name=\"xhc-pendant-key-0\" slot=\"fake\">0</value>"
                                    "<value name=\"cnc-dsp-style-config\">3</value>");
    rig.smallCatalogue();
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // "fake" is in the catalogue: a row of "Not defined".
    QCOMPARE(xhcRowTexts(*page), (QStringList{"0|0|", "3|1|", "9|2|G90G10L70 P#5220 X0"}));
    while (!page->rows.isEmpty())
        QTest::mousePress(page->rows.first().remove_button, Qt::LeftButton);
    page->accept();
    QCOMPARE(xhcKeyItems(*rig.core), QStringList());
    QVERIFY(rig.core->xhc_buttons.empty());
    QCOMPARE(rig.attribute("cnc-dsp-style-config", "xhc-type"), QString("0"));
    QCOMPARE(rig.value("cnc-dsp-style-config"), 3.0);
}

void TstK2TabXHC::defaultMaps_data()
{
    QTest::addColumn<XhcMapLoader>("load");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("WHB02") << XhcMapLoader(&K2TabXHC::loadDefaultWHB02)
                           << QStringList{"1|player-stop|",
                                          "2|player-play|",
                                          "5|player-back-to-path|",
                                          "9|direct-run:|G90G10L70 P#5220 X0",
                                          "10|direct-run:|G90G10L70 P#5220 Y0",
                                          "11|direct-run:|G90G10L70 P#5220 Z0",
                                          "12|player-nc-reset|",
                                          "22|key-press-enter|",
                                          "23|key-press-escape|",
                                          "30|jog-override-inc|",
                                          "31|jog-override-dec|",
                                          "34|speed-override-inc|",
                                          "35|speed-override-dec|",
                                          "37|jog-0-plus|",
                                          "38|jog-0-minus|",
                                          "47|jog-1-plus|",
                                          "48|jog-1-minus|",
                                          "50|jog-2-minus|",
                                          "51|jog-2-plus|"};
    QTest::newRow("PHB02B") << XhcMapLoader(&K2TabXHC::loadDefaultPHB02B)
                            << QStringList{"1|player-nc-reset|",
                                           "2|player-stop|",
                                           "4|player-play|",
                                           "5|player-back-to-path|",
                                           "7|direct-run:|G90G10L70 P#5220 X0 Y0",
                                           "10|direct-run:|M138",
                                           "15|jog-2-plus|",
                                           "16|jog-1-plus|",
                                           "17|jog-2-plus|",
                                           "19|jog-0-minus|",
                                           "20|jog-shift-toggle|",
                                           "21|jog-0-plus|",
                                           "23|jog-2-minus|",
                                           "24|jog-1-minus|",
                                           "25|jog-2-minus|",
                                           "27|speed-override-dec|",
                                           "29|speed-override-inc|"};
    QTest::newRow("PHB03S") << XhcMapLoader(&K2TabXHC::loadDefaultPHB03S)
                            << QStringList{"1|player-stop|",
                                           "2|player-play|",
                                           "3|player-back-to-path|",
                                           "5|direct-run:|M400",
                                           "6|direct-run:|G90G10L70 P#5220 X0",
                                           "7|direct-run:|G90G10L70 P#5220 Y0",
                                           "8|direct-run:|G90G10L70 P#5220 Z0",
                                           "11|toggle-button-spindle|",
                                           "12|direct-run:|G90 G53 G0 Z [#5433 - 1];G90G0X0Y0",
                                           "16|direct-run:|M138",
                                           "19|speed-override-dec|",
                                           "20|speed-override-inc|",
                                           "22|key-press-enter|",
                                           "23|key-press-escape|",
                                           "24|speed-spindle-inc|",
                                           "25|speed-spindle-dec|",
                                           "33|jog-0-plus|",
                                           "34|jog-2-minus|",
                                           "35|jog-0-minus|",
                                           "36|speed-override-inc|",
                                           "37|jog-1-plus|",
                                           "38|jog-1-minus|",
                                           "39|jog-2-plus|",
                                           "40|speed-override-dec|"};
    QTest::newRow("WHB04L") << XhcMapLoader(&K2TabXHC::loadDefaultWHB04L)
                            << QStringList{"2|player-play|",
                                           "3|player-back-to-path|",
                                           "4|direct-run:|M400",
                                           "6|pendant-work-coordinate-set-half|",
                                           "7|pendant-work-coordinate-reset|",
                                           "8|direct-run:|G90G0Z[#7020]",
                                           "9|direct-run:|M302",
                                           "12|toggle-button-spindle|",
                                           "13|pendant-set-mul|",
                                           "22|player-stop|",
                                           "23|player-nc-reset|"};
    QTest::newRow("PHB04B") << XhcMapLoader(&K2TabXHC::loadDefaultPHB04B)
                            << QStringList{"1|player-nc-reset|",
                                           "2|player-stop|",
                                           "3|player-play|",
                                           "4|speed-override-inc|",
                                           "5|speed-override-dec|",
                                           "6|speed-spindle-inc|",
                                           "7|speed-spindle-dec|",
                                           "8|file-open|",
                                           "9|pendant-work-coordinate-reset|",
                                           "10|direct-run:|M302",
                                           "11|toggle-button-spindle|",
                                           "12|direct-run:|G90G0Z[#7020]"};
    QTest::newRow("WHB04S") << XhcMapLoader(&K2TabXHC::loadDefaultWHB04S) << QStringList();
}

void TstK2TabXHC::defaultMaps()
{
    QFETCH(XhcMapLoader, load);
    QFETCH(QStringList, expected);
    // The operator's map holds keys no model's map has (0 and 63) and one every map but the
    // empty one changes.
    XhcPageRig rig("<value name=\"xhc-pendant-key-0\" slot=\"player-play\">0</value>"
                   "<value name=\"xhc-pendant-key-2\" slot=\"fake\" parameter=\"x\">0</value>"
                   "<value name=\"xhc-pendant-key-63\" slot=\"direct-run:\" "
                   "parameter=\"G0 Z25\">0</value>");
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QCOMPARE(page->rows.size(), 3);
    (page->*load)();
    QCOMPARE(xhcKeyItems(*rig.core), expected);
    // The real catalogue holds every slot of the maps: a row and a binding each.
    QCOMPARE(page->rows.size(), expected.size());
    QCOMPARE(int(rig.core->xhc_buttons.size()), expected.size());
    QStringList rowsShown;
    for (const cfg_xbutton_t &row : page->rows)
        rowsShown << QStringLiteral("%1|%2|%3")
                         .arg(row.key_spin->value())
                         .arg(rig.core->hotkey_slot_keys.value(row.slot_combo->currentIndex()),
                              row.parameter_edit->text());
    QCOMPARE(rowsShown, expected);
    // Undo rebuilds from the items, which the load wrote already.
    page->addButton();
    if (!page->rows.isEmpty())
        page->rows[0].parameter_edit->setText("edited");
    QTest::mousePress(page->undoButton, Qt::LeftButton);
    QCOMPARE(page->rows.size(), expected.size());
    QCOMPARE(xhcKeyItems(*rig.core), expected);
    if (!expected.isEmpty())
        QCOMPARE(page->rows.at(0).parameter_edit->text(), expected.first().section('|', 2));
}

void TstK2TabXHC::mapReplacesThePrevious()
{
    XhcPageRig rig;
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QTest::mousePress(page->mapButtons[2], Qt::LeftButton);
    QCOMPARE(rig.attribute("xhc-pendant-key-1", "slot"), QString("player-stop"));
    QTest::mousePress(page->mapButtons[3], Qt::LeftButton);
    QCOMPARE(rig.attribute("xhc-pendant-key-1", "slot"), QString("<no item>"));
    QCOMPARE(rig.attribute("xhc-pendant-key-2", "slot"), QString("player-play"));
    QCOMPARE(rig.attribute("xhc-pendant-key-13", "slot"), QString("pendant-set-mul"));
    QCOMPARE(rig.attribute("xhc-pendant-key-40", "slot"), QString("<no item>"));
}

void TstK2TabXHC::whb04sLeavesNoMap()
{
    XhcPageRig rig(XhcPageFixture);
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    const QStringList texts{"load default for WHB02",  "load default for PHB02B",
                            "load default for PHB03S", "load default for WHB04L",
                            "load default for PHB04B", "load default for WHB04S"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(page->mapButtons[i]->text(), texts.at(i));
        QCOMPARE(page->mapButtons[i]->isEnabled(), i != 5);
    }
    QCOMPARE(page->rows.size(), 2);
    page->loadDefaultWHB04S();
    QVERIFY(page->rows.isEmpty());
    QVERIFY(rig.core->xhc_buttons.empty());
    QCOMPARE(xhcKeyItems(*rig.core), QStringList());
}

void TstK2TabXHC::undoAndRemoveRows()
{
    XhcPageRig rig(XhcPageFixture);
    rig.smallCatalogue();
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // Removing a row by its own button: the profile keeps the item until accept.
    QPointer<KSvgButton> removed = page->rows.at(0).remove_button;
    QPointer<QLineEdit> edit = page->rows.at(0).parameter_edit;
    QTest::mousePress(removed, Qt::LeftButton);
    QCOMPARE(xhcRowTexts(*page), (QStringList{"9|2|G90G10L70 P#5220 X0"}));
    QVERIFY(edit.isNull());
    QTRY_VERIFY(removed.isNull());
    QCOMPARE(rig.attribute("xhc-pendant-key-3", "slot"), QString("player-play"));
    // Undo discards the unaccepted edits.
    page->addButton();
    page->rows[0].parameter_edit->setText("M30");
    QTest::mousePress(page->undoButton, Qt::LeftButton);
    QCOMPARE(xhcRowTexts(*page), (QStringList{"3|1|", "9|2|G90G10L70 P#5220 X0"}));
    // The "+" button adds a row at key 0 with "Not defined".
    QTest::mousePress(page->plusButton, Qt::LeftButton);
    QCOMPARE(xhcRowTexts(*page).last(), QString("0|0|"));
}

void TstK2TabXHC::ledFollowsTheHeldKey()
{
    XhcPageRig rig;
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    for (KSvgDisplay *led : page->leds)
        QCOMPARE(led->frameIndex(), 0);
    QCOMPARE(page->leds[7]->frameCount(), 2);
    xhc.key_code = 7;
    QTRY_COMPARE(page->leds[7]->frameIndex(), 1);
    xhc.key_code = 12;
    QTRY_COMPARE(page->leds[12]->frameIndex(), 1);
    QCOMPARE(page->leds[7]->frameIndex(), 0);
    xhc.key_code = 0;
    QTRY_COMPARE(page->leds[12]->frameIndex(), 0);
    // Key 0 is no key: its LED stays grey; a key code beyond the grid lights none.
    QCOMPARE(page->leds[0]->frameIndex(), 0);
    xhc.key_code = 63;
    QTRY_COMPARE(page->leds[63]->frameIndex(), 1);
    xhc.key_code = 200;
    QTRY_COMPARE(page->leds[63]->frameIndex(), 0);
    xhc.key_code = 5;
    QTRY_COMPARE(page->leds[5]->frameIndex(), 1);
}

void TstK2TabXHC::testModeWhileShown()
{
    {
        XhcPageRig rig;
        QVERIFY(!xhc.test_mode);
        rig.show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
        QVERIFY(xhc.test_mode);
        {
            QMutexLocker lock(&XHCMutex);
            xhc.messages << "button: 7 axis: 17 wheel: 0";
        }
        rig.parent->hide();
        QVERIFY(!xhc.test_mode);
        QMutexLocker lock(&XHCMutex);
        QVERIFY(xhc.messages.isEmpty());
    }
    {
        // The window goes with the page on it: the window's own end hides the page first.
        XhcPageRig rig;
        rig.show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
        QVERIFY(xhc.test_mode);
        rig.parent.reset();
        QVERIFY(!xhc.test_mode);
    }
    {
        // The page itself is destroyed while shown: no hide event reaches it.
        XhcPageRig rig;
        rig.show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
        QVERIFY(xhc.test_mode);
        {
            QMutexLocker lock(&XHCMutex);
            xhc.messages << "button: 7 axis: 17 wheel: 0";
        }
        delete rig.page;
        QVERIFY(!xhc.test_mode);
        QMutexLocker lock(&XHCMutex);
        QVERIFY(xhc.messages.isEmpty());
    }
}

void TstK2TabXHC::messagesShowOnce()
{
    XhcPageRig rig;
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // The first tick clears the view with the device list.
    QTRY_VERIFY(!page->refreshDevices);
    {
        QMutexLocker lock(&XHCMutex);
        xhc.messages << "button: 7 axis: 17 wheel: 0";
    }
    QTRY_COMPARE(page->messageView->toPlainText(), QString("button: 7 axis: 17 wheel: 0"));
    {
        QMutexLocker lock(&XHCMutex);
        QVERIFY(xhc.messages.isEmpty());
    }
    // Later ticks add nothing more.
    xhc.key_code = 9;
    QTRY_COMPARE(page->leds[9]->frameIndex(), 1);
    xhc.key_code = 0;
    QTRY_COMPARE(page->leds[9]->frameIndex(), 0);
    QCOMPARE(page->messageView->toPlainText(), QString("button: 7 axis: 17 wheel: 0"));
}

void TstK2TabXHC::deviceListWaitsForTheLock()
{
    XhcPageRig rig;
    xhc.device_list = QStringList{"1D6B:0002 Linux Foundation", "10CE:EB93 XHC pendant"};
    xhc.messages << "button: 3 axis: 17 wheel: 0";
    XHCMutex.lock();
    K2TabXHC *page = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // A tick has run (the LED follows) while the pendant side held the lock.
    xhc.key_code = 4;
    const bool ticked = QTest::qWaitFor([&] { return page->leds[4]->frameIndex() == 1; });
    const bool waiting = page->refreshDevices;
    const QString shown = page->deviceView->toPlainText() + page->messageView->toPlainText();
    XHCMutex.unlock();
    QVERIFY(ticked);
    QVERIFY(waiting);
    QCOMPARE(shown, QString());
    // Free again: the list shows, the pendant's line white on blue, and the message after it.
    QTRY_VERIFY(!page->refreshDevices);
    QCOMPARE(page->deviceView->toPlainText(),
             QString("1D6B:0002 Linux Foundation\n10CE:EB93 XHC pendant"));
    const QTextDocument *document = page->deviceView->document();
    QTextCharFormat other = document->findBlockByNumber(0).begin().fragment().charFormat();
    QTextCharFormat pendant = document->findBlockByNumber(1).begin().fragment().charFormat();
    QCOMPARE(pendant.foreground().color(), QColor(Qt::white));
    QCOMPARE(pendant.background().color(), QColor(Qt::blue));
    QVERIFY(other.background().style() == Qt::NoBrush);
    QTRY_COMPARE(page->messageView->toPlainText(), QString("button: 3 axis: 17 wheel: 0"));
}

void TstK2TabXHC::settingsWindowMakesAndAcceptsThePage()
{
    XhcPageRig rig(XhcPageFixture);
    rig.smallCatalogue();
    ZelCNC *core = rig.core.get();
    ZelViewFactories::setFactory(K2TabXHC::PageName,
                                 [core](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new K2TabXHC(parent, core);
                                 });
    {
        K2TabSettings settings;
        while (settings.buildStep() < K2TabSettings::LastStep)
            settings.addTabs();
        auto *page = qobject_cast<K2TabXHC *>(settings.page("Wireless Pendant/XHC"));
        QVERIFY(page);
        QCOMPARE(int(settings.saveKind(page)), int(K2TabSettings::OwnAccept));
        settings.resize(900, 550);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QVERIFY(settings.showPage("Wireless Pendant/XHC"));
        QVERIFY(xhc.test_mode);
        page->rows[0].key_spin->setValue(7);
        settings.accept();
        QCOMPARE(rig.attribute("xhc-pendant-key-7", "slot"), QString("player-play"));
        QCOMPARE(rig.attribute("xhc-pendant-key-3", "slot"), QString("<no item>"));
        QCOMPARE(rig.core->xhc_buttons.at(0)->key_number, 7);
        // Another page chosen: the pendant acts on the machine again.
        QVERIFY(settings.showPage("Hard Pendant"));
        QVERIFY(!xhc.test_mode);
        QVERIFY(settings.showPage("Wireless Pendant/XHC"));
        QVERIFY(xhc.test_mode);
    }
    // The window went with the page shown.
    QVERIFY(!xhc.test_mode);
    ZelViewFactories::setFactory(K2TabXHC::PageName, nullptr);
}

ZEL_TEST(TstK2TabXHC)
#include "tst_k2tabxhc.moc"
