// The oxy-fuel page "Gas/Oxyfuel": what its first show loads (and that later shows keep the
// operator's edits), the technology code its accept sets or leaves, the break-off variable
// it stores, and the preheat and pierce items its first accept creates.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgascutting.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QtTest>
#include <memory>

namespace
{

// The page on the rig's core, shown in a parent of its own.
struct GasCuttingRig : SettingsPageRig {
    explicit GasCuttingRig(const QByteArray &items = QByteArray()) : SettingsPageRig(items) {}
    // Each call builds a new parent and page on the current core. Assigning the new parent deletes
    // the previous one together with its page, so pointers from an earlier call are no longer
    // valid.
    K2TabGasCutting *show()
    {
        parent = std::make_unique<QWidget>();
        page = new K2TabGasCutting(parent.get());
        parent->resize(700, 400);
        // Showing the parent also shows the page, because the page became its child beforehand;
        // the page's first show happens here.
        parent->show();
        return page;
    }
    // Owns the page through Qt's parent and child relation. As a member of the derived struct it
    // is destroyed before the base part of the rig.
    std::unique_ptr<QWidget> parent;
    // Does not own the page, and is left dangling by parent.reset() until the next show().
    K2TabGasCutting *page = nullptr;
};

// The text goes into the attribute unchanged, so rows can pass "x" or an empty string as well as
// numbers.
QByteArray gasCuttingItem(const QByteArray &variable)
{
    return "<value name=\"cnc-gas-cutting-cfg\" var-break-heating=\"" + variable +
           "\">0</value>\n";
}

} // namespace

class TstK2TabGasCutting : public QObject
{
    Q_OBJECT

private slots:
    void firstShowLoads_data();
    void firstShowLoads();
    void laterShowsKeepTheEdits();
    void acceptTechnology_data();
    void acceptTechnology();
    void acceptStoresTheBreakVariable();
    void firstAcceptCreatesThePreheatItems();
};

// Three outcomes: without the item the box shows var15 and the core keeps its 4; a number from 0
// to 15 goes to both; anything else gives 15 in both. The box is checked when the technology item
// rounds to 2.
void TstK2TabGasCutting::firstShowLoads_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("variable");
    // breakHeatingVar before the show is 4.
    QTest::addColumn<int>("breakVariable");
    // A part of the debug line naming a refused number; empty when none is expected.
    QTest::addColumn<QString>("logged");
    QTest::newRow("fresh profile") << QByteArray() << false << "var15" << 4 << "";
    // The attribute holds "7" while the box pads it to two digits, "var07".
    QTest::newRow("gas cutting, var07")
        << QByteArray("<value name=\"cnc-gvariable-5701\">2</value>\n" + gasCuttingItem("7"))
        << true << "var07" << 7 << "";
    QTest::newRow("2.4 rounds to gas cutting")
        << QByteArray("<value name=\"cnc-gvariable-5701\">2.4</value>") << true << "var15" << 4
        << "";
    QTest::newRow("technology 3") << QByteArray("<value name=\"cnc-gvariable-5701\">3</value>")
                                  << false << "var15" << 4 << "";
    QTest::newRow("var00") << gasCuttingItem("0") << false << "var00" << 0 << "";
    QTest::newRow("var15") << gasCuttingItem("15") << false << "var15" << 15 << "";
    QTest::newRow("not a number") << gasCuttingItem("x") << false << "var15" << 15 << "";
    QTest::newRow("empty") << gasCuttingItem("") << false << "var15" << 15 << "";
    // Too large for a double, so the conversion fails and the row ends like "x", with no number
    // expected in the log.
    QTest::newRow("1e999") << gasCuttingItem("1e999") << false << "var15" << 15 << "";
    QTest::newRow("99 is outside") << gasCuttingItem("99") << false << "var15" << 15 << "99";
    // The first number past the range, since the last entry is var15.
    QTest::newRow("16 is outside") << gasCuttingItem("16") << false << "var15" << 15 << "16";
    QTest::newRow("-1 is outside") << gasCuttingItem("-1") << false << "var15" << 15 << "-1";
}

void TstK2TabGasCutting::firstShowLoads()
{
    QFETCH(QByteArray, items);
    QFETCH(bool, checked);
    QFETCH(QString, variable);
    QFETCH(int, breakVariable);
    QFETCH(QString, logged);
    GasCuttingRig rig(items);
    // 4 differs from the fallback 15, so a value left alone can be told from one that was set.
    rig.core->xml_cfg.break_heating_var = 4;
    LogCapture log;
    K2TabGasCutting *page = rig.show();
    QVERIFY(page->built);
    QCOMPARE(page->enabled->isChecked(), checked);
    // Sixteen entries, var00 to var15, so an entry's index is also its variable number.
    QCOMPARE(page->breakVariable->count(), 16);
    QCOMPARE(page->breakVariable->currentText(), variable);
    QCOMPARE(rig.core->xml_cfg.break_heating_var, breakVariable);
    if (!logged.isEmpty())
        QVERIFY(log.contains(QStringLiteral("var-break-heating ") + logged));

    // The profile load reads the same attribute by the same rule.
    rig.core->xml_cfg.break_heating_var = 4;
    rig.core->tabgascutting_init();
    // Here the case without the item differs from the show: the profile load sets 15, where the
    // page left the value alone.
    QCOMPARE(rig.core->xml_cfg.break_heating_var, items.contains("cnc-gas-cutting-cfg")
                                                       ? breakVariable
                                                       : 15);
}

// Box, item and core get different numbers: 9 is the edit, 12 the changed item and 3 the value
// first loaded. After the second show the box must still hold 9 and the core 3; a 12 in either
// place would mean that the item was read again.
void TstK2TabGasCutting::laterShowsKeepTheEdits()
{
    GasCuttingRig rig(gasCuttingItem("3"));
    K2TabGasCutting *page = rig.show();
    QCOMPARE(page->breakVariable->currentText(), QStringLiteral("var03"));
    page->breakVariable->setCurrentIndex(9);
    page->enabled->setChecked(true);
    rig.core->getItem("cnc-gas-cutting-cfg")->setAttribute("var-break-heating", "12");
    rig.core->addItem(QStringLiteral("cnc-gvariable-5701"), 3);
    page->hide();
    page->show();
    QVERIFY(page->isVisible());
    QCOMPARE(page->breakVariable->currentText(), QStringLiteral("var09"));
    QVERIFY(page->enabled->isChecked());
    QCOMPARE(rig.core->xml_cfg.break_heating_var, 3);
}

// A checked box sets technology 2 over whatever was there. An unchecked box clears the variable
// only if it was 2, so technology 3, which belongs to something else, stays.
void TstK2TabGasCutting::acceptTechnology_data()
{
    QTest::addColumn<double>("before");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<double>("after");
    // The item "cnc-gvariable-5701" after accept; it holds `before` when the page came up.
    QTest::addColumn<double>("item");
    QTest::newRow("checked from no technology") << 0.0 << true << 2.0 << 2.0;
    QTest::newRow("checked from technology 3") << 3.0 << true << 2.0 << 2.0;
    QTest::newRow("unchecked while gas cutting") << 2.0 << false << 0.0 << 2.0;
    QTest::newRow("unchecked, technology 3") << 3.0 << false << 3.0 << 3.0;
    QTest::newRow("unchecked, no technology") << 0.0 << false << 0.0 << 0.0;
}

void TstK2TabGasCutting::acceptTechnology()
{
    QFETCH(double, before);
    QFETCH(bool, checked);
    QFETCH(double, after);
    QFETCH(double, item);
    GasCuttingRig rig(QByteArray("<value name=\"cnc-gvariable-5701\">") +
                      QByteArray::number(before) + "</value>");
    // The starting code goes into the live variable as well as the item, so both agree when the
    // page opens.
    rig.core->setVariable(5701, before);
    K2TabGasCutting *page = rig.show();
    QCOMPARE(page->enabled->isChecked(), before == 2.0);
    // At least one click happens in every row, even when the box already has the wanted state.
    // Starting from 3 with "unchecked" wanted, the first click checks the box and the second
    // clears it.
    page->enabled->click();
    if (page->enabled->isChecked() != checked)
        page->enabled->click();
    // The click reads the box and changes nothing.
    QCOMPARE(rig.core->getFVariable(5701), before);
    page->accept();
    QCOMPARE(rig.core->getFVariable(5701), after);
    QCOMPARE(rig.value("cnc-gvariable-5701"), item);
}

// The stored 99 is outside the range, so the page falls back to 15, and accept replaces the bad
// attribute with that number.
void TstK2TabGasCutting::acceptStoresTheBreakVariable()
{
    GasCuttingRig rig("<value name=\"cnc-gas-cutting-cfg\" var-break-heating=\"99\">7</value>");
    K2TabGasCutting *page = rig.show();
    QCOMPARE(page->breakVariable->currentText(), QStringLiteral("var15"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-gas-cutting-cfg", "var-break-heating"), QStringLiteral("15"));
    // The item held 7 before; accept resets its value to 0 along with writing the attribute.
    QCOMPARE(rig.value("cnc-gas-cutting-cfg"), 0.0);
    page->breakVariable->setCurrentIndex(11);
    page->accept();
    QCOMPARE(rig.attribute("cnc-gas-cutting-cfg", "var-break-heating"), QStringLiteral("11"));
    QCOMPARE(rig.core->xml_cfg.break_heating_var, 11);

    // A new page on the saved profile shows it.
    rig.parent.reset();
    // The old page is already deleted here, so none is left on the old profile when show() builds
    // the next one.
    rig.reload();
    QCOMPARE(rig.show()->breakVariable->currentText(), QStringLiteral("var11"));
}

void TstK2TabGasCutting::firstAcceptCreatesThePreheatItems()
{
    // 7512 is there already, with no hint: it is left as it is.
    GasCuttingRig rig("<value name=\"cnc-gvariable-7512\">0</value>");
    K2TabGasCutting *page = rig.show();
    page->accept();
    // Indexed from variable 7510, so the last entry belongs to 7513. The empty one stands for
    // 7512, which existed without a hint and gets none.
    const char *const hints[] = {"Low Preheat Auto", "High Preheat Auto", "", "High Preheat Enabled"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cnc-gvariable-%1").arg(7510 + i);
        // Items that accept creates start at 1; the 0 at i == 2 is the value 7512 was seeded with.
        QCOMPARE(rig.value(name), i == 2 ? 0.0 : 1.0);
        QCOMPARE(rig.attribute(name, "hint"), QLatin1String(hints[i]));
    }

    // A second accept leaves them, whatever their values and hints.
    rig.core->addItem(QStringLiteral("cnc-gvariable-7510"), 0);
    rig.core->getItem("cnc-gvariable-7511")->setAttribute("hint", "mine");
    page->accept();
    // An item that exists is not touched, even when its value is 0, so an operator's choice to
    // switch one off survives later accepts.
    QCOMPARE(rig.value("cnc-gvariable-7510"), 0.0);
    QCOMPARE(rig.attribute("cnc-gvariable-7511", "hint"), QStringLiteral("mine"));
    QCOMPARE(rig.value("cnc-gvariable-7512"), 0.0);
    QCOMPARE(rig.attribute("cnc-gvariable-7512", "hint"), QString());

    // They reach the profile file.
    rig.parent.reset();
    rig.reload();
    // 7513 was created by the first accept and not changed by the test since, so it shows the
    // created value and hint coming back from the file.
    QCOMPARE(rig.value("cnc-gvariable-7513"), 1.0);
    QCOMPARE(rig.attribute("cnc-gvariable-7513", "hint"), QStringLiteral("High Preheat Enabled"));
}

ZEL_TEST(TstK2TabGasCutting)
#include "tst_k2tabgascutting.moc"
