// The tube CAD screen's nesting panel on a real tube 3D view (offscreen, no viewer): entries
// added from the view's tube, their copies laid out along the stock with the part distance,
// the used length on the label, the distance field's fallbacks, removal and the panel
// clearing the list when it goes.

#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/slabel.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/klineedit.h>
#include <tube/knestingview.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/widget3d.h>

#include <TopoDS_Iterator.hxx>

#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace
{

// The default project's round tube at `length`, built and its cut lines read back, on `w`
// (in nesting mode too, where the view itself shows no new tube).
void makeTube(Widget3D &w, double length, const QString &name)
{
    cad3d_properties_t root = cad3dNewProject();
    for (cad3d_propertes_item_t &item : root.list) {
        if (item.type == Cad3dParameter::tube_length)
            item.value = length;
        if (item.type == Cad3dParameter::tube_name)
            item.text_value = name;
    }
    w.parseTube(&root);
    w.createTubeShape();
    w.getWires();
}

// A panel on its own tube view, the panel made after the view and gone before it.
struct NestingRig {
    NestingRig() : view(new KNestingView(nullptr)) { view->tubeWidget = &widget; }
    ~NestingRig() { view.reset(); }
    Widget3D widget{nullptr};
    std::unique_ptr<KNestingView> view;
};

} // namespace

class TstKNestingView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoEntriesAlongTheStock();
    void emptyAndSingleEntry();
    void distanceFallbacks_data();
    void distanceFallbacks();
    void samePartTwiceAndRemoval();
    void entryWithoutViewPlacesNoCopy();
    void partWithoutExtentPlacesNoCopy();
    void panelGoneClearsTheList();
    void resizePlacesTheList();
    void picturesFound();

private:
    cad3d_settings_t savedSettings;
    step_cfg_t savedStep;
    TopoDS_Shape savedTube;
};

void TstKNestingView::init()
{
    savedSettings = cad3d_settings;
    savedStep = StepCfg;
    savedTube = TubeShape;
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.tube_pipe_orientation = 1;
    StepCfg = step_cfg_t();
    NestingList.clear();
}

void TstKNestingView::cleanup()
{
    NestingList.clear();
    cad3d_settings = savedSettings;
    StepCfg = savedStep;
    TubeShape = savedTube;
}

void TstKNestingView::twoEntriesAlongTheStock()
{
    NestingRig rig;
    KNestingView &view = *rig.view;
    makeTube(rig.widget, 20.0, QStringLiteral("rail"));
    view.slotAddPart();
    makeTube(rig.widget, 10.0, QStringLiteral("stub"));
    view.slotAddPart();
    QCOMPARE(NestingList.size(), 2);
    QCOMPARE(NestingList.at(0).filename, QStringLiteral("rail"));
    QCOMPARE(NestingList.at(0).nameLabel->text(), QStringLiteral("rail"));
    QCOMPARE(NestingList.at(1).filename, QStringLiteral("stub"));
    // Each entry keeps the solid of its moment: the rail's copy is 20 long, the view's now 10.
    QVERIFY(!NestingList.at(0).part->solid.IsSame(NestingList.at(1).part->solid));
    QVERIFY(NestingList.at(1).part->solid.IsSame(TubeShape));
    // The newest entry shown first, its name above its quantity.
    QCOMPARE(view.listLayout->itemAt(0)->layout(), NestingList.at(1).nameRow);
    QCOMPARE(view.listLayout->itemAt(1)->layout(), NestingList.at(1).qtyRow);
    QCOMPARE(view.listLayout->itemAt(2)->layout(), NestingList.at(0).nameRow);
    QCOMPARE(NestingList.at(0).qty, 0);

    NestingList[0].qtyBox->setValue(2);
    view.distanceEdit->setText(QStringLiteral("0.4"));
    view.slotRefreshNesting();
    QVERIFY(view.isNesting);
    QVERIFY(rig.widget.nestingMode);
    // 0 and 20 + 0.4; 40.8 after the rail, then 40.8 + 10 + 0.4 = 51.2.
    const cad3d_nesting_item_t &rail = NestingList.at(0);
    const cad3d_nesting_item_t &stub = NestingList.at(1);
    QCOMPARE(rail.qty, 2);
    QCOMPARE(rail.offsets.size(), 2);
    ZEL_COMPARE_NEAR_TOL(rail.offsets.at(0), 0.0, 1e-9);
    ZEL_COMPARE_NEAR_TOL(rail.offsets.at(1), 20.4, 1e-6);
    ZEL_COMPARE_NEAR_TOL(rail.xmax, 40.8, 1e-6);
    QCOMPARE(stub.qty, 1);
    QCOMPARE(stub.offsets.size(), 1);
    ZEL_COMPARE_NEAR_TOL(stub.offsets.at(0), 40.8, 1e-6);
    ZEL_COMPARE_NEAR_TOL(stub.xmax, 51.2, 1e-6);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("51.200\""));
    QCOMPARE(cad3d_settings.nesting_distance, 0.4);
    // The view draws the three copies in one compound.
    int copies = 0;
    for (TopoDS_Iterator it(rig.widget.tubeObject->Shape()); it.More(); it.Next())
        ++copies;
    QCOMPARE(copies, 3);
}

void TstKNestingView::emptyAndSingleEntry()
{
    NestingRig rig;
    KNestingView &view = *rig.view;
    view.distanceEdit->setText(QStringLiteral("1.5"));
    view.slotRefreshNesting();
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("0"));
    QVERIFY(view.isNesting);

    makeTube(rig.widget, 12.0, QStringLiteral("one"));
    view.slotAddPart();
    view.slotRefreshNesting();
    QCOMPARE(NestingList.at(0).offsets, QVector<double>{0.0});
    ZEL_COMPARE_NEAR_TOL(NestingList.at(0).xmax, 13.5, 1e-6);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("13.500\""));
}

void TstKNestingView::distanceFallbacks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("atRefresh");
    QTest::addColumn<double>("atHide");
    QTest::newRow("number") << QStringLiteral(" 2.5 ") << 2.5 << 2.5;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.4 << 7.0;
    QTest::newRow("decimal comma") << QStringLiteral("2,5") << 0.4 << 7.0;
    QTest::newRow("empty") << QString() << 0.4 << 7.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << 0.4 << 7.0;
}

void TstKNestingView::distanceFallbacks()
{
    QFETCH(QString, typed);
    QFETCH(double, atRefresh);
    QFETCH(double, atHide);
    NestingRig rig;
    KNestingView &view = *rig.view;
    makeTube(rig.widget, 10.0, QStringLiteral("part"));
    view.slotAddPart();

    cad3d_settings.nesting_distance = 7.0;
    view.show();
    QCOMPARE(view.distanceEdit->text(), QStringLiteral("7"));
    // Hidden: the typed distance is kept only when it reads as a number.
    view.distanceEdit->setText(typed);
    view.hide();
    QCOMPARE(cad3d_settings.nesting_distance, atHide);
    QVERIFY(!view.isNesting);

    cad3d_settings.nesting_distance = 7.0;
    view.distanceEdit->setText(typed);
    view.slotRefreshNesting();
    QCOMPARE(cad3d_settings.nesting_distance, atRefresh);
    if (atRefresh == 0.4)
        QCOMPARE(view.distanceEdit->text(), QStringLiteral("0.4"));
    ZEL_COMPARE_NEAR_TOL(NestingList.at(0).xmax, 10.0 + atRefresh, 1e-6);
}

void TstKNestingView::samePartTwiceAndRemoval()
{
    NestingRig rig;
    KNestingView &view = *rig.view;
    makeTube(rig.widget, 20.0, QStringLiteral("rail"));
    view.slotAddPart();
    view.slotAddPart();
    QCOMPARE(NestingList.size(), 2);
    QCOMPARE(NestingList.at(0).id, 2);
    QCOMPARE(NestingList.at(1).id, 3);
    QCOMPARE(view.deleteGroup.button(2), NestingList.at(0).deleteButton);
    // Two copies of the part, each the entry's own.
    QVERIFY(NestingList.at(0).part != NestingList.at(1).part);
    QVERIFY(NestingList.at(0).part != rig.widget.getTubePart());
    QVERIFY(NestingList.at(0).qtyBox != NestingList.at(1).qtyBox);
    QSpinBox *box = NestingList.at(1).qtyBox;
    QCOMPARE(box->minimum(), 1);
    QCOMPARE(box->maximum(), 20);
    QCOMPARE(box->value(), 1);
    box->setValue(25);
    QCOMPARE(box->value(), 20);
    box->setValue(0);
    QCOMPARE(box->value(), 1);

    view.distanceEdit->setText(QStringLiteral("0"));
    view.slotRefreshNesting();
    ZEL_COMPARE_NEAR_TOL(NestingList.at(1).xmax, 40.0, 1e-6);
    // A changed quantity counts from the next run on.
    NestingList[0].qtyBox->setValue(3);
    QCOMPARE(NestingList.at(0).qty, 1);
    ZEL_COMPARE_NEAR_TOL(NestingList.at(1).xmax, 40.0, 1e-6);
    view.slotRefreshNesting();
    QCOMPARE(NestingList.at(0).qty, 3);
    ZEL_COMPARE_NEAR_TOL(NestingList.at(1).xmax, 80.0, 1e-6);

    // The first entry's delete button: the second stays, its widgets and offsets with it.
    const QPointer<SLabel> goneName = NestingList.at(0).nameLabel;
    const QPointer<QSpinBox> goneBox = NestingList.at(0).qtyBox;
    QSpinBox *kept = NestingList.at(1).qtyBox;
    LogCapture log;
    NestingList.at(0).deleteButton->click();
    QVERIFY(log.contains(QStringLiteral("FOUND:: 2")));
    QCOMPARE(NestingList.size(), 1);
    QCOMPARE(NestingList.at(0).id, 3);
    QCOMPARE(NestingList.at(0).qtyBox, kept);
    ZEL_COMPARE_NEAR_TOL(NestingList.at(0).offsets.at(0), 60.0, 1e-6);
    QVERIFY(goneName.isNull());
    QVERIFY(goneBox.isNull());
    QVERIFY(!view.deleteGroup.button(2));
    QCOMPARE(view.listLayout->itemAt(0)->layout(), NestingList.at(0).nameRow);
    QCOMPARE(view.listLayout->itemAt(1)->layout(), NestingList.at(0).qtyRow);
    // Nesting mode left, the one part shown again, 0 inches until the next run.
    QVERIFY(!view.isNesting);
    QVERIFY(!rig.widget.nestingMode);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("0\""));
    QVERIFY(rig.widget.tubeObject->Shape().IsSame(TubeShape));

    // An id no entry has changes nothing; ids are not handed out again.
    view.removeNestingPart(2);
    QCOMPARE(NestingList.size(), 1);
    view.slotAddPart();
    QCOMPARE(NestingList.at(1).id, 4);
}

void TstKNestingView::entryWithoutViewPlacesNoCopy()
{
    // An entry added while the screen's view was away has no part and no name; the run places
    // no copy of it and goes on with the next entry.
    NestingRig rig;
    KNestingView &view = *rig.view;
    view.tubeWidget = nullptr;
    view.slotAddPart();
    QCOMPARE(NestingList.size(), 1);
    QVERIFY(!NestingList.at(0).part);
    QVERIFY(NestingList.at(0).filename.isEmpty());
    // No view: nesting mode on, nothing laid out.
    view.slotRefreshNesting();
    QVERIFY(view.isNesting);
    QVERIFY(NestingList.at(0).offsets.isEmpty());

    view.tubeWidget = &rig.widget;
    makeTube(rig.widget, 5.0, QStringLiteral("short"));
    view.slotAddPart();
    view.distanceEdit->setText(QStringLiteral("1"));
    view.slotRefreshNesting();
    QVERIFY(NestingList.at(0).offsets.isEmpty());
    ZEL_COMPARE_NEAR_TOL(NestingList.at(0).xmax, 0.0, 1e-9);
    QCOMPARE(NestingList.at(1).offsets, QVector<double>{0.0});
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("6.000\""));
}

void TstKNestingView::partWithoutExtentPlacesNoCopy()
{
    // A profile whose ends give no extent along the tube (a T profile) has no length to lay
    // out: its copies are not placed, and the next entry starts where the last one ended.
    NestingRig rig;
    KNestingView &view = *rig.view;
    makeTube(rig.widget, 10.0, QStringLiteral("tube"));
    view.slotAddPart();
    rig.widget.getTubePart()->tubeType = 5;
    view.slotAddPart();
    rig.widget.getTubePart()->tubeType = 0;
    view.slotAddPart();
    NestingList[1].qtyBox->setValue(2);
    view.distanceEdit->setText(QStringLiteral("0.5"));
    view.slotRefreshNesting();
    QCOMPARE(NestingList.at(1).qty, 2);
    QVERIFY(NestingList.at(1).offsets.isEmpty());
    ZEL_COMPARE_NEAR_TOL(NestingList.at(1).xmax, 10.5, 1e-6);
    QCOMPARE(NestingList.at(2).offsets.size(), 1);
    ZEL_COMPARE_NEAR_TOL(NestingList.at(2).offsets.at(0), 10.5, 1e-6);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("21.000\""));
}

void TstKNestingView::panelGoneClearsTheList()
{
    // The screen goes (a profile change) with its panel: the list keeps no entry pointing at
    // the panel's widgets, and the next screen's panel starts empty and works.
    Widget3D widget(nullptr);
    makeTube(widget, 8.0, QStringLiteral("part"));
    QPointer<QSpinBox> box;
    {
        auto *screen = new QWidget;
        auto *view = new KNestingView(screen);
        view->tubeWidget = &widget;
        view->slotAddPart();
        view->slotAddPart();
        box = NestingList.at(0).qtyBox;
        delete screen;
    }
    QVERIFY(box.isNull());
    QVERIFY(NestingList.isEmpty());

    KNestingView next(nullptr);
    next.tubeWidget = &widget;
    next.slotRefreshNesting();
    QCOMPARE(next.lengthLabel->text(), QStringLiteral("0"));
    next.removeNestingPart(2);
    next.slotAddPart();
    QCOMPARE(NestingList.size(), 1);
    QCOMPARE(NestingList.at(0).id, 2);
    next.slotRefreshNesting();
    QCOMPARE(next.lengthLabel->text(), QStringLiteral("8.400\""));
}

void TstKNestingView::resizePlacesTheList()
{
    KNestingView view(nullptr);
    view.resize(600, 1392);
    view.show();
    QTRY_COMPARE(view.scrollArea->geometry(), QRect(2, 100, 596, 1000));
}

void TstKNestingView::picturesFound()
{
    Q_INIT_RESOURCE(zelcnc);
    NestingRig rig;
    rig.view->slotAddPart();
    for (KSvgButton *button :
         {rig.view->addButton, rig.view->refreshButton, NestingList.at(0).deleteButton})
        QVERIFY2(button->normalPicture()->isValid(), qPrintable(button->getSkin()));
    QCOMPARE(NestingList.at(0).deleteButton->size(), QSize(26, 26));
}

ZEL_TEST(TstKNestingView)
#include "tst_knestingview.moc"
