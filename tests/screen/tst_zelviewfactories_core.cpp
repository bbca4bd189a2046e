#include "panelcore.h"

#include <support/zeltestregistry.h>

#include <screen/zelitemswidget.h>
#include <screen/zelviewfactories.h>

#include <QBoxLayout>
#include <QtTest>

namespace
{

// An operate screen whose views are plain widgets named after the method that made them.
class FactoryPage : public RecordingPage
{
public:
    QWidget *make(const char *name)
    {
        auto *view = new QWidget(&page);
        view->setObjectName(QLatin1String(name));
        return view;
    }
    QWidget *appendGLView(QWidget *, KXmlItem *) override { return make("gl"); }
    QWidget *appendRotationView(QWidget *, KXmlItem *) override { return make("rotation"); }
    QWidget *appendNCList(QWidget *) override { return make("nclist"); }
    QWidget *appendCutchartView(QWidget *, KXmlItem *) override { return make("cutchart"); }
    QWidget *appendCutchartsView(QWidget *, KXmlItem *) override { return make("cutcharts"); }
    QWidget *appendKTabView(QWidget *, KXmlItem *, int number) override
    {
        return make(number == 1 ? "ktab" : "ktabsheet");
    }
};

} // namespace

class TstZelViewFactoriesCore : public QObject
{
    Q_OBJECT

private slots:
    void withoutWorkScreen();
    void factories();
    void cutchartView_data();
    void cutchartView();
    void fillViews();
};

void TstZelViewFactoriesCore::withoutWorkScreen()
{
    PanelFixture f;
    f.screens->engine.setWorkView(nullptr);
    QWidget parent;
    QCOMPARE(f.cnc->appendGLView(&parent, nullptr), nullptr);
    QCOMPARE(f.cnc->appendNCList(&parent, nullptr), nullptr);
    QCOMPARE(f.cnc->appendCutchartView(&parent, nullptr), nullptr);
    QCOMPARE(f.cnc->appendReportView(&parent, nullptr), nullptr);
    QVERIFY(parent.children().isEmpty());
}

void TstZelViewFactoriesCore::factories()
{
    PanelFixture f;
    FactoryPage work;
    f.screens->engine.setWorkView(&work);
    f.screens->editor.known.clear();
    QWidget parent;
    ZelCNC &cnc = *f.cnc;

    QWidget *gl = cnc.appendGLView(&parent, nullptr);
    QVERIFY(gl);
    QCOMPARE(gl->size(), QSize(400, 400));
    QVERIFY(!gl->isHidden());
    cnc.disable_visualisation = true;
    QCOMPARE(cnc.appendGLView(&parent, nullptr), nullptr);

    // Without an item the rotation view takes its own size and shows; with one it is left.
    QWidget *rotation = cnc.appendRotationView(&parent, nullptr);
    QCOMPARE(rotation->size(), QSize(300, 60));
    QVERIFY(!rotation->isHidden());
    KXmlItem plain;
    QVERIFY(!cnc.appendRotationView(&parent, &plain)->testAttribute(Qt::WA_WState_ExplicitShowHide));

    QCOMPARE(cnc.appendKTabView(&parent, &plain, 1)->objectName(), QStringLiteral("ktab"));
    QCOMPARE(cnc.appendKTabSheet(&parent, &plain)->objectName(), QStringLiteral("ktabsheet"));
    // A view the operate screen does not make is null, and its placement is skipped.
    QCOMPARE(cnc.appendReportView(&parent, nullptr), nullptr);

    // The line list: the editor's for an item with `editor` (none here), else 40 high, shown.
    KXmlItem editorItem;
    setItemAttributes(editorItem, {"editor=yes"});
    editorItem.parseAttributes();
    QCOMPARE(cnc.appendNCList(&parent, &editorItem), nullptr);
    QWidget *list = cnc.appendNCList(&parent, &plain);
    QCOMPARE(list->objectName(), QStringLiteral("nclist"));
    QCOMPARE(list->height(), 40);
    QVERIFY(!list->isHidden());
}

void TstZelViewFactoriesCore::cutchartView_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("made");
    QTest::newRow("1") << "1" << "cutcharts";
    QTest::newRow("2") << "2" << "cutcharts";
    QTest::newRow("3") << "3" << "cutcharts";
    QTest::newRow("0") << "0" << "cutchart";
    QTest::newRow("x") << "x" << "cutchart";
    QTest::newRow("no item") << QString() << "cutchart";
}

void TstZelViewFactoriesCore::cutchartView()
{
    QFETCH(QString, version);
    QFETCH(QString, made);
    PanelFixture f;
    FactoryPage work;
    f.screens->engine.setWorkView(&work);
    QWidget parent;
    KXmlItem item;
    setItemAttributes(item, {"version=" + version});
    item.parseAttributes();
    KXmlItem *given = version.isNull() ? nullptr : &item;
    QWidget *view = f.cnc->appendCutchartView(&parent, given);
    QCOMPARE(view->objectName(), made);
    QCOMPARE(made == "cutcharts" ? f.cnc->cutchartsPage : f.cnc->cutchartView.data(), view);
    if (!given) {
        QCOMPARE(view->size(), QSize(300, 60));
        QVERIFY(!view->isHidden());
    }
}


void TstZelViewFactoriesCore::fillViews()
{
    PanelFixture f;
    FactoryPage work;
    f.screens->engine.setWorkView(&work);
    f.addScreenItem({"type=glview", "widget-name=p", "position=10;20", "width=100", "height=50"});
    f.addScreenItem({"type=nclist", "where=p", "width=90"});
    f.addScreenItem({"type=dxf-open", "widget-name=p"});
    f.addScreenItem({"type=zelitems", "widget-name=p"});
    f.addScreenItem({"type=zelitems", "widget-name=p", "name=q"});
    f.addScreenItem({"type=toolsview", "widget-name=p"});
    int toolsMade = 0;
    ZelViewFactories::setFactory("toolsview", [&](QWidget *parent, QXmlStreamAttributes &,
                                                  KXmlItem *) {
        ++toolsMade;
        return new QWidget(parent);
    });

    QXmlStreamAttributes named;
    named.append(QStringLiteral("name"), QStringLiteral("p"));
    ZelItemsWidget panel(nullptr, named);
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    ZelViewFactories::setFactory("toolsview", nullptr);

    // The GL view with a position is in the flex layer; the line list, flex-only, is in
    // neither layer but carries the item's width; the tools view goes into the box layout and
    // takes the work screen's tools view away.
    QWidget *gl = work.page.findChild<QWidget *>(QStringLiteral("gl"));
    QVERIFY(gl);
    QCOMPARE(panel.flexList().size(), 1);
    QCOMPARE(panel.flexList().first().widget, gl);
    QWidget *list = work.page.findChild<QWidget *>(QStringLiteral("nclist"));
    QVERIFY(list);
    QCOMPARE(list->width(), 90);
    QCOMPARE(toolsMade, 1);
    QCOMPARE(panel.boxLayout->count(), 1);
    QCOMPARE(f.screens->container.toolsRemoved, 1);
    QCOMPARE(panel.ParentOf, 1);

    // A nested panel named after its own panel (here by its `widget-name`) would fill itself
    // without end; only "q" is built.
    QStringList nested;
    for (ZelItemsWidget *w : panel.findChildren<ZelItemsWidget *>())
        nested << w->name;
    QCOMPARE(nested, QStringList{"q"});

    // Without a tools view of its own the panel leaves the work screen's in place.
    ZelItemsWidget again(nullptr, named);
    QMetaObject::invokeMethod(again.fillTimer(), "timeout");
    QCOMPARE(f.screens->container.toolsRemoved, 1);

    // Without an operate screen the factories give nothing and nothing is placed.
    f.screens->engine.setWorkView(nullptr);
    ZelItemsWidget bare(nullptr, named);
    QMetaObject::invokeMethod(bare.fillTimer(), "timeout");
    QVERIFY(bare.flexList().isEmpty());
}

ZEL_TEST(TstZelViewFactoriesCore)
#include "tst_zelviewfactories_core.moc"
