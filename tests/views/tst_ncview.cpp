/*
 * Builds 2D toolpath views from a test profile and checks the state they come up in, then
 * exercises the style and layer classes on their own. Profile items have to be in m_f->cnc before
 * a view is made, since its constructor takes colours and widths from them. Those colours land in
 * program-wide variables and in the table read through getColor2D(), which outlive the view, so
 * some tests clear or fill them by hand. The fixture is made anew for each test and each data row.
 */
#include "viewcore.h"

#include <core/kxmlitem.h>
#include <screen/kruler.h>
#include <screen/kvisualisationcolor.h>
#include <screen/ncviewbase.h>
#include <screen/ncviewr.h>
#include <support/colortablescope.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>

#include <QSignalSpy>
#include <QtTest>

// The view's modes and layer stacks, the profile's 2D flags, the resize, the styles with their
// presets and colour settings, the layers' highlight walk, messages and copies, and the view
// as the ruler frame's toolpath view.
class TstNCView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void constructorMakesWorkView();
    void editorViews_data();
    void editorViews();
    void modeAgainRebuildsLayers();
    void cfgFlags_data();
    void cfgFlags();
    void resizeRefitsAndTellsOnce();
    void stylePresetsKeepEarlierEntries();
    void styleColorLookup();
    void styleOutsideRangeKeepsDefaults();
    void settingColor_data();
    void settingColor();
    void colorsFromConfigFile_data();
    void colorsFromConfigFile();
    void colorsFromProfile();
    void viewKeepsTheFilledTable();
    void rulerColorsFromProfile_data();
    void rulerColorsFromProfile();
    void highNumWalk_data();
    void highNumWalk();
    void removeMessage();
    void layerCopy();
    void cursorImage_data();
    void cursorImage();
    void rulerFrameMakesView();

private:
    static QList<int> layerTypes(const NCView &view);
    std::unique_ptr<ViewFixture> m_f;
};

// Gives the types in the order of view.layers, so one comparison covers which layers exist, how
// many there are and how they are stacked.
QList<int> TstNCView::layerTypes(const NCView &view)
{
    QList<int> types;
    for (const NCViewLayer &layer : view.layers)
        types << layer.type;
    return types;
}

void TstNCView::initTestCase()
{
    // Resources linked in from a static library are not registered by themselves; this call does
    // it explicitly, once, before the first view is built.
    Q_INIT_RESOURCE(zelcnc);
}

void TstNCView::init()
{
    m_f = std::make_unique<ViewFixture>();
}

void TstNCView::cleanup()
{
    m_f.reset();
}

void TstNCView::constructorMakesWorkView()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    QCOMPARE(view.viewMode, 1);
    QCOMPARE(layerTypes(view), (QList<int>{4, 4, 5, 6, 7, 8}));
    // One marker in total and one in layer 3 together mean that the other layers start without
    // markers.
    int markers = 0;
    for (const NCViewLayer &layer : view.layers)
        markers += layer.markers.size();
    QCOMPARE(markers, 1);
    QCOMPARE(view.layers.at(3).markers.size(), 1);
    QCOMPARE(view.style.type, 1);
    QCOMPARE(view.messageLayer, -1);
    QVERIFY(!view.previewMode);
    QCOMPARE(view.cursorHotSpot, QPointF(6, 18));
    QCOMPARE(view.cursorPos, QPointF(-99999, -99999));
    QCOMPARE(view.zoom, 0.95);
    QCOMPARE(view.areaRect, QRectF(0, 0, 1000, 1000));
    QVERIFY(view.gridStep == nullptr);
    // While gridStep is null, getRulerStep() answers -1 as its "no step" value.
    QCOMPARE(view.getRulerStep(), -1.0);
    QCOMPARE(view.showGrid, 1);
    QCOMPARE(view.showTech, 0);
    QVERIFY(view.messageFont && view.messageFont->bold() && view.messageFont->italic());
    QCOMPARE(view.messageFont->pointSize(), 14);
    QVERIFY(view.underlineFont && view.underlineFont->underline());
    QCOMPARE(view.underlineFont->pointSize(), 12);
    // The timers exist but nothing runs them yet.
    for (QTimer *timer : {&view.mouseJogTimer, &view.showListTimer, &view.jobReadyTimer,
                          &view.positionTimer, view.readingTimer})
        QVERIFY(!timer->isActive());
    QCOMPARE(view.palette().color(view.backgroundRole()), QColor(VisColorBg));
}

void TstNCView::editorViews_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("styleType");
    QTest::newRow("editor") << false << 2;
    // The second editor view keeps the style the work view had.
    QTest::newRow("second editor") << true << 1;
}

// Both editor modes give the same three layers without markers, viewMode 2 and a highlight list;
// among the things checked here, the style type is what tells them apart.
void TstNCView::editorViews()
{
    QFETCH(bool, second);
    QFETCH(int, styleType);
    NCView view(nullptr, QStringLiteral("editncview"));
    if (second)
        view.initEdit2view();
    else
        view.initEditview();
    QCOMPARE(layerTypes(view), (QList<int>{4, 4, 8}));
    for (const NCViewLayer &layer : view.layers)
        QVERIFY(layer.markers.isEmpty());
    QCOMPARE(view.viewMode, 2);
    QCOMPARE(view.style.type, styleType);
    QVERIFY(view.highlightList);
}

// Setting a mode has to replace the layer stack: appending would give 4, 4, 8, 4, 4, 8 after the
// second call. Going back to the work view must likewise bring its marker back once, not twice.
void TstNCView::modeAgainRebuildsLayers()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.initEditview();
    view.initEditview();
    QCOMPARE(layerTypes(view), (QList<int>{4, 4, 8}));
    view.initWorkview();
    QCOMPARE(layerTypes(view), (QList<int>{4, 4, 5, 6, 7, 8}));
    QCOMPARE(view.layers.at(3).markers.size(), 1);
}

// A cnc-interface-2d-cfg item without attributes is not the same as no item: with it the grid is
// hidden and the technology shown, while a view made without the item has showGrid 1 and showTech
// 0. The attributes say "hide" and the members "show", so a given value comes out inverted.
void TstNCView::cfgFlags_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("tech");
    QTest::addColumn<double>("maxY");
    QTest::newRow("no attributes") << QStringList() << 0 << 1 << 60.0;
    QTest::newRow("hide-grid 0, hide-tech 1")
        << QStringList{"hide-grid", "0", "hide-tech", "1"} << 1 << 0 << 0.0;
    QTest::newRow("hide-grid 1, hide-tech 0")
        << QStringList{"hide-grid", "1", "hide-tech", "0"} << 0 << 1 << 60.0;
}

void TstNCView::cfgFlags()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, grid);
    QFETCH(int, tech);
    QFETCH(double, maxY);
    KXmlItem *cfg = m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-cfg"), QString());
    QVERIFY(cfg);
    // Names and values alternate in the list. The row without attributes skips the loop and leaves
    // a bare item in the profile.
    for (int i = 0; i + 1 < attributes.size(); i += 2)
        cfg->setAttribute(attributes.at(i), attributes.at(i + 1));
    NCView view(nullptr, QStringLiteral("nc-view"));
    QSignalSpy visible(&view, &NCView::visibilityChanged);
    view.resize(200, 100);
    view.show();
    QCOMPARE(view.showGrid, grid);
    QCOMPARE(view.showTech, tech);
    // Showing the view announces it once, with true; hiding it at the end adds the second signal,
    // with false.
    QCOMPARE(visible.count(), 1);
    QCOMPARE(visible.first().first().toBool(), true);

    // A technology record with a laser code counts into the extents only with showTech.
    QCmdRec laser = records::move(QCmdRec::CodeTechnology, 10, 20, 50, 60);
    laser.state.processCode = 135;
    view.cmd2path(&laser);
    // extents[2] and extents[3] take the largest x and y, here 50 and 60. A record that does not
    // count leaves both at 0, so maxY also tells which x to expect.
    QCOMPARE(view.extents[2], maxY > 0 ? 50.0 : 0.0);
    QCOMPARE(view.extents[3], maxY);

    view.hide();
    QCOMPARE(visible.count(), 2);
    QCOMPARE(visible.last().first().toBool(), false);
}

void TstNCView::resizeRefitsAndTellsOnce()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(100, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The program rectangle and the zoom of 3 are set by hand to give the refit something to work
    // on: a resize that kept the user's zoom would leave 3 and not 0.95.
    view.programRect = QRectF(0, 0, 100, 50);
    view.zoom = 3;
    view.fitOnShow = false;
    // Taken after the window is exposed, so the first paints are not counted among the renders the
    // resize causes.
    const int renders = view.renderCount;
    QSignalSpy resized(&view, &NCView::parentResized);
    QSignalSpy scaled(&view, &NCView::scaleChanged);
    view.resize(400, 300);
    QTRY_COMPARE(resized.count(), 1);
    // Refitted: zoom back at 0.95 around the program's centre, fitScale = min(300/50, 400/100).
    QCOMPARE(view.zoom, 0.95);
    QCOMPARE(view.fitScale, 4.0);
    // scale is fitScale times zoom: 4 * 0.95 = 3.8.
    QCOMPARE(view.scale, 3.8);
    QCOMPARE(view.centre, QPointF(50, 25));
    QVERIFY(!scaled.isEmpty());
    QCOMPARE(scaled.last().first().toDouble(), 3.8);
    QCOMPARE(view.renderCount, renders + 1);
    // A layer keeps its own image, so a resize has to bring each one to the new window size; one
    // left at 100 by 100 would no longer cover the view.
    for (const NCViewLayer &layer : view.layers) {
        QVERIFY(layer.valid);
        QCOMPARE(layer.image.size(), QSize(400, 300));
    }
    // origin = (W / (2 scale) - centre.x, H / (2 scale) - centre.y).
    QCOMPARE(view.origin.x(), 400 / 7.6 - 50);
    // 7.6 is twice the scale. The origin comes to about (2.63, 14.47), which puts the program's
    // centre (50, 25) in the middle of the window.
    QCOMPARE(view.origin.y(), 300 / 7.6 - 25);
    QCOMPARE(resized.count(), 1);
}

// init() writes a preset over what the tables hold and does not empty them first, so earlier
// entries outlast init(2) wherever style 2 sets nothing.
void TstNCView::stylePresetsKeepEarlierEntries()
{
    NCViewStyle style;
    style.init(0);
    style.init(2);
    // color() returns the colour and hands the line width back through this variable, which is why
    // the tests give it a known value before a lookup.
    double w = 0;
    QCOMPARE(style.type, 2);
    QCOMPARE(style.color(0, 0, w), QColor("green"));
    QCOMPARE(w, 1.0);
    QCOMPARE(style.color(2, 1, w), QColor("magenta"));
    QCOMPARE(w, 5.0);
    QCOMPARE(style.background, QColor("darkcyan"));
    for (int code = 0; code < 16; ++code) {
        // Reset for each code, so that a width left over from the previous lookup cannot satisfy
        // the check.
        w = 0;
        QCOMPARE(style.color(3, code, w), QColor("lightgreen"));
        QCOMPARE(w, 2.0);
    }
    // Table 1 keeps its defaults: no preset of style 0 or 2 writes it.
    QCOMPARE(style.color(1, 7, w), QColor("black"));
    QCOMPARE(w, 1.0);
    // One entry per code: init again adds none.
    QCOMPARE(style.tables[0].size(), 16);
}

void TstNCView::styleColorLookup()
{
    NCViewStyle style;
    style.init(3);
    double w = 0;
    // A table outside 0 to 3 reads table 0.
    QCOMPARE(style.color(5, 1, w), QColor("red"));
    QCOMPARE(w, 2.0);
    // A code without an entry answers the table's first entry and leaves the width.
    w = 7;
    QCOMPARE(style.color(0, 40, w), QColor("green"));
    QCOMPARE(w, 7.0);
    // Adds an entry for code 40, so the lookup that just fell back to green now answers white and
    // writes its width.
    style.setWidthColor(0, 40, 3, QColor("white"));
    QCOMPARE(style.color(0, 40, w), QColor("white"));
    QCOMPARE(w, 3.0);

    // Style 1 answers the toolpath colours whatever the table.
    loadVisualisationColors();
    style.init(1);
    // The start values 9 and 0 differ, so the two widths can agree below only if a lookup has
    // written one.
    double expected = 9;
    const QColor rapid = *getColor2D(0, expected);
    w = 0;
    QCOMPARE(style.color(3, 0, w), rapid);
    QCOMPARE(w, expected);
}

// The type is recorded even when no preset belongs to it, so style.type alone does not prove that
// a preset was applied. An index such as -1 must leave table 3 with its 16 entries.
void TstNCView::styleOutsideRangeKeepsDefaults()
{
    NCViewStyle style;
    style.init(7);
    QCOMPARE(style.type, 7);
    double w = 0;
    // Style 0's preset stays from the constructor; nothing of 7 is applied.
    QCOMPARE(style.color(2, 1, w), QColor("lightgreen"));
    QCOMPARE(w, 2.0);
    QCOMPARE(style.color(0, 2, w), QColor("darkblue"));
    style.init(-1);
    QCOMPARE(style.tables[3].size(), 16);
}

// The text holds red, green, blue and alpha from 0 to 1, parted by semicolons, with blanks around
// a part ignored. A part is scaled to 255 and rounded, so 0.5 gives 127.5 and then 128. One bad
// part, or a wrong number of parts, makes the whole colour invalid.
void TstNCView::settingColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("orange") << "1.0;0.5;0;1.0" << QColor(255, 128, 0, 255);
    QTest::newRow("spaces") << " 0 ; 0 ; 1 ; 0.5 " << QColor(0, 0, 255, 128);
    QTest::newRow("above one") << "1.2;0;0;1" << QColor();
    QTest::newRow("negative") << "0;-0.1;0;1" << QColor();
    QTest::newRow("three parts") << "1;0;0" << QColor();
    QTest::newRow("not a number") << "1;x;0;1" << QColor();
    // Qt's number parsing accepts "inf" as a double, so it is not refused as text the way "x" is;
    // the value itself has to be turned down.
    QTest::newRow("infinite") << "inf;0;0;1" << QColor();
    QTest::newRow("empty") << "" << QColor();
}

void TstNCView::settingColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QColor c = visualisationSettingColor(text);
    // Validity is compared first, so a text that must be refused fails here if it yields some
    // colour after all.
    QCOMPARE(c.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(c, color);
}

// The machine builder's "cnc-config.xml" gives the colour items the operator's settings lack;
// an item of the operator's wins.
void TstNCView::colorsFromConfigFile_data()
{
    // 0.2 of 255 is 51, so the builder's background reads as a dark blue and the operator's as a
    // dark red, and the result shows which item was used.
    QTest::addColumn<bool>("operatorItem");
    QTest::addColumn<QColor>("background");
    QTest::newRow("builder's file only") << false << QColor(0, 0, 51);
    QTest::newRow("operator's item wins") << true << QColor(51, 0, 0);
}

void TstNCView::colorsFromConfigFile()
{
    QFETCH(bool, operatorItem);
    QFETCH(QColor, background);
    // Puts an item straight into configItems, which holds the builder's entries; the operator's go
    // in through addItem(). Both have to be there before the view is made.
    const auto configItem = [this](const QString &name, const QString &text) {
        KXmlItem item;
        item.Tag = QStringLiteral("text-value");
        item.setAttribute(QStringLiteral("name"), name);
        item.TextValue = text;
        m_f->cnc->configItems.append(item);
    };
    configItem(QStringLiteral("cnc-interface-2d-color-background"), QStringLiteral("0;0;0.2;1"));
    configItem(QStringLiteral("cnc-interface-2d-color-g123"), QStringLiteral("1;0.5;0;1"));
    configItem(QStringLiteral("cnc-interface-2d-width-line-g123"), QStringLiteral("2"));
    if (operatorItem)
        m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-background"),
                          QStringLiteral("0.2;0;0;1"));
    NCView view(nullptr, QStringLiteral("nc-view"));
    QCOMPARE(QColor(VisColorBg), background);
    QCOMPARE(view.palette().color(view.backgroundRole()), background);
    double w = 0;
    // The g123 items serve code 1: its 0.5 becomes 128, and the width comes from the separate
    // width item.
    QCOMPARE(QColor(*getColor2D(1, w)), QColor(255, 128, 0));
    QCOMPARE(w, 2.0);
}

// The rulers take their colours from the profile's visualisation colour rows, found by their
// "id" (1001 ticks and values, 1002 ground) wherever they sit and in either file; a row whose
// id or colour does not read leaves that colour at its default, and without rows the default
// values still stand out from their ground.
void TstNCView::rulerColorsFromProfile_data()
{
    QTest::addColumn<QStringList>("rows"); // file ("config" or "operator"), position, id, colour
    // An invalid colour in these two columns means that the row demands no exact value for it.
    // Where both are invalid, the test compares the lightness of the two defaults instead.
    QTest::addColumn<QColor>("ticks");
    QTest::addColumn<QColor>("ground");
    QTest::newRow("builder's rows 3 and 4")
        << QStringList{"config;3;1001;#eeeeec", "config;4;1002;#2e3436"} << QColor(238, 238, 236)
        << QColor(46, 52, 54);
    QTest::newRow("operator's rows elsewhere")
        << QStringList{"operator;12;1002;#102030", "operator;0;1001;#FFCC00"} << QColor(255, 204, 0)
        << QColor(16, 32, 48);
    QTest::newRow("operator's row wins")
        << QStringList{"config;3;1001;#eeeeec", "operator;3;1001;#ff0000"} << QColor(255, 0, 0)
        << QColor();
    QTest::newRow("unreadable id and colour")
        << QStringList{"config;3;ruler;#eeeeec", "config;4;1002;no colour"} << QColor() << QColor();
    QTest::newRow("no rows") << QStringList{} << QColor() << QColor();
}

void TstNCView::rulerColorsFromProfile()
{
    QFETCH(QStringList, rows);
    QFETCH(QColor, ticks);
    QFETCH(QColor, ground);
    // The ruler colours are global. Clearing them makes sure that a valid colour found below was
    // set by this view and not left by an earlier one.
    RulerColor = QColor();
    RulerBgColor = QColor();
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char(';'));
        const QString name = QStringLiteral("cnc-visualisation-color-") + f.at(1);
        KXmlItem *item = nullptr;
        if (f.at(0) == QLatin1String("operator")) {
            item = m_f->cnc->addItem(name, 0);
        } else {
            KXmlItem config;
            config.Tag = QStringLiteral("value");
            config.setAttribute(QStringLiteral("name"), name);
            m_f->cnc->configItems.append(config);
            // The pointer into the list holds only until the list changes; the attributes are set
            // through it before the next turn appends another item.
            item = &m_f->cnc->configItems.last();
        }
        item->setAttribute(QStringLiteral("id"), f.at(2));
        item->setAttribute(QStringLiteral("color0"), f.at(3));
    }
    NCView view(nullptr, QStringLiteral("nc-view"));
    QVERIFY(RulerColor.isValid() && RulerBgColor.isValid());
    if (ticks.isValid())
        QCOMPARE(RulerColor, ticks);
    if (ground.isValid())
        QCOMPARE(RulerBgColor, ground);
    if (!ticks.isValid() && !ground.isValid()) {
        // Light values on a dark ground: their lightness apart by more than half the scale.
        QVERIFY2(RulerColor.lightness() - RulerBgColor.lightness() > 128,
                 qPrintable(RulerColor.name() + QLatin1Char(' ') + RulerBgColor.name()));
    }
    // Cleared again so that this row's colours do not reach the tests that follow.
    RulerColor = QColor();
    RulerBgColor = QColor();
}

// The profile gives g0 a width but no colour, g123 both, and the preview set a g123 colour of its
// own. Red against green therefore shows which of the two sets a lookup has read.
void TstNCView::colorsFromProfile()
{
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-background"),
                      QStringLiteral("0;0;0.2;1"));
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-g123"), QStringLiteral("1;0;0;1"));
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-width-line-g0"), QStringLiteral("2"));
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-width-line-g123"), QStringLiteral("3"));
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2dpreview-color-g123"),
                      QStringLiteral("0;1;0;1"));
    NCView view(nullptr, QStringLiteral("nc-view"));
    QCOMPARE(QColor(VisColorBg), QColor(0, 0, 51, 255));
    QCOMPARE(view.style.background, QColor(0, 0, 51, 255));
    QCOMPARE(view.palette().color(view.backgroundRole()), QColor(0, 0, 51, 255));

    double w = 0;
    // g0 has a width item alone, so its colour stays the one in VisColorG0 while the width becomes
    // 2.
    QCOMPARE(QColor(*getColor2D(0, w)), QColor(VisColorG0));
    QCOMPARE(w, 2.0);
    QCOMPARE(QColor(*getColor2D(1, w)), QColor(255, 0, 0));
    QCOMPARE(w, 3.0);
    // Codes outside 0 to 100 are served as 1; a code without a colour of its own gives the
    // default colour and leaves the width.
    w = 0;
    QCOMPARE(QColor(*getColor2D(101, w)), QColor(255, 0, 0));
    QCOMPARE(w, 3.0);
    w = 0;
    QCOMPARE(QColor(*getColor2D(-4, w)), QColor(255, 0, 0));
    QCOMPARE(w, 3.0);
    w = 8;
    // The default colour here is the same red as g123's, so the untouched width of 8 is what tells
    // this fallback from a real entry.
    QCOMPARE(QColor(*getColor2D(55, w)), QColor(255, 0, 0));
    QCOMPARE(w, 8.0);
    w = 8;
    QVERIFY(getColorH2D(55, w)->isValid());
    QCOMPARE(w, 8.0);

    // The work view's style reads the 2D set, the plain previews' style 0 the preview set.
    NCViewStyle preview;
    preview.init(0);
    QCOMPARE(preview.color(0, 1, w), QColor(0, 255, 0));
    // Changing the same style from 0 to 1 puts the 2D set's red and width 3 into table 0, where
    // the preview's green was.
    preview.init(1);
    QCOMPARE(preview.tables[0].at(1).color, QColor(255, 0, 0));
    QCOMPARE(preview.tables[0].at(1).width, 3.0);

    // tColor() gives red first and alpha fourth, divided by 256 and not by 255, so full alpha
    // comes out as 0.99609375 rather than 1.
    float *rgba = VisColorG0.tColor();
    QCOMPARE(rgba[0], float(VisColorG0.red() / 256.0));
    QCOMPARE(rgba[3], float(255 / 256.0));
}

// Once the toolpath colours page filled the table, a view made later paints with it rather than
// loading the profile's 2D set over it.
void TstNCView::viewKeepsTheFilledTable()
{
    ColorTableScope scope;
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-background"),
                      QStringLiteral("0;0;0.2;1"));
    // This background differs from the profile's 0;0;0.2, so the checks below show whether the
    // view has loaded the profile over it.
    VisColorBg = QColor(QStringLiteral("#008080"));
    auto *entry = new KVisualisationColor(QColor(QStringLiteral("#ff0000")));
    entry->code = 1;
    entry->width = 2;
    // The entry has to be in Colors before fillColorTable() runs. The table hands out the entry
    // itself and no copy, which is why the lookups below can compare pointers.
    Colors.append(entry);
    resetColorTable();
    fillColorTable();
    NCView view(nullptr, QStringLiteral("nc-view"));
    QCOMPARE(QColor(VisColorBg), QColor(0, 128, 128));
    QCOMPARE(view.palette().color(view.backgroundRole()), QColor(0, 128, 128));
    double w = 0;
    QCOMPARE(getColor2D(1, w), entry);
    // No entry has code 7, so it is served with the one of code 1.
    QCOMPARE(getColor2D(7, w), entry);
}

// highNum() answers the 1-based place of a visited number in the list, -1 for a number that is not
// highlighted, and -2 when the list is empty or used up. Visits are expected in rising order. With
// 2 and 4 listed, visiting 3 passes the 2 and stops at the 4, giving -1; visiting 5 passes the 4
// as well, giving -2.
void TstNCView::highNumWalk_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("visits");
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("3 and 7") << QList<int>{3, 7} << QList<int>{1, 3, 5, 7}
                             << QList<int>{-1, 1, -1, 2};
    QTest::newRow("empty") << QList<int>() << QList<int>{1, 3} << QList<int>{-2, -2};
    // A number the caller never visits moves the cursor on; at the end the list is exhausted.
    QTest::newRow("skipped") << QList<int>{2, 4} << QList<int>{3, 5} << QList<int>{-1, -2};
}

void TstNCView::highNumWalk()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, visits);
    QFETCH(QList<int>, answers);
    NCViewLayer layer(NCViewLayer::Highlight);
    layer.numbers = numbers;
    QList<int> got;
    for (int n : visits)
        got << layer.highNum(n);
    QCOMPARE(got, answers);
    // Reaching the end of the list sets the cursor back to 0, so the next walk over the same
    // numbers starts from the first one.
    QCOMPARE(layer.numberCursor, 0);

    // Values a half-finished walk could leave behind; clearView() has to reset both, or the next
    // drawing would start in the middle of the list.
    layer.numberCursor = 1;
    layer.drawn = 5;
    layer.clearView();
    QCOMPARE(layer.numberCursor, 0);
    QCOMPARE(layer.drawn, 0);
}

// Messages are removed by id, and one call takes out each message with that id: both 3s go and the
// 4 stays. The answer tells whether something was removed.
void TstNCView::removeMessage()
{
    NCViewLayer layer(NCViewLayer::Messages);
    QVERIFY(!layer.valid);
    QVERIFY(layer.changed);
    layer.messages << NCMessage{QStringLiteral("a"), nullptr, 3, QTime(), QDate()}
                   << NCMessage{QStringLiteral("b"), nullptr, 4, QTime(), QDate()}
                   << NCMessage{QStringLiteral("c"), nullptr, 3, QTime(), QDate()};
    // A new layer starts out not valid, so it is marked valid by hand here. A miss such as id 9
    // must keep the mark, and a removal must take it away so that the layer is drawn again.
    layer.valid = true;
    QVERIFY(!layer.removeMessage(9));
    QVERIFY(layer.valid);
    QCOMPARE(layer.messages.size(), 3);
    QVERIFY(layer.removeMessage(3));
    QVERIFY(!layer.valid);
    QCOMPARE(layer.messages.size(), 1);
    QCOMPARE(layer.messages.first().id, 4);
}

void TstNCView::layerCopy()
{
    // The messages hold a plain pointer to this font, so it is declared before the layers and
    // outlives both the original and the copy.
    QFont font;
    NCViewLayer layer(NCViewLayer::Markers);
    const QTime t(10, 20, 30);
    const QDate d(2026, 1, 2);
    layer.messages << NCMessage{QStringLiteral("one"), &font, 1, t, d}
                   << NCMessage{QStringLiteral("two"), &font, 2, t, d};
    NCMarker_t marker;
    marker.x = 12.5;
    marker.y = -3;
    marker.dx = 15;
    marker.dy = 14;
    marker.image = QImage(16, 16, QImage::Format_ARGB32);
    marker.image.fill(Qt::red);
    layer.markers << marker;
    layer.numbers = {1, 5};

    const NCViewLayer copy = layer;
    QCOMPARE(copy.messages, layer.messages);
    QCOMPARE(copy.markers, layer.markers);
    QCOMPARE(copy.numbers, layer.numbers);
    QCOMPARE(copy.type, int(NCViewLayer::Markers));
    // A copy is a value: changing the original leaves it.
    layer.markers.first().x = 0;
    QCOMPARE(copy.markers.first().x, 12.5);
}

void TstNCView::cursorImage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("warns");
    QTest::newRow("missing") << "missing/cursor.png" << true;
    // A folder in place of the image: found, but no picture comes of it.
    QTest::newRow("folder") << "" << false;
}

void TstNCView::cursorImage()
{
    QFETCH(QString, file);
    QFETCH(bool, warns);
    const QString path = m_f->dir.filePath(file);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Cursor bitmap file: \"%1\" does not exists!")
                                            .arg(path)));
    const NCViewLayer layer(NCViewLayer::Cursor, path);
    QVERIFY(layer.pixmap.isNull());
    QCOMPARE(layer.type, int(NCViewLayer::Cursor));

    // The work view's cursor layer has the built-in picture.
    NCView view(nullptr, QStringLiteral("nc-view"));
    // Index 4 is the layer of type 7 in the work view's stack 4, 4, 5, 6, 7, 8.
    QCOMPARE(view.layers.at(4).pixmap.size(), QSize(24, 24));
}

// The ruler frame gets its view from a factory, so the factory must be registered before the frame
// is built. The frame then holds the same object as view and as ncView, and the view holds the
// frame's two rulers.
void TstNCView::rulerFrameMakesView()
{
    NCView::registerFactory();
    {
        NCViewR frame(nullptr, QStringLiteral("nc-view"));
        auto *view = qobject_cast<NCView *>(frame.view);
        QVERIFY(view);
        QCOMPARE(frame.ncView, static_cast<NCViewBase *>(view));
        QCOMPARE(view->m_horizontalRuler, frame.horizontalRuler);
        QCOMPARE(view->m_verticalRuler, frame.verticalRuler);
        QCOMPARE(view->viewMode, 1);
        // The frame's rulers follow the view's scale.
        emit view->scaleChanged(2.5);
        QCOMPARE(frame.scale, 2.5);
    }
    // The factory is global; it is taken out after the block has destroyed the frame, so later
    // tests do not find it set.
    NCViewBase::setFactory(nullptr);
}

ZEL_TEST(TstNCView)
#include "tst_ncview.moc"
