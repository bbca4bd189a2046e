// The start and stop page "Start/Stop": both stop times on the board in one transmission, the
// axis strings and masks, the code lists shown in their normal form and kept when cleared, the
// lift height refilled on every show, and what the profile load reads back from the page's
// items.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabstartstop.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

// A core object that records every board variable write of the main board, variable by
// variable, and the settings mailbox records as "code low high".
class StartStopBoardCore : public ZelCNC
{
public:
    // The helper threads are stopped here, in the derived destructor, while the override below and
    // its two containers still exist. Once this body ends, variables and mailbox are destroyed,
    // and a late write from a thread would reach a dead object.
    ~StartStopBoardCore() override { stopHelperThreads(); }
    // The values arrive packed: one word for each set bit of the mask, with no gaps for clear
    // bits. That is why k advances only on a set bit. With first 20, mask 5 and values {7, 9},
    // variable 20 becomes 7 and variable 22 becomes 9. Writes to any slave other than 2 leave no
    // trace.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (slave != 2)
            return;
        // These three words are kept as one record in the order sent and do not enter the map, so
        // repeated records stay countable.
        if (first == 212 && mask == 7) {
            mailbox << QStringLiteral("%1 %2 %3").arg(values[0]).arg(values[1]).arg(values[2]);
            return;
        }
        int k = 0;
        for (int bit = 0; bit < 32; ++bit)
            if (mask & (1u << bit))
                variables[first + bit] = values[k++];
    }
    // Holds the last value per variable, so a second write replaces the first. Only the mailbox
    // can show how often something was sent.
    QMap<int, int> variables;
    QStringList mailbox;
};

// A profile whose variables file holds `items`, loaded by the recording core object, which read
// its start and stop items as a start does, and the page over it (shown by show()). reload()
// saves the main document and loads it afresh.
struct StartStopRig {
    // With no items the file is still a well-formed document, which gives a profile where each
    // setting is absent.
    explicit StartStopRig(const QByteArray &items = QByteArray())
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        load();
    }
    // The old page goes before the old core, and the old core before the new one is made, so two
    // cores never exist at once. The items must be loaded before tabstartstop_init reads them, and
    // the page is built last, over a core that is already filled. Pointers or references to the
    // previous core or page dangle after this call.
    void load()
    {
        page.reset();
        core.reset();
        core = std::make_unique<StartStopBoardCore>();
        core->loadXmlVariables(folder.path());
        core->tabstartstop_init();
        page = std::make_unique<K2TabStartStop>();
    }
    // The records are cleared after the page is shown, so what a test finds later comes from its
    // own actions and not from the first show.
    void show()
    {
        page->show();
        core->variables.clear();
        core->mailbox.clear();
    }
    // The save has to finish before load() destroys the core that holds the items. The new core
    // then reads the same folder.
    void reload()
    {
        core->saveXmlXConfig_thread(false);
        load();
    }
    // A missing item yields a marker text, so the comparison fails with a readable message instead
    // of a null access.
    QString text(const QString &name) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->TextValue : QStringLiteral("<no item>");
    }
    // The fallback is a number that no test here expects, so a missing item cannot pass for a
    // stored 0.
    double value(const QString &name) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->Value : -12345;
    }
    QString attribute(const QString &name, const QString &attribute) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->attribute(attribute) : QStringLiteral("<no item>");
    }
    // Sets each box of the group, so axes that are not in the letters are unchecked as well and
    // nothing stored remains. The group starts at index 0 for the back-to-path axes and at
    // GotoFirst for the go-to axes.
    void checkAxes(int first, const QString &letters)
    {
        for (int i = 0; i < K2TabStartStop::AxisBoxes; ++i)
            page->boxes[size_t(first + i)]->setChecked(
                letters.contains(QLatin1Char(K2TabStartStop::AxisLetters[i])));
    }
    // The letters come back in the order of AxisLetters, not in the order they were checked:
    // checking "az" reads back as "za".
    QString checkedAxes(int first) const
    {
        QString letters;
        for (int i = 0; i < K2TabStartStop::AxisBoxes; ++i)
            if (page->boxes[size_t(first + i)]->isChecked())
                letters += QLatin1Char(K2TabStartStop::AxisLetters[i]);
        return letters;
    }

    // Members are destroyed in reverse order: the page, then the core, then the folder. Keep this
    // order, so that the directory outlives the core that was loaded from it.
    QTemporaryDir folder;
    std::unique_ptr<StartStopBoardCore> core;
    std::unique_ptr<K2TabStartStop> page;
};

// The two code lists are deliberately untidy, one with a comma and no space, the other with
// semicolons and stray spaces, so that a test can tell the stored text from the form the page
// displays.
const QByteArray StoredStartStop =
    "<value name=\"cnc-soft-stop-time\">0.25</value>\n"
    "<value name=\"cnc-limits-stop-time\">0.01</value>\n"
    "<value name=\"cnc-check-soft-limits-4long\">0</value>\n"
    "<value name=\"cnc-controller-after-stop-handler\">1</value>\n"
    "<text-value name=\"cnc-interface-cutting-on-M-list\">M3,M8</text-value>\n"
    "<text-value name=\"cnc-interface-cutting-off-M-list\"> M5 ;  M9 </text-value>\n"
    "<text-value name=\"cnc-controller-back-to-path-axes\">+xy</text-value>\n"
    "<text-value name=\"cnc-controller-goto-path-axes\" move=\"lift\">+z</text-value>\n"
    "<value name=\"cnc-gvariable-7020\">12.5</value>\n"
    "<value name=\"cnc-controller-current-as-start\" reset-on-reset=\"yes\">1</value>";

} // namespace

// Each test builds its own rig with its own temporary folder, so no setting carries over from one
// test or data row to the next.
class TstK2TabStartStop : public QObject
{
    Q_OBJECT

private slots:
    void stopTimesSentOnce_data();
    void stopTimesSentOnce();
    void axesStored_data();
    void axesStored();
    void storedItemsFillThePage();
    void badInput_data();
    void badInput();
    void liftHeightRefilledOnShow();
    void roundTripThroughTheLoad();
    void softLimitCheckKeptWithoutItem();
    void acceptNeverShown();
};

// Variable 27 is the soft time in milliseconds, held between 1 and 15000 in these rows: 0.35 gives
// 350, while 20 gives 15000 and not 20000. The limit time is the second word of the mailbox
// record, so 0.05 gives "74 50 0". softKept is the core's field and softItem the stored item, and
// the two can differ.
void TstK2TabStartStop::stopTimesSentOnce_data()
{
    QTest::addColumn<QString>("soft");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("variable27");
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<double>("softKept");
    QTest::addColumn<double>("limitKept");
    QTest::addColumn<double>("softItem");
    // The stored limit time is 0.01 s: the board must get the new one, not 10 ms.
    QTest::newRow("20 s and 0.05 s") << "20"
                                     << "0.05" << 15000 << "74 50 0" << 20.0 << 0.05 << 20.0;
    // A typed 0 ends up in three forms: 1 for the board, 0.001 in the core's field and 0 in the
    // item. The blanks around 0.2 check that the text is trimmed before it is read.
    QTest::newRow("0 s is the board's 1 ms") << "0"
                                             << " 0.2 " << 1 << "74 200 0" << 0.001 << 0.2 << 0.0;
    QTest::newRow("millimetre-sized times") << "0.35"
                                            << "0.015" << 350 << "74 15 0" << 0.35 << 0.015 << 0.35;
    // A soft time that does not read still lets the new limit time reach the board.
    QTest::newRow("soft time no number") << "fast"
                                         << "0.05" << 250 << "74 50 0" << 0.25 << 0.05 << 0.25;
}

void TstK2TabStartStop::stopTimesSentOnce()
{
    QFETCH(QString, soft);
    QFETCH(QString, limit);
    QFETCH(int, variable27);
    QFETCH(QString, mailbox);
    QFETCH(double, softKept);
    QFETCH(double, limitKept);
    QFETCH(double, softItem);
    StartStopRig rig(StoredStartStop);
    rig.show();
    rig.page->softStopTime->setText(soft);
    rig.page->limitStopTime->setText(limit);
    rig.page->accept();
    // The default of -1 keeps a variable that was never written apart from one written as 0.
    QCOMPARE(rig.core->variables.value(27, -1), variable27);
    // Comparing the whole filtered list with a single entry also fails when the record is sent
    // twice or not at all.
    QCOMPARE(rig.core->mailbox.filter(QRegularExpression("^74 ")), QStringList{mailbox});
    QCOMPARE(rig.core->soft_stop_time, softKept);
    QCOMPARE(rig.core->limit_switch_stop_time, limitKept);
    // The items hold the times as typed (0 stays 0); a text that does not read keeps the item.
    QCOMPARE(rig.value("cnc-soft-stop-time"), softItem);
    // The expected value is computed from the typed text, which works because each row's limit
    // time is a readable number.
    QCOMPARE(rig.value("cnc-limits-stop-time"), limit.trimmed().toDouble());
}

// The mask has one bit per axis in the order x, y, z, a, b, c, u, v, starting at 1. So xz is 1 + 4
// = 5 and uv is 64 + 128 = 192. The move index is 0 for direct, 1 for top and 2 for lift. With no
// axis checked the text is still a lone plus sign.
void TstK2TabStartStop::axesStored_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("go");
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("checkText");
    QTest::addColumn<int>("checkMask");
    QTest::addColumn<QString>("goText");
    QTest::addColumn<int>("goMask");
    QTest::addColumn<QString>("moveText");
    QTest::newRow("x and z, lift") << "xz"
                                   << "xz" << 2 << "+xz" << 5 << "+xz" << 5 << "lift";
    QTest::newRow("no axes, direct") << ""
                                     << "" << 0 << "+" << 0 << "+" << 0 << "direct";
    QTest::newRow("all eight, top") << "xyzabcuv"
                                    << "uv" << 1 << "+xyzabcuv" << 255 << "+uv" << 192 << "top";
}

void TstK2TabStartStop::axesStored()
{
    QFETCH(QString, check);
    QFETCH(QString, go);
    QFETCH(int, move);
    QFETCH(QString, checkText);
    QFETCH(int, checkMask);
    QFETCH(QString, goText);
    QFETCH(int, goMask);
    QFETCH(QString, moveText);
    StartStopRig rig(StoredStartStop);
    rig.show();
    rig.checkAxes(0, check);
    rig.checkAxes(K2TabStartStop::GotoFirst, go);
    rig.page->gotoMove->setCurrentIndex(move);
    rig.page->accept();
    // The item's text and the mask the core reports are checked separately, since the core has to
    // follow the page at accept without a new load.
    QCOMPARE(rig.text("cnc-controller-back-to-path-axes"), checkText);
    QCOMPARE(rig.core->backToPathAxes(), checkMask);
    QCOMPARE(rig.text("cnc-controller-goto-path-axes"), goText);
    QCOMPARE(rig.core->gotoPathAxes(), goMask);
    QCOMPARE(rig.attribute("cnc-controller-goto-path-axes", "move"), moveText);
    QCOMPARE(rig.core->gotoPathMove(), move);
}

void TstK2TabStartStop::storedItemsFillThePage()
{
    StartStopRig rig(StoredStartStop);
    // These three fields are set to the opposite of the stored items after the load, so the checks
    // below pass only if showing the page carries the items into the core.
    rig.core->check_soft_limits_4long = true;
    rig.core->current_as_start = 0;
    rig.core->reset_on_reset = false;
    rig.show();
    K2TabStartStop &page = *rig.page;
    QCOMPARE(page.softStopTime->text(), QStringLiteral("0.25"));
    QCOMPARE(page.limitStopTime->text(), QStringLiteral("0.01"));
    QVERIFY(!page.boxes[K2TabStartStop::SoftLimitsBox]->isChecked());
    QVERIFY(!rig.core->check_soft_limits_4long);
    QCOMPARE(page.afterStop->currentIndex(), 1);
    // The edits show each list with "; " after every code, the last one included, whatever
    // separators the item uses.
    QCOMPARE(page.cuttingOn->text(), QStringLiteral("M3; M8; "));
    QCOMPARE(page.cuttingOff->text(), QStringLiteral("M5; M9; "));
    QCOMPARE(rig.checkedAxes(0), QStringLiteral("xy"));
    QCOMPARE(rig.checkedAxes(K2TabStartStop::GotoFirst), QStringLiteral("z"));
    QCOMPARE(page.gotoMove->currentIndex(), 2);
    QCOMPARE(rig.core->gotoPathMove(), 2);
    QCOMPARE(page.liftHeight->text(), QStringLiteral("12.5"));
    QVERIFY(page.boxes[K2TabStartStop::CurrentAsStartBox]->isChecked());
    QCOMPARE(rig.core->current_as_start, 1);
    QVERIFY(page.boxes[K2TabStartStop::ResetOnResetBox]->isChecked());
    QVERIFY(rig.core->reset_on_reset);
    // Showing the page sends nothing to the board.
    page.hide();
    // The page is shown directly this time, because the rig's show() would clear the records that
    // the next two checks look at.
    page.show();
    QVERIFY(rig.core->mailbox.isEmpty());
    QVERIFY(rig.core->variables.isEmpty());
}

// An empty field name means nothing is typed and the page is accepted as it was filled. An item
// name followed by a blank and a second word means that attribute of the item.
void TstK2TabStartStop::badInput_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    QTest::newRow("code list with commas stored as typed") << QByteArray() << "on"
                                                           << "M3,M8"
                                                           << "cnc-interface-cutting-on-M-list"
                                                           << "M3,M8";
    // Clearing the edit does not clear the list: the item keeps its old text, including its
    // original separators.
    QTest::newRow("empty code edit keeps the list") << StoredStartStop << "on"
                                                    << ""
                                                    << "cnc-interface-cutting-on-M-list"
                                                    << "M3,M8";
    QTest::newRow("empty off edit keeps the list") << StoredStartStop << "off"
                                                   << ""
                                                   << "cnc-interface-cutting-off-M-list"
                                                   << " M5 ;  M9 ";
    // Axis letters are matched in lower case only. No box gets checked, so accepting the page
    // rewrites +XZ as a plus sign without axes.
    QTest::newRow("upper-case axes check no box")
        << QByteArray("<text-value name=\"cnc-controller-back-to-path-axes\">+XZ</text-value>")
        << ""
        << ""
        << "cnc-controller-back-to-path-axes"
        << "+";
    // There is no box for w, so the letter is lost when the item is rebuilt from the boxes.
    QTest::newRow("w dropped")
        << QByteArray("<text-value name=\"cnc-controller-back-to-path-axes\">+xw</text-value>")
        << ""
        << ""
        << "cnc-controller-back-to-path-axes"
        << "+x";
    QTest::newRow("plus alone")
        << QByteArray("<text-value name=\"cnc-controller-goto-path-axes\">+</text-value>") << ""
        << ""
        << "cnc-controller-goto-path-axes"
        << "+";
    QTest::newRow("move Top in upper case is direct")
        << QByteArray("<text-value name=\"cnc-controller-goto-path-axes\" "
                      "move=\"Top\">+y</text-value>")
        << ""
        << ""
        << "cnc-controller-goto-path-axes move"
        << "direct";
    // A lift height that does not read is replaced by 10, unlike the stop times, where the stored
    // item is kept.
    QTest::newRow("lift height no number counts as 10") << StoredStartStop << "lift"
                                                        << "high"
                                                        << "cnc-gvariable-7020"
                                                        << "10";
    // The decimal comma makes the text unreadable as a number, so the stored 0.01 stays.
    QTest::newRow("limit time no number keeps the item") << StoredStartStop << "limit"
                                                         << "0,05"
                                                         << "cnc-limits-stop-time"
                                                         << "0.01";
}

void TstK2TabStartStop::badInput()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(QString, stored);
    StartStopRig rig(items);
    // Taken before the page is shown, so the later comparison covers both the show and the accept.
    const QList<int> onCodes = rig.core->xml_cfg.cutting_on_m_list;
    rig.show();
    QLineEdit *edit = field == "on"      ? rig.page->cuttingOn
                      : field == "off"   ? rig.page->cuttingOff
                      : field == "lift"  ? rig.page->liftHeight
                      : field == "limit" ? rig.page->limitStopTime
                                         : nullptr;
    if (edit)
        edit->setText(typed);
    rig.page->accept();
    const QStringList parts = item.split(' ');
    if (parts.size() == 2)
        QCOMPARE(rig.attribute(parts[0], parts[1]), stored);
    else if (rig.core->getItem(item)->Tag == QLatin1String("value"))
        QCOMPARE(QString::number(rig.value(item)), stored);
    else
        QCOMPARE(rig.text(item), stored);
    if (field == "on" && typed.isEmpty())
        QCOMPARE(rig.core->xml_cfg.cutting_on_m_list, onCodes);
    // M codes are held as 2000 plus their number, so M3 and M8 become 2003 and 2008. The entries
    // 7, 53 and 9 follow the typed codes, here as in the round trip test.
    if (field == "on" && !typed.isEmpty())
        QCOMPARE(rig.core->xml_cfg.cutting_on_m_list, (QList<int>{2003, 2008, 7, 53, 9}));
    if (field == "lift")
        QCOMPARE(rig.core->getFVariable(7020), 10.0);
}

void TstK2TabStartStop::liftHeightRefilledOnShow()
{
    StartStopRig rig(StoredStartStop);
    rig.show();
    rig.page->softStopTime->setText(QStringLiteral("0.4"));
    rig.page->liftHeight->setText(QStringLiteral("30"));
    rig.page->hide();
    // Replaces the stored 12.5 while the page is hidden, so the edit can show 7.25 only if the
    // next show reads the item again.
    rig.core->addItem(QStringLiteral("cnc-gvariable-7020"), 7.25);
    rig.page->show();
    QCOMPARE(rig.page->liftHeight->text(), QStringLiteral("7.25"));
    // Only the lift height is refilled. A stop time typed but not yet accepted survives hiding and
    // showing the page.
    QCOMPARE(rig.page->softStopTime->text(), QStringLiteral("0.4"));
    // Without the item the edit shows 10.
    rig.page->hide();
    rig.core->removeItem(QStringLiteral("cnc-gvariable-7020"));
    rig.page->show();
    QCOMPARE(rig.page->liftHeight->text(), QStringLiteral("10"));
}

// Each setting is changed from its stored value, so neither an item left unsaved nor one ignored
// by the load can pass by chance.
void TstK2TabStartStop::roundTripThroughTheLoad()
{
    StartStopRig rig(StoredStartStop);
    rig.show();
    K2TabStartStop &page = *rig.page;
    page.softStopTime->setText(QStringLiteral("0.3"));
    page.limitStopTime->setText(QStringLiteral("0.02"));
    page.boxes[K2TabStartStop::SoftLimitsBox]->setChecked(true);
    page.afterStop->setCurrentIndex(0);
    page.cuttingOn->setText(QStringLiteral("M3; M7"));
    page.cuttingOff->setText(QStringLiteral("M5"));
    rig.checkAxes(0, QStringLiteral("xyc"));
    rig.checkAxes(K2TabStartStop::GotoFirst, QStringLiteral("az"));
    page.gotoMove->setCurrentIndex(1);
    page.liftHeight->setText(QStringLiteral("15"));
    page.boxes[K2TabStartStop::CurrentAsStartBox]->setChecked(false);
    page.boxes[K2TabStartStop::ResetOnResetBox]->setChecked(false);
    page.accept();
    const QList<int> onCodes = rig.core->xml_cfg.cutting_on_m_list;
    QCOMPARE(onCodes, (QList<int>{2003, 2007, 7, 53, 9}));
    QCOMPARE(rig.core->getFVariable(7020), 15.0);

    rig.reload();
    // This reference is taken after the reload because the reload replaces the core. The page
    // reference above dangles from here on, so the checks below go through rig.page.
    ZelCNC &cnc = *rig.core;
    // The load has already run this once. The second run checks that repeating it leaves the same
    // values.
    cnc.tabstartstop_init();
    QCOMPARE(cnc.soft_stop_time, 0.3);
    QCOMPARE(cnc.limit_switch_stop_time, 0.02);
    QVERIFY(cnc.check_soft_limits_4long);
    QCOMPARE(cnc.xml_cfg.after_stop_handler, 0);
    // x, y and c are bits 1, 2 and 32; the go-to axes z and a are 4 and 8.
    QCOMPARE(cnc.backToPathAxes(), 1 | 2 | 32);
    QCOMPARE(cnc.gotoPathAxes(), 4 | 8);
    QCOMPARE(cnc.gotoPathMove(), 1);
    QCOMPARE(cnc.current_as_start, 0);
    QVERIFY(!cnc.reset_on_reset);
    QCOMPARE(cnc.xml_cfg.cutting_on_m_list, onCodes);
    QCOMPARE(cnc.getFVariable(7020), 15.0);
    // And the page built anew shows what was saved.
    rig.show();
    // The list typed without a closing separator comes back in the displayed form, with one after
    // the last code.
    QCOMPARE(rig.page->cuttingOn->text(), QStringLiteral("M3; M7; "));
    QCOMPARE(rig.checkedAxes(0), QStringLiteral("xyc"));
    QCOMPARE(rig.checkedAxes(K2TabStartStop::GotoFirst), QStringLiteral("za"));
    QCOMPARE(rig.page->gotoMove->currentIndex(), 1);
    QCOMPARE(rig.page->liftHeight->text(), QStringLiteral("15"));
}

// A profile without the long-job soft-limit item (the factory profile's) checks them: the box
// shows the check on, and saving the page keeps it on.
void TstK2TabStartStop::softLimitCheckKeptWithoutItem()
{
    StartStopRig rig;
    // Checked before the page is shown, which proves that the load alone turns the check on when
    // the item is absent.
    QVERIFY(rig.core->check_soft_limits_4long);
    rig.show();
    QVERIFY(rig.page->boxes[K2TabStartStop::SoftLimitsBox]->isChecked());
    rig.page->accept();
    QVERIFY(rig.core->check_soft_limits_4long);
    // Accepting the page creates the missing item with 1, so the setting is now stated in the
    // profile.
    QCOMPARE(rig.value("cnc-check-soft-limits-4long"), 1.0);
    QVERIFY(rig.core->checkSoftLimits4long());
}

// accept() writes only while the page is visible. The first half covers a page that was never
// shown, the second one that was shown, edited and hidden again.
void TstK2TabStartStop::acceptNeverShown()
{
    StartStopRig rig(StoredStartStop);
    rig.page->accept();
    QCOMPARE(rig.text("cnc-controller-back-to-path-axes"), QStringLiteral("+xy"));
    QVERIFY(rig.core->mailbox.isEmpty());
    // Shown, then hidden: accept writes nothing either.
    rig.show();
    rig.page->softStopTime->setText(QStringLiteral("5"));
    rig.page->hide();
    rig.page->accept();
    // The typed 5 is discarded and the stored 0.25 stays.
    QCOMPARE(rig.value("cnc-soft-stop-time"), 0.25);
    QVERIFY(rig.core->mailbox.isEmpty());
}

ZEL_TEST(TstK2TabStartStop)
#include "tst_k2tabstartstop.moc"
