// The tool card on the real core object and tool changer model over a profile of its own: the
// children its item's attributes build, the fixed and following cards and the selection
// between them, what the timer's refresh shows, the tip stepping, and what the editors write
// into the pots and the profile. The refresh is called directly, as the timer would.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/ktoolmanager.h>
#include <machine/ktoolpot.h>
#include <machine/zelhelperfactories.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <settings/tool1view.h>
#include <support/itemattributes.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>
#include <vector>

namespace
{

// The manager's clock stands still, so its own 250 ms tick adds no work time.
qint64 cardClockMs = 1000;

// Three pots holding tools 1 to 3; pot 2 holds the torus tip with a two-hour maximum.
const char CardPots[] =
    "<value name=\"cnc-atc-config\" pots=\"3\" tools=\"1;2;3\" tool-id=\"D6;D8;D10\""
    " tool-tip=\"flat;Torik;ball\" tool-material=\"HSS;VHM;HSS\" tool-diameter=\"6;8;10\""
    " max_time=\"3600;7200;0\" tooltips=\"flat;ball;Torik\">0</value>";

// A profile with CardPots loaded into a core object that holds the real pot manager, the pots
// read, and the cards made on it (each a top-level widget, shown by show()).
class CardRig
{
public:
    CardRig()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.toolManager = [](ZelCNC *core) -> KToolManagerBase * {
            return new KToolManager(core, [] { return cardClockMs; });
        };
        m_previous = setZelHelperFactories(f);
        pots = std::make_unique<SettingsPageRig>(CardPots);
        // Tools 1 to 3 are configured, so that saving the tools writes their items.
        pots->core->addItem(QStringLiteral("cnc-tools-config"), QString(), QStringLiteral("value"))
            ->setAttribute(QStringLiteral("tools"), QStringLiteral("1;2;3"));
        pots->core->tabtools_init();
        // Pot 2 has worked half an hour.
        pots->core->setVariable(6130, 1800);
        pots->core->tabatc_init();
    }
    ~CardRig()
    {
        cards.clear();
        pots.reset();
        setZelHelperFactories(m_previous);
    }

    KToolManager &tools() { return *static_cast<KToolManager *>(pots->core->toolManager()); }
    KToolPot *pot(int number) { return tools().pot(number - 1); }
    QString atc(const QString &name) { return pots->attribute("cnc-atc-config", name); }

    // A card from "name=value" attributes, shown and refreshed once.
    Tool1View *card(const QStringList &attributes)
    {
        items.push_back(std::make_unique<KXmlItem>());
        setItemAttributes(*items.back(), attributes);
        cards.push_back(std::make_unique<Tool1View>(nullptr, items.back().get()));
        Tool1View *view = cards.back().get();
        view->resize(300, 200);
        view->show();
        view->refresh();
        return view;
    }

    std::unique_ptr<SettingsPageRig> pots;
    std::vector<std::unique_ptr<KXmlItem>> items;
    std::vector<std::unique_ptr<Tool1View>> cards;

private:
    ZelHelperFactories m_previous;
};

// Every element a card can have, at millimetre-free pixel sizes an operator screen uses.
const QStringList FullCard = {
    "tpicture=5;5;40;40;tooltips", "tnumber=50;5;30;20;14",    "ttip=50;30;60;20;12",
    "tmaterial=50;55;60;20;12",    "tdiameter=120;5;40;20;12", "tdiameter2=120;30;40;20;12",
    "tcorrection=120;55;40;20;12", "tcode=170;5;50;20;12",     "tlength=170;30;60;20;14",
    "tradius=170;55;50;20;12",     "tmaxtime=230;5;60;20;12",  "ttime=230;30;60;20;10",
    "tprogress=5;100;120;10;1",    "tselection=white;yellow",
};

QString childText(const Tool1View *card, const char *name)
{
    const auto *label = card->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

KLabel *cardEditor(const Tool1View *card, const char *name)
{
    return card->findChild<KLabel *>(QLatin1String(name));
}

QColor cardBackground(const Tool1View *card)
{
    return card->palette().color(card->backgroundRole());
}

// A press at `at` inside the card, as the event loop delivers it.
bool pressCard(Tool1View *card, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, card->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    return press.isAccepted();
}

} // namespace

class TstTool1View : public QObject
{
    Q_OBJECT

private slots:
    void init() { Tool1View::PotSelected = 0; }
    void fixtureCardChildren();
    void elementBuiltByParts_data();
    void elementBuiltByParts();
    void potAttribute_data();
    void potAttribute();
    void selectionAndFollowing();
    void tipStepping();
    void usageBar_data();
    void usageBar();
    void maxTimeEntry_data();
    void maxTimeEntry();
    void maxTimeRefused_data();
    void maxTimeRefused();
    void editorsWriteThePot();
    void potsRebuiltUnderTheCard();
};

// The fixed card for pot 2 with every element: the children, their places, sizes and fonts,
// and what the first refresh shows.
void TstTool1View::fixtureCardChildren()
{
    CardRig rig;
    rig.pot(2)->setToolLength(48.25);
    rig.pot(2)->workTime = 3725.6;
    QStringList attributes = FullCard;
    attributes << "pot=2"
               << "fontStyle=bold italic"
               << "fontFamily=DejaVu Sans";
    Tool1View *card = rig.card(attributes);
    card->refresh();

    struct Child {
        const char *name;
        const char *className;
        QRect geometry;
        int pixelSize;
    };
    const Child expected[] = {
        {"tpicture", "KSvgDisplay", {5, 5, 40, 40}, -1},
        {"tnumber", "SLabel", {50, 5, 30, 20}, 14},
        {"ttip", "SLabel", {50, 30, 60, 20}, 12},
        {"tmaterial", "SLabel", {50, 55, 60, 20}, 12},
        {"tdiameter", "SLabel", {120, 5, 40, 20}, 12},
        {"tdiameter2", "KLabel", {120, 30, 40, 20}, 12},
        {"tcorrection", "KLabel", {120, 55, 40, 20}, 12},
        {"tcode", "SLabel", {170, 5, 50, 20}, 12},
        {"tlength", "SLabel", {170, 30, 60, 20}, 14},
        {"tradius", "KLabel", {170, 55, 50, 20}, 12},
        {"tmaxtime", "SLabel", {230, 5, 60, 20}, 12},
        {"ttime", "KLabel", {230, 30, 60, 20}, -1},
        {"tprogress", "KProgressBar", {5, 100, 120, 10}, -1},
    };
    const QList<QWidget *> children =
        card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), int(std::size(expected)));
    for (int i = 0; i < children.size(); ++i) {
        const Child &want = expected[i];
        QWidget *child = children.at(i);
        // The order of making is the stacking order.
        QCOMPARE(child->objectName(), QLatin1String(want.name));
        QCOMPARE(child->metaObject()->className(), want.className);
        QCOMPARE(child->geometry(), want.geometry);
        QVERIFY2(child->font().bold() && child->font().italic(), want.name);
        QCOMPARE(child->font().family(), QStringLiteral("DejaVu Sans"));
        if (want.pixelSize > 0)
            QCOMPARE(child->font().pixelSize(), want.pixelSize);
    }
    QCOMPARE(card->findChild<QWidget *>("ttime")->font().pointSize(), 10);
    // Labels read only; editors open the keypad on a press.
    QVERIFY(card->findChild<KLabel *>("ttime")->readOnly);
    QVERIFY(!cardEditor(card, "tdiameter2")->readOnly);

    QCOMPARE(childText(card, "tnumber"), QStringLiteral("02"));
    QCOMPARE(childText(card, "ttip"), QStringLiteral("Torik"));
    QCOMPARE(childText(card, "tmaterial"), QStringLiteral("VHM"));
    QCOMPARE(childText(card, "tdiameter"), QStringLiteral("8"));
    QCOMPARE(childText(card, "tcode"), QStringLiteral("D8"));
    QCOMPARE(childText(card, "tlength"), QStringLiteral("48.250"));
    QCOMPARE(childText(card, "tmaxtime"), QStringLiteral("2:00:00"));
    QCOMPARE(childText(card, "ttime"), QStringLiteral("1:02:06"));
    // The torus tip offers its radius rounding.
    QVERIFY(cardEditor(card, "tradius")->isVisible());
    // A fixed card's editors show only what the operator types.
    QCOMPARE(childText(card, "tdiameter2"), QString());
    QCOMPARE(card->findChild<KProgressBar *>("tprogress")->value(), 52);
    QVERIFY(card->findChild<KProgressBar *>("tprogress")->isTextVisible());
    // Torik is the third tip name.
    QCOMPARE(rig.pot(2)->tipIndex, 2);
    QVERIFY(!card->highlighted());
}

void TstTool1View::elementBuiltByParts_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("shown");
    QTest::newRow("length of five parts") << "tlength=10;10;60;20;14"
                                          << "SLabel" << false << "12.346";
    QTest::newRow("length with a sixth part") << "tlength=10;10;60;20;14;1"
                                              << "KLabel" << true << "12.3457";
    QTest::newRow("empty part dropped") << "tlength=10;;10;60;20;14"
                                        << "SLabel" << false << "12.346";
    QTest::newRow("length size not a number") << "tlength=10;10;sixty;20;14"
                                              << "" << false << "";
    QTest::newRow("length of four parts") << "tlength=10;10;60;20"
                                          << "" << false << "";
    QTest::newRow("code of five parts") << "tcode=10;10;60;20;12"
                                        << "SLabel" << false << "D6";
    QTest::newRow("code of six parts") << "tcode=10;10;60;20;12;1"
                                       << "KLabel" << true << "D6";
    QTest::newRow("code of seven parts") << "tcode=10;10;60;20;12;1;1"
                                         << "" << false << "";
    QTest::newRow("maximum time label") << "tmaxtime=10;10;60;20;12"
                                        << "SLabel" << false << "1:00:00";
    QTest::newRow("maximum time editor") << "tmaxtime=10;10;60;20;12;1;1"
                                         << "KLabel" << true << "1:00:00";
    QTest::newRow("work time of six parts") << "ttime=10;10;60;20;10;1"
                                            << "" << false << "";
    QTest::newRow("tip of six parts") << "ttip=10;10;60;20;12;1"
                                      << "SLabel" << false << "flat";
    QTest::newRow("number of six parts") << "tnumber=10;10;60;20;12;1"
                                         << "" << false << "";
    QTest::newRow("diameter editor") << "tdiameter2=10;10;60;20;12"
                                     << "KLabel" << true << "6";
    QTest::newRow("correction editor") << "tcorrection=10;10;60;20;12"
                                       << "KLabel" << true << "1.5";
}

// One element on a following card of pot 1 (tool 1: length 12.34567, radius 1.5), by the
// number of its parts: a label, an editor or nothing.
void TstTool1View::elementBuiltByParts()
{
    QFETCH(QString, attribute);
    QFETCH(QString, className);
    QFETCH(bool, editor);
    QFETCH(QString, shown);
    CardRig rig;
    rig.pot(1)->setToolLength(12.34567);
    rig.pot(1)->setRadiusCorrection(QStringLiteral("1.5"));
    // The label forms show on a fixed card, the editor forms are filled on a following one.
    Tool1View *card = rig.card({editor ? "pot=selected" : "pot=1", attribute});
    Tool1View::PotSelected = 1;
    card->refresh();

    const QString name = attribute.section(QLatin1Char('='), 0, 0);
    const QList<QWidget *> children = card->findChildren<QWidget *>();
    if (className.isEmpty()) {
        QVERIFY(children.isEmpty());
        return;
    }
    QCOMPARE(children.size(), 1);
    QCOMPARE(children.first()->objectName(), name);
    QCOMPARE(children.first()->metaObject()->className(), qPrintable(className));
    if (editor)
        QVERIFY(!qobject_cast<KLabel *>(children.first())->readOnly);
    QCOMPARE(childText(card, qPrintable(name)), shown);
}

void TstTool1View::potAttribute_data()
{
    QTest::addColumn<QString>("pot");
    QTest::addColumn<bool>("following");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("ids");
    QTest::newRow("selected") << "selected" << true << 1 << "01"
                              << "X1;D8;D10";
    QTest::newRow("capital S") << "Selected" << false << 1 << "01"
                               << "X1;D8;D10";
    QTest::newRow("pot 3") << "3" << false << 3 << "03"
                           << "D6;D8;X1";
    QTest::newRow("not a number") << "third" << false << 1 << "01"
                                  << "X1;D8;D10";
    QTest::newRow("missing") << "" << false << 1 << "01"
                             << "X1;D8;D10";
    // Beyond the three pots, and below the first: the card stays empty and edits nothing.
    QTest::newRow("pot 7 of 3") << "7" << false << 7 << ""
                                << "D6;D8;D10";
    QTest::newRow("pot 0") << "0" << false << 0 << ""
                           << "D6;D8;D10";
    QTest::newRow("pot -2") << "-2" << false << -2 << ""
                            << "D6;D8;D10";
}

// The "pot" attribute: following or fixed, and which pot; pot 1 selected beforehand.
void TstTool1View::potAttribute()
{
    QFETCH(QString, pot);
    QFETCH(bool, following);
    QFETCH(int, number);
    QFETCH(QString, shown);
    QFETCH(QString, ids);
    CardRig rig;
    Tool1View::PotSelected = 1;
    Tool1View *card = rig.card({"pot=" + pot, "tnumber=0;0;30;20;12", "tcode=0;20;60;20;12"});
    card->refresh();
    QCOMPARE(card->following(), following);
    QCOMPARE(card->potNumber(), number);
    QCOMPARE(childText(card, "tnumber"), shown);
    QCOMPARE(childText(card, "tcode"), shown.isEmpty() ? QString() : rig.pot(number)->toolId);
    card->updatedCode(QStringLiteral("X1"));
    QCOMPARE(rig.atc("tool-id"), ids);
}

// Clicking fixed cards selects their pot for the program: the manager and G-variable 9638
// learn it, the clicked card wears the selection colour and the one before goes back, and a
// following card shows the pot after its next refresh, without overwriting a text being typed
// until then.
void TstTool1View::selectionAndFollowing()
{
    // The screen outlives the cards, which the rig deletes.
    QWidget screen;
    CardRig rig;
    int screenPresses = 0;
    struct PressCounter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &screenPresses;
    screen.installEventFilter(&counter);

    Tool1View *cards[3];
    for (int n = 1; n <= 3; ++n)
        cards[n - 1] = rig.card({"pot=" + QString::number(n), "tnumber=0;0;30;20;12",
                                 "tselection=#dddddd;#ffcc00", "tprogress=0;40;80;10"});
    Tool1View *follower = rig.card({"pot=selected", "tnumber=0;0;30;20;12", "tcode=0;20;60;20;12;1",
                                    "tmaxtime=0;60;60;20;12;1"});
    QCOMPARE(childText(follower, "tnumber"), QString());

    // A fixed card's press also reaches the screen under it.
    cards[2]->setParent(&screen);
    cards[2]->show();
    QVERIFY(!pressCard(cards[2], QPoint(200, 150)));
    QCOMPARE(Tool1View::PotSelected, 3);
    QCOMPARE(rig.tools().selectedPot(), 2);
    QCOMPARE(rig.pots->core->getIVariable(KToolManager::SelectedNumberVariable), 3);
    QCOMPARE(rig.tools().selectedToolId(), QStringLiteral("D10"));
    for (Tool1View *card : cards)
        card->refresh();
    QVERIFY(cards[2]->highlighted());
    QCOMPARE(cardBackground(cards[2]), QColor("#ffcc00"));
    QVERIFY(!cards[0]->highlighted());

    follower->refresh();
    QCOMPARE(follower->potNumber(), 3);
    QCOMPARE(childText(follower, "tnumber"), QStringLiteral("03"));
    QCOMPARE(childText(follower, "tcode"), QStringLiteral("D10"));
    QCOMPARE(childText(follower, "tmaxtime"), QStringLiteral("0:00:00"));

    // What the operator is typing stays until another pot is selected.
    cardEditor(follower, "tcode")->setText(QStringLiteral("D1"));
    follower->refresh();
    QCOMPARE(childText(follower, "tcode"), QStringLiteral("D1"));

    rig.pots->core->setVariable(6120, 900);
    rig.pot(1)->workTime = 900;
    pressCard(cards[0], QPoint(200, 150));
    QCOMPARE(rig.pots->core->getIVariable(KToolManager::SelectedNumberVariable), 1);
    QCOMPARE(rig.pots->core->getIVariable(KToolManager::SelectedProgressVariable), 25);
    for (Tool1View *card : cards)
        card->refresh();
    QVERIFY(cards[0]->highlighted());
    QVERIFY(!cards[2]->highlighted());
    QCOMPARE(cardBackground(cards[2]), QColor("#dddddd"));
    follower->refresh();
    QCOMPARE(childText(follower, "tnumber"), QStringLiteral("01"));
    QCOMPARE(childText(follower, "tcode"), QStringLiteral("D6"));
    QCOMPARE(childText(follower, "tmaxtime"), QStringLiteral("1:00:00"));
    QCOMPARE(screenPresses, 1);
}

// A press on the tip label of a following card steps the pot's tip through the tip names;
// the radius editor shows for the torus tip only.
void TstTool1View::tipStepping()
{
    CardRig rig;
    Tool1View::PotSelected = 2;
    Tool1View *card = rig.card({"pot=selected", "ttip=10;10;60;20;12", "tradius=10;40;60;20;12",
                                "tpicture=80;10;40;40;tooltips"});
    KLabel *radius = cardEditor(card, "tradius");
    QVERIFY(radius->isVisible());

    // Both edges of the label count.
    QVERIFY(pressCard(card, QPoint(70, 30)));
    QCOMPARE(rig.pot(2)->tip, QStringLiteral("flat"));
    QVERIFY(!radius->isVisible());
    card->refresh();
    QCOMPARE(childText(card, "ttip"), QStringLiteral("flat"));
    QCOMPARE(rig.pot(2)->tipIndex, 0);
    QVERIFY(pressCard(card, QPoint(10, 10)));
    card->refresh();
    QCOMPARE(childText(card, "ttip"), QStringLiteral("ball"));
    QVERIFY(pressCard(card, QPoint(40, 20)));
    QCOMPARE(rig.pot(2)->tip, QStringLiteral("Torik"));
    QVERIFY(radius->isVisible());
    QCOMPARE(rig.atc("tool-tip"), QStringLiteral("flat;Torik;ball"));

    // Beside the label nothing steps, and the press goes on.
    QVERIFY(!pressCard(card, QPoint(71, 30)));
    QCOMPARE(rig.pot(2)->tip, QStringLiteral("Torik"));
}

void TstTool1View::usageBar_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<double>("workTime");
    QTest::addColumn<int>("pot");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("text");
    QTest::newRow("a quarter, no text") << "tprogress=0;0;80;10" << 1800.0 << 2 << 25 << false;
    QTest::newRow("text on") << "tprogress=0;0;80;10;1" << 5310.0 << 2 << 74 << true;
    QTest::newRow("text off by 0") << "tprogress=0;0;80;10;0" << 0.0 << 2 << 0 << false;
    QTest::newRow("outworked") << "tprogress=0;0;80;10;1" << 5400.0 << 1 << 100 << true;
    QTest::newRow("no maximum") << "tprogress=0;0;80;10;1" << 600.0 << 3 << 0 << true;
}

// The usage bar follows the pot's work time in percent of its maximum on every refresh.
void TstTool1View::usageBar()
{
    QFETCH(QString, bar);
    QFETCH(double, workTime);
    QFETCH(int, pot);
    QFETCH(int, value);
    QFETCH(bool, text);
    CardRig rig;
    Tool1View::PotSelected = pot;
    Tool1View *card = rig.card({"pot=selected", bar});
    rig.pot(pot)->workTime = workTime;
    card->refresh();
    auto *progress = card->findChild<KProgressBar *>("tprogress");
    QCOMPARE(progress->value(), value);
    QCOMPARE(progress->isTextVisible(), text);
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
}

void TstTool1View::maxTimeEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("seconds");
    QTest::newRow("hours-minutes") << "1-30"
                                   << "1:30:00" << 5400;
    QTest::newRow("ninety minutes") << "0:90:0"
                                    << "0:90:00" << 5400;
    QTest::newRow("empty") << ""
                           << "0:00:00" << 0;
    QTest::newRow("all three") << "2:5:7"
                               << "2:05:07" << 7507;
    QTest::newRow("a part not a number") << "1-x-30"
                                         << "1:00:30" << 3630;
    QTest::newRow("a long shift") << "120:0:0"
                                  << "120:00:00" << 432000;
}

// A maximum time confirmed in the editor of a following card on pot 2.
void TstTool1View::maxTimeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, seconds);
    CardRig rig;
    Tool1View::PotSelected = 2;
    Tool1View *card = rig.card({"pot=selected", "tmaxtime=0;0;80;20;12;1"});
    KLabel *editor = cardEditor(card, "tmaxtime");
    QCOMPARE(editor->text(), QStringLiteral("2:00:00"));
    emit editor->dataChanged(typed);
    QCOMPARE(editor->text(), shown);
    QCOMPARE(rig.pot(2)->maxTime, seconds);
    QCOMPARE(rig.atc("max_time"), QStringLiteral("3600;%1;0").arg(seconds));
}

void TstTool1View::maxTimeRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("negative hours") << "-1:00:00";
    QTest::newRow("negative seconds") << "0:10:-5";
    QTest::newRow("hours past the seconds range") << "596524:0:0";
    QTest::newRow("minutes past the int range") << "0-3000000000";
    QTest::newRow("sum past the range") << "596523:14:08";
}

// A time that is negative or beyond whole seconds in an int is refused with a message; the pot
// and the profile keep the old maximum, which the editor shows again.
void TstTool1View::maxTimeRefused()
{
    QFETCH(QString, typed);
    CardRig rig;
    MessageCollector messages;
    Tool1View::PotSelected = 2;
    Tool1View *card = rig.card({"pot=selected", "tmaxtime=0;0;80;20;12;1"});
    KLabel *editor = cardEditor(card, "tmaxtime");
    emit editor->dataChanged(typed);
    QCOMPARE(rig.pot(2)->maxTime, 7200);
    QCOMPARE(rig.atc("max_time"), QStringLiteral("3600;7200;0"));
    QCOMPARE(editor->text(), QStringLiteral("2:00:00"));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.texts().first().contains(typed), qPrintable(messages.texts().first()));
}

// The editors of a following card write the selected pot and its tool, and the profile.
void TstTool1View::editorsWriteThePot()
{
    CardRig rig;
    Tool1View::PotSelected = 2;
    Tool1View *card = rig.card({"pot=selected", "tcode=0;0;60;20;12;1", "tlength=0;20;60;20;12;1",
                                "tdiameter2=0;40;60;20;12", "tradius=0;60;60;20;12",
                                "tcorrection=0;80;60;20;12"});
    emit cardEditor(card, "tcode")->dataChanged(QStringLiteral("  DR 8  ev "));
    QCOMPARE(rig.pot(2)->toolId, QStringLiteral("DR 8 ev"));
    QCOMPARE(rig.atc("tool-id"), QStringLiteral("D6;DR 8 ev;D10"));

    emit cardEditor(card, "tlength")->dataChanged(QStringLiteral("63.125"));
    QCOMPARE(rig.pot(2)->toolLength(), 63.125);
    QCOMPARE(rig.pots->core->getItem("tool-length-offset-2-z")->Value, 63.125);
    emit cardEditor(card, "tlength")->dataChanged(QStringLiteral("63,1x"));
    QCOMPARE(cardEditor(card, "tlength")->text(), QString());
    QCOMPARE(rig.pot(2)->toolLength(), 63.125);

    emit cardEditor(card, "tdiameter2")->dataChanged(QStringLiteral(" 7.5 "));
    QCOMPARE(rig.pot(2)->diameter, QStringLiteral("7.5"));
    QCOMPARE(rig.pots->core->getItem("tool-info-diameter-2")->Value, 7.5);
    emit cardEditor(card, "tradius")->dataChanged(QStringLiteral("0.8"));
    QCOMPARE(rig.pot(2)->getRadiusRounding(), QStringLiteral("0.8"));
    emit cardEditor(card, "tcorrection")->dataChanged(QStringLiteral("2.25"));
    QCOMPARE(rig.pots->core->getItem("tool-diameter-2")->Value, 4.5);

    // Another selection and back fills the editors from the pot.
    Tool1View::PotSelected = 1;
    card->refresh();
    Tool1View::PotSelected = 2;
    card->refresh();
    QCOMPARE(childText(card, "tcode"), QStringLiteral("DR 8 ev"));
    QCOMPARE(childText(card, "tlength"), QStringLiteral("63.1250"));
    QCOMPARE(childText(card, "tdiameter2"), QStringLiteral("7.5"));
    QCOMPARE(childText(card, "tradius"), QStringLiteral("0.8"));
    QCOMPARE(childText(card, "tcorrection"), QStringLiteral("2.25"));
}

// The tool changer reader deletes and rebuilds every pot (it runs whenever its settings page
// is shown). An edit or a tip step arriving before the card's next refresh reaches the rebuilt
// pot; with fewer pots it is dropped.
void TstTool1View::potsRebuiltUnderTheCard()
{
    CardRig rig;
    Tool1View::PotSelected = 2;
    Tool1View *card = rig.card(
        {"pot=selected", "tcode=0;0;60;20;12;1", "ttip=0;30;60;20;12", "tmaxtime=0;60;60;20;12;1"});
    Tool1View *fixed = rig.card({"pot=3", "tnumber=0;0;30;20;12"});
    rig.pots->core->tabatc_init();

    emit cardEditor(card, "tcode")->dataChanged(QStringLiteral("D8-2"));
    QCOMPARE(rig.pot(2)->toolId, QStringLiteral("D8-2"));
    QCOMPARE(rig.atc("tool-id"), QStringLiteral("D6;D8-2;D10"));
    rig.pots->core->tabatc_init();
    QVERIFY(pressCard(card, QPoint(5, 35)));
    QCOMPARE(rig.pot(2)->tip, QStringLiteral("flat"));
    rig.pots->core->tabatc_init();
    pressCard(fixed, QPoint(100, 100));
    QCOMPARE(rig.tools().selectedToolId(), QStringLiteral("D10"));

    // One pot left: the card's pot is gone, and nothing is written.
    rig.pots->core->getItem("cnc-atc-config")
        ->setAttribute(QStringLiteral("pots"), QStringLiteral("1"));
    rig.pots->core->tabatc_init();
    emit cardEditor(card, "tmaxtime")->dataChanged(QStringLiteral("1-0"));
    emit cardEditor(card, "tcode")->dataChanged(QStringLiteral("gone"));
    pressCard(card, QPoint(5, 35));
    QCOMPARE(rig.tools().ToolPotList().size(), 1);
    QCOMPARE(rig.pot(1)->tip, QStringLiteral("flat"));
    QCOMPARE(rig.pot(1)->toolId, QStringLiteral("D6"));
    QCOMPARE(rig.pot(1)->maxTime, 3600);
    card->refresh();
    fixed->refresh();
    QCOMPARE(childText(fixed, "tnumber"), QStringLiteral("03"));
}

ZEL_TEST(TstTool1View)
#include "tst_tool1view.moc"
