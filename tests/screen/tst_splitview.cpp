/*
 * Registers children with a split view, each with a screen item giving its weight, fixed width and
 * hidden state, then compares the geometry after a re-split with worked-out values. Widths are
 * shared out in base units and scaled by the current width over the base width. Most tests call
 * reSplitDelayed directly and so need no event loop; the last one shows the widgets and waits for
 * the re-split that showing them brings about.
 */
#include <core/kxmlitem.h>
#include <screen/splitview.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>
#include <vector>

// The split view's shares of its width by the children's weights and fixed widths, its scale,
// and the re-split when a child is shown.
class TstSplitView : public QObject
{
    Q_OBJECT

private slots:
    void shares_data();
    void shares();
    void noWeightMovesNothing();
    void putFlexWidgetRegisters();
    void hiddenChildTakesNoWidth();
};

namespace
{

// A child's screen item of those attributes.
std::unique_ptr<KXmlItem> childItem(const QStringList &attributes)
{
    auto item = std::make_unique<KXmlItem>();
    setItemAttributes(*item, attributes);
    // Parsing follows the setting of the attributes, since it works on what has been set.
    item->parseAttributes();
    return item;
}

// A panel child without a screen item, so that it reports its visibility.
struct ChildPanel : ZelItemsWidget {
    // The cast gives the null its type, so that the constructor taking a screen item is chosen.
    explicit ChildPanel(QWidget *parent) : ZelItemsWidget(parent, static_cast<KXmlItem *>(nullptr))
    {
    }
};

} // namespace

void TstSplitView::shares_data()
{
    QTest::addColumn<QStringList>("children"); // each child's attributes, joined by ","
    QTest::addColumn<int>("baseWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("xs");

    const QStringList weighted{"split=1", "split=2", "split=1"};
    QTest::newRow("1 2 1 at the base width")
        << weighted << 800 << 800 << QList<int>{200, 400, 200} << QList<int>{0, 200, 600};
    // The scale is 1200 / 800 = 1.5, so the shares 200, 400 and 200 become 300, 600 and 300.
    QTest::newRow("1 2 1 scaled by 1.5")
        << weighted << 800 << 1200 << QList<int>{300, 600, 300} << QList<int>{0, 300, 900};
    // The shares are not shrunk here: they still add up to 800 and run past the 500 pixel wide
    // view.
    QTest::newRow("1 2 1 at 0.625 stays in base units")
        << weighted << 800 << 500 << QList<int>{200, 400, 200} << QList<int>{0, 200, 600};
    // A missing weight and one that is not a number both count as 1, so 900 / 3 = 300.
    QTest::newRow("without weights each child weighs 1")
        << QStringList{"name=a", "split=x", "name=c"} << 900 << 900 << QList<int>{300, 300, 300}
        << QList<int>{0, 300, 600};
    const QStringList fixed{"split=-1,basewidth=150", "split=1", "split=1"};
    // The fixed width comes off first: (800 - 150) / 2 = 325.
    QTest::newRow("fixed 150 beside two of weight 1")
        << fixed << 800 << 800 << QList<int>{150, 325, 325} << QList<int>{0, 150, 475};
    // 150 * 1.5 = 225 and 325 * 1.5 = 487.5, rounded to 488. The row then adds up to 1201, one
    // pixel more than the view.
    QTest::newRow("fixed and weighted scaled alike")
        << fixed << 800 << 1200 << QList<int>{225, 488, 488} << QList<int>{0, 225, 713};
    // The child gets its 100, but the others still share the full 800, so the row ends at 900.
    QTest::newRow("weight 0 keeps its base width out of the sum")
        << QStringList{"split=0,basewidth=100", "split=1", "split=1"} << 800 << 800
        << QList<int>{100, 400, 400} << QList<int>{0, 100, 500};
    // With no base width the scale is 1 and the weights divide the 600 directly.
    QTest::newRow("base width 0 splits the current width")
        << weighted << 0 << 600 << QList<int>{150, 300, 150} << QList<int>{0, 150, 450};
}

void TstSplitView::shares()
{
    QFETCH(QStringList, children);
    QFETCH(int, baseWidth);
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, xs);

    SplitView split(nullptr, static_cast<KXmlItem *>(nullptr));
    split.baseWidth = baseWidth;
    split.resize(width, 300);
    // Keeps the items alive through the re-split, as putFlexWidget is handed raw pointers; the
    // items stay in place when the vector grows.
    std::vector<std::unique_ptr<KXmlItem>> items;
    QList<QWidget *> widgets;
    for (const QString &child : children) {
        items.push_back(childItem(child.split(QLatin1Char(','))));
        auto *widget = new QWidget(&split);
        QVERIFY(split.putFlexWidget(widget, items.back().get()));
        widgets << widget;
    }
    split.reSplitDelayed();
    for (int i = 0; i < widgets.size(); ++i) {
        QCOMPARE(widgets[i]->size(), QSize(widths[i], 300));
        QCOMPARE(widgets[i]->pos(), QPoint(xs[i], 0));
    }
}

void TstSplitView::noWeightMovesNothing()
{
    SplitView split(nullptr, static_cast<KXmlItem *>(nullptr));
    split.baseWidth = 800;
    split.resize(800, 300);
    auto fixed = childItem({"split=-1", "basewidth=150"});
    auto zero = childItem({"split=0", "basewidth=100"});
    auto hidden = childItem({"split=2", "hidden=1"});
    QWidget *a = new QWidget(&split);
    QWidget *b = new QWidget(&split);
    QWidget *c = new QWidget(&split);
    for (QWidget *w : {a, b, c}) {
        // A geometry that no share would give, so that a move or resize would show.
        w->setGeometry(5, 6, 70, 80);
    }
    split.putFlexWidget(a, fixed.get());
    split.putFlexWidget(b, zero.get());
    split.putFlexWidget(c, hidden.get());
    // The fixed and zero weights add nothing and the hidden child's 2 is left out, so there is no
    // weight to divide the width by and the geometries stay.
    split.reSplitDelayed();
    for (QWidget *w : {a, b, c})
        QCOMPARE(w->geometry(), QRect(5, 6, 70, 80));

    // An empty split view does nothing either.
    SplitView empty(nullptr, static_cast<KXmlItem *>(nullptr));
    empty.reSplitDelayed();
}

void TstSplitView::putFlexWidgetRegisters()
{
    SplitView split(nullptr, static_cast<KXmlItem *>(nullptr));
    auto item = childItem({"name=left", "split=3", "basewidth=120", "hidden=Yes"});
    auto hidden = childItem({"name=right", "hidden=yes"});
    // A null widget is refused before anything is stored, which keeps the lists in step.
    QVERIFY(!split.putFlexWidget(nullptr, item.get()));
    QVERIFY(split.weights.isEmpty());
    auto *left = new QWidget(&split);
    auto *right = new QWidget(&split);
    QVERIFY(split.putFlexWidget(left, item.get()));
    QVERIFY(split.putFlexWidget(right, hidden.get()));
    // The lists run parallel, in the order of registration, and include the hidden child. Its
    // missing attributes give weight 1 and base width -1.
    QCOMPARE(split.weights, (QList<int>{3, 1}));
    QCOMPARE(split.baseWidths, (QList<int>{120, -1}));
    QCOMPARE(split.widgets.size(), 2);
    // "hidden" is matched exactly.
    QVERIFY(!left->isHidden());
    QVERIFY(right->isHidden());
}

void TstSplitView::hiddenChildTakesNoWidth()
{
    SplitView split(nullptr, static_cast<KXmlItem *>(nullptr));
    split.baseWidth = 800;
    split.resize(800, 300);
    auto first = childItem({"split=1"});
    auto middle = childItem({"split=2", "hidden=yes"});
    auto last = childItem({"split=1"});
    auto *a = new ChildPanel(&split);
    auto *b = new ChildPanel(&split);
    auto *c = new ChildPanel(&split);
    // A size of its own, to tell below that a hidden child is not resized.
    b->resize(33, 44);
    split.putFlexWidget(a, first.get());
    split.putFlexWidget(b, middle.get());
    split.putFlexWidget(c, last.get());
    split.show();
    // The hidden child's weight is left out: 800 * 1 / 2 = 400 for each of the other two.
    QTRY_COMPARE(a->width(), 400);
    QCOMPARE(c->geometry(), QRect(400, 0, 400, 300));
    QVERIFY(b->isHidden());
    QCOMPARE(b->size(), QSize(33, 44));

    // Showing the child re-splits the row.
    b->show();
    // Now the weights add up to 4: 800 * 2 / 4 = 400 for the middle child and 200 for its
    // neighbours. No re-split is called here, so the wait passes only if the show itself leads to
    // one.
    QTRY_COMPARE(b->width(), 400);
    QCOMPARE(a->geometry(), QRect(0, 0, 200, 300));
    QCOMPARE(b->geometry(), QRect(200, 0, 400, 300));
    QCOMPARE(c->geometry(), QRect(600, 0, 200, 300));
    // The child panels lay out their flexible children again 300 ms later.
    QVERIFY(b->flexTimer()->isActive());
}

ZEL_TEST(TstSplitView)
#include "tst_splitview.moc"
