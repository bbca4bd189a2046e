#include "macroprofilerig.h"
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/ktabprobing2.h>
#include <measure/wizards/ktabprobingcfg.h>
#include <plc/kplcbuilder.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/kwidget.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

// The probe configuration page on a real core object over a temporary profile: what every show
// puts into the fields and G-variables 7075 and 7501 to 7506, what accept stores, the
// confirmation of the probe protection and the sources and watcher it writes, and the real PLC
// compiler building those sources with the probing move "M288.plc".
class TstKTabProbingCfg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noItems();
    void shownValues();
    void sensorType_data();
    void sensorType();
    void acceptStores();
    void acceptWhileHidden();
    void protectionConfirmed();
    void protectionCancelled();
    void protectionFileFails();
    void sourcesCompile();

private:
    KTabProbingCfg *showPage();
    QString hard(const QString &name) const { return m_rig->profile() + "/plc/hard/" + name; }

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<KTabProbingCfg> m_page;
};

namespace
{

const QByteArray M108 = "main()\r\n{\r\nmessage=PLCCMD_TRIGGER4_OFF;\r\n"
                        "timer=2;do{timer--;}while(timer>0);\r\nexit(99);\r\n};\r\n";
const QByteArray M109 = "main()\r\n{\r\nmessage=PLCCMD_TRIGGER4_ON;\r\n"
                        "timer=2;do{timer--;}while(timer>0);\r\nexit(99);\r\n};\r\n";
const QByteArray TRIG04 =
    "main()\n{\n  gvarset(9122,1);  timer=30;do{timer--;}while(timer>0); //show message\n\n"
    "  if (gvarget(6060)!=0x57)\n  {\n    message=PLCCMD_MOTION_BREAK;\n"
    "    timer=30;do{timer--;}while(timer>0);\n  };\n\n  exit(99);\n};\n";

// The G-variables of the diameter and the six corrections.
const int ProbeVariables[] = {7075, 7501, 7502, 7503, 7504, 7505, 7506};

} // namespace

void TstKTabProbingCfg::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
}

void TstKTabProbingCfg::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

KTabProbingCfg *TstKTabProbingCfg::showPage()
{
    m_page = std::make_unique<KTabProbingCfg>(nullptr);
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

// Without the items the fields stay empty, the sensor is 159 and normally opened, and no
// G-variable changes.
void TstKTabProbingCfg::noItems()
{
    for (int n : ProbeVariables)
        m_cnc->setVariable(n, 9);
    KTabProbingCfg *page = showPage();
    for (QLineEdit *field : {page->yPlus, page->xMinus, page->xPlus, page->yMinus, page->diameter,
                             page->centerX, page->centerY})
        QCOMPARE(field->text(), QString());
    QCOMPARE(page->sensorNumber->value(), 159);
    QCOMPARE(page->sensorNumber->minimum(), 0);
    QCOMPARE(page->sensorNumber->maximum(), 159);
    QCOMPARE(page->sensorType->count(), 2);
    QCOMPARE(page->sensorType->currentText(), QString("Normally opened"));
    QCOMPARE(page->sensorType->itemText(1), QString("Normally closed"));
    for (int n : ProbeVariables)
        QCOMPARE(m_cnc->getFVariable(n), 9.0);
}

// The diameter shows with six decimals, a correction as stored, one that is no number as "0";
// every show puts them back into the G-variables.
void TstKTabProbingCfg::shownValues()
{
    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-edge-sensor-diameter"), 2.5);
    item->setAttribute("x-minus", "1.25");
    item->setAttribute("x-plus", "abc");
    item->setAttribute("y-minus", "-0.5");
    item->setAttribute("y-plus", "1,5");
    item->setAttribute("center-y", "0.010000");
    for (int n : ProbeVariables)
        m_cnc->setVariable(n, 9);
    KTabProbingCfg *page = showPage();
    QCOMPARE(page->diameter->text(), QString("2.500000"));
    QCOMPARE(page->xMinus->text(), QString("1.25"));
    QCOMPARE(page->xPlus->text(), QString("0"));
    QCOMPARE(page->yMinus->text(), QString("-0.5"));
    QCOMPARE(page->yPlus->text(), QString("0"));
    QCOMPARE(page->centerX->text(), QString("0"));
    QCOMPARE(page->centerY->text(), QString("0.010000"));
    const double values[] = {2.5, 1.25, 0, -0.5, 0, 0, 0.01};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(m_cnc->getFVariable(ProbeVariables[i]), values[i]);
    // The stored text stays as it was: the page does not write the "0" back.
    QCOMPARE(item->attribute("x-plus"), QString("abc"));

    m_cnc->setVariable(7502, 4);
    item->setAttribute("x-plus", "0.75");
    page->hide();
    page->show();
    QCOMPARE(page->xPlus->text(), QString("0.75"));
    QCOMPARE(m_cnc->getFVariable(7502), 0.75);
}

void TstKTabProbingCfg::sensorType_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("inversion");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("index");
    QTest::newRow("150, closed") << 150.0 << "1" << -1 << 150 << 1;
    QTest::newRow("11.5 rounds up, opened") << 11.5 << "0" << -1 << 12 << 0;
    QTest::newRow("type no number") << 3.0 << "abc" << -1 << 3 << 0;
    QTest::newRow("inversion beats type") << 3.0 << "0" << 1 << 3 << 1;
    QTest::newRow("inversion 0 beats type 1") << 3.0 << "1" << 0 << 3 << 0;
    QTest::newRow("type past the list keeps opened") << 3.0 << "5" << -1 << 3 << 0;
}

void TstKTabProbingCfg::sensorType()
{
    QFETCH(double, value);
    QFETCH(QString, type);
    QFETCH(int, inversion);
    QFETCH(int, number);
    QFETCH(int, index);
    m_cnc->addItem(QStringLiteral("cnc-probe-sensor-cfg"), value)->setAttribute("type", type);
    if (inversion >= 0)
        m_cnc->addItem(QStringLiteral("cnc-probe-sensor-inversion"), inversion);
    KTabProbingCfg *page = showPage();
    QCOMPARE(page->sensorNumber->value(), number);
    QCOMPARE(page->sensorType->currentIndex(), index);
    // Stored back unchanged by accept.
    page->accept();
    KXmlItem *sensor = m_cnc->getItem("cnc-probe-sensor-cfg");
    QCOMPARE(sensor->Value, double(number));
    QCOMPARE(sensor->attribute("type"), QString::number(index));
}

// accept stores every correction with six decimals and into its G-variable, the sensor number
// and type; an empty diameter keeps the item, a typed one makes it anew.
void TstKTabProbingCfg::acceptStores()
{
    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-edge-sensor-diameter"), 3.0);
    item->setAttribute("kept", "yes");
    m_cnc->addItem(QStringLiteral("cnc-gvariable-7075"), 3.0);
    KTabProbingCfg *page = showPage();
    page->diameter->clear();
    page->xMinus->setText("1.5");
    page->xPlus->setText("abc");
    page->yMinus->setText("");
    page->yPlus->setText("-0.25");
    page->centerX->setText("0.001");
    page->centerY->setText("1e-3");
    page->sensorNumber->setValue(150);
    page->sensorType->setCurrentIndex(1);
    page->accept();
    item = m_cnc->getItem("cnc-edge-sensor-diameter");
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(item->attribute("kept"), QString("yes"));
    QVERIFY(m_cnc->getItem("cnc-gvariable-7075"));
    const char *names[] = {"x-minus", "x-plus", "y-minus", "y-plus", "center-x", "center-y"};
    const char *texts[] = {"1.500000", "0.000000", "0.000000", "-0.250000", "0.001000", "0.001000"};
    const double values[] = {1.5, 0, 0, -0.25, 0.001, 0.001};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(item->attribute(names[i]), QString(texts[i]));
        QCOMPARE(m_cnc->getFVariable(7501 + i), values[i]);
    }
    QCOMPARE(m_cnc->getFVariable(7075), 0.0);
    KXmlItem *sensor = m_cnc->getItem("cnc-probe-sensor-cfg");
    QVERIFY(sensor);
    QCOMPARE(sensor->Value, 150.0);
    QCOMPARE(sensor->attribute("type"), QString("1"));

    page->diameter->setText("2");
    page->accept();
    item = m_cnc->getItem("cnc-edge-sensor-diameter");
    QVERIFY(item);
    QCOMPARE(item->Value, 2.0);
    QVERIFY(!m_cnc->getItem("cnc-gvariable-7075"));
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"x-minus", "x-plus", "y-minus", "y-plus", "center-x", "center-y"}));
    QCOMPARE(item->attribute("x-minus"), QString("1.500000"));
    QCOMPARE(m_cnc->getFVariable(7075), 2.0);
    QCOMPARE(m_cnc->getFVariable(7501), 1.5);

    page->diameter->setText("two");
    page->accept();
    QCOMPARE(m_cnc->getItem("cnc-edge-sensor-diameter")->Value, 0.0);
}

// While another page is shown accept writes only its debug line.
void TstKTabProbingCfg::acceptWhileHidden()
{
    KTabProbingCfg *page = showPage();
    page->xMinus->setText("1.5");
    page->hide();
    m_cnc->setVariable(7501, 9);
    LogCapture log;
    page->accept();
    QVERIFY(log.lines().join('\n').contains("void KTabProbingCfg::accept()"));
    QVERIFY(!m_cnc->getItem("cnc-edge-sensor-diameter"));
    QVERIFY(!m_cnc->getItem("cnc-probe-sensor-cfg"));
    QCOMPARE(m_cnc->getFVariable(7501), 9.0);
}

// The button asks first (500 x 450, the text in its parts); OK writes M108, M109 and TRIG04
// over existing files and the watcher from the fields as they are at that moment.
void TstKTabProbingCfg::protectionConfirmed()
{
    KTabProbingCfg *page = showPage();
    QVERIFY(writeTestFile(hard("M109.plc"), "old"));
    QTest::mouseClick(page->protectionButton, Qt::LeftButton);
    QVERIFY(page->confirmBox);
    KMessageBox *box = page->confirmBox;
    QCOMPARE(box->style(), 0);
    QVERIFY(box->isVisible());
    QCOMPARE(box->popup()->size(), QSize(500, 450));
    const QString text = box->content->browser->toPlainText();
    QVERIFY(box->content->browser->isVisible());
    int at = 0;
    for (const char *part :
         {"Probe Sensor protection.",
          "The following PLC will be generated to handle sensor "
          "protection:",
          "* M108.plc", "* M109.plc", "* TRIG04.plc",
          "Previous PLC sources M109,TRIG04 will be overwritten",
          "Trigger #4 will be setup to look after Probe Sensor input.",
          "(Need to rebuild Hardware PLC and restart the software to apply the changes)",
          "**  ARE YOU SURE?  **"}) {
        const int found = text.indexOf(QLatin1String(part), at);
        QVERIFY2(found >= at, part);
        at = found;
    }
    QVERIFY(!QFile::exists(hard("M108.plc")));

    page->sensorNumber->setValue(12);
    page->sensorType->setCurrentIndex(1);
    box->accept();
    QCOMPARE(readTestFile(hard("M108.plc")), M108);
    QCOMPARE(readTestFile(hard("M109.plc")), M109);
    QCOMPARE(readTestFile(hard("TRIG04.plc")), TRIG04);
    KXmlItem *watcher = m_cnc->getItem("event-manager-watching-4");
    QVERIFY(watcher);
    QCOMPARE(watcher->TextValue, QString("255;0;12;1;4"));
    // The stored sensor item is not what the watcher takes.
    QVERIFY(!m_cnc->getItem("cnc-probe-sensor-cfg"));
    QTRY_VERIFY(!page->confirmBox);

    page->sensorNumber->setValue(0);
    page->sensorType->setCurrentIndex(0);
    page->generateSensorProtection2();
    QCOMPARE(m_cnc->getItem("event-manager-watching-4")->TextValue, QString("255;0;0;0;4"));
}

void TstKTabProbingCfg::protectionCancelled()
{
    KTabProbingCfg *page = showPage();
    page->generateSensorProtection();
    QVERIFY(page->confirmBox);
    page->confirmBox->reject();
    QTRY_VERIFY(!page->confirmBox);
    for (const char *name : {"M108.plc", "M109.plc", "TRIG04.plc"})
        QVERIFY(!QFile::exists(hard(name)));
    QVERIFY(!m_cnc->getItem("event-manager-watching-4"));
}

// A source that cannot be written leaves the others and the watcher written.
void TstKTabProbingCfg::protectionFileFails()
{
    KTabProbingCfg *page = showPage();
    QVERIFY(QDir().mkpath(hard("M109.plc")));
    MessageCollector messages;
    page->generateSensorProtection2();
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(QFileInfo(hard("M109.plc")).isDir());
    QCOMPARE(readTestFile(hard("M108.plc")), M108);
    QCOMPARE(readTestFile(hard("TRIG04.plc")), TRIG04);
    QVERIFY(m_cnc->getItem("event-manager-watching-4"));
}

// "M288.plc", "M108.plc", "M109.plc" and "TRIG04.plc" as the pages write them build with the
// real compiler over the pins header the builder writes from the sensor item.
void TstKTabProbingCfg::sourcesCompile()
{
    m_cnc.reset();
    const RealPlcFactories realPlc;
    m_cnc = std::make_unique<ZelCNC>();
    auto *builder = dynamic_cast<KPLCBuilder *>(PLCBuilder);
    QVERIFY(builder);
    m_cnc->addItem(QStringLiteral("cnc-probe-sensor-cfg"), 12);
    QVERIFY(writeTestFile(hard("pins.h"), "#define INPUT_PROBE 0\r\n"));

    KTabProbingCfg *page = showPage();
    page->generateSensorProtection2();
    KTabProbing2 probing(nullptr);
    probing.show();
    probing.mainHeader->setText("var00=1;$ var01=2;");
    probing.generateM288();
    probing.hide();
    QVERIFY(QFile::exists(hard("M288.plc")));

    LogCapture log;
    MessageCollector messages;
    QVERIFY2(builder->buildHardPLCShadow(), qPrintable(log.lines().join('\n')));
    QVERIFY(readTestFile(hard("pins.h")).contains("#define INPUT_PROBE 12"));
    QVERIFY(QFile::exists(hard("eeprom.rom")));
    m_page.reset();
    m_cnc.reset();
}

ZEL_TEST(TstKTabProbingCfg)
#include "tst_ktabprobingcfg.moc"
