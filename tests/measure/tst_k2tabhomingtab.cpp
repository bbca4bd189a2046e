#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabhomingtab.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The axis homing page on a real core object over a temporary profile: the macro it generates
// and saves, the settings it stores and loads, and the names of its file-name list.
class TstK2TabHomingTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void generatedAndSavedMacro();
    void macroLines_data();
    void macroLines();
    void emptySlowSpeedTakesTheRapidSpeed();
    void acceptStoresTheSettings();
    void hiddenPageStoresNothing();
    void storedSettingsLoad();
    void showingAgainKeepsTheNames();
    void withoutStoredSettingsTheDefaultName();
    void unsafeNameWritesNothing();

private:
    QString macroPath(const QString &name) const { return m_rig->macro(name); }
    // The X page shown, with the first example's fields: direction "-", a normally opened home
    // sensor on input 5, move length 1000, speed 3000, slow speed 30, gap 0, name M131.
    K2TabHomingTab *showXPage();

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabHomingTab> m_page;
};

namespace
{

const QStringList XMacro{
    "G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
    "G21 (Set default system units)",
    "M89 L1 P5(Quick stop when sensor triggered)",
    "G91 G0 X -1000.0000 F  3000.00",
    "G04 P0.1",
    "M89 L0 P5(Quick stop when sensor triggered)",
    "G91 G0 X  1000.0000 F    30.00",
    "G04 P0.1",
    "G90 G10L70 P0 X #5451",
    "G10 L80 P7391 Q0 (Homing Flag)",
    "G[#899] (Restore Units)",
};

QByteArray joined(const QStringList &lines, const char *end)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + end;
    return bytes;
}

} // namespace

void TstK2TabHomingTab::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

void TstK2TabHomingTab::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

K2TabHomingTab *TstK2TabHomingTab::showXPage()
{
    m_page = std::make_unique<K2TabHomingTab>(nullptr, 0);
    m_page->show();
    K2TabHomingTab *page = m_page.get();
    page->homeInput->setValue(5);
    page->moveLength->setText("1000");
    page->speed->setText("3000");
    page->slowSpeed->setText("30");
    page->gap->setText("0");
    page->positionAfterHoming->setText("0");
    page->macroName->clear();
    page->macroName->addItem("M131");
    page->macroName->setCurrentIndex(0);
    return page;
}

// Generate writes the eleven lines ended by CR LF and leaves the macro list alone; Save writes
// the preview with LF and has the list read it.
void TstK2TabHomingTab::generatedAndSavedMacro()
{
    K2TabHomingTab *page = showXPage();
    MessageCollector messages;
    page->generate();
    QCOMPARE(readTestFile(macroPath("M131")), joined(XMacro, "\r\n"));
    QCOMPARE(macroReloads(messages), 0);
    QVERIFY(!m_cnc->macroList()->findMacro("M131"));
    // The preview asks for the monospaced family; the machine may lack it.
    QCOMPARE(page->preview->font().family(), QStringLiteral("Droid Sans Mono"));
    QCOMPARE(page->preview->toPlainText().split('\n').mid(0, 11), XMacro);

    page->saveMacro();
    QCOMPARE(readTestFile(macroPath("M131")), joined(XMacro, "\n"));
    QCOMPARE(macroReloads(messages), 1);
    QCOMPARE(messages.texts().size(), 1);
    const QStringList *found = m_cnc->macroList()->findMacro("M131");
    QVERIFY(found);
    QCOMPARE(*found, XMacro);
}

// Lines that one field adds, changes or leaves out, from the X example.
void TstK2TabHomingTab::macroLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("indexDetection");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QStringList indexLines{"M89 L1 P0(Quick stop when sensor triggered)"};
    QTest::newRow("index distance 0.05 gives no encoder move")
        << "indexDistance"
        << "0.05" << true << indexLines << QStringList{"(Move to Encoder Z)"};
    QTest::newRow("index distance not a number")
        << "indexDistance"
        << "abc" << true << indexLines << QStringList{"(Move to Encoder Z)"};
    QTest::newRow("index distance -2.5 keeps its sign")
        << "indexDistance"
        << "-2.5" << true << QStringList{"G91 G0 X   -2.500 F 3000.00 (Move to Encoder Z)"}
        << QStringList();
    QTest::newRow("index detection off: no index lines")
        << "indexDistance"
        << "-2.5" << false << QStringList() << QStringList{"(Move to Encoder Z)", "P0(Quick stop"};
    QTest::newRow("gap -0.5 at the gap speed")
        << "gap"
        << "-0.5" << false << QStringList{"G91 G0 X    -0.5000 F   500.00"} << QStringList();
    QTest::newRow("gap 0.0005 gives no move")
        << "gap"
        << "0.0005" << false << QStringList() << QStringList{"F   500.00"};
    QTest::newRow("header of two parts")
        << "header"
        << "A;;B" << false << QStringList{"A", "B"} << QStringList{""};
    QTest::newRow("footer after the units") << "footer"
                                            << "M5;" << false << QStringList{"M5"} << QStringList();
}

void TstK2TabHomingTab::macroLines()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, indexDetection);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    K2TabHomingTab *page = showXPage();
    page->indexDetection->setChecked(indexDetection);
    QLineEdit *edit = field == "indexDistance" ? page->indexDistance
                      : field == "gap"         ? page->gap
                      : field == "header"      ? page->header
                                               : page->footer;
    edit->setText(value);
    const QString text = page->macroText();
    QVERIFY(text.endsWith("\r\n"));
    const QStringList lines = text.split("\r\n").mid(0, text.count("\r\n"));
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + " missing in\n" + text));
    for (const QString &piece : absent)
        for (const QString &line : lines)
            QVERIFY2(piece.isEmpty() ? !line.isEmpty() : !line.contains(piece),
                     qPrintable(piece + " found in\n" + text));
    if (field == "header")
        QCOMPARE(lines.mid(0, 3), (QStringList{"A", "B", XMacro.at(0)}));
    if (field == "footer")
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"G[#899] (Restore Units)", "M5"}));
}

// An empty slow speed is the rapid speed of the axis divided by 100, written back into the
// field; the speed keeps what was entered.
void TstK2TabHomingTab::emptySlowSpeedTakesTheRapidSpeed()
{
    m_cnc->setVariable(7041, 6000);
    QCOMPARE(m_cnc->rapidSpeed4F(0), 6000.0);
    K2TabHomingTab *page = showXPage();
    page->slowSpeed->clear();
    const QString text = page->macroText();
    QVERIFY(text.contains("G91 G0 X -1000.0000 F  3000.00\r\n"));
    QVERIFY(text.contains("G91 G0 X  1000.0000 F    60.00\r\n"));
    QCOMPARE(page->slowSpeed->text(), QStringLiteral("60"));
    QCOMPARE(page->speed->text(), QStringLiteral("3000"));
    // The other fallbacks show the value used.
    page->moveLength->setText("x");
    page->gap->clear();
    page->speed->clear();
    page->macroText();
    QCOMPARE(page->moveLength->text(), QStringLiteral("1000"));
    QCOMPARE(page->gap->text(), QStringLiteral("0"));
    QCOMPARE(page->speed->text(), QStringLiteral("6000"));
}

// accept on the shown page writes the 19 attributes in order, the position after homing into
// #5451 and its item, and drops the older position item.
void TstK2TabHomingTab::acceptStoresTheSettings()
{
    m_cnc->addItem(QStringLiteral("homing-after-position-x"), 7.0);
    K2TabHomingTab *page = showXPage();
    // The older item came first: the show set #5451 from it.
    QCOMPARE(m_cnc->getFVariable(5451), 7.0);
    page->positionAfterHoming->setText("-12.5");
    page->direction->setCurrentIndex(1);
    page->homeSensorType->setCurrentIndex(1);
    page->indexInput->setValue(9);
    page->indexDetection->setChecked(true);
    page->softStop->setChecked(true);
    page->resetWork->setChecked(true);
    page->header->setText("  G0   X1 ;M5 ");
    page->gapSpeed->setText("fast");
    page->indexDistance->setText("1,5");
    page->macroName->addItem("m140");
    page->accept();

    KXmlItem *item = m_cnc->getItem("macro-config-homing-0");
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"direction", "input", "move2", "pins", "ez-input", "ez-pins", "ez",
                          "ignore-limits", "soft-m88", "header", "footer", "move-length", "gap",
                          "gap-speed", "speed", "slow-speed", "macros", "reset-work"}));
    const auto attribute = [item](const char *name) { return item->attribute(name); };
    QCOMPARE(attribute("direction"), QStringLiteral("+"));
    QCOMPARE(attribute("input"), QStringLiteral("5"));
    QCOMPARE(attribute("move2"), QStringLiteral("yes"));
    QCOMPARE(attribute("pins"), QStringLiteral("closed"));
    QCOMPARE(attribute("ez-input"), QStringLiteral("9"));
    QCOMPARE(attribute("ez-pins"), QStringLiteral("opened"));
    QCOMPARE(attribute("ez"), QStringLiteral("yes"));
    QCOMPARE(attribute("ignore-limits"), QStringLiteral("no"));
    QCOMPARE(attribute("soft-m88"), QStringLiteral("yes"));
    QCOMPARE(attribute("header"), QStringLiteral("G0 X1 ;M5"));
    QCOMPARE(attribute("move-length"), QStringLiteral("1000"));
    QCOMPARE(attribute("gap-speed"), QStringLiteral("500"));
    QCOMPARE(attribute("slow-speed"), QStringLiteral("30"));
    QCOMPARE(attribute("macros"), QStringLiteral("M131;M140;"));
    QCOMPARE(attribute("reset-work"), QStringLiteral("yes"));

    QVERIFY(!m_cnc->getItem("homing-after-position-x"));
    KXmlItem *position = m_cnc->getItem("cnc-gvariable-5451");
    QVERIFY(position);
    QCOMPARE(position->Value, -12.5);
    QCOMPARE(m_cnc->getFVariable(5451), -12.5);

    // Every number field that reads as one is stored: 19 attributes.
    page->indexDistance->setText("1.5");
    page->accept();
    item = m_cnc->getItem("macro-config-homing-0");
    QCOMPARE(itemAttributeNames(item).size(), 19);
    QCOMPARE(itemAttributeNames(item).at(12), QStringLiteral("move-encoder-z"));
    QCOMPARE(item->attribute("move-encoder-z"), QStringLiteral("1.5"));
}

void TstK2TabHomingTab::hiddenPageStoresNothing()
{
    m_cnc->addItem(QStringLiteral("homing-after-position-x"), 7.0);
    K2TabHomingTab *page = showXPage();
    page->positionAfterHoming->setText("3");
    page->hide();
    page->accept();
    QVERIFY(!m_cnc->getItem("macro-config-homing-0"));
    QVERIFY(m_cnc->getItem("homing-after-position-x"));
    QVERIFY(!m_cnc->getItem("cnc-gvariable-5451"));
    QCOMPARE(m_cnc->getFVariable(5451), 7.0);
}

// The stored item loads by the read rules: C-notation inputs, exact words, numbers only when
// they read as numbers, the stored names with the default appended and chosen.
void TstK2TabHomingTab::storedSettingsLoad()
{
    KXmlItem *item = m_cnc->addItem(QStringLiteral("macro-config-homing-2"), 0.0);
    QVERIFY(item);
    item->setAttribute("input", "010");
    item->setAttribute("ez-input", "0x1f");
    item->setAttribute("direction", " +");
    item->setAttribute("pins", "closed");
    item->setAttribute("ez", "YES");
    item->setAttribute("ignore-limits", "yes");
    item->setAttribute("header", "  a   b ");
    item->setAttribute("move-length", "250.5");
    item->setAttribute("speed", "fast");
    item->setAttribute("gap-speed", "");
    item->setAttribute("macros", "m20;M21;");
    m_cnc->addItem(QStringLiteral("cnc-gvariable-5453"), 2.25);
    m_page = std::make_unique<K2TabHomingTab>(nullptr, 2);
    m_page->show();
    K2TabHomingTab *page = m_page.get();
    QCOMPARE(page->positionAfterHoming->text(), QStringLiteral("2.25"));
    QCOMPARE(m_cnc->getFVariable(5453), 2.25);
    QCOMPARE(page->homeInput->value(), 8);
    QCOMPARE(page->indexInput->value(), 31);
    QCOMPARE(page->direction->currentIndex(), 0);
    QCOMPARE(page->homeSensorType->currentIndex(), 1);
    QVERIFY(!page->indexDetection->isChecked());
    QVERIFY(page->ignoreLimits->isChecked());
    QCOMPARE(page->header->text(), QStringLiteral("a b"));
    QCOMPARE(page->moveLength->text(), QStringLiteral("250.5"));
    QCOMPARE(page->speed->text(), QString());
    QCOMPARE(page->gapSpeed->text(), QStringLiteral("500"));
    QCOMPARE(page->macroName->count(), 3);
    QCOMPARE(page->macroName->itemText(2), QStringLiteral("M133"));
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M133"));
}

// A second show loads the names again without doubling them; the stored index chooses.
void TstK2TabHomingTab::showingAgainKeepsTheNames()
{
    KXmlItem *item = m_cnc->addItem(QStringLiteral("macro-config-homing-0"), 1.0);
    item->setAttribute("macros", "M131;M139;");
    m_page = std::make_unique<K2TabHomingTab>(nullptr, 0);
    m_page->show();
    QCOMPARE(m_page->macroName->count(), 2);
    QCOMPARE(m_page->macroName->currentText(), QStringLiteral("M139"));
    m_page->hide();
    m_page->show();
    QCOMPARE(m_page->macroName->count(), 2);
    QCOMPARE(m_page->macroName->currentText(), QStringLiteral("M139"));
    // An index outside the list chooses nothing; Generate then takes the first entry.
    item->Value = 5;
    m_page->hide();
    m_page->show();
    QCOMPARE(m_page->macroName->currentIndex(), -1);
    m_page->generate();
    QCOMPARE(m_page->macroName->currentText(), QStringLiteral("M131"));
    QVERIFY(QFile::exists(macroPath("M131")));
}

// A profile that never stored the page (the factory profile) offers the axis' default name, so
// Generate writes its file; showing the page again adds no second entry.
void TstK2TabHomingTab::withoutStoredSettingsTheDefaultName()
{
    m_page = std::make_unique<K2TabHomingTab>(nullptr, 1);
    m_page->show();
    K2TabHomingTab *page = m_page.get();
    QCOMPARE(page->macroName->count(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M132"));
    page->hide();
    page->show();
    QCOMPARE(page->macroName->count(), 1);
    MessageCollector messages;
    page->generate();
    QVERIFY(QFile::exists(macroPath("M132")));
    QVERIFY(readTestFile(macroPath("M132")).contains("G91 G0 Y"));
    QCOMPARE(page->preview->toPlainText().isEmpty(), false);
}

// A name from the list that would lead out of the macros folder writes nothing, on Generate and
// on Save; the operator reads a level-1 message, and nothing is reloaded.
void TstK2TabHomingTab::unsafeNameWritesNothing()
{
    const QString config = kglobal.profileFolder("p") + "/cnc-config.xml";
    QVERIFY(writeTestFile(config, "<config/>"));
    K2TabHomingTab *page = showXPage();
    page->macroName->setEditText("../cnc-config.xml");
    MessageCollector messages;
    page->generate();
    page->preview->setPlainText("G0 X1");
    page->saveMacro();
    QCOMPARE(readTestFile(config), QByteArray("<config/>"));
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(macroReloads(messages), 0);
    QCOMPARE(page->preview->toPlainText(), QStringLiteral("G0 X1"));
    QVERIFY(!QFile::exists(kglobal.profileFolder("p") + "/macros"));
}

ZEL_TEST(TstK2TabHomingTab)
#include "tst_k2tabhomingtab.moc"
