// The CAM page's layers bar and layer settings on a core object that loaded the fixture
// profile (with and without layer items), the tables at their start values before each test:
// the bar's buttons in both orientations, choosing a layer, the fields storing into the current
// layer's entries (nothing with no layer, for a text that is no number, or while the project is
// busy), the tables read from and written into the profile, the panel's close and setup
// buttons and hiding the page storing the edits, and the canvas giving the chosen layer to a
// clicked part. On the factory profile, the road an operator takes through the panel after an
// import.
#include "cadcamrig.h"
#include "canvasrig.h"

#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/klayersettings.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <screen/kcombobox.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/recordingpaintdevice.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// The tables as nothing has loaded them yet.
void layersStartTables()
{
    std::fill(std::begin(KImportPart::LayerEnabled), std::end(KImportPart::LayerEnabled), true);
    std::fill(std::begin(KImportPart::LayerTHC), std::end(KImportPart::LayerTHC), true);
    std::fill(std::begin(KImportPart::LayerFeed), std::end(KImportPart::LayerFeed), 0.0);
    std::fill(std::begin(KImportPart::LayerKerf), std::end(KImportPart::LayerKerf), 0.0);
    std::fill(std::begin(KImportPart::LayerProcess), std::end(KImportPart::LayerProcess), 0);
    std::fill(std::begin(KImportPart::LayerSlowFeed), std::end(KImportPart::LayerSlowFeed), 0.0);
    std::fill(std::begin(KImportPart::LayerSlowDistance), std::end(KImportPart::LayerSlowDistance),
              0.0);
    for (int n : {0, 1}) {
        KImportPart::LayerSlowFeed[n] = 20.0;
        KImportPart::LayerSlowDistance[n] = 4.0;
    }
}

// A text entered in a field as its keypad enters it: shown, then reported.
void layersType(KLabel *field, const QString &text)
{
    field->setText(text);
    emit field->dataChanged(text);
}

QRect layersDesign(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1, y = -1, w = -1, h = -1;
    if (!panel->getFlexData(widget, x, y, w, h))
        return QRect();
    return QRect(x, y, w, h);
}

// The bar's buttons in their order: setup, layers 0 to 6, refresh.
QVector<QWidget *> layersBarButtons(UCAM &page)
{
    QVector<QWidget *> buttons{page.layerSetupButton};
    for (KXButton *button : qAsConst(page.layerButtons))
        buttons << button;
    buttons << page.layerRefreshButton;
    return buttons;
}

QList<QWidget *> layersFieldsOf(KLayerSettings &panel)
{
    return {panel.layerEnabledBox,      panel.layerProcessBox,          panel.layerFeedDisplay,
            panel.layerSlowFeedDisplay, panel.layerSlowDistanceDisplay, panel.layerTHCBox,
            panel.layerOffsetDisplay};
}

bool layersFieldsShown(KLayerSettings &panel)
{
    const QList<QWidget *> fields = layersFieldsOf(panel);
    return std::all_of(fields.begin(), fields.end(), [](QWidget *w) { return !w->isHidden(); });
}

bool layersFieldsHidden(KLayerSettings &panel)
{
    const QList<QWidget *> fields = layersFieldsOf(panel);
    return std::all_of(fields.begin(), fields.end(), [](QWidget *w) { return w->isHidden(); });
}

// The lit layer buttons' numbers.
QList<int> layersLit(UCAM &page)
{
    QList<int> lit;
    for (int i = 0; i < page.layerButtons.size(); ++i)
        if (std::lround(page.layerButtons.at(i)->value) != 0)
            lit << i;
    return lit;
}

// The attribute names of an item in their order, after its name.
QStringList layersAttributeNames(const KXmlItem *item)
{
    QStringList names;
    for (const QXmlStreamAttribute &a : item->Attributes)
        names << a.name().toString();
    if (names.value(0) == QLatin1String("name"))
        names.removeFirst();
    return names;
}

// The colours the canvas draws its lines and paths in.
QSet<QRgb> layersCanvasColours(CAMArea &area)
{
    RecordingPaintDevice device(area.width(), area.height());
    {
        QPainter painter(&device);
        area.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    QSet<QRgb> colours;
    for (const RecordingPaintEngine::Path &path : device.engine()->paths)
        colours << path.pen.color().rgb();
    for (const RecordingPaintEngine::Line &line : device.engine()->lines)
        colours << line.pen.color().rgb();
    return colours;
}

// A click at a drawing point of the canvas.
void layersClickAt(CAMArea &area, double x, double y)
{
    const QPointF pixel = area.toPixel(x, y);
    const QPoint at(qRound(pixel.x()), qRound(pixel.y()));
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, at);
}

// The fixture profile's layer items: layer 2 with attributes that do not read, layer 3 whole,
// layer 7 (never read back).
const QByteArray LayerItems =
    "<value name=\"cnc-cam-layer2-cfg\" feed=\"x\" slow-feed=\"12.5\" slow-distance=\"\" "
    "kerf=\"0.8\" thc=\"abc\" enabled=\"0\" process=\"\">0</value>\n"
    "<value name=\"cnc-cam-layer3-cfg\" feed=\"100\" slow-feed=\"30\" slow-distance=\"5\" "
    "kerf=\"1.5\" thc=\"0\" enabled=\"1\" process=\"3\">0</value>\n"
    "<value name=\"cnc-cam-layer7-cfg\" feed=\"700\" slow-feed=\"7\" slow-distance=\"7\" "
    "kerf=\"7\" thc=\"0\" enabled=\"0\" process=\"2\">0</value>\n";

// The CAM page in a parent of the given size over the fixture profile, shown.
struct LayersHost {
    explicit LayersHost(const QByteArray &items = QByteArray(), QSize size = QSize(1366, 768))
        : rig(items)
    {
        window.resize(size);
        page = new UCAM(&window, nullptr);
        window.show();
    }
    KLayerSettings &panel() { return *page->layerSettings; }
    KXmlItem *item(int layer) { return rig.core->getItem(QString::asprintf("cnc-cam-layer%d-cfg", layer)); }

    ImportRig rig;
    QWidget window;
    UCAM *page = nullptr;
};

} // namespace

class TstUCAMLayers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barPlaces_data();
    void barPlaces();
    void refreshAppliesTheSettings();
    void choosingALayer();
    void noLayerStoresNothing();
    void fieldsStoreIntoTheLayer_data();
    void fieldsStoreIntoTheLayer();
    void boxesStoreIntoTheLayer();
    void busyProjectKeepsTheTables();
    void startValuesAndTheFirstStore();
    void loadingReadsTheItems();
    void closingThePanelStores_data();
    void closingThePanelStores();
    void hidingThePageStores();
    void clickGivesTheLayer();
};

void TstUCAMLayers::init()
{
    layersStartTables();
}

void TstUCAMLayers::cleanup()
{
    KCamProject::clearBusy();
    clearUndoLists();
    ProjectChanged.store(false);
    layersStartTables();
}

void TstUCAMLayers::barPlaces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide");
    QTest::newRow("landscape") << QSize(1366, 768) << true;
    QTest::newRow("portrait") << QSize(768, 1366) << false;
}

// A column at the bar's left in landscape, a row along its top in portrait, laid out at once:
// at the design size a button's place is its geometry in the bar.
void TstUCAMLayers::barPlaces()
{
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    LayersHost host(QByteArray(), size);
    UCAM &page = *host.page;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QCOMPARE(page.size(), size);
    const QVector<QWidget *> buttons = layersBarButtons(page);
    QCOMPARE(buttons.size(), 9);
    QVector<QRect> expected;
    expected << QRect(4, 4, 40, 40);
    for (int i = 0; i < 7; ++i)
        expected << (wide ? QRect(4, 48 + 44 * i, 40, 40) : QRect(48 + 44 * i, 4, 40, 40));
    expected << (wide ? QRect(4, 606, 40, 40) : QRect(606, 4, 40, 40));
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(layersDesign(page.layersBar, buttons.at(i)), expected.at(i));
        QCOMPARE(buttons.at(i)->geometry(), expected.at(i));
        QVERIFY(buttons.at(i)->isVisible());
    }
    QCOMPARE(page.layersBar->geometry(),
             wide ? QRect(1318, 66, 48, 712) : QRect(0, 1318, 768, 48));
    // The layer buttons by their group ids, all dark; no layer chosen.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(page.layerGroup->button(i), page.layerButtons.at(i));
    QCOMPARE(page.layerGroup->buttons().size(), 7);
    QCOMPARE(layersLit(page), QList<int>());
    QCOMPARE(page.currentLayer, 0);
    QVERIFY(page.layerSettings->isHidden());
    QVERIFY(layersFieldsHidden(host.panel()));
    QCOMPARE(layersDesign(&page, page.layerSettings),
             wide ? QRect(1118, 66, 200, 712) : QRect(0, 918, 200, 400));
    // The panel's close button at its top right, on the top bar's scale.
    QCOMPARE(layersDesign(page.topBar, host.panel().closeButton), QRect(175, 0, 18, 18));
    QCOMPARE(host.panel().closeButton->parentWidget(), page.layerSettings);
    QCOMPARE(host.panel().closeButton->geometry(), QRect(175, 0, 18, 18));
    QCOMPARE(layersDesign(page.layerSettings, host.panel().layerOffsetDisplay),
             QRect(113, 248, 77, 28));
}

// The refresh button applies the project settings: while a run holds the project the apply
// waits for it.
void TstUCAMLayers::refreshAppliesTheSettings()
{
    LayersHost host;
    UCAM &page = *host.page;
    KCamProject::setBusy(QStringLiteral("a test run"));
    QVERIFY(!page.ApplySettingsTimer.isActive());
    pressButton(page.layerRefreshButton);
    QVERIFY(page.ApplySettingsTimer.isActive());
    page.ApplySettingsTimer.stop();
}

// Layer 3 lights, the others darken, its entries show and the canvas gives layers; again: dark,
// no layer, the fields gone. Button 0 lights but chooses no layer.
void TstUCAMLayers::choosingALayer()
{
    LayersHost host;
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    KImportPart::LayerFeed[3] = 1234.5;
    KImportPart::LayerSlowFeed[3] = 11;
    KImportPart::LayerSlowDistance[3] = 2.25;
    KImportPart::LayerKerf[3] = 0.75;
    KImportPart::LayerEnabled[3] = false;
    KImportPart::LayerTHC[3] = false;
    KImportPart::LayerProcess[3] = 2;
    page.layerButtons.at(5)->click();
    QCOMPARE(page.currentLayer, 5);
    page.layerButtons.at(3)->click();
    QCOMPARE(layersLit(page), QList<int>{3});
    QCOMPARE(page.currentLayer, 3);
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_LAYER));
    QVERIFY(layersFieldsShown(panel));
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("1234.500"));
    QCOMPARE(panel.layerSlowFeedDisplay->text(), QStringLiteral("11.000"));
    QCOMPARE(panel.layerSlowDistanceDisplay->text(), QStringLiteral("2.250"));
    QCOMPARE(panel.layerOffsetDisplay->text(), QStringLiteral("0.750"));
    QVERIFY(!panel.layerEnabledBox->isChecked());
    QVERIFY(!panel.layerTHCBox->isChecked());
    QCOMPARE(panel.layerProcessBox->currentIndex(), 2);
    QCOMPARE(panel.layerProcessBox->currentText(), QStringLiteral("MARKING"));
    // Showing the entries changed none of them.
    QVERIFY(!KImportPart::LayerEnabled[3] && !KImportPart::LayerTHC[3]);
    QCOMPARE(KImportPart::LayerProcess[3], 2);

    page.layerButtons.at(3)->click();
    QCOMPARE(layersLit(page), QList<int>());
    QCOMPARE(page.currentLayer, 0);
    QVERIFY(layersFieldsHidden(panel));

    page.layerButtons.at(3)->click();
    page.layerButtons.at(0)->click();
    QCOMPARE(layersLit(page), QList<int>{0});
    QCOMPARE(page.currentLayer, 0);
    QVERIFY(layersFieldsHidden(panel));
    QCOMPARE(page.camArea->selectionMode, int(CAMArea::CAM_SELECT_LAYER));
    // A number below 0 counts as layer 0.
    page.layerClicked(-4);
    QCOMPARE(layersLit(page), QList<int>());
    QCOMPARE(page.currentLayer, 0);
}

// With no layer chosen a typed value or a box stores nothing; the slot's line is written all
// the same.
void TstUCAMLayers::noLayerStoresNothing()
{
    LayersHost host;
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    DebugCollector log;
    layersType(panel.layerFeedDisplay, QStringLiteral("1500"));
    layersType(panel.layerOffsetDisplay, QStringLiteral("2"));
    page.updateLayerEnabled(0);
    page.updateLayerProcess(3);
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCAM::updateLayerFeed(1500) 0")));
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCAM::updateLayerEnabled(0) 0")));
    QCOMPARE(KImportPart::LayerFeed[0], 0.0);
    QCOMPARE(KImportPart::LayerKerf[0], 0.0);
    QVERIFY(KImportPart::LayerEnabled[0]);
    QCOMPARE(KImportPart::LayerProcess[0], 0);
    // A layer number out of the tables is no layer: nothing shown, nothing stored.
    page.currentLayer = 9;
    page.updateCurrentLayer();
    QVERIFY(layersFieldsHidden(panel));
    page.updateLayerEnabled(0);
    layersType(panel.layerFeedDisplay, QStringLiteral("1500"));
    page.currentLayer = 0;
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(KImportPart::LayerFeed[n], 0.0);
        QVERIFY(KImportPart::LayerEnabled[n]);
    }
}

void TstUCAMLayers::fieldsStoreIntoTheLayer_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("feed") << QStringLiteral("feed");
    QTest::newRow("slow feed") << QStringLiteral("slow-feed");
    QTest::newRow("slow distance") << QStringLiteral("slow-distance");
    QTest::newRow("offset") << QStringLiteral("kerf");
}

// Layer 2: "abc" keeps the entry and the field shows it again; "1500" is stored and shown as
// the field's number; the other layers keep theirs.
void TstUCAMLayers::fieldsStoreIntoTheLayer()
{
    QFETCH(QString, field);
    LayersHost host;
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    const QHash<QString, QPair<KLabel *, double *>> fields{
        {QStringLiteral("feed"), {panel.layerFeedDisplay, KImportPart::LayerFeed}},
        {QStringLiteral("slow-feed"), {panel.layerSlowFeedDisplay, KImportPart::LayerSlowFeed}},
        {QStringLiteral("slow-distance"),
         {panel.layerSlowDistanceDisplay, KImportPart::LayerSlowDistance}},
        {QStringLiteral("kerf"), {panel.layerOffsetDisplay, KImportPart::LayerKerf}},
    };
    KLabel *display = fields.value(field).first;
    double *table = fields.value(field).second;
    table[2] = 7.5;
    page.layerButtons.at(2)->click();
    QCOMPARE(display->text(), QStringLiteral("7.500"));
    layersType(display, QStringLiteral("abc"));
    QCOMPARE(table[2], 7.5);
    QCOMPARE(display->text(), QStringLiteral("7.500"));
    layersType(display, QStringLiteral(" 1500 "));
    QCOMPARE(table[2], 1500.0);
    QCOMPARE(display->text(), QStringLiteral("1500.000"));
    layersType(display, QStringLiteral("nan"));
    QCOMPARE(table[2], 1500.0);
    for (int n : {0, 1, 3, 7})
        QVERIFY(table[n] != 1500.0);
}

// The enabled box and the process box store into layer 2; the height control box cannot be
// changed and only shows the entry.
void TstUCAMLayers::boxesStoreIntoTheLayer()
{
    LayersHost host;
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    KImportPart::LayerTHC[2] = false;
    page.layerButtons.at(2)->click();
    QVERIFY(!panel.layerTHCBox->isEnabled());
    QVERIFY(!panel.layerTHCBox->isChecked());
    QTest::mouseClick(panel.layerTHCBox, Qt::LeftButton);
    QVERIFY(!KImportPart::LayerTHC[2]);
    QVERIFY(!panel.layerTHCBox->isChecked());

    QVERIFY(panel.layerEnabledBox->isChecked());
    panel.layerEnabledBox->setChecked(false);
    QVERIFY(!KImportPart::LayerEnabled[2]);
    QVERIFY(KImportPart::LayerEnabled[1] && KImportPart::LayerEnabled[3]);

    QCOMPARE(panel.layerProcessBox->count(), 4);
    QCOMPARE(panel.layerProcessBox->itemText(3), QStringLiteral("DRILL"));
    panel.layerProcessBox->setCurrentIndex(2);
    QCOMPARE(KImportPart::LayerProcess[2], 2);
    // No entry chosen is no process kind.
    panel.layerProcessBox->setCurrentIndex(-1);
    QCOMPARE(KImportPart::LayerProcess[2], 2);
    // A stored kind the box has no entry for shows none and stays.
    KImportPart::LayerProcess[4] = 9;
    page.layerButtons.at(4)->click();
    QCOMPARE(panel.layerProcessBox->currentIndex(), -1);
    QCOMPARE(KImportPart::LayerProcess[4], 9);
}

// While a run holds the project the tables are the run's: an edit stores nothing and the
// fields show the entries kept; opening the panel loads nothing.
void TstUCAMLayers::busyProjectKeepsTheTables()
{
    LayersHost host(LayerItems);
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    page.layerButtons.at(3)->click();
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("100.000"));
    KImportPart::LayerFeed[3] = 250;
    KCamProject::setBusy(QStringLiteral("a test run"));
    DebugCollector log;
    layersType(panel.layerFeedDisplay, QStringLiteral("1500"));
    QCOMPARE(KImportPart::LayerFeed[3], 250.0);
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("250.000"));
    panel.layerEnabledBox->setChecked(false);
    QVERIFY(KImportPart::LayerEnabled[3]);
    QVERIFY(panel.layerEnabledBox->isChecked());
    panel.layerProcessBox->setCurrentIndex(0);
    QCOMPARE(KImportPart::LayerProcess[3], 3);
    QCOMPARE(panel.layerProcessBox->currentIndex(), 3);
    pressButton(page.layerSetupButton);
    QVERIFY(panel.isVisible());
    QCOMPARE(KImportPart::LayerFeed[3], 250.0);
    QVERIFY(DebugCollector::lines().filter(QStringLiteral("a test run")).size() >= 3);
    KCamProject::clearBusy();
    layersType(panel.layerFeedDisplay, QStringLiteral("1500"));
    QCOMPARE(KImportPart::LayerFeed[3], 1500.0);
}

// Without layer items the start values stay; the first store makes the eight items, each with
// its seven attributes in order: doubles with six decimals trimmed, flags 0 or 1.
void TstUCAMLayers::startValuesAndTheFirstStore()
{
    LayersHost host;
    UCAM &page = *host.page;
    for (int n = 0; n < 8; ++n) {
        QVERIFY(KImportPart::LayerEnabled[n] && KImportPart::LayerTHC[n]);
        QCOMPARE(KImportPart::LayerSlowDistance[n], n < 2 ? 4.0 : 0.0);
        QCOMPARE(KImportPart::LayerSlowFeed[n], n < 2 ? 20.0 : 0.0);
        QCOMPARE(KImportPart::LayerFeed[n], 0.0);
        QCOMPARE(KImportPart::LayerKerf[n], 0.0);
        QCOMPARE(KImportPart::LayerProcess[n], 0);
        QVERIFY(!host.item(n));
    }
    KImportPart::LayerFeed[1] = 1234.5;
    KImportPart::LayerKerf[2] = 0.1234567;
    KImportPart::LayerSlowFeed[7] = 2.0 / 3.0;
    KImportPart::LayerTHC[5] = false;
    KImportPart::LayerEnabled[6] = false;
    KImportPart::LayerProcess[7] = 3;
    page.saveLayerSettings();
    const QStringList order{"feed", "slow-feed", "slow-distance", "kerf", "thc", "enabled",
                            "process"};
    for (int n = 0; n < 8; ++n) {
        const KXmlItem *item = host.item(n);
        QVERIFY2(item, qPrintable(QString::number(n)));
        QCOMPARE(layersAttributeNames(item), order);
    }
    QCOMPARE(host.item(0)->attribute("slow-distance"), QStringLiteral("4"));
    QCOMPARE(host.item(0)->attribute("slow-feed"), QStringLiteral("20"));
    QCOMPARE(host.item(0)->attribute("feed"), QStringLiteral("0"));
    QCOMPARE(host.item(1)->attribute("feed"), QStringLiteral("1234.5"));
    QCOMPARE(host.item(2)->attribute("kerf"), QStringLiteral("0.123457"));
    QCOMPARE(host.item(7)->attribute("slow-feed"), QStringLiteral("0.666667"));
    QCOMPARE(host.item(5)->attribute("thc"), QStringLiteral("0"));
    QCOMPARE(host.item(5)->attribute("enabled"), QStringLiteral("1"));
    QCOMPARE(host.item(6)->attribute("enabled"), QStringLiteral("0"));
    QCOMPARE(host.item(6)->attribute("thc"), QStringLiteral("1"));
    QCOMPARE(host.item(7)->attribute("process"), QStringLiteral("3"));
    QCOMPARE(host.item(4)->attribute("process"), QStringLiteral("0"));
    // A second store rewrites the same items, none added.
    const int items = host.rig.core->configItems.size();
    KImportPart::LayerFeed[1] = 10;
    page.saveLayerSettings();
    QCOMPARE(host.rig.core->configItems.size(), items);
    QCOMPARE(host.item(1)->attribute("feed"), QStringLiteral("10"));
    QCOMPARE(layersAttributeNames(host.item(1)), order);
}

// The page reads layers 0 to 6 when it is made: an empty process gives 1, a flag that is no
// integer gives on, a number that does not read gives 0; a missing item and layer 7 keep
// their entries.
void TstUCAMLayers::loadingReadsTheItems()
{
    KImportPart::LayerFeed[4] = 44;
    KImportPart::LayerFeed[7] = 77;
    LayersHost host(LayerItems);
    QCOMPARE(KImportPart::LayerFeed[2], 0.0);
    QCOMPARE(KImportPart::LayerSlowFeed[2], 12.5);
    QCOMPARE(KImportPart::LayerSlowDistance[2], 0.0);
    QCOMPARE(KImportPart::LayerKerf[2], 0.8);
    QVERIFY(KImportPart::LayerTHC[2]);
    QVERIFY(!KImportPart::LayerEnabled[2]);
    QCOMPARE(KImportPart::LayerProcess[2], 1);

    QCOMPARE(KImportPart::LayerFeed[3], 100.0);
    QCOMPARE(KImportPart::LayerSlowFeed[3], 30.0);
    QCOMPARE(KImportPart::LayerSlowDistance[3], 5.0);
    QCOMPARE(KImportPart::LayerKerf[3], 1.5);
    QVERIFY(!KImportPart::LayerTHC[3]);
    QVERIFY(KImportPart::LayerEnabled[3]);
    QCOMPARE(KImportPart::LayerProcess[3], 3);

    QCOMPARE(KImportPart::LayerFeed[4], 44.0);
    QCOMPARE(KImportPart::LayerSlowFeed[0], 20.0);
    QCOMPARE(KImportPart::LayerFeed[7], 77.0);
    QVERIFY(KImportPart::LayerEnabled[7]);
    QCOMPARE(KImportPart::LayerProcess[7], 0);
    // Layer 2's fields show what was read.
    host.page->layerButtons.at(2)->click();
    QCOMPARE(host.panel().layerProcessBox->currentText(), QStringLiteral("ENGRAVING"));
    QCOMPARE(host.panel().layerSlowFeedDisplay->text(), QStringLiteral("12.500"));
}

void TstUCAMLayers::closingThePanelStores_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("close button") << true;
    QTest::newRow("setup button") << false;
}

// The panel opened with the setup button, layer 3's feed typed, the panel closed: the feed is
// in the profile, and the setup button opens the panel with it again.
void TstUCAMLayers::closingThePanelStores()
{
    QFETCH(bool, closeButton);
    LayersHost host(LayerItems);
    UCAM &page = *host.page;
    KLayerSettings &panel = host.panel();
    pressButton(page.layerSetupButton);
    QVERIFY(panel.isVisible());
    QVERIFY(panel.closeButton->isVisible());
    page.layerButtons.at(3)->click();
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("100.000"));
    layersType(panel.layerFeedDisplay, QStringLiteral("1500"));
    layersType(panel.layerOffsetDisplay, QStringLiteral("0.25"));
    pressButton(closeButton ? static_cast<QAbstractButton *>(panel.closeButton)
                            : page.layerSetupButton);
    QVERIFY(panel.isHidden());
    QCOMPARE(host.item(3)->attribute("feed"), QStringLiteral("1500"));
    QCOMPARE(host.item(3)->attribute("kerf"), QStringLiteral("0.25"));
    pressButton(page.layerSetupButton);
    QVERIFY(panel.isVisible());
    QCOMPARE(KImportPart::LayerFeed[3], 1500.0);
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("1500.000"));
    QCOMPARE(panel.layerOffsetDisplay->text(), QStringLiteral("0.250"));
    // Opening lights the current layer's button only.
    QCOMPARE(layersLit(page), QList<int>{3});
}

// Hiding the page stores the tables and gives up the focus.
void TstUCAMLayers::hidingThePageStores()
{
    LayersHost host;
    UCAM &page = *host.page;
    QApplication::setActiveWindow(&host.window);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    page.layerButtons.at(4)->click();
    layersType(host.panel().layerSlowDistanceDisplay, QStringLiteral("6.5"));
    QVERIFY(!host.item(4));
    page.setFocus();
    QTRY_VERIFY(page.hasFocus());
    page.hide();
    QVERIFY(host.item(4));
    QCOMPARE(host.item(4)->attribute("slow-distance"), QStringLiteral("6.5"));
    QVERIFY(!page.hasFocus());
    QCOMPARE(page.focusPolicy(), Qt::NoFocus);
    // Shown again, the page takes the focus again.
    page.show();
    QCOMPARE(page.focusPolicy(), Qt::StrongFocus);
}

// Layer 3 chosen, a click on a part of layer 0 gives it layer 3, drawn in layer 3's colour.
void TstUCAMLayers::clickGivesTheLayer()
{
    LayersHost host;
    UCAM &page = *host.page;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    KImportPart *part = canvasSquare(10, 10, 40, 0);
    page.addPartToProject(part);
    QVERIFY(UCAM::Parts && UCAM::Parts->contains(part));
    CAMArea &area = *page.camArea;
    area.grab();
    const QRgb violet = QColor("#7f2eff").rgb();
    QCOMPARE(QColor(LayerColours[3]).rgb(), violet);
    QVERIFY(!layersCanvasColours(area).contains(violet));
    page.layerButtons.at(3)->click();
    QCOMPARE(area.selectionMode, int(CAMArea::CAM_SELECT_LAYER));
    layersClickAt(area, 30, 30);
    QCOMPARE(part->layer_id, 3);
    QVERIFY(layersCanvasColours(area).contains(violet));
}

ZEL_TEST(TstUCAMLayers)

// The layer settings on the CAD/CAM screen of the factory profile after a drawing came in
// through the import panel, as an operator meets them.
class TstUCAMLayersRoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { layersStartTables(); }
    void cleanup() { layersStartTables(); }
    void feedKeptAndPlateOnLayer3();
};

// The setup button and layer 3 show layer 3's fields; a feed typed, the close button, the setup
// button again: the feed shows again; a click on the plate draws it in layer 3's colour.
void TstUCAMLayersRoad::feedKeptAndPlateOnLayer3()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QWidget workScreen;
    UCADCAM *screen = cadCamWithPlate(rig, workScreen);
    QVERIFY(screen);
    UCAM &page = *screen->camPage;
    KImportPart *part = UCAM::Parts->first();
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());
    KLayerSettings &panel = *page.layerSettings;

    pressButton(page.layerSetupButton);
    QVERIFY(panel.isVisible());
    QVERIFY(page.layerButtons.at(3)->isVisible());
    QTest::mouseClick(page.layerButtons.at(3), Qt::LeftButton);
    QCOMPARE(page.currentLayer, 3);
    QVERIFY(panel.layerFeedDisplay->isVisible());
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("0.000"));
    layersType(panel.layerFeedDisplay, QStringLiteral("2750"));
    pressButton(panel.closeButton);
    QVERIFY(panel.isHidden());
    pressButton(page.layerSetupButton);
    QVERIFY(panel.layerFeedDisplay->isVisible());
    QCOMPARE(panel.layerFeedDisplay->text(), QStringLiteral("2750.000"));
    const KXmlItem *stored = rig.core->getItem(QStringLiteral("cnc-cam-layer3-cfg"));
    QVERIFY(stored);
    QCOMPARE(stored->attribute("feed"), QStringLiteral("2750"));

    CAMArea &area = *page.camArea;
    area.grab();
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    part->fillBound(&lo, &hi);
    const QRgb violet = QColor("#7f2eff").rgb();
    QVERIFY(!layersCanvasColours(area).contains(violet));
    // Inside the plate, off its hole.
    layersClickAt(area, lo.x() + 10, (lo.y() + hi.y()) / 2);
    QCOMPARE(part->layer_id, 3);
    QVERIFY(layersCanvasColours(area).contains(violet));
    clearUndoLists();
}

ZEL_TEST(TstUCAMLayersRoad)
#include "tst_ucam_layers.moc"
