/*
 * Drives the tool change page through its widgets and checks three results: what the profile item
 * gives the fields, what accept() writes back, and what Generate and Save produce. A test gets its
 * page from showPage(), which can first put a "macro-config-atc-toolchange" item into the core
 * object, so the stored state exists before the page does. The fixture's profile, core object and
 * page are built in that order for a test and released in reverse. Changer type 0 is the linear
 * one, 1 the DC one and 2 the stepper one, and the type decides which speeds Generate demands.
 */
#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabtoolchange.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The tool change page on a real core object over a temporary profile: what it loads from its
// item, what accept stores, the macro it generates and saves.
class TstK2TabToolchange : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each row of its data
    // table, so no row sees the profile or items of another.
    void init();
    void cleanup();
    void storedNames_data();
    void storedNames();
    void withoutStoredSettingsTheDefaultName();
    void storedFields();
    void acceptedNames_data();
    void acceptedNames();
    void acceptStoresTheSettings();
    void generatedAndSaved();
    void emptySpeedIsRefused();
    void typesAndPieces();

private:
    // The page shown over an item with the given attributes (none when `attributes` is empty).
    K2TabToolchange *showPage(const QList<QPair<QString, QString>> &attributes);
    // Fills the speeds that generate() may demand; without them it refuses and leaves the preview
    // as it was.
    void fillSpeeds(K2TabToolchange *page);

    // The order matters: members are destroyed in reverse, so the page goes before the core object
    // and the core object before the profile.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabToolchange> m_page;
};

namespace
{

// The box's entries in list order, so that a test can compare names, order and duplicates in one
// step.
QStringList comboEntries(const KomboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

} // namespace

// The rig comes first because the core object works over its temporary profile. A failed check
// here makes Qt Test skip the test function.
void TstK2TabToolchange::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

// Also runs after a test that returned early from a failed check, so the release order has to hold
// here and not only in the tests.
void TstK2TabToolchange::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

// The returned pointer is borrowed: m_page owns the page, and the next showPage() or cleanup()
// deletes it.
K2TabToolchange *TstK2TabToolchange::showPage(const QList<QPair<QString, QString>> &attributes)
{
    // An empty list means no item at all, which differs from an item whose attributes are empty,
    // such as {{"macros", ""}}.
    if (!attributes.isEmpty()) {
        KXmlItem *item = m_cnc->addItem(QStringLiteral("macro-config-atc-toolchange"), 0);
        for (const auto &attribute : attributes)
            item->setAttribute(attribute.first, attribute.second);
    }
    // The new page is constructed before the assignment deletes the previous one, so a test that
    // needs the old page gone first must reset m_page itself.
    m_page = std::make_unique<K2TabToolchange>(nullptr);
    m_page->show();
    // The layout shows the controls made during the show once the events are handled.
    QCoreApplication::processEvents();
    return m_page.get();
}

void TstK2TabToolchange::fillSpeeds(K2TabToolchange *page)
{
    page->speedXY->setText("3000");
    page->speedXYSlow->setText("500");
    page->speedZ->setText("1000");
    page->speedZSlow->setText("100");
    page->rotationSpeed->setText("720");
}

// Each row gives the stored list and index, then the entries and the chosen name expected. "m3;T1"
// with index 0 becomes M3, T1 and the appended M6, with M3 chosen.
void TstK2TabToolchange::storedNames_data()
{
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::newRow("lower case, default appended") << "m3;T1"
                                                  << "0" << QStringList{"M3", "T1", "M6"} << "M3";
    QTest::newRow("empty list") << ""
                                << "0" << QStringList{"M6"} << "M6";
    // M6 is already listed, so it is not appended again, and the closing ";" adds no empty entry.
    // Index -1 falls back to M6, here at position 1.
    QTest::newRow("negative index takes M6") << "M7;M6;"
                                             << "-1" << QStringList{"M7", "M6"} << "M6";
    QTest::newRow("no number takes M6") << "M7;"
                                        << "abc" << QStringList{"M7", "M6"} << "M6";
    // Index 5 lies beyond the three entries, so nothing is chosen, unlike a negative or
    // non-numeric index, which selects M6.
    QTest::newRow("index past the end") << "M3;T1"
                                        << "5" << QStringList{"M3", "T1", "M6"} << "";
}

void TstK2TabToolchange::storedNames()
{
    QFETCH(QString, macros);
    QFETCH(QString, macro);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    K2TabToolchange *page = showPage({{"macros", macros}, {"macro", macro}});
    QCOMPARE(comboEntries(page->macroName), entries);
    QCOMPARE(page->macroName->currentText(), current);
    // Generate takes the first entry when none is chosen.
    fillSpeeds(page);
    // For the row with index 5 this call moves the choice from none to M3; in the other rows the
    // choice must stay as loaded.
    page->generate();
    QCOMPARE(page->macroName->currentText(), current.isEmpty() ? entries.first() : current);
}

// A profile that never stored the page (the factory profile) offers the default name "M6", so
// Generate and Save write its file once the speeds are given.
void TstK2TabToolchange::withoutStoredSettingsTheDefaultName()
{
    K2TabToolchange *page = showPage({});
    QCOMPARE(comboEntries(page->macroName), QStringList{"M6"});
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M6"));
    fillSpeeds(page);
    page->generate();
    MessageCollector messages;
    page->saveButton->click();
    QCOMPARE(readTestFile(m_rig->macro("M6")), page->preview->toPlainText().toLatin1());
}

void TstK2TabToolchange::storedFields()
{
    // A small value shows how the number is turned into text: 0.00001 appears in the field as
    // "1e-05".
    KXmlItem *offset = m_cnc->addItem(QStringLiteral("cnc-gvariable-5602"), 0.00001);
    QVERIFY(offset);
    // The flags and axes are compared with case: "YES" leaves its box unchecked where "yes" checks
    // it, and "+X" selects no axis where "+y" below selects Y. A count of 100 ends at 64.
    K2TabToolchange *page = showPage({{"atc-type", "2"},
                                      {"manual-change", "YES"},
                                      {"g20g21-handler", "yes"},
                                      {"header", " a  b "},
                                      {"th-position-axes", "+X"},
                                      {"number-of-tools", "100"},
                                      {"tool-release", "M64 P1"}});
    QCOMPARE(page->unloadY->text(), QStringLiteral("1e-05"));
    QCOMPARE(page->unloadX->text(), QString());
    QCOMPARE(page->atcType->currentIndex(), 2);
    // isVisible() is true only if the parents are shown too, so these checks rely on showPage()
    // having shown the page and handled its events.
    QVERIFY(page->rotationSpeed->isVisible());
    QVERIFY(page->holderXBox->isVisible());
    QVERIFY(!page->manualChange->isChecked());
    QVERIFY(page->unitsHandler->isChecked());
    QCOMPARE(page->header->text(), QStringLiteral(" a  b "));
    QVERIFY(!page->holderXBox->isChecked());
    QVERIFY(!page->holderYBox->isChecked());
    QCOMPARE(page->toolCount->value(), 64);
    QCOMPARE(page->releaseSequence->text(), QStringLiteral("M64 P1"));
    // A linear changer hides the rotary fields; the unload offset stays.
    page->atcType->setCurrentIndex(0);
    QVERIFY(!page->rotationSpeed->isVisible());
    QVERIFY(!page->holderZ->isVisible());
    QVERIFY(page->unloadZ->isVisible());
    // The old page and its item go first, so the second page reads an item that holds the axes
    // alone. With no stored type the rotary fields stay hidden.
    m_page.reset();
    m_cnc->removeItem("macro-config-atc-toolchange");
    page = showPage({{"th-position-axes", "+y"}});
    QVERIFY(!page->holderXBox->isChecked());
    QVERIFY(page->holderYBox->isChecked());
    QVERIFY(!page->rotationSpeed->isVisible());
}

// The stored names: the entries, then a typed name that they do not hold behind one more ";".
void TstK2TabToolchange::acceptedNames_data()
{
    // An empty "typed" tells the test to pick the entry at index 1 instead of typing. Otherwise
    // each entry is written with a ";" after it and a new name follows another ";": M6 and M66
    // give "M6;M66;", and typing t1 makes it "M6;M66;;T1".
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("macro");
    // A typed text leaves the list's index where it was.
    QTest::newRow("typed M7") << QStringList{"M6"} << "M7"
                              << "M6;;M7"
                              << "0";
    QTest::newRow("typed t1") << QStringList{"M6", "M66"} << "t1"
                              << "M6;M66;;T1"
                              << "0";
    QTest::newRow("typed M, inside M6") << QStringList{"M6"} << "M"
                                        << "M6;"
                                        << "0";
    QTest::newRow("an entry chosen") << QStringList{"M6", "M66"} << ""
                                     << "M6;M66;"
                                     << "1";
}

void TstK2TabToolchange::acceptedNames()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, typed);
    QFETCH(QString, macros);
    QFETCH(QString, macro);
    K2TabToolchange *page = showPage({});
    // Clearing drops the default M6, so the row alone sets the list. Filling the empty box makes
    // index 0 current, which is the "0" the typed rows expect.
    page->macroName->clear();
    page->macroName->addItems(entries);
    if (typed.isEmpty())
        page->macroName->setCurrentIndex(1);
    else
        page->macroName->setEditText(typed);
    page->accept();
    KXmlItem *item = m_cnc->getItem("macro-config-atc-toolchange");
    QVERIFY(item);
    QCOMPARE(item->attribute("macros"), macros);
    QCOMPARE(item->attribute("macro"), macro);
}

void TstK2TabToolchange::acceptStoresTheSettings()
{
    m_cnc->setGVariable(5400, 3);
    m_cnc->setGVariable(5601, 7);
    K2TabToolchange *page = showPage({});
    // With a comma the text is no number, so accept() creates no item for 5601 and the variable
    // keeps the 7 set above; "-2.5" is stored in both places.
    page->unloadX->setText("1,5");
    page->unloadY->setText("-2.5");
    page->atcType->setCurrentIndex(2);
    page->holderXBox->setChecked(true);
    page->holderY->setText(" 10 ");
    page->speedXY->setText("  3000   ");
    page->toolCount->setValue(12);
    page->geneva->setChecked(true);
    page->macroName->addItem("M6");
    // Hidden: nothing.
    page->hide();
    // Checked before the first visible accept(), while no item exists yet, so finding none proves
    // that this call stored nothing.
    page->accept();
    QVERIFY(!m_cnc->getItem("macro-config-atc-toolchange"));
    page->show();
    MessageCollector messages;
    page->accept();
    QVERIFY(messages.texts().isEmpty());

    QCOMPARE(m_cnc->getItem("cnc-gvariable-5400")->Value, 3.0);
    QVERIFY(!m_cnc->getItem("cnc-gvariable-5601"));
    QCOMPARE(m_cnc->getFVariable(5601), 7.0);
    QCOMPARE(m_cnc->getItem("cnc-gvariable-5602")->Value, -2.5);
    QCOMPARE(m_cnc->getFVariable(5602), -2.5);
    KXmlItem *item = m_cnc->getItem("macro-config-atc-toolchange");
    // The changer type is stored twice, as the item's own value and as its "atc-type" attribute.
    QCOMPARE(item->Value, 2.0);
    // Compares the names as an ordered list, so an added, missing or moved attribute fails the
    // test.
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"atc-type",      "manual-change",   "g20g21-handler",   "header",
                          "footer",        "speed-xy",        "speed-z",          "speed-xy-slow",
                          "speed-z-slow",  "speed-c",         "geneva",           "th-position-x",
                          "th-position-y", "th-position-z",   "th-position-axes", "tool-clamp",
                          "tool-release",  "number-of-tools", "macros",           "macro"}));
    QCOMPARE(item->attribute("atc-type"), QStringLiteral("2"));
    // Speeds are stored without the surrounding blanks, while the holder position below keeps its
    // text as typed.
    QCOMPARE(item->attribute("speed-xy"), QStringLiteral("3000"));
    QCOMPARE(item->attribute("geneva"), QStringLiteral("yes"));
    QCOMPARE(item->attribute("th-position-y"), QStringLiteral(" 10 "));
    QCOMPARE(item->attribute("th-position-axes"), QStringLiteral("+x"));
    QCOMPARE(item->attribute("number-of-tools"), QStringLiteral("12"));

    // A text the profile cannot give back is stored with a warning.
    page->header->setText(QString(2048, QLatin1Char('G')));
    page->accept();
    // The earlier accept() left the collector empty, so this single message belongs to the long
    // header.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(messages.texts().at(0).contains("header"));
}

// Generate fills the preview (CR LF lines) and writes nothing; Save writes it with LF and the
// macro list finds it.
void TstK2TabToolchange::generatedAndSaved()
{
    // The empty name list still creates the item, and the page then offers M6, the name Save uses
    // below.
    K2TabToolchange *page = showPage({{"macros", ""}});
    fillSpeeds(page);
    page->header->setText("(ATC);;(six tools); ");
    page->footer->setText("M5");
    page->toolCount->setValue(6);
    page->generate();
    // toPlainText() gives "\n" for each line break, whatever breaks the text was set with, so the
    // checks can use "\n" throughout. The header splits at ";": the empty piece is dropped, but
    // the single blank after the last ";" remains a line.
    const QString text = page->preview->toPlainText();
    QVERIFY(text.startsWith("(ATC)\n(six tools)\n \n(Tool change procedure)\n"));
    QCOMPARE(page->preview->font().family(), QStringLiteral("Droid Sans Mono"));
    QVERIFY(text.endsWith("\nN400\nM5\n"));
    QVERIFY(!QDir(kglobal.profileFolder("p") + "/macros").exists());
    // Created after generate(), so the one message counted below comes from Save.
    MessageCollector messages;
    page->saveButton->click();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().at(0).startsWith("Macros reloaded"));
    const QByteArray saved = readTestFile(kglobal.profileFolder("p") + "/macros/M6");
    QCOMPARE(saved, text.toLatin1());
    QVERIFY(!saved.contains('\r'));
    const QStringList *found = m_cnc->macroList()->findMacro("M6");
    // findMacro() returns a pointer that is dereferenced below, so it has to be checked first.
    QVERIFY(found);
    // The list keeps the lines that hold anything.
    QCOMPARE(*found, text.split('\n', Qt::SkipEmptyParts));
}

// An empty or non-numeric speed of the chosen type is refused by name; the preview keeps its
// text. The DC changer uses no speed.
void TstK2TabToolchange::emptySpeedIsRefused()
{
    // With no stored type the page starts as type 0, which needs the Z slow speed but not the
    // rotation speed.
    K2TabToolchange *page = showPage({});
    fillSpeeds(page);
    page->preview->setPlainText("before");
    page->speedZSlow->clear();
    MessageCollector messages;
    page->generate();
    QCOMPARE(page->preview->toPlainText(), QStringLiteral("before"));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(messages.texts().at(0).contains("Z slow speed"));
    // The rotation speed counts for the stepper changer only.
    page->speedZSlow->setText("100");
    page->rotationSpeed->setText("fast");
    page->generate();
    QVERIFY(page->preview->toPlainText().startsWith("(Tool change procedure)"));
    page->atcType->setCurrentIndex(2);
    // The marker text is put back because the successful generate() replaced it; only an unchanged
    // marker shows that the next call was refused.
    page->preview->setPlainText("before");
    page->generate();
    QCOMPARE(page->preview->toPlainText(), QStringLiteral("before"));
    QVERIFY(messages.texts().last().contains("Rotation Speed"));
    page->speedXY->clear();
    page->atcType->setCurrentIndex(1);
    page->generate();
    // The empty preview shows that generate() ran and replaced "before": with no speeds demanded
    // and no header or footer set, there is nothing to write.
    QCOMPARE(page->preview->toPlainText(), QString());
}

// The DC changer gives the header and footer pieces alone.
void TstK2TabToolchange::typesAndPieces()
{
    // No speeds are filled in here, since type 1 must generate without them.
    K2TabToolchange *page = showPage({{"atc-type", "1"}});
    QCOMPARE(page->atcType->currentIndex(), 1);
    page->header->setText("A;;B; ");
    page->generate();
    // "A;;B; " yields the pieces A, B and one blank, each ended by a line break.
    QCOMPARE(page->preview->toPlainText(), QStringLiteral("A\nB\n \n"));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
ZEL_TEST(TstK2TabToolchange)
#include "tst_k2tabtoolchange.moc"
