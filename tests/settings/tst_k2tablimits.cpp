// The limits page: the soft-limit axes string (row V as "w"), the master switch's item, the
// slow-down zone's defaults and its push to the core object, the limit switches written to the
// board's mailbox (code 75: axis | side << 8 | inverted << 9, input in the high word, 255 off)
// with the switch's alarm cleared, and the soft limits pushed 3000 ms after a save.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tablimits.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// A core object that keeps its mailbox writes as "code low high" texts.
class LimitsMailboxCore : public ZelCNC
{
public:
    // Stops the threads here because mailbox is destroyed as soon as this body ends; a thread that
    // still ran could otherwise reach the override without it.
    ~LimitsMailboxCore() override { stopHelperThreads(); }
    // Records a write only when it goes to slave 2 from variable 212 with mask 7, whose three set
    // bits match the three words read from values. Other writes are dropped, and none is passed on
    // to the base class, so nothing sent through this call leaves the object.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (slave == 2 && first == 212 && mask == 7)
            mailbox << QStringLiteral("%1 %2 %3").arg(values[0]).arg(values[1]).arg(values[2]);
    }
    QStringList mailbox;
};

// A profile whose variables file holds `items`, loaded by a recording core object, and the
// page over it.
struct LimitsRig {
    // The order matters: the variables file must be on disk before the core loads it, and the page
    // is built last, over a core that already holds the items.
    explicit LimitsRig(const QByteArray &items = QByteArray())
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        core = std::make_unique<LimitsMailboxCore>();
        core->loadXmlVariables(folder.path());
        page = std::make_unique<K2TabLimits>();
    }
    // Showing the page already sends the enabled switches to the board. The mailbox is emptied
    // afterwards so that a test sees only what its own later steps send; a test about the records
    // sent on showing has to call page->show() itself.
    void show()
    {
        page->show();
        core->mailbox.clear();
    }
    // A missing item gives a text that no test expects as a value, so a comparison fails with a
    // readable message instead of following a null pointer.
    QString text(const QString &name) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->TextValue : QStringLiteral("<no item>");
    }
    QString attribute(const QString &name, const QString &attribute) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->attribute(attribute) : QStringLiteral("<no item>");
    }

    // Members go in reverse order: the page first, then the core it works on, then the folder the
    // profile was loaded from. Keep this order when adding members.
    QTemporaryDir folder;
    std::unique_ptr<LimitsMailboxCore> core;
    std::unique_ptr<K2TabLimits> page;
};

// A normally closed switch is stored as inversion "yes". The number is the input the switch is
// wired to.
QByteArray switchItem(const char *name, int number, bool closed, bool enabled)
{
    return QStringLiteral("<gitem name=\"%1\" type=\"info\" address=\"inputs\" number=\"%2\" "
                          "inversion=\"%3\" enabled=\"%4\"/>\n")
        .arg(QLatin1String(name))
        .arg(number)
        .arg(closed ? "yes" : "no")
        .arg(enabled ? "yes" : "no")
        .toUtf8();
}

} // namespace

// Each test builds its own rig with a fresh folder, core and page, so no state passes from one
// test to the next and they can run alone or in any order.
class TstK2TabLimits : public QObject
{
    Q_OBJECT

private slots:
    void softLimitAxes_data();
    void softLimitAxes();
    void masterItem_data();
    void masterItem();
    void zoneDefaults();
    void zonePush_data();
    void zonePush();
    void masterOffDisablesSoftLimitWidgets();
    void softLimitsPushedLater();
    void switchesLoaded();
    void switchDisabled_data();
    void switchDisabled();
    void missingSwitchItemCreated();
    void acceptNeverShown();
    void configuredLimitsKeptBySave();
};

// Row k of the page is bit k of the mask: rows 0, 1 and 7 give 1 + 2 + 128 = 0x83, and rows 2 and
// 6 give 4 + 64 = 0x44. The saved text begins with an underscore even when no axis is chosen, and
// its letters follow the row order.
void TstK2TabLimits::softLimitAxes_data()
{
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QString>("axes");
    QTest::addColumn<int>("mask");
    QTest::newRow("X, Y, V") << QVector<int>{0, 1, 7} << "_xyv" << 0x83;
    QTest::newRow("none") << QVector<int>{} << "_" << 0;
    QTest::newRow("Z, U") << QVector<int>{2, 6} << "_zu" << 0x44;
    QTest::newRow("all") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7} << "_xyzabcuv" << 0xff;
}

void TstK2TabLimits::softLimitAxes()
{
    QFETCH(QVector<int>, rows);
    QFETCH(QString, axes);
    QFETCH(int, mask);
    LimitsRig rig("<text-value name=\"cnc-controller-soft-limit-axes\">_XZ</text-value>");
    rig.show();
    // The stored letters are read whatever their case.
    QVERIFY(rig.page->axisEnabled[0]->isChecked());
    QVERIFY(!rig.page->axisEnabled[1]->isChecked());
    QVERIFY(rig.page->axisEnabled[2]->isChecked());
    // Sets each box both ways, so that X and Z, which are on from the loaded item, do not stay on
    // in cases that leave them out.
    for (int k = 0; k < K2TabLimits::Rows; ++k)
        rig.page->axisEnabled[k]->setChecked(rows.contains(k));
    rig.page->accept();
    QCOMPARE(rig.text(QStringLiteral("cnc-controller-soft-limit-axes")), axes);
    // A save writes the same axes text to the slow-down zone's item, so the two items have to stay
    // in step.
    QCOMPARE(rig.attribute(QStringLiteral("border-area-limit-jog-speed"), QStringLiteral("axes")),
             axes);
    QCOMPARE(rig.core->soft_limit_axes_mask, mask);
    // The next start reads the stored letters to the same axes: V stays soft-limited.
    rig.core->soft_limit_axes_mask = 0;
    // The mask was zeroed just before, so the axes found in it afterwards can only come from
    // reading this text.
    rig.core->readCfgTextValue(rig.core->getItem(QStringLiteral("cnc-controller-soft-limit-axes")),
                               axes);
    QCOMPARE(rig.core->soft_limit_axes_mask, mask);
    // Shown again, the page reads back what it stored.
    rig.page->hide();
    // Calling show() on a visible widget does nothing, so the page has to be hidden first to make
    // it load its fields again.
    rig.page->show();
    for (int k = 0; k < K2TabLimits::Rows; ++k)
        QCOMPARE(rig.page->axisEnabled[k]->isChecked(), rows.contains(k));
}

// The column "kept" names the item a save must write and "missing" the one it must not create. A
// profile with only working-area-control goes on using that name; with neither item, a save
// creates soft-limit-control.
void TstK2TabLimits::masterItem_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("missing");
    QTest::newRow("soft-limit-control")
        << QByteArray("<value name=\"soft-limit-control\">1</value>") << true
        << "soft-limit-control" << "working-area-control";
    QTest::newRow("only working-area-control")
        << QByteArray("<value name=\"working-area-control\">1</value>") << true
        << "working-area-control" << "soft-limit-control";
    QTest::newRow("neither") << QByteArray() << false << "soft-limit-control"
                             << "working-area-control";
}

void TstK2TabLimits::masterItem()
{
    QFETCH(QByteArray, items);
    QFETCH(bool, checked);
    QFETCH(QString, kept);
    QFETCH(QString, missing);
    LimitsRig rig(items);
    rig.show();
    QCOMPARE(rig.page->softLimitsEnabled->isChecked(), checked);
    // The box is turned to the opposite of what was loaded, so a save that wrote nothing would be
    // noticed: a loaded 1 has to become 0, and a profile without the item has to end with 1.
    rig.page->softLimitsEnabled->setChecked(!checked);
    rig.page->accept();
    QVERIFY(rig.core->getItem(kept));
    QCOMPARE(rig.core->getItem(kept)->Value, checked ? 0.0 : 1.0);
    QCOMPARE(rig.core->getItem(missing), nullptr);
    // The switch lives in three places that must agree after a save: the item's value, G-variable
    // 6083 and the core's soft_limit_control.
    QCOMPARE(rig.core->getFVariable(6083), checked ? 0.0 : 1.0);
    QCOMPARE(rig.core->soft_limit_control, checked ? 0 : 1);
}

// Without a zone item the slow-down is off, but its fields are still filled: 100 for X and Y, 10
// for Z, 30 for A, B and C, each with a slow-down value of 99.
void TstK2TabLimits::zoneDefaults()
{
    LimitsRig rig;
    rig.show();
    QVERIFY(!rig.page->jogSlowDown->isChecked());
    const QStringList distances{"100", "100", "10", "30", "30", "30"};
    for (int i = 0; i < K2TabLimits::ZoneAxes; ++i) {
        QCOMPARE(rig.page->slowDownDistance[i]->text(), distances[i]);
        QCOMPARE(rig.page->slowDownValue[i]->value(), 99);
    }
}

// The factor is the stored percentage divided by 100, so slow-down-x 40 becomes 0.4, and 1.0 means
// full speed. The zone works only with both switches on; the mask is then 511, its nine lowest
// bits, and otherwise 0.
void TstK2TabLimits::zonePush_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("jog");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<int>("mask");
    QTest::addColumn<double>("factorX");
    QTest::newRow("both on") << true << true << "yes" << 511 << 0.4;
    // The zone item keeps the operator's choice; the core slows nothing without soft limits.
    QTest::newRow("jog on, master off") << false << true << "yes" << 0 << 1.0;
    QTest::newRow("jog off") << true << false << "no" << 0 << 1.0;
}

void TstK2TabLimits::zonePush()
{
    QFETCH(bool, master);
    QFETCH(bool, jog);
    QFETCH(QString, enabled);
    QFETCH(int, mask);
    QFETCH(double, factorX);
    LimitsRig rig("<text-value name=\"border-area-limit-jog-speed\" enabled=\"yes\" "
                  "border-x=\"25\" slow-down-x=\"40\" border-z=\"5.5\" slow-down-z=\"20\">*"
                  "</text-value>");
    rig.show();
    QVERIFY(rig.page->jogSlowDown->isChecked());
    QCOMPARE(rig.page->slowDownDistance[0]->text(), QStringLiteral("25"));
    QCOMPARE(rig.page->slowDownValue[2]->value(), 20);
    // The item exists but has no border-y, so the field stays blank. The default of 100 appears
    // only when the whole item is absent.
    QCOMPARE(rig.page->slowDownDistance[1]->text(), QString());
    rig.page->softLimitsEnabled->setChecked(master);
    rig.page->jogSlowDown->setChecked(jog);
    // Only Z's distance is edited, from 5.5 to 7.5. The checks below then show that the edit is
    // stored while X's distance and percentage and the item's "*" text pass through the save
    // unchanged.
    rig.page->slowDownDistance[2]->setText(QStringLiteral("7.5"));
    rig.page->accept();
    const QString zone = QStringLiteral("border-area-limit-jog-speed");
    QCOMPARE(rig.attribute(zone, QStringLiteral("enabled")), enabled);
    QCOMPARE(rig.attribute(zone, QStringLiteral("border-x")), QStringLiteral("25"));
    QCOMPARE(rig.attribute(zone, QStringLiteral("border-z")), QStringLiteral("7.5"));
    QCOMPARE(rig.attribute(zone, QStringLiteral("slow-down-x")), QStringLiteral("40"));
    QCOMPARE(rig.text(zone), QStringLiteral("*"));
    QCOMPARE(rig.core->border_jog_mask, mask);
    QCOMPARE(rig.core->border_slow_down[0], factorX);
    // The distance in the core is compared only when the zone is on; with a mask of 0 the test
    // makes no demand on it.
    if (mask)
        QCOMPARE(rig.core->border_jog_distance[2], 7.5);
    // U and V never slow down near their limits.
    QCOMPARE(rig.core->border_slow_down[6], 1.0);
    QCOMPARE(rig.core->border_slow_down[7], 1.0);
}

// A soft-limit field is usable only when both the master switch and its row's own box are on. The
// stored axes "_xyw" turn on rows 0, 1 and 7, the letter w being read as row 7, so Z's maximum
// starts disabled.
void TstK2TabLimits::masterOffDisablesSoftLimitWidgets()
{
    LimitsRig rig("<value name=\"soft-limit-control\">1</value>\n"
                  "<text-value name=\"cnc-controller-soft-limit-axes\">_xyw</text-value>\n"
                  "<text-value name=\"border-area-limit-jog-speed\" enabled=\"yes\">*"
                  "</text-value>");
    rig.show();
    K2TabLimits &page = *rig.page;
    QVERIFY(page.maximum[0]->isEnabled());
    QVERIFY(page.maximum[7]->isEnabled());
    QVERIFY(!page.maximum[2]->isEnabled());
    QVERIFY(page.slowDownValue[0]->isEnabled());
    // Row U's box enables its fields at once.
    page.axisEnabled[6]->setChecked(true);
    QVERIFY(page.minimum[6]->isEnabled());
    page.softLimitsEnabled->setChecked(false);
    for (int k = 0; k < K2TabLimits::Rows; ++k) {
        QVERIFY(!page.axisEnabled[k]->isEnabled());
        QVERIFY(!page.minimum[k]->isEnabled());
        QVERIFY(!page.maximum[k]->isEnabled());
        // The limit switches are separate from the soft limits, so their boxes must stay usable
        // when the master switch is off.
        QVERIFY(page.negativeEnabled[k]->isEnabled());
        QVERIFY(page.positiveEnabled[k]->isEnabled());
    }
    QVERIFY(!page.jogSlowDown->isEnabled());
    for (int i = 0; i < K2TabLimits::ZoneAxes; ++i) {
        QVERIFY(!page.slowDownValue[i]->isEnabled());
        QVERIFY(!page.slowDownDistance[i]->isEnabled());
    }
}

// Row 7 takes its limits from the items ending in w. Limits are shown with three decimals, so a
// stored 1250 reads "1250.000", and typed values such as "1500.5" are stored as numbers.
void TstK2TabLimits::softLimitsPushedLater()
{
    LimitsRig rig("<value name=\"working-area-max-x\">1250</value>\n"
                  "<value name=\"working-area-min-x\">-5</value>\n"
                  "<value name=\"working-area-max-w\">300</value>");
    rig.show();
    QCOMPARE(rig.page->maximum[0]->text(), QStringLiteral("1250.000"));
    QCOMPARE(rig.page->minimum[0]->text(), QStringLiteral("-5.000"));
    QCOMPARE(rig.page->maximum[7]->text(), QStringLiteral("300.000"));
    // Stopped first, so that finding the timer active after the save proves that the save itself
    // started it.
    rig.core->softLimitsTimer()->stop();
    rig.page->maximum[0]->setText(QStringLiteral("1500.5"));
    rig.page->maximum[7]->setText(QStringLiteral("320"));
    // A cleared field keeps the stored limit.
    rig.page->minimum[0]->clear();
    rig.page->accept();
    QVERIFY(rig.core->softLimitsTimer()->isActive());
    QCOMPARE(rig.core->softLimitsTimer()->interval(), 3000);
    QCOMPARE(rig.core->getItem(QStringLiteral("working-area-max-x"))->Value, 1500.5);
    QCOMPARE(rig.core->getItem(QStringLiteral("working-area-min-x"))->Value, -5.0);
    QCOMPARE(rig.core->getItem(QStringLiteral("working-area-max-w"))->Value, 320.0);
    // The core keeps the maximum of axis k in G-variable 5431 + k, the minimum in 5421 + k.
    QCOMPARE(rig.core->getFVariable(5431), 1500.5);
    QCOMPARE(rig.core->getFVariable(5438), 320.0);
    QCOMPARE(rig.core->getFVariable(5421), -5.0);
}

void TstK2TabLimits::switchesLoaded()
{
    LimitsRig rig(switchItem("sensor-end-x-pos", 12, true, true) +
                  switchItem("sensor-end-x-neg", 13, false, false) +
                  switchItem("sensor-end-w-neg", 40, false, true));
    // Shown directly and not through the rig, whose show() would empty the mailbox and lose the
    // records checked at the end.
    rig.page->show();
    K2TabLimits &page = *rig.page;
    QCOMPARE(page.positiveInput[0]->value(), 12);
    QCOMPARE(page.positiveLevel[0]->currentText(), QStringLiteral("Normally closed"));
    QVERIFY(page.positiveEnabled[0]->isChecked());
    QVERIFY(page.positiveInput[0]->isEnabled());
    QCOMPARE(page.negativeInput[0]->value(), 13);
    QCOMPARE(page.negativeLevel[0]->currentText(), QStringLiteral("Normally opened"));
    QVERIFY(!page.negativeEnabled[0]->isChecked());
    QVERIFY(!page.negativeInput[0]->isEnabled());
    QCOMPARE(page.negativeInput[7]->value(), 40);
    // The enabled switches go to the board again: X+ input 12 closed, V- input 40.
    QCOMPARE(rig.core->mailbox,
             (QStringList{QString("75 %1 12").arg(0 | 0x100 | 0x200), "75 7 40"}));
}

// In each record the low word is the axis plus 256 for the positive side: Y+ is 1 + 256 = 257, C+
// is 5 + 256 = 261, and X- is 0. The last word is 255 because the switch is turned off. The alarm
// is a bit number in sensorErrorMask, with -1 for a switch that has none.
void TstK2TabLimits::switchDisabled_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("positive");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("alarm");
    QTest::newRow("Y+") << 1 << true << "75 257 255" << 2;
    QTest::newRow("X-") << 0 << false << "75 0 255" << 1;
    QTest::newRow("C+") << 5 << true << "75 261 255" << 29;
    QTest::newRow("U-, no alarm") << 6 << false << "75 6 255" << -1;
}

void TstK2TabLimits::switchDisabled()
{
    QFETCH(int, row);
    QFETCH(bool, positive);
    QFETCH(QString, record);
    QFETCH(int, alarm);
    // The row indexes the letters directly and so must lie between 0 and 7. Row 7 is spelled w in
    // the switch names.
    const QByteArray name = QStringLiteral("sensor-end-%1-%2")
                                .arg("xyzabcuw"[row])
                                .arg(positive ? "pos" : "neg")
                                .toLatin1();
    // Every switch of the machine is on before.
    QByteArray items;
    // Both switches of row k get input 21 + k and start enabled, so the one turned off below is
    // the only difference.
    for (int k = 0; k < K2TabLimits::Rows; ++k)
        for (const char *side : {"pos", "neg"})
            items += switchItem(QStringLiteral("sensor-end-%1-%2")
                                    .arg("xyzabcuw"[k])
                                    .arg(QLatin1String(side))
                                    .toLatin1()
                                    .constData(),
                                21 + k, false, true);
    LimitsRig rig(items);
    rig.show();
    QCheckBox *enabled = (positive ? rig.page->positiveEnabled : rig.page->negativeEnabled)[row];
    QVERIFY(enabled->isChecked());
    enabled->setChecked(false);
    // Bits 0 to 62 are set just before the save, so that the one bit the save clears stands out
    // and any other cleared bit fails the comparison.
    rig.core->sensorErrorMask = 0x7fffffffffffffffULL;
    rig.page->accept();
    // Looks for the one record instead of comparing the whole list, so further records sent by the
    // same save do not matter.
    QVERIFY(rig.core->mailbox.contains(record));
    // Alarm 2 gives 1 << 2 = 4, and only that bit may be gone; -1 gives 0, which leaves the mask
    // whole. The one is widened to 64 bits so that its complement covers the upper half of the
    // mask too.
    const quint64 cleared = alarm < 0 ? 0 : quint64(1) << alarm;
    QCOMPARE(rig.core->sensorErrorMask, 0x7fffffffffffffffULL & ~cleared);
    QCOMPARE(rig.attribute(QString::fromLatin1(name), QStringLiteral("enabled")),
             QStringLiteral("no"));
    // Turning a switch off keeps its input number in the profile, 22 for Y+ for instance. The 255
    // goes to the board only, so the switch can be turned on again with its old input.
    QCOMPARE(rig.attribute(QString::fromLatin1(name), QStringLiteral("number")),
             QString::number(21 + row));
    // Z+ is not among the switches the data rows turn off, so it shows that the others keep their
    // setting.
    QCOMPARE(rig.attribute(QStringLiteral("sensor-end-z-pos"), QStringLiteral("enabled")),
             QStringLiteral("yes"));
}

// The profile has no switch items at all, so the save has to build one, including the tag, type
// and address that the page does not ask for. Level index 1 is normally closed and is stored as
// inversion "yes".
void TstK2TabLimits::missingSwitchItemCreated()
{
    LimitsRig rig;
    rig.show();
    rig.page->positiveEnabled[2]->setChecked(true);
    rig.page->positiveInput[2]->setValue(17);
    rig.page->positiveLevel[2]->setCurrentIndex(1);
    rig.page->accept();
    const QString name = QStringLiteral("sensor-end-z-pos");
    QVERIFY(rig.core->getItem(name));
    QCOMPARE(rig.core->getItem(name)->Tag, QStringLiteral("gitem"));
    QCOMPARE(rig.attribute(name, QStringLiteral("type")), QStringLiteral("info"));
    QCOMPARE(rig.attribute(name, QStringLiteral("address")), QStringLiteral("inputs"));
    QCOMPARE(rig.attribute(name, QStringLiteral("number")), QStringLiteral("17"));
    QCOMPARE(rig.attribute(name, QStringLiteral("inversion")), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(name, QStringLiteral("enabled")), QStringLiteral("yes"));
    // Z+ input 17, normally closed.
    QVERIFY(rig.core->mailbox.contains(QStringLiteral("75 %1 17").arg(2 | 0x100 | 0x200)));
}

// The fields are loaded when the page is shown, so a save before that must not store their
// unloaded state: it creates no items and sends nothing. The mailbox was not emptied here, so the
// check covers building the page as well.
void TstK2TabLimits::acceptNeverShown()
{
    LimitsRig rig("<value name=\"working-area-max-x\">1250</value>");
    rig.page->accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-controller-soft-limit-axes")), nullptr);
    QCOMPARE(rig.core->getItem(QStringLiteral("border-area-limit-jog-speed")), nullptr);
    QCOMPARE(rig.core->mailbox, QStringList());
}

// A profile whose soft limits the core read under other names: the page shows the live limits
// and a Save without edits keeps them on.
void TstK2TabLimits::configuredLimitsKeptBySave()
{
    LimitsRig rig;
    // The live state is set before the page is shown, because showing is when the page reads it.
    // In setSoftLimit the first argument is the side, 0 for minimum and 1 for maximum, and the
    // second is the axis.
    rig.core->soft_limit_control = 1;
    rig.core->soft_limit_axes_mask = 0x3;
    rig.core->setSoftLimit(0, 0, -10);
    rig.core->setSoftLimit(1, 0, 1250);
    rig.core->setSoftLimit(1, 1, 2500);
    rig.show();
    QVERIFY(rig.page->softLimitsEnabled->isChecked());
    QVERIFY(rig.page->axisEnabled[0]->isChecked());
    QVERIFY(rig.page->axisEnabled[1]->isChecked());
    QVERIFY(!rig.page->axisEnabled[2]->isChecked());
    QCOMPARE(rig.page->minimum[0]->text(), QStringLiteral("-10.000"));
    QCOMPARE(rig.page->maximum[0]->text(), QStringLiteral("1250.000"));
    QCOMPARE(rig.page->maximum[1]->text(), QStringLiteral("2500.000"));
    // No minimum was set for Y, so its field is blank and does not show a limit of zero.
    QCOMPARE(rig.page->minimum[1]->text(), QString());
    rig.page->accept();
    QCOMPARE(rig.core->soft_limit_control, 1);
    QCOMPARE(rig.core->soft_limit_axes_mask, 0x3);
    // The profile started without this item; the save creates it from the box, which the live
    // state had checked.
    QCOMPARE(rig.core->getItem(QStringLiteral("soft-limit-control"))->Value, 1.0);
    QCOMPARE(rig.core->getFVariable(5431), 1250.0);
    QCOMPARE(rig.core->getFVariable(5432), 2500.0);
    QCOMPARE(rig.text(QStringLiteral("cnc-controller-soft-limit-axes")), QStringLiteral("_xy"));
}

ZEL_TEST(TstK2TabLimits)
#include "tst_k2tablimits.moc"
