#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabgantryalignment.h>
#include <measure/wizards/k2tabhomingxy.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The XY homing page on a real core object over a temporary profile: the macro it generates,
// the names it offers and stores, and what storing it does to the gantry alignment items.
class TstK2TabHomingXY : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exampleMacro();
    void limitsHeaderAndFallbacks();
    void storedNames_data();
    void storedNames();
    void acceptedNames_data();
    void acceptedNames();
    void acceptUpdatesInPlace();
    void acceptRemovesTheGantryItems();
    void factoryProfileSavesM131();

private:
    // The page shown over the item with the given attributes (none when empty).
    K2TabHomingXY *showPage(const QList<QPair<QString, QString>> &attributes, double value = 0);
    // The example's fields: "-" and "+", inputs 2 and 3, normally opened, limits kept, move
    // distance 1000, speed 5000, gap 2, no header or footer.
    void fillExample(K2TabHomingXY *page);

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabHomingXY> m_page;
};

namespace
{

QStringList xyEntries(const KomboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

QString xyCrLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + "\r\n";
    return text;
}

const QStringList XYDefaults{"M131", "M132", "M133", "M134", "M135", "M136"};

} // namespace

void TstK2TabHomingXY::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

void TstK2TabHomingXY::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

K2TabHomingXY *TstK2TabHomingXY::showPage(const QList<QPair<QString, QString>> &attributes,
                                          double value)
{
    if (!attributes.isEmpty()) {
        KXmlItem *item = m_cnc->addItem(QStringLiteral("macro-config-xy-homing"), value);
        for (const auto &attribute : attributes)
            item->setAttribute(attribute.first, attribute.second);
    }
    m_page = std::make_unique<K2TabHomingXY>(nullptr);
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

void TstK2TabHomingXY::fillExample(K2TabHomingXY *page)
{
    page->directionX->setCurrentIndex(0);
    page->directionY->setCurrentIndex(1);
    page->inputX->setValue(2);
    page->inputY->setValue(3);
    page->sensorType->setCurrentIndex(0);
    page->ignoreLimits->setChecked(false);
    page->moveLength->setText("1000");
    page->speed->setText("5000");
    page->gap->setText("2");
    page->header->clear();
    page->footer->clear();
}

void TstK2TabHomingXY::exampleMacro()
{
    K2TabHomingXY *page = showPage({});
    fillExample(page);
    const QStringList lines{"M90 L256 P770",
                            "G91 G0 X-1000.000000 Y1000.000000 F5000.000000",
                            "G04 P0.1",
                            "M88 L0 P2",
                            "G91 G0 X-1000.000000 F5000.000000",
                            "G04 P0.1",
                            "M88 L0 P3",
                            "G91 G0 Y1000.000000 F5000.000000",
                            "G04 P0.1",
                            "G91 G0 X2.000000 Y-2.000000 F5000.000000"};
    QCOMPARE(page->macroText(), xyCrLf(lines));
    page->generateButton->click();
    QCOMPARE(page->preview->toPlainText(), lines.join('\n') + '\n');
    QCOMPARE(page->preview->font().family(), QStringLiteral("Droid Sans Mono"));
}

// Ignoring the limits wraps the body, header and footer pieces stand outside it; a normally
// closed pair offsets L by 256 in the M90 line only. Fields that are no numbers fall back and
// show the value used; a gap of 0.001, a negative gap or no gap moves nothing back.
void TstK2TabHomingXY::limitsHeaderAndFallbacks()
{
    m_cnc->setGVariable(7041, 2500.25);
    K2TabHomingXY *page = showPage({});
    fillExample(page);
    page->ignoreLimits->setChecked(true);
    page->sensorType->setCurrentIndex(1);
    page->directionX->setCurrentIndex(1);
    page->inputX->setValue(159);
    page->header->setText("(XY);; G21");
    page->footer->setText("M30;");
    page->moveLength->setText("far");
    page->speed->clear();
    page->gap->setText("0.001");
    QCOMPARE(page->macroText(),
             xyCrLf({"(XY)", " G21", "G10 L80 P5521 Q1", "G10 L80 P5525 Q1", "M90 L257 P927",
                     "G91 G0 X1000.000000 Y1000.000000 F2500.250000", "G04 P0.1", "M88 L1 P159",
                     "G91 G0 X1000.000000 F2500.250000", "G04 P0.1", "M88 L1 P3",
                     "G91 G0 Y1000.000000 F2500.250000", "G04 P0.1", "G10 L80 P5521 Q0",
                     "G10 L80 P5525 Q0", "M30"}));
    QCOMPARE(page->moveLength->text(), QStringLiteral("1000"));
    QCOMPARE(page->speed->text(), QStringLiteral("2500.250000"));
    QCOMPARE(page->gap->text(), QStringLiteral("0.001"));
    for (const char *gap : {"-2", "1,5"}) {
        page->gap->setText(gap);
        QCOMPARE(page->macroText().count("G91 G0"), 3);
    }
    QCOMPARE(page->gap->text(), QStringLiteral("0"));
}

void TstK2TabHomingXY::storedNames_data()
{
    QTest::addColumn<QString>("macros");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::newRow("M200 first") << "M200" << 0.0 << (QStringList{"M200"} + XYDefaults) << "M200";
    QTest::newRow("lower case, a default kept")
        << "m133;;t2;" << 1.4 << QStringList{"M133", "T2", "M131", "M132", "M134", "M135", "M136"}
        << "T2";
    QTest::newRow("index rounded") << "" << 2.5 << XYDefaults << "M134";
    QTest::newRow("none chosen") << "" << -1.0 << XYDefaults << "";
}

// The stored names with the missing defaults appended; a second show neither reloads nor
// repeats them.
void TstK2TabHomingXY::storedNames()
{
    QFETCH(QString, macros);
    QFETCH(double, value);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    K2TabHomingXY *page = showPage({{"macros", macros}, {"gap", "4"}}, value);
    QCOMPARE(xyEntries(page->macroName), entries);
    QCOMPARE(page->macroName->currentText(), current);
    QCOMPARE(page->gap->text(), QStringLiteral("4"));
    page->gap->setText("7");
    page->hide();
    page->show();
    QCOMPARE(xyEntries(page->macroName), entries);
    QCOMPARE(page->gap->text(), QStringLiteral("7"));
    // Generate takes the first entry when none is chosen.
    page->generate();
    QCOMPARE(page->macroName->currentText(), current.isEmpty() ? entries.first() : current);
}

// The stored names: the entries upper-cased, then a typed name that their text does not hold
// behind one more ";".
void TstK2TabHomingXY::acceptedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<double>("value");
    QTest::newRow("typed M13, inside M131") << "M13"
                                            << "M131;M132;M133;M134;M135;M136;" << 0.0;
    QTest::newRow("typed m7") << "m7"
                              << "M131;M132;M133;M134;M135;M136;;M7" << 0.0;
    QTest::newRow("entry chosen") << ""
                                  << "M131;M132;M133;M134;M135;M136;" << 2.0;
}

void TstK2TabHomingXY::acceptedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, macros);
    QFETCH(double, value);
    K2TabHomingXY *page = showPage({});
    QCOMPARE(xyEntries(page->macroName), XYDefaults);
    if (typed.isEmpty())
        page->macroName->setCurrentIndex(2);
    else
        page->macroName->setEditText(typed);
    page->accept();
    KXmlItem *item = m_cnc->getItem("macro-config-xy-homing");
    QVERIFY(item);
    QCOMPARE(item->attribute("macros"), macros);
    QCOMPARE(item->Value, value);
}

// The item is updated in place: the attributes in the page's order after those it had, and a
// number field that is no number keeps the stored text. A hidden page stores nothing.
void TstK2TabHomingXY::acceptUpdatesInPlace()
{
    K2TabHomingXY *page = showPage({{"other", "kept"}, {"gap", "4"}, {"input-x", "0x10"}});
    QCOMPARE(page->inputX->value(), 16);
    page->hide();
    page->inputX->setValue(7);
    page->accept();
    QCOMPARE(m_cnc->getItem("macro-config-xy-homing")->attribute("input-x"),
             QStringLiteral("0x10"));
    page->show();
    fillExample(page);
    page->gap->setText("wide");
    page->header->setText("  (a)   (b) ");
    page->ignoreLimits->setChecked(true);
    page->sensorType->setCurrentIndex(1);
    page->macroName->setCurrentIndex(5);
    page->accept();
    KXmlItem *item = m_cnc->getItem("macro-config-xy-homing");
    QCOMPARE(
        itemAttributeNames(item),
        (QStringList{"other", "gap", "header", "footer", "direction-x", "direction-y", "input-x",
                     "input-y", "pins", "ignore-limits", "move-length", "speed", "macros"}));
    QCOMPARE(item->Value, 5.0);
    QCOMPARE(item->attribute("gap"), QStringLiteral("4"));
    QCOMPARE(item->attribute("other"), QStringLiteral("kept"));
    QCOMPARE(item->attribute("header"), QStringLiteral("(a) (b)"));
    QCOMPARE(item->attribute("direction-x"), QStringLiteral("-"));
    QCOMPARE(item->attribute("direction-y"), QStringLiteral("+"));
    QCOMPARE(item->attribute("input-x"), QStringLiteral("2"));
    QCOMPARE(item->attribute("input-y"), QStringLiteral("3"));
    QCOMPARE(item->attribute("pins"), QStringLiteral("closed"));
    QCOMPARE(item->attribute("ignore-limits"), QStringLiteral("yes"));
    QCOMPARE(item->attribute("move-length"), QStringLiteral("1000"));
    QCOMPARE(item->attribute("speed"), QStringLiteral("5000"));

    // A fresh page reads the stored settings back.
    m_page.reset();
    page = showPage({});
    QCOMPARE(page->directionY->currentText(), QStringLiteral("+"));
    QCOMPARE(page->sensorType->currentIndex(), 1);
    QVERIFY(page->ignoreLimits->isChecked());
    QCOMPARE(page->header->text(), QStringLiteral("(a) (b)"));
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M136"));
}

// The gantry alignment page shares the default names: storing this page removes its items of
// the axes X to C, even those stored just before.
void TstK2TabHomingXY::acceptRemovesTheGantryItems()
{
    K2TabGantryAlignment gantry;
    gantry.show();
    QCoreApplication::processEvents();
    gantry.axis->setCurrentIndex(1);
    gantry.accept();
    QVERIFY(m_cnc->getItem("macro-config-gantry-align-y"));
    m_cnc->addItem(QStringLiteral("macro-config-gantry-align-c"), 0);
    m_cnc->addItem(QStringLiteral("macro-config-gantry-align-u"), 0);
    gantry.hide();
    K2TabHomingXY *page = showPage({});
    page->hide();
    page->accept();
    QVERIFY(m_cnc->getItem("macro-config-gantry-align-y"));
    page->show();
    page->accept();
    for (const char *letter : {"x", "y", "z", "a", "b", "c"})
        QVERIFY(!m_cnc->getItem(QStringLiteral("macro-config-gantry-align-") + letter));
    QVERIFY(m_cnc->getItem("macro-config-gantry-align-u"));
    QVERIFY(m_cnc->getItem("macro-config-xy-homing"));
}

// A profile that never stored the page offers M131 to M136; Generate and Save write M131 with
// LF lines and the macro list finds it.
void TstK2TabHomingXY::factoryProfileSavesM131()
{
    K2TabHomingXY *page = showPage({});
    QCOMPARE(xyEntries(page->macroName), XYDefaults);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M131"));
    fillExample(page);
    page->generateButton->click();
    MessageCollector messages;
    page->saveButton->click();
    QCOMPARE(macroReloads(messages), 1);
    const QByteArray saved = readTestFile(m_rig->macro("M131"));
    QCOMPARE(saved, page->preview->toPlainText().toLatin1());
    QVERIFY(saved.startsWith("M90 L256 P770\nG91 G0 X-1000.000000"));
    QVERIFY(!saved.contains('\r'));
    QVERIFY(m_cnc->macroList()->findMacro("M131"));
    // A typed name that would lead out of the folder writes nothing.
    page->macroName->setEditText("../M131");
    page->preview->setPlainText("G0 X0\n");
    page->saveButton->click();
    QCOMPARE(readTestFile(m_rig->macro("M131")), saved);
    QVERIFY(!QFile::exists(m_rig->profile() + "/M131"));
}

ZEL_TEST(TstK2TabHomingXY)
#include "tst_k2tabhomingxy.moc"
