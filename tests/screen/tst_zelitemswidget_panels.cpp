/*
 * Drives item panels through their own methods, the screen engine and the core object, and reads
 * the outcome back from visibility, position, counters and log text. Each test makes a fixture
 * first, builds panels under a root widget or the fixture's container, and then shows that parent,
 * because Qt reports a child of a hidden parent as not visible. Panels that must start hidden are
 * hidden explicitly, since showing the parent brings up the other children made before it. The
 * popup placement test runs once for each row of its data function.
 */
#include "panelcore.h"

#include <core/kdisplaybase.h>
#include <machine/naction.h>
#include <screen/zelitemswidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

// An indicator that records the values it is given.
class RecordingIndicator : public KDisplayBase
{
public:
    // The second argument is ignored, so the list holds the values in call order, repeats
    // included.
    void setValue(double v, bool) override { values << v; }
    QList<double> values;
};

// Each attribute is a "name=value" text cut at its first '=', so a value may itself contain '='.
// The new panel belongs to the parent, which deletes it.
ZelItemsWidget *panel(QWidget *parent, const QString &name, const QStringList &attributes = {})
{
    QXmlStreamAttributes a;
    a.append(QStringLiteral("name"), name);
    for (const QString &pair : attributes)
        a.append(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return new ZelItemsWidget(parent, a);
}

} // namespace

class TstZelItemsWidgetPanels : public QObject
{
    Q_OBJECT

private slots:
    void lookupsByName();
    void showHideAndToggle();
    void showActionHidesTheHideList();
    void autoHide();
    void togglePopupPlacement_data();
    void togglePopupPlacement();
    void togglePopupHidesOthers();
};

void TstZelItemsWidgetPanels::lookupsByName()
{
    PanelFixture f;
    ZelScreenEngine &engine = f.screens->engine;
    QWidget root;
    ZelItemsWidget *a1 = panel(&root, "a", {"id=0"});
    ZelItemsWidget *a2 = panel(&root, "a");
    ZelItemsWidget *b = panel(&root, "b", {"id=4"});
    auto *unnamed = new ZelItemsWidget(&root);
    ZelItemsWidget *tools = panel(&root, "toolsview");
    // An explicit hide survives the showing of the root, so all five start hidden and each later
    // show can be seen to have worked.
    for (QWidget *w : {(QWidget *)a1, (QWidget *)a2, (QWidget *)b, (QWidget *)unnamed, (QWidget *)tools})
        w->hide();
    root.show();

    // Two panels share the name "a" and the lookup gives the one made first. It is case-sensitive,
    // so "A" finds nothing.
    QCOMPARE(findZelWidgetByName("a"), a1);
    QCOMPARE(findZelWidgetByName("A"), nullptr);
    // Panel a1 carries id 0, yet a search for 0 gives null, as does -1; an id such as 4 is needed
    // for a match.
    QCOMPARE(ZelItemsWidget::findByID(0), nullptr);
    QCOMPARE(ZelItemsWidget::findByID(4), b);
    QCOMPARE(ZelItemsWidget::findByID(-1), nullptr);

    engine.showZelWidget("a");
    QVERIFY(a1->isVisible() && a2->isVisible());
    QVERIFY(!b->isVisible() && !unnamed->isVisible());
    // Showing "a" reaches both panels of that name, while hiding reaches the first alone. The
    // toggle then starts from a1 hidden and a2 visible and ends with both visible, so it does not
    // flip each panel separately.
    engine.hideZelWidget("a");
    QVERIFY(!a1->isVisible() && a2->isVisible());
    engine.toggleZelWidget("a");
    QVERIFY(a1->isVisible() && a2->isVisible());

    a1->hide();
    a2->hide();
    engine.showZelWidget("a;b");
    QVERIFY(a1->isVisible() && a2->isVisible() && b->isVisible());
    QVERIFY(!unnamed->isVisible());
    // The text splits at the semicolon into "b" and an empty name, and the empty name matches the
    // panel made without one.
    engine.showZelWidget("b;");
    QVERIFY(unnamed->isVisible());

    QCOMPARE(f.screens->container.toolsRemoved, 0);
    engine.showZelWidget("toolsview");
    engine.hideZelWidget("toolsview");
    engine.toggleZelWidget("toolsview");
    // Show, hide and toggle each add one to the counter when the name is "toolsview", which makes
    // three; the calls for other names above left it at 0.
    QCOMPARE(f.screens->container.toolsRemoved, 3);

    LogCapture log;
    engine.showZelWidget("none");
    engine.toggleZelWidget("none");
    QVERIFY(log.contains("(show)zelwidget is not found:"));
    QVERIFY(log.contains("(toggle)zelwidget is not found:"));
}

void TstZelItemsWidgetPanels::showHideAndToggle()
{
    PanelFixture f;
    // Made before the panels: closing the root window at the end hides them, and a hidden
    // panel sets its indicator to 0.
    RecordingIndicator indicator;
    QWidget root;
    // The hide list has an empty entry between h1 and h2, which must not stop h2 from being
    // handled.
    ZelItemsWidget *p = panel(&root, "p", {"hide-list=h1;;h2", "chain-list=c"});
    ZelItemsWidget *h1 = panel(&root, "h1");
    ZelItemsWidget *h2 = panel(&root, "h2");
    ZelItemsWidget *c = panel(&root, "c");
    ZelItemsWidget *x1 = panel(&root, "x1", {"exclusive=yes", "bgroup=g"});
    ZelItemsWidget *x2 = panel(&root, "x2", {"exclusive=yes", "bgroup=g"});
    ZelItemsWidget *x3 = panel(&root, "x3", {"exclusive=yes", "bgroup=other"});
    root.show();
    // The panels h1, h2, x2 and x3 are left out on purpose: they come up with the root, so there
    // is something for the hide list to take away.
    for (ZelItemsWidget *w : {p, c, x1})
        w->hide();
    p->indicatorButton = &indicator;
    QSignalSpy changed(p, &ZelItemsWidget::visibilityChanged);

    p->showX();
    QVERIFY(p->isVisible() && c->isVisible());
    QVERIFY(!h1->isVisible() && !h2->isVisible());
    QCOMPARE(indicator.values.first(), 1.0);

    // Toggled off, the chain stays; hideX on the hidden panel still hides its chain and sets 0
    // but emits nothing.
    changed.clear();
    indicator.values.clear();
    p->toggleShow();
    QVERIFY(!p->isVisible());
    QVERIFY(c->isVisible());
    // The list is searched rather than compared whole, so further emissions during the toggle
    // would not matter here.
    QVERIFY(changed.contains(QVariantList{false}));
    changed.clear();
    indicator.values.clear();
    p->hideX();
    QVERIFY(!c->isVisible());
    QCOMPARE(indicator.values, QList<double>{0.0});
    QVERIFY(changed.isEmpty());

    // Toggled on: its hide list goes, the chain stays hidden.
    h1->show();
    p->toggleShow();
    QVERIFY(p->isVisible() && !h1->isVisible() && !c->isVisible());

    // An exclusive panel hides the rest of its group only.
    x2->show();
    x3->show();
    x1->toggleShow();
    QVERIFY(x1->isVisible() && !x2->isVisible() && x3->isVisible());

    // Hiding a panel hides its train list.
    KXmlItem *item = f.addScreenItem({"name=t", "train-list=h1;x3"});
    // This panel takes its attributes from a screen item instead of an attribute list. It is made
    // after the root was shown, so it stays hidden until its own show call, and x3 is still
    // visible from the step before.
    auto *t = new ZelItemsWidget(&root, item);
    h1->show();
    t->show();
    t->hide();
    QVERIFY(!h1->isVisible() && !x3->isVisible());
    QCOMPARE(t->attribute("train-list"), QStringLiteral("h1;x3"));
    // An attribute that was never given reads as the text "NULL", not as an empty string, so
    // callers have to compare with that text.
    QCOMPARE(p->attribute("train-list"), QStringLiteral("NULL"));
}

void TstZelItemsWidgetPanels::showActionHidesTheHideList()
{
    // Action 700 on the core object reaches the panel through the installed screens: the
    // panel shows and every panel of its hide list that exists goes.
    PanelFixture f;
    QWidget root;
    ZelItemsWidget *p = panel(&root, "p", {"hide-list=h1;missing;h2"});
    ZelItemsWidget *h1 = panel(&root, "h1");
    ZelItemsWidget *h2 = panel(&root, "h2");
    ZelItemsWidget *other = panel(&root, "other");
    root.show();
    p->hide();
    QString name = QStringLiteral("p");
    // The panel name travels as a pointer to a string, which is why the action can also be sent
    // without a parameter, as a null pointer.
    f.cnc->applyNAction(NACTION_ZELWIDGET_SHOW, false, &name, false);
    QVERIFY(p->isVisible());
    QVERIFY(!h1->isVisible() && !h2->isVisible());
    QVERIFY(other->isVisible());

    // No parameter and an unknown panel change nothing.
    h1->show();
    f.cnc->applyNAction(NACTION_ZELWIDGET_SHOW, false, nullptr, false);
    QString unknown = QStringLiteral("nowhere");
    f.cnc->applyNAction(NACTION_ZELWIDGET_SHOW, false, &unknown, false);
    QVERIFY(h1->isVisible() && p->isVisible());
}

void TstZelItemsWidgetPanels::autoHide()
{
    PanelFixture f;
    QWidget root;
    ZelItemsWidget *plain = panel(&root, "plain");
    ZelItemsWidget *hiding = panel(&root, "hiding", {"autohide=1"});
    root.show();
    plain->testAutoHide();
    // Without the "autohide" attribute the call leaves the timer idle, so the panel stays up.
    QVERIFY(!plain->autoHideTimer()->isActive());
    hiding->testAutoHide();
    QVERIFY(hiding->autoHideTimer()->isActive());
    QCOMPARE(hiding->autoHideTimer()->interval(), 1500);
    // Emitting the timer's signal by hand runs the hiding within this call, so the test need not
    // wait out the 1500 ms.
    QMetaObject::invokeMethod(hiding->autoHideTimer(), "timeout", Qt::DirectConnection);
    QVERIFY(!hiding->isVisible());
    QVERIFY(plain->isVisible());
}

void TstZelItemsWidgetPanels::togglePopupPlacement_data()
{
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QPoint>("expected");
    // The popup is 300 x 200 and the button 80 x 40 at (100, 400). Above gives y 400 - 200 = 200,
    // below gives 400 + 40 = 440.
    QTest::newRow("top") << "top" << QPoint(100, 200);
    QTest::newRow("top-right") << "top-right" << QPoint(100, 200);
    QTest::newRow("bottom") << "bottom" << QPoint(100, 440);
    // Beside the button the tops line up: left is x 100 - 300 = -200, right is 100 + 80 = 180.
    // Negative positions are kept and not pushed back into the container.
    QTest::newRow("left") << "left" << QPoint(-200, 400);
    QTest::newRow("right") << "right" << QPoint(180, 400);
    // The "-left" forms line up the right edges, x 100 + 80 - 300 = -120, whereas "top" and
    // "top-right" line up the left edges at 100.
    QTest::newRow("top-left") << "top-left" << QPoint(-120, 200);
    QTest::newRow("bottom-left") << "bottom-left" << QPoint(-120, 440);
    // Explicit coordinates are used as they are, whatever the place of the button.
    QTest::newRow("position") << "position;7;9" << QPoint(7, 9);
}

void TstZelItemsWidgetPanels::togglePopupPlacement()
{
    QFETCH(QString, placement);
    QFETCH(QPoint, expected);
    PanelFixture f;
    RecordingContainer &container = f.screens->container;
    // The button at (100, 400) of the container, through a nested frame at (60, 300).
    auto *frame = new QWidget(&container.widget);
    frame->setGeometry(60, 300, 400, 200);
    auto *button = new QWidget(frame);
    // Button and frame offsets add up to (60 + 40, 300 + 100) = (100, 400), so a placement that
    // used the button's own position (40, 100) would fail.
    button->setGeometry(40, 100, 80, 40);
    ZelItemsWidget *popup =
        container.addQuickPopup(new QVBoxLayout, "pop", "300;200;" + placement, QString());
    container.widget.show();

    f.cnc->togglePopup("pop", button);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->pos(), expected);

    // Visible: hidden where it is.
    f.cnc->togglePopup("pop", button);
    QVERIFY(!popup->isVisible());
    QCOMPARE(popup->pos(), expected);

    // No calling widget: nothing.
    f.cnc->togglePopup("pop", nullptr);
    QVERIFY(!popup->isVisible());
}

void TstZelItemsWidgetPanels::togglePopupHidesOthers()
{
    PanelFixture f;
    RecordingContainer &container = f.screens->container;
    auto *button = new QWidget(&container.widget);
    ZelItemsWidget *one = container.addQuickPopup(new QVBoxLayout, "one", "100;50", QString());
    ZelItemsWidget *two = container.addQuickPopup(new QVBoxLayout, "two", "100;50", QString());
    container.widget.show();
    // A position set by hand shows that showPopup leaves the popup where it is; this popup has a
    // size but no placement text.
    one->move(3, 4);
    f.cnc->showPopup("one");
    QVERIFY(one->isVisible());
    QCOMPARE(one->pos(), QPoint(3, 4));
    f.cnc->togglePopup("two", button);
    QVERIFY(two->isVisible());
    QVERIFY(!one->isVisible());
    // An unknown name must leave the open popup alone, so the other popups may not be hidden
    // before the name has been found.
    f.cnc->togglePopup("missing", button);
    QVERIFY(two->isVisible());
}

ZEL_TEST(TstZelItemsWidgetPanels)
#include "tst_zelitemswidget_panels.moc"
