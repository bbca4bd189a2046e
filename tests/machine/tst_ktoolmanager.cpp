// The tool changer model on the real core object over a profile of its own: the pots read from
// the profile, the work time counted while the board works, the current and selected pot in
// G-variables and string variables, the tool life every eighth display pass, and what the pots
// and tools write back into the profile.
#include <support/devicerig.h>
#include "profilerig.h"

#include <core/kxmlitem.h>
#include <machine/ktool.h>
#include <machine/ktoolmanager.h>
#include <machine/tool_pot_t.h>
#include <machine/zelhelperfactories.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

namespace
{

// The manager's clock, ms: the test moves it, so the real 250 ms timer adds nothing.
qint64 potClockMs = 0;

// The core object with the recording board layer and its own display refresh.
class PotCore : public RecordingCore
{
public:
    void displayItemHandler() override { ZelCNC::displayItemHandler(); }
    KToolManager *tools() { return static_cast<KToolManager *>(toolManager()); }
};

// A temporary profile whose variables and tools documents end with `variables` and `tools`,
// loaded into a core object that holds the real pot manager on the test's clock.
class PotRig
{
public:
    explicit PotRig(const QString &variables, const QString &tools = QString())
    {
        QByteArray bytes = ProfileRig::variables("main");
        bytes.replace("</zelcnc-variables>", variables.toUtf8() + "</zelcnc-variables>");
        writeTestFile(rig.path("cnc-variables.xml"), bytes);
        QByteArray toolBytes = ProfileRig::fixture("cnc-tools.xml");
        toolBytes.replace("</zelcnc-tools>", tools.toUtf8() + "</zelcnc-tools>");
        writeTestFile(rig.path("cnc-tools.xml"), toolBytes);
        ZelHelperFactories f = zelHelperFactories();
        f.toolManager = [](ZelCNC *core) -> KToolManagerBase * {
            return new KToolManager(core, [] { return potClockMs; });
        };
        m_previous = setZelHelperFactories(f);
        potClockMs = 1000;
        core.reset(new PotCore);
        core->loadXMLs();
        rig.messages.clear();
    }
    ~PotRig()
    {
        core.reset();
        setZelHelperFactories(m_previous);
    }

    KToolManager &tools() { return *core->tools(); }
    // `count` ticks of 250 ms with the board in `state`.
    void work(int state, int count)
    {
        core->setVariable(KToolManager::StateVariable, state);
        for (int i = 0; i < count; ++i) {
            potClockMs += KToolManager::TickMs;
            tools().tick();
        }
    }
    QString attribute(const QString &name) const
    {
        const KXmlItem *item = core->getItem("cnc-atc-config");
        return item ? item->attribute(name) : QStringLiteral("<no item>");
    }

    ProfileRig rig;
    std::unique_ptr<PotCore> core;

private:
    ZelHelperFactories m_previous;
};

// Three pots holding tools 1, 2 and 3, the second at X 250.5 mm with 100 s of work.
const char ThreePots[] =
    "<value name=\"cnc-atc-config\" pots=\"3\" tools=\"1;2;3\" tool-id=\"D6;D8;D10\""
    " tool-tip=\"flat;ball;flat\" tool-material=\"HSS;VHM;HSS\" tool-diameter=\"6;8;10\""
    " max_time=\"3600;7200;1800\" tooltips=\"flat;ball;torus\">0</value>"
    "<value name=\"cnc-gvariable-6130\">100</value>"
    "<value name=\"cnc-gvariable-6131\">250.5</value>"
    "<value name=\"cnc-gvariable-6132\">-40</value>"
    "<value name=\"cnc-gvariable-6133\">-12.25</value>";

} // namespace

class TstKToolManager : public QObject
{
    Q_OBJECT

private slots:
    void currentToolTexts_data();
    void currentToolTexts();
    void workTimeOnlyWhileWorking();
    void ownTimerCounts();
    void toolWithoutPot();
    void readAndSaveBack();
    void textWithSeparatorStaysOneEntry();
    void selection_data();
    void selection();
    void resetsThroughVariables();
    void nextTipName_data();
    void nextTipName();
    void potLengthsAndTools();
    void fortyPotsAtMost();
    void badProfileEntries_data();
    void badProfileEntries();
};

void TstKToolManager::currentToolTexts_data()
{
    QTest::addColumn<qint64>("workMs");
    QTest::addColumn<int>("maxTime");
    QTest::addColumn<QString>("workText");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<int>("progress");
    QTest::newRow("an hour and a bit") << qint64(3725600) << 3600 << " 1:02:06" << "3600" << 103;
    QTest::newRow("a hundred hours") << qint64(360000000) << 360000 << "100:00:00" << "360000"
                                     << 100;
    QTest::newRow("outworked") << qint64(5400000) << 3600 << " 1:30:00" << "3600" << 150;
    QTest::newRow("five seconds allowed") << qint64(4000) << 5 << " 0:00:04" << " 5" << 80;
    QTest::newRow("no maximum") << qint64(90000) << 0 << " 0:01:30" << " 0" << 0;
}

// Tool 2 in use, its pot (pot 2) worked the given time in one tick.
void TstKToolManager::currentToolTexts()
{
    QFETCH(qint64, workMs);
    QFETCH(int, maxTime);
    PotRig pots(QStringLiteral("<value name=\"cnc-atc-config\" pots=\"2\" tools=\"1;2\""
                               " tool-id=\";T2-D8\" tool-tip=\";ball\" tool-material=\";VHM\""
                               " tool-diameter=\";8.0\" max_time=\"100;%1\">0</value>")
                    .arg(maxTime));
    PotCore &cnc = *pots.core;
    cnc.setGVariable(5400, 2);
    QCOMPARE(cnc.getFVariable(5800), 1.0);
    cnc.setVariable(6060, 18);
    potClockMs += workMs;
    pots.tools().tick();

    QTEST(cnc.getSVariable(8104), "workText");
    QTEST(cnc.getSVariable(8105), "maxText");
    QCOMPARE(cnc.getSVariable(5419), QString("T2-D8"));
    QCOMPARE(cnc.getSVariable(8100), QString("T2-D8"));
    QCOMPARE(cnc.getSVariable(8101), QString("ball"));
    QCOMPARE(cnc.getSVariable(8102), QString("VHM"));
    QCOMPARE(cnc.getSVariable(8103), QString("8.0"));
    QCOMPARE(cnc.getFVariable(6130), workMs / 1000.0);
    QTEST(int(pots.tools().getCurrentToolProgress()), "progress");

    // The tool life reaches G-variable 8025 on the eighth display pass, not before.
    cnc.setVariable(8025, -1);
    for (int pass = 1; pass <= 7; ++pass)
        cnc.displayItemHandler();
    QCOMPARE(cnc.getFVariable(8025), -1.0);
    cnc.displayItemHandler();
    QTEST(cnc.getIVariable(8025), "progress");
}

// 10 s in state 18, 10 s in state 12 and 5 s in state 19 add 15 s to the pot holding the tool.
void TstKToolManager::workTimeOnlyWhileWorking()
{
    PotRig pots(QString::fromLatin1(ThreePots));
    PotCore &cnc = *pots.core;
    // Tool 2 sits in the second pot, with 100 s from the profile.
    QCOMPARE(pots.tools().ToolPotList().at(1)->workTime, 100.0);
    cnc.setGVariable(5400, 2);
    QCOMPARE(pots.tools().currentPot(), 1);
    pots.work(18, 40);
    pots.work(12, 40);
    pots.work(19, 20);
    QCOMPARE(pots.tools().ToolPotList().at(1)->workTime, 115.0);
    QCOMPARE(cnc.getFVariable(6130), 115.0);
    QCOMPARE(pots.tools().getCurrentWorkingTime(), 115);
    QCOMPARE(cnc.getFVariable(6120), 0.0);
    QCOMPARE(cnc.getFVariable(6140), 0.0);
    QCOMPARE(cnc.getSVariable(8104), QString(" 0:01:55"));

    // A stop of the clock counts nothing; the first tick after it only its own interval.
    potClockMs += 60000;
    cnc.setVariable(6060, 12);
    pots.tools().tick();
    pots.work(18, 1);
    QCOMPARE(cnc.getFVariable(6130), 115.25);
}

// Without a clock handed in, the manager's own 250 ms timer counts on its own elapsed timer.
void TstKToolManager::ownTimerCounts()
{
    ZelCNC cnc;
    KToolManager tools(&cnc);
    tool_pot_t pot;
    pot.tool = 5;
    tools.appendPot(pot);
    tools.toolChanged(5);
    cnc.setVariable(6060, 19);
    QTRY_VERIFY_WITH_TIMEOUT(cnc.getFVariable(6120) > 0, 5000);
    QCOMPARE(cnc.getFVariable(6120), tools.ToolPotList().at(0)->workTime);
}

// A tool no unbroken pot holds: no current pot and no time, until a pot is set up with it.
void TstKToolManager::toolWithoutPot()
{
    PotRig pots(QStringLiteral("<value name=\"cnc-atc-config\" pots=\"3\" tools=\"7;7;4\""
                               " broken=\"1;0;0\">0</value>"));
    PotCore &cnc = *pots.core;
    // The broken first pot leaves the second one current.
    cnc.setGVariable(5400, 7);
    QCOMPARE(cnc.getFVariable(5800), 1.0);
    cnc.setGVariable(5400, 9);
    QCOMPARE(cnc.getFVariable(5800), -1.0);
    QCOMPARE(pots.tools().currentPot(), -1);
    pots.work(18, 8);
    QCOMPARE(cnc.getFVariable(6120), 0.0);
    QCOMPARE(cnc.getFVariable(6130), 0.0);
    QCOMPARE(cnc.getFVariable(6140), 0.0);
    QCOMPARE(pots.tools().getCurrentWorkingTime(), 0);

    pots.tools().ToolPotList().at(2)->tool = 9;
    pots.work(18, 8);
    QCOMPARE(cnc.getFVariable(5800), 2.0);
    // The tick that found the pot counts too.
    QCOMPARE(cnc.getFVariable(6140), 2.0);
}

// Empty "tools" entries are skipped, empty tips kept; the write joins one entry per pot.
void TstKToolManager::readAndSaveBack()
{
    PotRig pots(QStringLiteral("<value name=\"cnc-atc-config\" pots=\"3\" tools=\"3;;5\""
                               " tool-tip=\";A;B\" tooltips=\"A;B\" materials=\"HSS;VHM\">0</value>"
                               "<value name=\"cnc-gvariable-6131\">250.5</value>"));
    KToolManager &tools = pots.tools();
    QCOMPARE(tools.ToolPotList().size(), 3);
    QList<int> numbers;
    QStringList tips;
    for (const KToolPot *p : tools.ToolPotList()) {
        numbers << p->tool;
        tips << p->tip;
    }
    QCOMPARE(numbers, (QList<int>{3, 5, 1}));
    QCOMPARE(tips, (QStringList{"", "A", "B"}));
    QCOMPARE(tools.ToolPotList().at(1)->x, 250.5);
    QCOMPARE(tools.tipNames(), (QStringList{"A", "B"}));

    tools.ToolPotList().at(2)->z = -80.5;
    tools.ToolPotList().at(0)->broken = true;
    tools.saveToolPots();
    QCOMPARE(pots.attribute("pots"), QString("3"));
    QCOMPARE(pots.attribute("tools"), QString("3;5;1"));
    QCOMPARE(pots.attribute("tool-tip"), QString(";A;B"));
    QCOMPARE(pots.attribute("max_time"), QString("100;100;100"));
    QCOMPARE(pots.attribute("broken"), QString("1;0;0"));
    QCOMPARE(pots.attribute("tool-id"), QString(";;"));
    // The choices of the settings page stay as they were.
    QCOMPARE(pots.attribute("tooltips"), QString("A;B"));
    QCOMPARE(pots.attribute("materials"), QString("HSS;VHM"));
    PotCore &cnc = *pots.core;
    QCOMPARE(cnc.getItem("cnc-gvariable-6131")->Value, 250.5);
    QCOMPARE(cnc.getItem("cnc-gvariable-6143")->Value, -80.5);
    QCOMPARE(cnc.getFVariable(6143), -80.5);

    // Read again, the written item gives the same pots.
    cnc.tabatc_init();
    QCOMPARE(tools.ToolPotList().size(), 3);
    QCOMPARE(tools.ToolPotList().at(2)->tip, QString("B"));
    QVERIFY(tools.ToolPotList().at(0)->broken);
    QCOMPARE(tools.ToolPotList().at(2)->z, -80.5);
}

// A ";" typed into one pot's text must not shift the entries of the pots after it.
void TstKToolManager::textWithSeparatorStaysOneEntry()
{
    PotRig pots(QStringLiteral("<value name=\"cnc-atc-config\" pots=\"3\" tools=\"1;2;3\""
                               " tool-id=\"a;b;c\">0</value>"));
    KToolManager &tools = pots.tools();
    tools.ToolPotList().at(0)->setToolId("D6;Z2");
    QCOMPARE(pots.attribute("tool-id"), QString("D6,Z2;b;c"));
    pots.core->tabatc_init();
    QCOMPARE(tools.ToolPotList().at(1)->toolId, QString("b"));
    QCOMPARE(tools.ToolPotList().at(2)->toolId, QString("c"));
}

void TstKToolManager::selection_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("progress");
    // The label shows the 0-based index.
    QTest::newRow("pot 3") << 3 << "T02" << "D10" << " 0:15:00" << 50;
    QTest::newRow("pot 1") << 1 << "T00" << "D6" << " 0:00:00" << 0;
    QTest::newRow("pot 0") << 0 << "---" << "" << "" << 0;
    QTest::newRow("past the last") << 4 << "---" << "" << "" << 0;
    QTest::newRow("negative") << -2 << "---" << "" << "" << 0;
}

void TstKToolManager::selection()
{
    QFETCH(int, number);
    PotRig pots(QString::fromLatin1(ThreePots) +
                "<value name=\"cnc-gvariable-6140\">900</value>");
    PotCore &cnc = *pots.core;
    QCOMPARE(cnc.getSVariable(9637), QString("---"));
    cnc.setVariable(9635, -1);
    pots.tools().setSelectedPot(number);
    QTEST(cnc.getSVariable(9637), "label");
    QTEST(cnc.getSVariable(9630), "id");
    QTEST(cnc.getSVariable(9636), "time");
    QTEST(cnc.getIVariable(9635), "progress");
    QCOMPARE(cnc.getIVariable(9638), number);
    const bool inside = number >= 1 && number <= 3;
    QCOMPARE(cnc.getSVariable(9631).isEmpty(), !inside);
    QCOMPARE(cnc.getSVariable(9632).isEmpty(), !inside);
    QCOMPARE(cnc.getSVariable(9633).isEmpty(), !inside);
}

// 0 written to 5801 resets the current tool's pot, to 5802 the selected pot; 1 resets nothing.
void TstKToolManager::resetsThroughVariables()
{
    PotRig pots(QString::fromLatin1(ThreePots) +
                "<value name=\"cnc-gvariable-6120\">30</value>"
                "<value name=\"cnc-gvariable-6140\">900</value>");
    PotCore &cnc = *pots.core;
    KToolManager &tools = pots.tools();
    cnc.setGVariable(5400, 2);
    tools.setSelectedPot(3);
    cnc.setGVariable(5801, 1);
    cnc.setGVariable(5802, 1);
    QCOMPARE(cnc.getFVariable(6130), 100.0);
    QCOMPARE(tools.ToolPotList().at(1)->workTime, 100.0);
    QCOMPARE(cnc.getFVariable(6140), 900.0);

    cnc.setGVariable(5801, 0);
    QCOMPARE(tools.ToolPotList().at(1)->workTime, 0.0);
    QCOMPARE(cnc.getFVariable(6130), 0.0);
    QCOMPARE(cnc.getFVariable(6140), 900.0);
    QCOMPARE(cnc.getFVariable(6120), 30.0);

    cnc.setGVariable(5802, 0);
    QCOMPARE(tools.ToolPotList().at(2)->workTime, 0.0);
    QCOMPARE(cnc.getFVariable(6140), 0.0);
    QCOMPARE(cnc.getFVariable(6120), 30.0);
}

void TstKToolManager::nextTipName_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("next");
    QTest::newRow("first to second") << "flat" << "ball";
    QTest::newRow("last to first") << "torus" << "flat";
    QTest::newRow("not listed") << "chamfer" << "flat";
    QTest::newRow("case counts") << "Ball" << "flat";
}

void TstKToolManager::nextTipName()
{
    QFETCH(QString, tip);
    QFETCH(QString, next);
    PotRig pots(QString::fromLatin1(ThreePots));
    KToolManager &tools = pots.tools();
    tools.nextTipName(2, tip);
    QTEST(tools.ToolPotList().at(1)->tip, "next");
    QCOMPARE(tools.ToolPotList().at(1)->tipIndex, tools.tipNames().indexOf(next));
    QCOMPARE(pots.attribute("tool-tip"), "flat;" + next + ";flat");
    // A number outside the pots changes no pot.
    tools.nextTipName(4, "flat");
    tools.nextTipName(0, "flat");
    QCOMPARE(pots.attribute("tool-tip"), "flat;" + next + ";flat");
}

// The pot's tool is tool table entry potIndex + 1; lengths and radius reach the tools document
// without the items' bounds.
void TstKToolManager::potLengthsAndTools()
{
    PotRig pots(QString::fromLatin1(ThreePots),
                QStringLiteral("<value name=\"cnc-tools-config\" tools=\"1;2;3\">0</value>"
                               "<value name=\"tool-length-offset-3-z\" min=\"0\" max=\"10\">5"
                               "</value>"
                               "<value name=\"tool-diameter-3\" min=\"1\" max=\"8\">4</value>"));
    PotCore &cnc = *pots.core;
    KToolPot *third = pots.tools().ToolPotList().at(2);
    int number = -1;
    QCOMPARE(third->getTool4Pot(number), cnc.toolEntry(3));
    QCOMPARE(number, 3);
    QCOMPARE(third->toolLength(), 5.0);

    third->setToolLength(112.5);
    QCOMPARE(third->lengths, QList<double>{112.5});
    QCOMPARE(double(cnc.toolEntry(3)->length), 112.5);
    QCOMPARE(third->toolLengthS(), QString("112.5000"));
    const KXmlItem *length = cnc.getItem("tool-length-offset-3-z");
    QCOMPARE(length->Value, 112.5);
    QVERIFY(length->attribute("min").isEmpty());
    QVERIFY(length->attribute("max").isEmpty());

    // The same length again adds no entry but still reaches the tool.
    cnc.toolEntry(3)->length = 90.0;
    third->setToolLength(112.5);
    QCOMPARE(third->lengths, QList<double>{112.5});
    QCOMPARE(double(cnc.toolEntry(3)->length), 112.5);
    third->setToolLength(111.85);
    QCOMPARE(third->lengths, (QList<double>{112.5, 111.85}));
    QCOMPARE(third->toolLengthS(), QString("111.8500"));

    third->setRadiusCorrection(" 6.35 ");
    QCOMPARE(third->radiusCorrection, QString("6.35"));
    QCOMPARE(double(cnc.toolEntry(3)->radius), 6.35);
    const KXmlItem *diameter = cnc.getItem("tool-diameter-3");
    QCOMPARE(diameter->Value, 12.7);
    QVERIFY(diameter->attribute("max").isEmpty());
    cnc.toolEntry(3)->radius = 1.5;
    QCOMPARE(third->getRadiusCorrection(), QString("1.5"));

    third->setDiameterInfo("12.0 ");
    QCOMPARE(third->diameter, QString("12.0"));
    QCOMPARE(double(cnc.toolEntry(3)->infoDiameter), 12.0);
    QCOMPARE(cnc.getItem("tool-info-diameter-3")->Value, 12.0);
    QCOMPARE(pots.attribute("tool-diameter"), QString("6;8;12.0"));
    // A text that is no number stays the pot's own.
    third->setDiameterInfo("twelve");
    QCOMPARE(pots.attribute("tool-diameter"), QString("6;8;twelve"));
    QCOMPARE(double(cnc.toolEntry(3)->infoDiameter), 12.0);
    third->setDiameterInfo("inf");
    third->setRadiusCorrection("nan");
    QCOMPARE(double(cnc.toolEntry(3)->infoDiameter), 12.0);
    QCOMPARE(double(cnc.toolEntry(3)->radius), 1.5);

    third->setRadiusRounding("0.4");
    QCOMPARE(third->getRadiusRounding(), QString("0.4"));
    QCOMPARE(cnc.getItem("tool-tip-diameter-3")->Value, 0.4);
}

// A profile asking more than forty pots loads forty and tells the operator once; no pot of the
// model reaches G-variables 6520 and above.
void TstKToolManager::fortyPotsAtMost()
{
    QStringList numbers;
    for (int i = 1; i <= 45; ++i)
        numbers << QString::number(i);
    PotRig pots(QStringLiteral("<value name=\"cnc-atc-config\" pots=\"45\" tools=\"%1\">0</value>")
                    .arg(numbers.join(';')));
    // The load has told the operator; the rig cleared it: read again as the page does.
    PotCore &cnc = *pots.core;
    KToolManager &tools = pots.tools();
    QCOMPARE(tools.ToolPotList().size(), 40);
    cnc.tabatc_init();
    cnc.tabatc_init();
    QCOMPARE(pots.rig.messages.texts(), QStringList());
    QCOMPARE(tools.ToolPotList().size(), 40);

    // A count within the forty, then the large one again: told again, once.
    cnc.setItemAttribute("cnc-atc-config", "pots", "12");
    cnc.tabatc_init();
    QCOMPARE(tools.ToolPotList().size(), 12);
    cnc.setItemAttribute("cnc-atc-config", "pots", "60");
    cnc.tabatc_init();
    cnc.tabatc_init();
    QCOMPARE(pots.rig.messages.texts(),
             QStringList{"Tool changer: 60 pots configured, 40 loaded (a pot beyond 40 has no "
                         "storage for its work time and position)."});
    QCOMPARE(tools.ToolPotList().size(), 40);

    // The model refuses a forty-first pot however it comes.
    tool_pot_t extra;
    extra.index = 40;
    extra.tool = 41;
    tools.appendPot(extra);
    QCOMPARE(tools.ToolPotList().size(), 40);
    QCOMPARE(tools.getPot(41), -1);

    // The last pot counts into its own block; 6520 (the block a forty-first pot would take)
    // keeps its value.
    cnc.setVariable(6520, 7.5);
    cnc.setGVariable(5400, 40);
    QCOMPARE(tools.currentPot(), 39);
    pots.work(18, 4);
    QCOMPARE(cnc.getFVariable(6510), 1.0);
    QCOMPARE(cnc.getFVariable(6520), 7.5);
    tools.saveToolPots();
    QCOMPARE(pots.attribute("pots"), QString("40"));
    QVERIFY(!cnc.getItem("cnc-gvariable-6521"));
}

void TstKToolManager::badProfileEntries_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<QList<int>>("maxTimes");
    QTest::newRow("empty item") << "<value name=\"cnc-atc-config\">0</value>" << QList<int>{}
                                << QList<int>{};
    QTest::newRow("pots not a number")
        << "<value name=\"cnc-atc-config\" pots=\"three\" tools=\"1;2;3\">0</value>"
        << QList<int>{} << QList<int>{};
    QTest::newRow("tools not numbers")
        << "<value name=\"cnc-atc-config\" pots=\"3\" tools=\"x;4;2.5\" max_time=\"60;;x\">0"
           "</value>"
        << QList<int>{1, 4, 1} << QList<int>{60, 0, 100};
    QTest::newRow("no item") << "" << QList<int>{} << QList<int>{};
}

// Entries that are no numbers take the defaults, and every operation on what is not there does
// nothing.
void TstKToolManager::badProfileEntries()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, maxTimes);
    PotRig pots(item);
    KToolManager &tools = pots.tools();
    PotCore &cnc = *pots.core;
    QList<int> numbers, times;
    for (const KToolPot *p : tools.ToolPotList()) {
        numbers << p->tool;
        times << p->maxTime;
    }
    QTEST(numbers, "tools");
    QCOMPARE(times, maxTimes);

    for (int tool : {0, -3, 250, 100}) {
        cnc.setGVariable(5400, tool);
        QCOMPARE(cnc.getSVariable(8100), QString());
        QCOMPARE(cnc.getSVariable(8104), QString());
        QCOMPARE(cnc.getSVariable(8105), QString());
        QCOMPARE(tools.getCurrentToolProgress(), 0.0);
        cnc.setGVariable(5801, 0);
    }
    tools.setSelectedPot(77);
    cnc.setGVariable(5802, 0);
    QCOMPARE(cnc.getSVariable(9637), QString("---"));
    QCOMPARE(tools.getToolProgress(-1), 0);
    QCOMPARE(tools.getToolProgress(99), 0);
    pots.work(18, 4);
    QCOMPARE(cnc.getFVariable(6110), 0.0);
}

ZEL_TEST(TstKToolManager)
#include "tst_ktoolmanager.moc"
