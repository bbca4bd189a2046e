// The lathe page "Lathe": what it loads from the profile into its controls and the core
// object, its tool rows and the compensations a show applies, what accept writes back with the
// lathe box checked and unchecked, the tool numbers it refuses, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/ktool.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tablathe.h>
#include <settings/ktoolrowsgrid.h>
#include <support/devicerig.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// Wraps the given items in a tools document that already holds one diameter value, so the document
// is not empty even when a test passes no tools. The items go in as raw XML and must be well
// formed.
QByteArray latheToolsFile(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-tools version=\"1.0\">\n"
           "<value name=\"tool-diameter-1\">6</value>\n" +
           items + "\n</zelcnc-tools>\n";
}

// The profile's lathe items: the type, the options and a tool list.
QByteArray latheItems(const QByteArray &type, const QByteArray &config,
                      const QByteArray &more = QByteArray())
{
    // The settings live in the attributes of this item, and its own value stays 0. The config text
    // is pasted into the tag, so it must be complete attribute pairs with their quotes, and no
    // name may appear twice.
    QByteArray items = "<value name=\"cnc-lathe-config\" " + config + ">0</value>\n" + more;
    // Only a null type leaves the profile item out. An empty but non-null one would still write
    // the item, with empty text. The row "missing is made" relies on the null case.
    if (!type.isNull())
        items += "<text-value name=\"cnc-profile\">" + type + "</text-value>\n";
    return items;
}

// A core with a lathe profile plus, on request, the page on a parent widget. The parent owns the
// page. As a member of the derived struct it is destroyed before the base part, so the widgets go
// before what the base holds.
struct LatheRig : SettingsPageRigOf<RecordingCore> {
    explicit LatheRig(const QByteArray &items, const QByteArray &tools = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary,
                                           RigDocuments{latheToolsFile(tools), QByteArray()})
    {
    }
    K2TabLathe *make()
    {
        // Assigning a new parent deletes the former one together with its page, so a page pointer
        // taken from an earlier make() or show() is dead after this line.
        parent = std::make_unique<QWidget>();
        parent->resize(1100, 900);
        page = new K2TabLathe(parent.get());
        page->resize(1100, 900);
        return page;
    }
    K2TabLathe *show()
    {
        // Builds a new page each time. A test that wants a second show of the same page must call
        // hide() and show() on the page itself.
        make();
        parent->show();
        return page;
    }
    // The row is the place in the tool list, not the tool number: with the list "3;7", row 1 is
    // tool 7.
    QString cell(int row, int column) const { return page->rows->cell(row, column)->text(); }
    void type(int row, int column, const QString &text)
    {
        page->rows->cell(row, column)->setText(text);
    }
    std::unique_ptr<QWidget> parent;
    // Not owning. It dangles once the parent is reset, until the next make() sets it again.
    K2TabLathe *page = nullptr;
};

// The names of the attributes of an item, in their order.
QStringList latheAttributeNames(KXmlItem *item)
{
    // The order is kept because acceptInLatheMode compares the whole list, and then uses the
    // positions in it to pair each name with its expected value.
    QStringList names;
    for (const QXmlStreamAttribute &a : item->Attributes)
        names << a.name().toString();
    return names;
}

// The line edits of the page's content (a spin box's own edit is not one).
int latheDirectEdits(const KScrolledPage *page)
{
    // A spin box's edit is a child of the spin box, so looking at direct children only leaves it
    // out. What remains is two single edits plus Cells edits for each tool row, which gives 2 + 2
    // * Cells with two tools.
    return page->page->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

// Each test builds its own rig from its own profile, so none depends on the order they run in. A
// slot ending in _data only fills the table, and the slot of the same name runs once for each of
// its rows.
class TstK2TabLathe : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsControlsAndCore();
    void storedChoiceOutOfRange_data();
    void storedChoiceOutOfRange();
    void toolListGivesRows_data();
    void toolListGivesRows();
    void toolDataAndCompensations();
    void acceptInLatheMode();
    void acceptWithoutLathe_data();
    void acceptWithoutLathe();
    void listEditedWithoutRefresh();
    void hiddenPageWritesNothing();
};

void TstK2TabLathe::loadFillsControlsAndCore()
{
    // The profile mixes good and bad input: the type is in capitals, the tool list has an empty
    // and a non-numeric entry, the infeed is no number, and the thread multiplier is missing.
    LatheRig rig(latheItems("LATHE",
                            "tools=\"3;;x;5\" infeed=\"x\" x-diameter=\"yes\" "
                            "g96-max-speed=\"2500\" g96-mode=\"1\" t-format=\"2\" "
                            "thread-finishing-distance=\"120\" two-lines-g76=\"yes\"",
                            "<value name=\"cnc-gvariable-5716\">0.25</value>\n"
                            "<value name=\"cnc-spindle-config\" dac-channel=\"3\">0</value>\n"));
    // These are set before the show, because the show loads. Both differ from the expected
    // results, 0 and 1, so the checks below fail if the load leaves the core's fields alone.
    rig.core->lathe_infeed = 3;
    rig.core->lathe_thread_acc_multiplier = 7;
    K2TabLathe *page = rig.show();

    // The stored type is "LATHE", so the load ignores case when it decides on the box. Saving with
    // the box unchecked does not, as acceptWithoutLathe shows.
    QVERIFY(page->latheEnabled->isChecked());
    QCOMPARE(page->rows->listEdit->text(), QStringLiteral("3;;x;5"));
    // The empty entry and "x" are dropped from the parsed tools, while the edit keeps the text as
    // stored.
    QCOMPARE(page->rows->tools(), (QList<int>{3, 5}));
    QCOMPARE(rig.core->toolList(), (QVector<int>{3, 5}));
    // A missing multiplier is written as 1; a bad infeed selects radial.
    QCOMPARE(rig.attribute("cnc-lathe-config", "thread-acc-multiplier"), QStringLiteral("1"));
    QCOMPARE(double(rig.core->lathe_thread_acc_multiplier), 1.0);
    QCOMPARE(page->infeed->currentIndex(), 0);
    QCOMPARE(int(rig.core->lathe_infeed), 0);
    QVERIFY(page->xDiameter->isChecked());
    QVERIFY(bool(rig.core->lathe_x_diameter));
    QCOMPARE(page->g96MaxSpeed->value(), 2500);
    QCOMPARE(double(rig.core->lathe_g96_max_speed), 2500.0);
    QCOMPARE(page->g96Mode->currentIndex(), 1);
    QCOMPARE(int(rig.core->lathe_g96_mode), 1);
    QCOMPARE(page->toolFormat->currentIndex(), 2);
    QCOMPARE(rig.core->lathe_t_format, 2);
    QCOMPARE(page->finishingDistance->value(), 120);
    QVERIFY(page->twoLinesG76->isChecked());
    QCOMPARE(page->lowGearRatio->text(), QStringLiteral("0.25"));
    // The ratio comes from the G-variable item 5716 in the profile, not from an attribute of the
    // lathe item.
    QCOMPARE(double(rig.core->spindle_speed_factor), 0.25);
    QCOMPARE(page->dacChannel->value(), 3);
    QCOMPARE(rig.core->spindle_dac_channel, 3);

    // The first show loaded twice; one set of rows stands, and every later show keeps one.
    auto toolLabels = [page] {
        // Counts labels that have something after "Tool #", and skips the bare text. Tools 3 and 5
        // give 2; a load that left the former rows standing would give 4.
        int n = 0;
        for (const SLabel *l : page->page->findChildren<SLabel *>())
            n += l->text().startsWith(QLatin1String("Tool #")) && l->text() != "Tool #";
        return n;
    };
    QCOMPARE(toolLabels(), 2);
    QCOMPARE(latheDirectEdits(page), 2 + 2 * K2TabLathe::Cells);
    page->hide();
    page->show();
    QCOMPARE(toolLabels(), 2);
    QCOMPARE(latheDirectEdits(page), 2 + 2 * K2TabLathe::Cells);
}

void TstK2TabLathe::storedChoiceOutOfRange_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    // A choice the box does not offer: the infeed is radial, the others keep what they show
    // (a new page shows the first); a save stores what the box shows, never -1.
    QTest::newRow("infeed past the choices") << QByteArray("infeed=\"9\"") << "infeed" << 0 << "0";
    QTest::newRow("infeed below") << QByteArray("infeed=\"-1\"") << "infeed" << 0 << "0";
    QTest::newRow("G96 mode below") << QByteArray("g96-mode=\"-1\"") << "g96-mode" << 0 << "0";
    QTest::newRow("G96 mode past") << QByteArray("g96-mode=\"2\"") << "g96-mode" << 0 << "0";
    QTest::newRow("tool format past") << QByteArray("t-format=\"3\"") << "t-format" << 0 << "0";
    // The one valid choice in the table. Without it, a page that reset each box to its first entry
    // would pass all the rows.
    QTest::newRow("tool format kept") << QByteArray("t-format=\"2\"") << "t-format" << 2 << "2";
}

void TstK2TabLathe::storedChoiceOutOfRange()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, attribute);
    QFETCH(int, index);
    QFETCH(QString, stored);
    // The blank after the tools attribute separates it from the attribute under test.
    LatheRig rig(latheItems("Lathe", "tools=\"\" " + config));
    K2TabLathe *page = rig.show();
    // Any attribute other than the first two falls through to the tool format box, so a row for a
    // further attribute needs its own branch here.
    KomboBox *box = attribute == "infeed"     ? page->infeed
                    : attribute == "g96-mode" ? page->g96Mode
                                              : page->toolFormat;
    QCOMPARE(box->currentIndex(), index);
    page->accept();
    QCOMPARE(rig.attribute("cnc-lathe-config", attribute), stored);
    // All three fields are checked in each row, not just the one whose attribute was bad.
    QVERIFY(int(rig.core->lathe_infeed) >= 0);
    QVERIFY(int(rig.core->lathe_g96_mode) >= 0);
    QVERIFY(rig.core->lathe_t_format >= 0);
}

void TstK2TabLathe::toolListGivesRows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("tools");
    QTest::newRow("empty") << "" << QList<int>{};
    QTest::newRow("only separators") << ";;;" << QList<int>{};
    // A tool named twice gets a row for each mention, so rows cannot be looked up by tool number
    // alone.
    QTest::newRow("duplicates stay") << "1;1;1" << QList<int>{1, 1, 1};
    QTest::newRow("blanks around") << " 2 ; 12" << QList<int>{2, 12};
    QTest::newRow("negative") << "-5;4" << QList<int>{4};
    // 99 is the highest number taken; 100 and 150 are dropped, not clamped to 99.
    QTest::newRow("past the table") << "100;150;99" << QList<int>{99};
    // The first number does not fit a 32-bit int, so its conversion fails and the entry is
    // skipped. The entries after it still count.
    QTest::newRow("too long for a number") << "99999999999;7" << QList<int>{7};
    // "3.5" is dropped as a whole, not cut to 3, and 0 is a valid tool number.
    QTest::newRow("fraction") << "3.5;0" << QList<int>{0};
}

void TstK2TabLathe::toolListGivesRows()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, tools);
    LatheRig rig(latheItems("Lathe", "tools=\"\""));
    K2TabLathe *page = rig.show();
    // Setting the text alone builds no rows; the click on the refresh button does.
    page->rows->listEdit->setText(list);
    QTest::mouseClick(page->rows->refreshButton, Qt::LeftButton);
    QCOMPARE(page->rows->tools(), tools);
    QCOMPARE(rig.core->toolList(), tools.toVector());
    for (int i = 0; i < tools.size(); ++i)
        QCOMPARE(page->rows->label(i)->text(), QStringLiteral("Tool #%1").arg(tools[i]));
    // One past the last row there is no label, which shows that no row is left over. For "1;1;1"
    // this asks for row 3.
    QVERIFY(!page->rows->label(tools.size()));
    // The list stays as typed.
    QCOMPARE(page->rows->listEdit->text(), list);
}

void TstK2TabLathe::toolDataAndCompensations()
{
    // The X compensation of a tool is G-variable 4600 plus its number, the Z compensation 4700
    // plus it. The profile holds only 4603, X for tool 3, and 4707, Z for tool 7.
    LatheRig rig(latheItems("Lathe", "tools=\"3;7\"",
                            "<value name=\"cnc-gvariable-4603\">0.2</value>\n"
                            "<value name=\"cnc-gvariable-4707\">-0.35</value>\n"),
                 "<value name=\"tool-length-offset-3-x\">1.5</value>\n"
                 "<value name=\"tool-length-offset-3-z\">42.125</value>\n"
                 "<value name=\"tool-tip-radius-7\">0.4</value>\n");
    // The two variables with an item start at 0, so applying the item is visible. The two without
    // one start at 9, so any write to them shows.
    rig.core->setVariable(4603, 0);
    rig.core->setVariable(4703, 9);
    rig.core->setVariable(4607, 9);
    rig.core->setVariable(4707, 0);
    rig.show();
    QCOMPARE(rig.cell(0, K2TabLathe::LengthX), QStringLiteral("1.500000"));
    QCOMPARE(rig.cell(0, K2TabLathe::LengthZ), QStringLiteral("42.125000"));
    // Tool 3 has no tip radius item and shows zero, whereas a missing compensation leaves its cell
    // empty.
    QCOMPARE(rig.cell(0, K2TabLathe::TipRadius), QStringLiteral("0.000000"));
    QCOMPARE(rig.cell(0, K2TabLathe::CompX), QStringLiteral("0.200000"));
    QCOMPARE(rig.cell(1, K2TabLathe::TipRadius), QStringLiteral("0.400000"));
    QCOMPARE(rig.cell(1, K2TabLathe::CompZ), QStringLiteral("-0.350000"));
    // The shown compensations are applied; a missing item leaves its cell empty and its
    // G-variable alone.
    QCOMPARE(rig.core->getFVariable(4603), 0.2);
    QCOMPARE(rig.core->getFVariable(4707), -0.35);
    QCOMPARE(rig.cell(0, K2TabLathe::CompZ), QString());
    QCOMPARE(rig.core->getFVariable(4703), 9.0);
    QCOMPARE(rig.cell(1, K2TabLathe::CompX), QString());
    QCOMPARE(rig.core->getFVariable(4607), 9.0);

    // A later show applies the items again.
    rig.core->setVariable(4603, 5);
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.core->getFVariable(4603), 0.2);
}

void TstK2TabLathe::acceptInLatheMode()
{
    // The stored type is in small letters and must come back as "Lathe". The range 0 to 10 on the
    // length is there to be exceeded by the 38.25 typed below.
    LatheRig rig(latheItems("lathe", "tools=\"2;4\" thread-acc-multiplier=\"4\""),
                 "<value name=\"tool-length-offset-2-z\" min=\"0\" max=\"10\">5</value>\n");
    K2TabLathe *page = rig.show();
    page->lowGearRatio->setText(QStringLiteral("  0.5  "));
    page->dacChannel->setValue(6);
    page->finishingDistance->setValue(250);
    page->accMultiplier->setValue(8);
    page->infeed->setCurrentIndex(3);
    page->g96MaxSpeed->setValue(1800);
    page->g96Mode->setCurrentIndex(1);
    page->xDiameter->setChecked(true);
    page->twoLinesG76->setChecked(false);
    page->toolFormat->setCurrentIndex(0);
    rig.type(0, K2TabLathe::LengthX, QStringLiteral("12.5"));
    rig.type(0, K2TabLathe::LengthZ, QStringLiteral("38.25"));
    rig.type(0, K2TabLathe::CompX, QStringLiteral("0.05"));
    rig.type(0, K2TabLathe::CompZ, QStringLiteral("-0.1"));
    rig.type(0, K2TabLathe::TipRadius, QStringLiteral("0.8"));
    // Row 1, tool 4, gets the bad input: a word, a number too large for a double, an empty cell
    // and a decimal comma. Only " 2 " is a number.
    rig.type(1, K2TabLathe::LengthX, QStringLiteral("abc"));
    rig.type(1, K2TabLathe::LengthZ, QStringLiteral("1e999"));
    rig.type(1, K2TabLathe::CompX, QStringLiteral(" 2 "));
    rig.type(1, K2TabLathe::CompZ, QString());
    rig.type(1, K2TabLathe::TipRadius, QStringLiteral("0,4"));
    page->accept();

    QCOMPARE(rig.core->getItem("cnc-profile")->TextValue, QStringLiteral("Lathe"));
    QCOMPARE(rig.value("cnc-gvariable-5716"), 0.5);
    QCOMPARE(double(rig.core->spindle_speed_factor), 0.5);
    // The G-variable too: a save writes the item from it.
    QCOMPARE(rig.core->getFVariable(5716), 0.5);
    QCOMPARE(rig.attribute("cnc-spindle-config", "dac-channel"), QStringLiteral("6"));
    QCOMPARE(rig.core->spindle_dac_channel, 6);
    KXmlItem *config = rig.core->getItem("cnc-lathe-config");
    // The profile had the multiplier directly after the tools, but here the finishing distance
    // stands between them, so accept sets the order itself and does not keep the stored places.
    QCOMPARE(latheAttributeNames(config),
             (QStringList{"name", "tools", "thread-finishing-distance", "thread-acc-multiplier",
                          "infeed", "g96-max-speed", "g96-mode", "x-diameter", "two-lines-g76",
                          "t-format", "correction-x", "correction-z"}));
    const QStringList values{"2;4", "250", "8", "3", "1800", "1", "yes", "no", "0", "obsolete",
                             "obsolete"};
    // The names start with "name", which has no entry in the values, hence the offset of one.
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(config->attribute(latheAttributeNames(config)[i + 1]), values[i]);
    QCOMPARE(double(rig.core->lathe_thread_acc_multiplier), 8.0);
    QCOMPARE(int(rig.core->lathe_infeed), 3);
    QCOMPARE(double(rig.core->lathe_g96_max_speed), 1800.0);
    QCOMPARE(int(rig.core->lathe_g96_mode), 1);
    QCOMPARE(rig.core->lathe_t_format, 0);
    QVERIFY(bool(rig.core->lathe_x_diameter));

    // Tool 2: the tool table, the items without a range (a stored range clamps nothing), the
    // compensations; the tip radius is also the tool's Y offset.
    const KTool *two = rig.core->toolEntry(2);
    QCOMPARE(double(two->xOffset), 12.5);
    QCOMPARE(double(two->length), 38.25);
    QCOMPARE(double(two->yOffset), 0.8);
    QCOMPARE(rig.value("tool-length-offset-2-x"), 12.5);
    QCOMPARE(rig.value("tool-length-offset-2-z"), 38.25);
    QCOMPARE(rig.value("tool-tip-radius-2"), 0.8);
    for (const char *name : {"tool-length-offset-2-x", "tool-length-offset-2-z",
                             "tool-tip-radius-2"}) {
        QVERIFY2(!latheAttributeNames(rig.core->getItem(name)).contains("min"), name);
        QVERIFY2(!latheAttributeNames(rig.core->getItem(name)).contains("max"), name);
    }
    QCOMPARE(rig.core->getFVariable(4602), 0.05);
    QCOMPARE(rig.core->getFVariable(4702), -0.1);
    QCOMPARE(rig.value("cnc-gvariable-4602"), 0.05);
    QCOMPARE(rig.value("cnc-gvariable-4702"), -0.1);
    // Tool 4: cells that hold no number show "0" and store 0; blanks around a number are fine.
    QCOMPARE(rig.cell(1, K2TabLathe::LengthX), QStringLiteral("0"));
    QCOMPARE(rig.cell(1, K2TabLathe::LengthZ), QStringLiteral("0"));
    QCOMPARE(rig.cell(1, K2TabLathe::CompZ), QStringLiteral("0"));
    QCOMPARE(rig.cell(1, K2TabLathe::TipRadius), QStringLiteral("0"));
    QCOMPARE(rig.value("tool-length-offset-4-z"), 0.0);
    QCOMPARE(rig.value("tool-tip-radius-4"), 0.0);
    QCOMPARE(rig.core->getFVariable(4604), 2.0);
    QCOMPARE(rig.value("cnc-gvariable-4604"), 2.0);
    QCOMPARE(rig.value("cnc-gvariable-4704"), 0.0);

    // What was stored is shown after a restart.
    rig.parent.reset();
    // The page is already destroyed, so what is checked after the reload comes from the saved
    // documents and not from controls still holding the typed text.
    rig.core->saveXmlTConfig_thread();
    rig.reload();
    page = rig.show();
    QCOMPARE(page->lowGearRatio->text(), QStringLiteral("0.5"));
    QCOMPARE(rig.cell(0, K2TabLathe::LengthZ), QStringLiteral("38.250000"));
    QCOMPARE(rig.cell(0, K2TabLathe::CompX), QStringLiteral("0.050000"));
}

void TstK2TabLathe::acceptWithoutLathe_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("stored");
    // With the box unchecked, only the exact spelling "Lathe" is replaced. Any other stored type
    // is kept, and a missing one is created.
    QTest::newRow("the lathe type goes back") << QByteArray("Lathe") << "Mill/Router";
    QTest::newRow("capitals stay") << QByteArray("LATHE") << "LATHE";
    QTest::newRow("another type stays") << QByteArray("Cutting-Table") << "Cutting-Table";
    QTest::newRow("missing is made") << QByteArray() << "Mill/Router";
}

void TstK2TabLathe::acceptWithoutLathe()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, stored);
    LatheRig rig(latheItems(type, "tools=\"2\""));
    K2TabLathe *page = rig.show();
    page->latheEnabled->setChecked(false);
    // Typed only to prove that they are dropped: neither the items, the tool table nor the
    // compensation may take them.
    rig.type(0, K2TabLathe::LengthZ, QStringLiteral("30"));
    rig.type(0, K2TabLathe::CompX, QStringLiteral("0.3"));
    page->accept();
    QCOMPARE(rig.core->getItem("cnc-profile")->TextValue, stored);
    QVERIFY(!rig.core->getItem("tool-length-offset-2-z"));
    QVERIFY(!rig.core->getItem("cnc-gvariable-4602"));
    QCOMPARE(rig.core->toolEntry(2)->length, 0.0);
    // The correction attributes are written in lathe mode only, while the tool list is saved in
    // both modes.
    QCOMPARE(rig.attribute("cnc-lathe-config", "correction-x"), QString());
    QCOMPARE(rig.attribute("cnc-lathe-config", "tools"), QStringLiteral("2"));
}

void TstK2TabLathe::listEditedWithoutRefresh()
{
    LatheRig rig(latheItems("Lathe", "tools=\"3\""));
    K2TabLathe *page = rig.show();
    rig.type(0, K2TabLathe::LengthZ, QStringLiteral("20"));
    // The list now names tool 8, but only tool 3 has a row. Accept saves the list as typed and the
    // cells of the existing rows, so tool 8 gets no items.
    page->rows->listEdit->setText(QStringLiteral("3;8"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-lathe-config", "tools"), QStringLiteral("3;8"));
    QCOMPARE(rig.value("tool-length-offset-3-z"), 20.0);
    QVERIFY(!rig.core->getItem("tool-length-offset-8-z"));
    QVERIFY(!rig.core->getItem("cnc-gvariable-4608"));
}

void TstK2TabLathe::hiddenPageWritesNothing()
{
    LatheRig rig(latheItems("Lathe", "tools=\"3\""));
    K2TabLathe *page = rig.show();
    page->hide();
    // The controls exist, since the page was shown once, and one holds a changed value. Accept has
    // to go by visibility, not by whether there are controls.
    page->dacChannel->setValue(5);
    page->accept();
    // The profile had no spindle item, so finding none proves that accept did not create it.
    QVERIFY(!rig.core->getItem("cnc-spindle-config"));
    QCOMPARE(rig.attribute("cnc-lathe-config", "correction-x"), QString());
    QVERIFY(!rig.core->getItem("tool-length-offset-3-z"));
    QVERIFY(rig.core->mailbox().isEmpty());

    // A page never shown has no controls and accepts nothing either.
    LatheRig unshown(latheItems("Lathe", "tools=\"3\""));
    // Uses make() without a show, so accept must return before it reaches for a control.
    unshown.make()->accept();
    QVERIFY(!unshown.core->getItem("cnc-spindle-config"));
}

ZEL_TEST(TstK2TabLathe)
#include "tst_k2tablathe.moc"
