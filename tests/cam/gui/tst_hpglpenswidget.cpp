// The pen/layer table of the drawing import on a real core object and the fixture profile,
// over import layers the test fills (a square on "CUT", a circle on "MARK", two open contours
// on "V"): the technology items by switch and their indices by prefix, the die-board rules,
// the rows stored per layer name and read back, the preview of the enabled layers and the
// origin, the V-knife and Knife-L180 contours with their side boxes and highlight, the camera
// layer, the rows' layout and the stored values that do not read.
#include "techrig.h"

#include "../partbuilders.h"

#include <cam/gui/cut_k45_t.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/gui/kdxftech.h>
#include <cam/gui/ktabdxfplasma.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/kxmlitem.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace pentable
{

// The order is the row order of the table: CUT is row 0, MARK row 1 and V row 2. Many checks use
// these numbers directly.
const QStringList Layers{"CUT", "MARK", "V"};

// addImportLayer() returns a layer that already belongs to the shared import layers, so filling it
// is enough for the table to find it by name.
KImportLayer *layerOf(const QString &name, std::initializer_list<KImportPart *> parts)
{
    KImportLayer *layer = addImportLayer();
    layer->name = name;
    for (KImportPart *p : parts)
        layer->appendContour(p, 0);
    return layer;
}

KImportPart *openPath(std::initializer_list<KImport2D *> segments)
{
    // Segments keep the order given and the part stays open: nothing here sets its closed flag,
    // even if the last end meets the first start. fillDrawing() sets it for the circle.
    auto *p = new KImportPart(1, QStringLiteral("0"));
    for (KImport2D *s : segments)
        p->appendCmd(s);
    return p;
}

// A counter-clockwise arc about (cx, cy) from a0 to a1 degrees.
KImport2D *arcAbout(int kind, double cx, double cy, double r, double a0, double a1)
{
    // arcOf() gives the arc about the origin, so both ends are shifted and the centre is set
    // outright. About (5, 30) with radius 4, the 45 degree start lands near (7.83, 32.83).
    KImport2D *arc = arcOf(kind, r, a0, a1);
    arc->start.x += cx;
    arc->start.y += cy;
    arc->end.x += cx;
    arc->end.y += cy;
    arc->center = X3Point(cx, cy, 0);
    return arc;
}

// The square (10, 20) .. (30, 40) on "CUT"; on "MARK" a circle about (5, 30) of radius 4 made
// of two arcs from 45 to 225 and from 225 to 405 degrees, so its leftmost (1, 30) and lowest
// (5, 26) points are no arc ends; on "V" an open line (20, 50) .. (40, 50) followed by a
// counter-clockwise arc to (40, 60) about (40, 55), which the part keeps as two arcs split at
// (45, 55), and an open line (20, 60) .. (40, 70).
void fillDrawing()
{
    // Clearing first makes the result the same on each call, so origin() can restore the drawing
    // after emptying it.
    clearImportLayers();
    layerOf("CUT", {polygonOf({{10, 20}, {30, 20}, {30, 40}, {10, 40}})});
    auto *circle = openPath({arcAbout(KImport2D::ArcCounterClockwise, 5, 30, 4, 45, 225),
                             arcAbout(KImport2D::ArcCounterClockwise, 5, 30, 4, 225, 405)});
    // The two arcs meet at 45 and 405 degrees, but the part does not work out by itself that it is
    // closed.
    circle->closed = true;
    layerOf("MARK", {circle});
    KImport2D *arc = new KImport2D(KImport2D::ArcCounterClockwise);
    arc->start = X3Point(40, 50, 0);
    arc->end = X3Point(40, 60, 0);
    arc->center = X3Point(40, 55, 0);
    // Must equal the distance from the centre (40, 55) to both ends (40, 50) and (40, 60), which
    // is 5.
    arc->rx = arc->ry = 5;
    layerOf("V", {openPath({lineOf(20, 50, 40, 50), arc}), openPath({lineOf(20, 60, 40, 70)})});
}

// The table with its preview and side selection on the rig's core object.
struct PenTable {
    // The table is given plain pointers to the view and the side selection, so both are made
    // first. Without sides it gets a null pointer.
    explicit PenTable(bool withSides = true)
        : sides(withSides ? new K45SideSelection : nullptr),
          table(new HPGLPensWidget(nullptr, &view, sides.get()))
    {
        view.resize(400, 300);
    }
    // The table goes first because it holds pointers to the view and the side selection.
    ~PenTable() { table.reset(); }
    // Gives -1 for a name that has no row. setTechnology() uses the result as an index without
    // checking it, so the name passed there must be in the table.
    int row(const QString &name) const { return table->layerNames.indexOf(name); }
    // Chooses the first item with the prefix by changing the current index, as a user would, so
    // the table's own reaction follows and contours and side boxes are rebuilt. QFAIL leaves only
    // this helper: the test is marked as failed but carries on.
    void setTechnology(const QString &name, const QString &prefix)
    {
        KomboBox *box = table->techBoxes.at(row(name));
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(prefix)) {
                box->setCurrentIndex(i);
                return;
            }
        QFAIL(qPrintable("no item " + prefix));
    }
    // Three characters are enough to tell the items apart. Items without a blank after the bracket
    // show the next letter, so "U)Multi Pass" appears as "U)M".
    QStringList prefixes(int r = 0) const
    {
        QStringList list;
        KomboBox *box = table->techBoxes.at(r);
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i).left(3);
        return list;
    }
    int highlighted() const
    {
        // No highlight list and an empty one both count as 0.
        return view.highlightRecords() ? view.highlightRecords()->size() : 0;
    }
    // The lines and arcs the view draws.
    QList<const Show2DCmd *> drawn() const
    {
        // Only the low 12 bits of a record's code tell its kind, 90 for a line and 91 for an arc;
        // the higher bits are masked off before comparing.
        QList<const Show2DCmd *> moves;
        if (const QList<Show2DCmd *> *records = view.shownRecords())
            for (const Show2DCmd *rec : *records)
                if ((rec->code & 0xfff) == 90 || (rec->code & 0xfff) == 91)
                    moves << rec;
        return moves;
    }
    int moves() const { return drawn().size(); }
    // Every end of what the view draws lies inside the box.
    bool viewWithin(const QRectF &box) const
    {
        // Looks at the end points only, so an arc that bulges out between its ends is not noticed.
        // QRectF's bottom is simply the larger y here, as drawing coordinates grow upwards. The
        // 1e-6 absorbs rounding.
        for (const Show2DCmd *rec : drawn())
            for (const QPointF &p : {QPointF(rec->x0, rec->y0), QPointF(rec->x1, rec->y1)})
                if (p.x() < box.left() - 1e-6 || p.x() > box.right() + 1e-6 ||
                    p.y() < box.top() - 1e-6 || p.y() > box.bottom() + 1e-6)
                    return false;
        return true;
    }

    // The order of these three members matters: they are built from top to bottom, and the table's
    // constructor needs the other two.
    NCView view{nullptr, QStringLiteral("pens")};
    std::unique_ptr<K45SideSelection> sides;
    std::unique_ptr<HPGLPensWidget> table;
};

QString layerItemAttribute(TestCore &core, const QString &label, const QString &attribute)
{
    // Searches by label, since an item's number depends only on its place in the table. Numbers
    // without an item are skipped. An item without the attribute gives an empty text, which
    // differs from "<no item>".
    for (int n = 0; n < 200; ++n)
        if (KXmlItem *item = core.getItem(ZelCNC::dxfLayerItemName(n)))
            if (item->attribute("label") == label)
                return item->attribute(attribute);
    return QStringLiteral("<no item>");
}

QByteArray storedLayer(int n, const QByteArray &attributes)
{
    // The attributes go in as they are, so callers pass them already written as XML, quotes
    // included.
    return "<text-value name=\"" + ZelCNC::dxfLayerItemName(n).toLatin1() + "\" " + attributes +
           ">-</text-value>\n";
}

} // namespace pentable

using namespace pentable;

class TstHPGLPensWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this before every test function and every data row, so a test may empty or replace
    // the drawing without affecting the next one.
    void init() { fillDrawing(); }
    // The layers and the move list the last preview was made from go with the test.
    void cleanup()
    {
        clearImportLayers();
        // Clearing the list drops only the pointers, so the records are deleted first.
        qDeleteAll(PreviewList);
        PreviewList.clear();
    }
    void technologies_data();
    void technologies();
    void technologyByPrefix();
    void dieBoard();
    void roundTrip();
    void storedOddValues();
    void preview();
    void origin();
    void contours();
    void knifeL180WithoutSwitch();
    void storedSides();
    void highlight();
    void highlightNumbers();
    void camera();
    void generatorInputs();
    void layout();
};

void TstHPGLPensWidget::technologies_data()
{
    // Positions in TechSwitches: 0 single-pass, 1 multi-pass, 5 laser, 6 plasma, 7 knife,
    // 10 V-knife.
    QTest::addColumn<QVector<int>>("on");
    // The expected items in order. That order is fixed by the technologies and not by the
    // switches, which is why one row lists its switches as 5, 10, 0, 1 and still expects U, V, K,
    // P, T.
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("plasma and knife")
        << QVector<int>{6, 7} << QStringList{"A) ", "B) ", "C) ", "E) ", "H) ", "P) "};
    // The camera has no switch among these and is offered even when all of them are off.
    QTest::newRow("none: the camera only") << QVector<int>{} << QStringList{"P) "};
    QTest::newRow("spindles, V-knife, laser")
        << QVector<int>{5, 10, 0, 1} << QStringList{"U)M", "V)1", "K) ", "P) ", "T) "};
    // Filled from the size of TechSwitches so that a switch added there is turned on here too; its
    // item would then show up as a difference in the expected list. Counted from 0, this full list
    // also gives the indices technologyByPrefix() expects: U) is 3, H) 9, K) 10, P) 15 and T) 19.
    QVector<int> all;
    for (int i = 0; i < int(std::size(TechSwitches)); ++i)
        all << i;
    QTest::newRow("all") << all << QStringList{"A) ", "B) ", "C) ", "U)M", "V)1", "D) ", "E) ",
                                               "F) ", "G) ", "H) ", "K) ", "L) ", "M) ", "N) ",
                                               "O) ", "P) ", "Q) ", "R) ", "S) ", "T) "};
}

void TstHPGLPensWidget::technologies()
{
    QFETCH(QVector<int>, on);
    QFETCH(QStringList, prefixes);
    // With false the rig starts with the technology switches off, so only those of the data row
    // are on.
    TechRig rig(QByteArray(), false);
    // The switches are set before the table exists, since its items are chosen from them.
    for (int i : on)
        rig.core.get()->*TechSwitches[i] = true;
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    QCOMPARE(t.prefixes(), prefixes);
    // Every row offers the same items, starting on the first.
    QCOMPARE(t.table->techBoxes.at(2)->count(), prefixes.size());
    QCOMPARE(t.table->techBoxes.at(2)->currentIndex(), 0);
    if (on.contains(6)) {
        // The names list follows the offered items, so index 2 is the gas entry only because A)
        // and B) are offered ahead of it.
        QCOMPARE(t.table->techNames.at(0), QString("A) Plasma/Laser M71/M74"));
        QCOMPARE(t.table->techNames.at(2), QString("C) Gas M20/M21"));
    }
    // Without plasma the spindle items move to the front, which shows that an index in the offered
    // list says nothing about the technology; the prefix does.
    if (on.contains(1) && !on.contains(6))
        QCOMPARE(t.table->techNames.at(0), QString("U)Multi Pass Cutting M03/M05"));
}

void TstHPGLPensWidget::technologyByPrefix()
{
    TechRig rig{QByteArray()};
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    t.setTechnology("V", "K)");
    // The result is the technology's place in the full list of twenty, not its position in the
    // box. Generator code that takes the number can thus rely on it whatever the switches are.
    QCOMPARE(t.table->getDxfTechnology("V"), 10);
    t.setTechnology("V", "H)");
    QCOMPARE(t.table->getDxfTechnology("V"), 9);
    t.setTechnology("V", "P)");
    QCOMPARE(t.table->getDxfTechnology("V"), 15);
    t.setTechnology("V", "U)");
    QCOMPARE(t.table->getDxfTechnology("V"), 3);
    t.setTechnology("V", "T)");
    QCOMPARE(t.table->getDxfTechnology("V"), 19);

    // A name no row has: index 0, an empty tool, the caller's flags as they were.
    QCOMPARE(t.table->getDxfTechnology("NONE"), 0);
    // Both flags start as true to show that an unknown name leaves them untouched; a reset to
    // false would be noticed.
    bool direction = true, doublePass = true;
    QCOMPARE(t.table->getTool("NONE", direction, doublePass), QString());
    QVERIFY(direction && doublePass);

    t.table->toolBoxes.at(2)->setCurrentIndex(31);
    t.table->dirBoxes.at(2)->setChecked(true);
    // The flags start opposite to the boxes of the row, so both have to be written: direction goes
    // from false to true, doublePass from true to false.
    direction = false;
    doublePass = true;
    QCOMPARE(t.table->getTool("V", direction, doublePass), QString("T31"));
    QVERIFY(direction);
    QVERIFY(!doublePass);
    // T0 to T31, so the box index is the tool number. With the die board on it is not: there index
    // 1 gives T2.
    QCOMPARE(t.table->toolBoxes.at(0)->count(), 32);
    QCOMPARE(t.table->toolBoxes.at(0)->itemText(0), QString("T0"));

    // The generator's feeds follow the technology's knife page.
    rig.tech().knife_feed = 100;
    // Each page gets numbers of its own, so a feed taken from the wrong page shows at once.
    rig.tech().knife45_feed = 450;
    rig.tech().knife45_feed_z = 45;
    rig.tech().knife45_height = -2;
    rig.tech().hknife_feed = 700;
    // Index 10, the V-knife, takes feed, Z feed and height from the knife45 fields, 7 takes
    // hknife_feed, and 15 takes knife_feed.
    t.table->setTechnologyFeed(10);
    QCOMPARE(t.table->techIndex, 10);
    QCOMPARE(t.table->techFeed, 450.0);
    QCOMPARE(t.table->techFeedZ, 45.0);
    QCOMPARE(t.table->techHeight, -2.0);
    t.table->setTechnologyFeed(7);
    QCOMPARE(t.table->techFeed, 700.0);
    t.table->setTechnologyFeed(15);
    QCOMPARE(t.table->techFeed, 100.0);
}

void TstHPGLPensWidget::dieBoard()
{
    TechRig rig{QByteArray()};
    // Switches the whole table to another kind of row, so it must be set before the table is made.
    rig.core->laser_die_board = 1;
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    // The list still has one entry per row, though each is null. Row numbers stay valid as an
    // index, but code must test the pointer before using it.
    QCOMPARE(t.table->techBoxes, QList<KomboBox *>({nullptr, nullptr, nullptr}));
    for (const QString &name : Layers)
        QCOMPARE(t.table->getDxfTechnology(name), 19);
    // With the die board on even an unknown name gives 19, where the ordinary table gives 0: the
    // rows are not consulted at all.
    QCOMPARE(t.table->getDxfTechnology("NONE"), 19);
    KomboBox *tool = t.table->toolBoxes.at(1);
    QStringList rules;
    for (int i = 0; i < tool->count(); ++i)
        rules << tool->itemText(i);
    QCOMPARE(rules, QStringList(
                        {"SAMPLE", "1.5 PT", "2 PT", "3 PT", "4 PT", "5 PT", "MARKING", "BORDER"}));
    bool direction = false, doublePass = false;
    // The tool number is the index plus one: 1 gives T2, 6 gives T7 and 7 gives T8. getTool() also
    // leaves the number in dieBoardTool, so asking for a tool changes the table's state.
    tool->setCurrentIndex(1);
    QCOMPARE(t.table->getTool("MARK", direction, doublePass), QString("T2"));
    QCOMPARE(t.table->dieBoardTool, 2);
    tool->setCurrentIndex(6);
    QCOMPARE(t.table->getTool("MARK", direction, doublePass), QString("T7"));
    QCOMPARE(t.table->dieBoardTool, 7);
    tool->setCurrentIndex(7);
    QCOMPARE(t.table->getTool("MARK", direction, doublePass), QString("T8"));

    // The layer switch gives the rows priorities, the header no caption for them.
    QVERIFY(t.table->priorityBoxes.at(0));
    QStringList captions;
    for (SLabel *label : t.table->headerLabels)
        captions << label->text();
    QCOMPARE(captions, QStringList({"Enable", "Dir.", "Double Pass"}));

    t.table->accept();
    // There is no technology box to read, so the text is stored empty. The tool is stored as the
    // box index 7, not as the T8 that getTool() gives for it.
    QCOMPARE(layerItemAttribute(*rig.core, "MARK", "technology"), QString());
    QCOMPARE(layerItemAttribute(*rig.core, "MARK", "tool"), QString("7"));
}

void TstHPGLPensWidget::roundTrip()
{
    TechRig rig{QByteArray()};
    // Shows the option fields; the scale and offset edits checked below exist only then.
    rig.core->hide_dxf_options = false;
    {
        // The inner block destroys the first table before the second is made, so the second can
        // learn the rows only from the core object and its profile.
        PenTable t;
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        QVERIFY(t.table->scaleEdit && t.table->offsetXEdit && t.table->offsetYEdit);
        t.table->enableBoxes.at(0)->setChecked(false);
        t.table->priorityBoxes.at(0)->setCurrentIndex(3);
        t.setTechnology("CUT", "E)");
        t.table->toolBoxes.at(0)->setCurrentIndex(5);
        t.setTechnology("MARK", "P)");
        t.setTechnology("V", "K)");
        t.table->toolBoxes.at(2)->setCurrentIndex(2);
        t.table->dirBoxes.at(2)->setChecked(true);
        t.table->doublePassBoxes.at(2)->setChecked(true);
        // Choosing the V-knife for V has already built its contours: one box for each of the
        // layer's two open paths.
        QCOMPARE(t.sides->sides45.size(), 2);
        // Clicked as a user would, so the table hears of it; the state returns below as the
        // leading 1 of "1;0;".
        t.sides->sides45.at(0)->click();
        t.table->scaleEdit->setText("2");
        t.table->offsetXEdit->setText("1.5");
        t.table->offsetYEdit->setText("-3");
        // Writes the rows, the fields and the side states to the profile in one go; until then
        // only the widgets hold them.
        t.table->accept();
    }
    QCOMPARE(layerItemAttribute(*rig.core, "CUT", "enable"), QString("0"));
    QCOMPARE(layerItemAttribute(*rig.core, "CUT", "priority"), QString("3"));
    QCOMPARE(layerItemAttribute(*rig.core, "CUT", "technology"), QString("E) Knife"));
    QCOMPARE(layerItemAttribute(*rig.core, "CUT", "tool"), QString("5"));
    // The direction is stored as a sign, "+" for a checked box and "-" otherwise, while the double
    // pass is stored as 1 or 0.
    QCOMPARE(layerItemAttribute(*rig.core, "CUT", "k45-direction"), QString("-"));
    QCOMPARE(layerItemAttribute(*rig.core, "V", "enable"), QString("1"));
    QCOMPARE(layerItemAttribute(*rig.core, "V", "technology"), QString("K) V-Knife"));
    QCOMPARE(layerItemAttribute(*rig.core, "V", "tool"), QString("2"));
    QCOMPARE(layerItemAttribute(*rig.core, "V", "k45-direction"), QString("+"));
    QCOMPARE(layerItemAttribute(*rig.core, "V", "k45-doublepass"), QString("1"));
    QCOMPARE(layerItemAttribute(*rig.core, "MARK", "k45-doublepass"), QString("0"));
    // The layer items are numbered from 000 in table order.
    QCOMPARE(rig.core->getItem("cnc-hpgl-layers-cfg-000")->attribute("label"), QString("CUT"));
    QCOMPARE(rig.core->getItem("cnc-hpgl-layers-cfg-002")->attribute("label"), QString("V"));

    QCOMPARE(rig.attribute("scale"), QString("2"));
    QCOMPARE(rig.attribute("offset-x"), QString("1.5"));
    QCOMPARE(rig.attribute("offset-y"), QString("-3"));
    QCOMPARE(rig.core->hpgl_scale, 2.0);
    QCOMPARE(rig.core->hpgl_offset_x, 1.5);
    QCOMPARE(rig.core->hpgl_offset_y, -3.0);
    QCOMPARE(rig.attribute("dxf-z-ignore"), QString("yes"));
    // One entry per V-knife contour in selection order, each followed by a semicolon. No layer
    // uses Knife-L180, so "k180-sides" stays empty.
    QCOMPARE(rig.attribute("k45-sides"), QString("1;0;"));
    QCOMPARE(rig.attribute("k180-sides"), QString());
    // The attribute "tech" carries the same text as "k180-sides". Both are empty here;
    // knifeL180WithoutSwitch() checks them with a filled value.
    QCOMPARE(rig.attribute("tech"), rig.attribute("k180-sides"));
    QCOMPARE(rig.core->getItemValue("cnc-interface-hpgl-import"), 0.0);

    // A new table on the same profile shows the same rows.
    rig.core->dxf_layer_table.clear();
    {
        PenTable t;
        // The fields are filled by the constructor, whereas the rows below need updateCDR(), which
        // brings the layer names.
        QCOMPARE(t.table->scaleEdit->text(), QString("2"));
        QCOMPARE(t.table->offsetYEdit->text(), QString("-3"));
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        QVERIFY(!t.table->enableBoxes.at(0)->isChecked());
        QCOMPARE(t.table->priorityBoxes.at(0)->currentIndex(), 3);
        QCOMPARE(t.table->techBoxes.at(0)->currentText(), QString("E) Knife"));
        QCOMPARE(t.table->toolBoxes.at(0)->currentIndex(), 5);
        QCOMPARE(t.table->techBoxes.at(1)->currentText(), QString("P) Camera"));
        QCOMPARE(t.table->techBoxes.at(2)->currentText(), QString("K) V-Knife"));
        QVERIFY(t.table->dirBoxes.at(2)->isChecked());
        QVERIFY(t.table->doublePassBoxes.at(2)->isChecked());
        QVERIFY(!t.table->dirBoxes.at(0)->isChecked());
        QCOMPARE(t.sides->sides45.size(), 2);
        QVERIFY(t.sides->sides45.at(0)->isChecked());
        QVERIFY(!t.sides->sides45.at(1)->isChecked());

        // No V-knife layer left: "k45-sides" is stored empty.
        t.setTechnology("V", "E)");
        t.table->accept();
        QCOMPARE(rig.attribute("k45-sides"), QString());
    }
}

void TstHPGLPensWidget::storedOddValues()
{
    // Each of the first three items breaks a different rule: values that are no integers, values
    // past the end of their box, and a negative priority beside good ones. One bad attribute must
    // not spoil the others of its row, so tool 3 of "V" still counts.
    QByteArray items = storedLayer(0, "label=\"CUT\" enable=\"yes\" tool=\"x\" priority=\"2.5\" "
                                      "technology=\"Z) Gone\" k45-direction=\"plus\"") +
                       storedLayer(1, "label=\"MARK\" enable=\"1\" tool=\"40\" priority=\"9\" "
                                      "technology=\"E) Knife\" k45-doublepass=\"yes\"") +
                       storedLayer(2, "label=\"V\" enable=\"7\" tool=\"3\" priority=\"-1\" "
                                      "technology=\"K) V-Knife\" k45-doublepass=\"1\"") +
                       storedLayer(199, "label=\"L199\" enable=\"1\" tool=\"1\"") +
                       "<text-value name=\"cnc-hpgl-layers-cfg-200\" label=\"L200\">-</text-value>"
                       "<value name=\"cnc-interface-hpgl-import\" scale=\"1.25\" "
                       "offset-x=\"4\">0</value>";
    TechRig rig(items);
    rig.core->hide_dxf_options = false;
    // The core object's value is set to match the profile, so that both can be checked for staying
    // unchanged after the unreadable entries.
    rig.core->hpgl_scale = 1.25;
    PenTable t;
    // The last name has no stored item. It contains markup and the semicolon that separates the
    // side states, to show that a layer name passes through untouched.
    const QStringList names{"CUT", "MARK", "V", "<b>x</b>;y"};
    t.table->updateCDR(names, "/drawing.dxf", 1);
    // Not integers: 0; an unknown technology: the first item.
    QVERIFY(!t.table->enableBoxes.at(0)->isChecked());
    QCOMPARE(t.table->toolBoxes.at(0)->currentIndex(), 0);
    QCOMPARE(t.table->priorityBoxes.at(0)->currentIndex(), 0);
    QCOMPARE(t.table->techBoxes.at(0)->currentIndex(), 0);
    QVERIFY(!t.table->dirBoxes.at(0)->isChecked());
    // Out of range: the first items; "yes" is no double pass.
    QVERIFY(t.table->enableBoxes.at(1)->isChecked());
    // The boxes hold fewer entries than the stored 9 and 40, tools ending at 31, so both fall back
    // to index 0 and not to the last entry.
    QCOMPARE(t.table->priorityBoxes.at(1)->currentIndex(), 0);
    QCOMPARE(t.table->toolBoxes.at(1)->currentIndex(), 0);
    QVERIFY(!t.table->doublePassBoxes.at(1)->isChecked());
    QCOMPARE(t.table->priorityBoxes.at(2)->currentIndex(), 0);
    QCOMPARE(t.table->toolBoxes.at(2)->currentIndex(), 3);
    QVERIFY(t.table->doublePassBoxes.at(2)->isChecked());
    // At most 200 stored layers: 000 to 199.
    QStringList labels;
    for (const dxf_layer_cfg_t &e : rig.core->dxf_layer_table)
        labels << e.label;
    QVERIFY(labels.contains("L199"));
    QVERIFY(!labels.contains("L200"));
    // A name with markup is shown as it is.
    SLabel *odd = t.table->layerLabels.at(3);
    // Layer names come from the drawing; as rich text, "<b>x</b>" would be shown as a bold x and
    // the real name could not be seen.
    QCOMPARE(odd->textFormat(), Qt::PlainText);
    QCOMPARE(odd->text(), QString("<b>x</b>;y"));

    // Fields that do not read change neither the core object nor the profile.
    t.table->scaleEdit->setText("abc");
    t.table->offsetXEdit->setText("");
    t.table->offsetYEdit->setText("1e999");
    // fillVars() takes the fields into the core object and accept() stores them in the profile, so
    // both paths are tried with the same bad texts.
    t.table->fillVars();
    t.table->accept();
    QCOMPARE(rig.core->hpgl_scale, 1.25);
    QCOMPARE(rig.attribute("scale"), QString("1.25"));
    QCOMPARE(rig.attribute("offset-x"), QString("4"));
    // No offset-y was stored at the start, and the unreadable field must not create one.
    QCOMPARE(rig.attribute("offset-y"), QString());
    QCOMPARE(layerItemAttribute(*rig.core, "<b>x</b>;y", "label"), QString("<b>x</b>;y"));
}

void TstHPGLPensWidget::preview()
{
    TechRig rig{QByteArray()};
    PenTable t;
    // No layers: no rows, an empty preview and no highlight.
    t.table->updateCDR({}, "/drawing.dxf", 1);
    QVERIFY(t.table->enableBoxes.isEmpty());
    QCOMPARE(t.moves(), 0);
    QCOMPARE(t.highlighted(), 0);

    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    QCOMPARE(t.table->drawingFile, QString("/drawing.dxf"));
    QCOMPARE(t.table->fileKind, 1);
    QVERIFY(t.moves() > 0);
    t.setTechnology("V", "K)");
    t.sides->hl_all();
    // Both contours of "V" are highlighted: the line with its arc split in two makes three
    // records, the single line a fourth.
    QCOMPARE(t.highlighted(), 4);

    // All unchecked: the preview emptied and the highlight gone.
    for (QCheckBox *box : t.table->enableBoxes)
        box->click();
    // click() sends the signal a user's click would, so the preview is rebuilt after each box; the
    // last one leaves nothing to draw.
    QCOMPARE(t.moves(), 0);
    QCOMPARE(t.highlighted(), 0);
    QVERIFY(t.table->k45Cuts.isEmpty());

    // One checked: only its layer, fitted into the view.
    t.table->enableBoxes.at(0)->click();
    // The four sides of the square on "CUT". The V layer is off, so its highlight does not come
    // back.
    QCOMPARE(t.moves(), 4);
    QVERIFY(t.viewWithin(QRectF(10, 20, 20, 20)));
    QCOMPARE(t.highlighted(), 0);
    // Turns "CUT" off again, so that the next check sees only the circle on "MARK".
    t.table->enableBoxes.at(0)->click();
    t.table->enableBoxes.at(1)->click();
    QVERIFY(t.moves() >= 2);
    // The circle about (5, 30) with radius 4 spans X 1 to 9 and Y 26 to 34. Any line of the square
    // left behind would fall outside this box.
    QVERIFY(t.viewWithin(QRectF(1, 26, 8, 8)));
}

void TstHPGLPensWidget::origin()
{
    TechRig rig{QByteArray()};
    // With 0 updateOrigin() measures the drawing and returns true; with 1, further down, it
    // returns false and leaves the origin alone.
    rig.core->dxf_origin = 0;
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    // All layers, enabled or not; the circle by its extreme points.
    for (QCheckBox *box : t.table->enableBoxes)
        box->click();
    QVERIFY(t.table->updateOrigin());
    // The smallest X comes from the circle, 5 - 4 = 1, and the smallest Y from the square, 20.
    // Taking only the ends of the arcs would give about 2.17 for X, so the extreme points in
    // between must count.
    QCOMPARE(t.table->originX, 1.0);
    QCOMPARE(t.table->originY, 20.0);
    // Measuring sets the technology index as a side effect, so a caller that needs its own index
    // has to set it afterwards.
    QCOMPARE(t.table->techIndex, 4);

    // No lines or arcs: nothing measured.
    clearImportLayers();
    QVERIFY(t.table->updateOrigin());
    // 1e20 is the value the search for the smallest coordinate starts from. The call still returns
    // true, so a caller cannot tell an empty drawing by the result.
    QCOMPARE(t.table->originX, 1e20);
    QCOMPARE(t.table->originY, 1e20);

    fillDrawing();
    rig.core->dxf_origin = 1;
    // Marker values that no measurement of this drawing gives, so an unchanged origin is certain
    // to be untouched.
    t.table->originX = 7;
    t.table->originY = 8;
    QVERIFY(!t.table->updateOrigin());
    QCOMPARE(t.table->originX, 7.0);
    QCOMPARE(t.table->originY, 8.0);
}

void TstHPGLPensWidget::contours()
{
    TechRig rig{QByteArray()};
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    // Rows start on the first technology, which is no V-knife, so no contours are collected yet.
    QVERIFY(t.table->k45Cuts.isEmpty());
    t.setTechnology("V", "K)");
    QCOMPARE(t.table->k45Layers, QStringList{"V"});
    QVERIFY(t.table->k180Layers.isEmpty());
    QCOMPARE(t.table->k45Cuts.size(), 2);
    // Good only until a box of the table changes: contours are then made anew, and this pointer
    // must not be used afterwards.
    const cut_k45_t *first = t.table->k45Cuts.at(0);
    // The line plus the arc, which the part has split at (45, 55), make three segments in the
    // order they are drawn.
    QCOMPARE(first->segments.size(), 3);
    QCOMPARE(first->segments.at(0)->action, int(KImport2D::Line));
    QCOMPARE(first->segments.at(1)->action, int(KImport2D::ArcCounterClockwise));
    QCOMPARE(first->segments.at(2)->action, int(KImport2D::ArcCounterClockwise));
    // Every contour remembers the technology index and the row it came from; the direction is that
    // of the row's Dir. box at the time it was built.
    QCOMPARE(first->rowTechnology, 10);
    QCOMPARE(first->row, 2);
    QVERIFY(!first->direction);
    QCOMPARE(t.table->k45Cuts.at(1)->segments.size(), 1);
    // The side selection: two numbered lines.
    QCOMPARE(t.sides->sides45.size(), 2);
    // Numbers start at 1 and follow the contours; they are the same numbers the user sees at the
    // highlighted path.
    QCOMPARE(t.sides->numbers45.at(0)->text(), QString("1"));
    QCOMPARE(t.sides->numbers45.at(1)->text(), QString("2"));
    QVERIFY(t.sides->sides180.isEmpty());

    // The Dir. box makes new records with its state.
    t.table->dirBoxes.at(2)->setChecked(true);
    QCOMPARE(t.table->k45Cuts.size(), 2);
    QVERIFY(t.table->k45Cuts.at(0)->direction && t.table->k45Cuts.at(1)->direction);

    // A disabled row has no contours; the selection hides without any.
    t.table->enableBoxes.at(2)->click();
    QVERIFY(t.table->k45Cuts.isEmpty());
    QVERIFY(t.sides->sides45.isEmpty());
    QVERIFY(t.sides->isHidden());

    // A Knife-L180 row's contours come after the V-knife ones in the selection.
    t.table->enableBoxes.at(2)->click();
    // "CUT" is row 0, ahead of "V" in row 2, yet its contour gets number 3: numbering goes through
    // the V-knife contours first and not by rows.
    t.setTechnology("CUT", "H)");
    QCOMPARE(t.table->k180Layers, QStringList{"CUT"});
    QCOMPARE(t.table->k180Cuts.size(), 1);
    // A closed part counts as one contour with all its sides, four for the square.
    QCOMPARE(t.table->k180Cuts.at(0)->segments.size(), 4);
    QCOMPARE(t.table->k180Cuts.at(0)->rowTechnology, 9);
    QCOMPARE(t.sides->numbers180.at(0)->text(), QString("3"));
}

void TstHPGLPensWidget::knifeL180WithoutSwitch()
{
    TechRig rig{QByteArray()};
    // Removes the V-knife item together with the Dir. and Double Pass boxes; the Knife-L180 item
    // does not depend on it.
    rig.core->dxf_knife45 = false;
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    // The boxes are null, not hidden, so code that reads a row's direction has to check for them;
    // the contours below then count as not reversed.
    QCOMPARE(t.table->dirBoxes.at(2), nullptr);
    QCOMPARE(t.table->doublePassBoxes.at(2), nullptr);
    QVERIFY(!t.prefixes().contains("K) "));
    t.setTechnology("V", "H)");
    QCOMPARE(t.table->k180Cuts.size(), 2);
    for (const cut_k45_t *cut : t.table->k180Cuts)
        QVERIFY(!cut->direction);
    QCOMPARE(t.sides->sides180.size(), 2);
    QCOMPARE(t.sides->numbers180.at(0)->text(), QString("1"));
    // The flags start true and must come back false. For a row that exists but has no boxes they
    // are cleared, unlike for an unknown name, which leaves them alone.
    bool direction = true, doublePass = true;
    t.table->getTool("V", direction, doublePass);
    QVERIFY(!direction && !doublePass);
    t.table->accept();
    // Without a box the direction is stored as unchecked, "-".
    QCOMPARE(layerItemAttribute(*rig.core, "V", "k45-direction"), QString("-"));
    // One state for each of the two contours on "V", none checked. "tech" repeats the text, while
    // the V-knife list stays empty.
    QCOMPARE(rig.attribute("k180-sides"), QString("0;0;"));
    QCOMPARE(rig.attribute("tech"), QString("0;0;"));
    QCOMPARE(rig.attribute("k45-sides"), QString());
}

void TstHPGLPensWidget::storedSides()
{
    {
        TechRig rig("<value name=\"cnc-interface-hpgl-import\" k45-sides=\"1;0;\">0</value>");
        PenTable t;
        // Split already by the constructor, the empty piece after the last semicolon dropped; the
        // contours that use the states come later.
        QCOMPARE(t.table->k45Sides, QStringList({"1", "0"}));
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        // Only now do two V-knife contours exist, and their count agrees with the two stored
        // states, so these are applied.
        t.setTechnology("V", "K)");
        QVERIFY(t.sides->sides45.at(0)->isChecked());
        QVERIFY(!t.sides->sides45.at(1)->isChecked());
    }
    {
        // Three states for a drawing with two contours belong to some other drawing, so none of
        // them is used, not even the first two.
        TechRig rig("<value name=\"cnc-interface-hpgl-import\" k45-sides=\"1;1;1;\">0</value>");
        PenTable t;
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        t.setTechnology("V", "K)");
        QVERIFY(!t.sides->sides45.at(0)->isChecked());
        QVERIFY(!t.sides->sides45.at(1)->isChecked());
        // The states are then taken from the boxes.
        QCOMPARE(t.table->k45Sides, QStringList({"0", "0"}));
    }
}

void TstHPGLPensWidget::highlight()
{
    TechRig rig{QByteArray()};
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    t.setTechnology("V", "K)");
    // Side box as the direction: in drawing order, the number a third along the last segment.
    t.sides->highlights45.at(0)->click();
    // The first contour is the line and two quarter arcs, drawn as three records.
    QCOMPARE(t.highlighted(), 3);
    const QList<Show2DCmd *> *records = t.view.highlightRecords();
    QCOMPARE(records->at(0)->code & 0xfff, 90);
    // 1 stands for an arc turning counter-clockwise, as in the drawing; the arc continues where
    // the line ends, at (40, 50).
    QCOMPARE(records->at(1)->dir, 1);
    QCOMPARE(QPointF(records->at(1)->x0, records->at(1)->y0), QPointF(40, 50));
    QCOMPARE(t.table->numberLabels->size(), 1);
    QCOMPARE(t.table->numberLabels->at(0).number, 1);
    // The last segment runs from (45, 55) to (40, 60). A third of the way along the straight line
    // between its ends is about (43.33, 56.67), so the label lies beside the arc and not on it.
    QCOMPARE(t.table->numberLabels->at(0).position, QPointF(45 - 5.0 / 3, 55 + 5.0 / 3));
    QCOMPARE(t.view.highlightLabels(), t.table->numberLabels);

    // Side box unlike the direction: reversed, the arcs turning the other way, ends swapped.
    t.sides->sides45.at(0)->click();
    QCOMPARE(t.table->k45Sides, QStringList({"1", "0"}));
    // Fetched again, since the side change makes a new highlight and the earlier pointer may no
    // longer be good.
    records = t.view.highlightRecords();
    QCOMPARE(records->size(), 3);
    // Reversed, the path starts with what was its last segment: the arc now runs from (40, 60) to
    // (45, 55) with direction -1. Its centre does not change.
    QCOMPARE(records->at(0)->code & 0xfff, 91);
    QCOMPARE(records->at(0)->dir, -1);
    QCOMPARE(QPointF(records->at(0)->x0, records->at(0)->y0), QPointF(40, 60));
    QCOMPARE(QPointF(records->at(0)->x1, records->at(0)->y1), QPointF(45, 55));
    QCOMPARE(QPointF(records->at(0)->cx, records->at(0)->cy), QPointF(40, 55));
    QCOMPARE(records->at(1)->dir, -1);
    QCOMPARE(QPointF(records->at(1)->x1, records->at(1)->y1), QPointF(40, 50));
    QCOMPARE(records->at(2)->code & 0xfff, 90);
    QCOMPARE(QPointF(records->at(2)->x0, records->at(2)->y0), QPointF(40, 50));
    QCOMPARE(QPointF(records->at(2)->x1, records->at(2)->y1), QPointF(20, 50));
    // The line is now last, from (40, 50) to (20, 50), so the number moves to a third of it, X
    // about 33.33.
    QCOMPARE(t.table->numberLabels->at(0).position, QPointF(40 - 20.0 / 3, 50));

    // With the row's direction set the checked box is the drawing's order again.
    t.table->dirBoxes.at(2)->setChecked(true);
    QVERIFY(t.sides->sides45.at(0)->isChecked());
    // setChecked() does not emit clicked as a user's click does, so sideChanged() is called by
    // hand to bring the highlight up to date.
    t.sides->highlights45.at(0)->setChecked(true);
    t.table->sideChanged();
    // Box and direction now agree, so the path starts with its line again: what counts is whether
    // the two are equal, not the box alone.
    QCOMPARE(t.view.highlightRecords()->at(0)->code & 0xfff, 90);
}

void TstHPGLPensWidget::highlightNumbers()
{
    // Replaces the drawing made by init() with five short lines, each 3 long, so that a third
    // along is exactly X = 1.
    clearImportLayers();
    layerOf("FIVE", {openPath({lineOf(0, 0, 3, 0)}), openPath({lineOf(0, 10, 3, 10)}),
                     openPath({lineOf(0, 20, 3, 20)}), openPath({lineOf(0, 30, 3, 30)}),
                     openPath({lineOf(0, 40, 3, 40)})});
    TechRig rig{QByteArray()};
    PenTable t;
    t.table->updateCDR({"FIVE"}, "/drawing.dxf", 1);
    t.setTechnology("FIVE", "K)");
    QCOMPARE(t.sides->highlights45.size(), 5);
    // Clicked out of order on purpose. Labels follow the order of the contours and are numbered 1,
    // 2, 3 among the highlighted ones, so the lines at Y 0, 20 and 40 do not keep 1, 3 and 5.
    for (int i : {4, 0, 2})
        t.sides->highlights45.at(i)->click();
    QCOMPARE(t.table->numberLabels->size(), 3);
    const double ys[] = {0, 20, 40};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(t.table->numberLabels->at(k).number, k + 1);
        QCOMPARE(t.table->numberLabels->at(k).position, QPointF(1, ys[k]));
    }
    QCOMPARE(t.highlighted(), 3);
}

void TstHPGLPensWidget::camera()
{
    TechRig rig{QByteArray()};
    PenTable t;
    t.table->updateCDR(Layers, "/drawing.dxf", 1);
    QVERIFY(!t.table->isCamera());
    QCOMPARE(t.table->getCameraMarkerLayerName(), QString());
    // "V" gets the camera first and "MARK" second, so that the answer "MARK" can come only from
    // the row order.
    t.setTechnology("V", "P)");
    t.setTechnology("MARK", "P)");
    // The row is switched off and still supplies the marker layer: being enabled plays no part,
    // even though "V" is an enabled camera row.
    t.table->enableBoxes.at(1)->click();
    QVERIFY(!t.table->enableBoxes.at(1)->isChecked());
    QVERIFY(t.table->isCamera());
    QCOMPARE(t.table->getCameraMarkerLayerName(), QString("MARK"));
}

void TstHPGLPensWidget::generatorInputs()
{
    TechRig rig{QByteArray()};
    rig.core->hide_dxf_options = false;
    PenTable t;
    // The tab set builds its pages when shown.
    t.table->resize(900, 700);
    t.table->show();
    // The plasma page read next is a null pointer until the window has really been shown.
    QVERIFY(QTest::qWaitForWindowExposed(t.table.get()));
    QVERIFY(t.table->techTabs && t.table->techTabs->plasmaTab);
    KTabDxfPlasma *plasma = t.table->techTabs->plasmaTab;
    // Every inner value differs from its outer counterpart, so a mix-up of the two sides in
    // fillVars() cannot go unnoticed.
    plasma->inModeCombo->setCurrentIndex(2);
    plasma->extModeCombo->setCurrentIndex(3);
    plasma->inLengthSpin->setValue(7);
    plasma->extLengthSpin->setValue(9);
    plasma->inAngleSpin->setValue(-45);
    plasma->extAngleSpin->setValue(30);
    plasma->inRadiusSpin->setValue(4);
    plasma->extRadiusSpin->setValue(6);
    plasma->inCenterCheck->setChecked(true);
    plasma->extCenterCheck->setChecked(false);
    t.table->offsetXEdit->setText("12.5");
    t.table->scaleEdit->setText("x");
    // Set after the scale field was given a text that is no number: fillVars() must leave this 3
    // in place while still taking the readable offset.
    rig.core->hpgl_scale = 3;
    // Remembered before the call, to show that fillVars() reaches only the core object; storing is
    // left to accept().
    const QString storedOffset = rig.attribute("offset-x");
    t.table->fillVars();
    QCOMPARE(t.table->inLeadMode, 2);
    QCOMPARE(t.table->extLeadMode, 3);
    QCOMPARE(t.table->inLeadLength, 7);
    QCOMPARE(t.table->extLeadLength, 9);
    QCOMPARE(t.table->inLeadAngle, -45);
    QCOMPARE(t.table->extLeadAngle, 30);
    QCOMPARE(t.table->inArcRadius, 4);
    QCOMPARE(t.table->extArcRadius, 6);
    QVERIFY(t.table->inFromMiddle);
    QVERIFY(!t.table->extFromMiddle);
    // The core object takes the numbers, the profile nothing.
    QCOMPARE(rig.core->hpgl_offset_x, 12.5);
    QCOMPARE(rig.core->hpgl_scale, 3.0);
    QCOMPARE(rig.attribute("offset-x"), storedOffset);

    QVector<KImport2D *> *list = t.table->createImportList({"CUT"}, 12, false, true);
    // The index passed in is kept as the table's current technology for the generation that
    // follows.
    QCOMPARE(t.table->techIndex, 12);
    // The result is the table's own moveList and not a copy, so the test does not delete it, and
    // generateImport() works on the same moves.
    QCOMPARE(list, t.table->moveList);
    // One rapid to the start of the square and then its four sides.
    QCOMPARE(list->size(), 5);
    QCOMPARE(list->at(0)->action, int(KImport2D::Rapid));
    QCOMPARE(t.table->generateImport(), QString());

    // The generator state starts cleared.
    PenTable fresh;
    QCOMPARE(fresh.table->minSegmentSize, 0.0);
    QCOMPARE(fresh.table->originX, 1e20);
    QVERIFY(fresh.table->programLines.isEmpty());
    QVERIFY(fresh.table->k45Segments.isEmpty());
    QVERIFY(!fresh.table->k45Reverse && !fresh.table->k45DoublePass);
    // Points straight at the core object's data: a change made there is seen by the table without
    // any copying.
    QCOMPARE(fresh.table->techData, &rig.core->dxf_tech_data);
}

void TstHPGLPensWidget::layout()
{
    TechRig rig{QByteArray()};
    {
        PenTable t;
        QCOMPARE(t.table->acceptButton->minimumSize(), QSize(30, 30));
        t.table->resize(700, 500);
        t.table->show();
        // Filled after show(), so the layout has to take in rows added to a visible window; the
        // positions are read once the pending events have run.
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        QVERIFY(QTest::qWaitForWindowExposed(t.table.get()));
        QCoreApplication::processEvents();
        QWidget *enable = t.table->enableBoxes.at(1);
        QWidget *name = t.table->layerLabels.at(1);
        QWidget *tech = t.table->techBoxes.at(1);
        QWidget *tool = t.table->toolBoxes.at(1);
        // Two lines: the boxes below the name, side by side.
        QVERIFY(tech->geometry().top() >= name->geometry().bottom());
        QVERIFY(tech->geometry().top() >= enable->geometry().bottom());
        // Centres are compared because the two boxes may differ in height and still stand on one
        // line.
        QCOMPARE(tool->geometry().center().y(), tech->geometry().center().y());
        QVERIFY(tool->geometry().left() >= tech->geometry().right());
        // The next row below this one's boxes.
        QVERIFY(t.table->enableBoxes.at(2)->geometry().top() >= tech->geometry().bottom());
    }
    // Without this switch a row has no Dir. and Double Pass boxes, and its parts move from two
    // lines to one. The first table is gone by now, and the new one picks the layout from this
    // value.
    rig.core->dxf_knife45 = false;
    {
        PenTable t;
        t.table->resize(700, 500);
        t.table->show();
        t.table->updateCDR(Layers, "/drawing.dxf", 1);
        QVERIFY(QTest::qWaitForWindowExposed(t.table.get()));
        QCoreApplication::processEvents();
        QWidget *name = t.table->layerLabels.at(1);
        QWidget *tech = t.table->techBoxes.at(1);
        // One line: the boxes right of the name.
        QVERIFY(tech->geometry().left() >= name->geometry().right());
        // Only an overlap in height is asked for, together with the next check: being on the same
        // line does not need equal tops or bottoms.
        QVERIFY(tech->geometry().top() < name->geometry().bottom());
        QVERIFY(tech->geometry().bottom() > name->geometry().top());
    }
}

ZEL_TEST(TstHPGLPensWidget)
#include "tst_hpglpenswidget.moc"
