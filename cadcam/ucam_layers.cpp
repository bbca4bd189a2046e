// The CAM page's layers bar and layer settings: the setup, layer and refresh buttons of the bar
// in both orientations, the fields of the layer settings panel, choosing the layer whose
// settings they show (and which the canvas gives to the parts clicked), and the per-layer
// tables of KImportPart edited there, loaded from and stored into the profile.
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/klayersettings.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kcombobox.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QFont>
#include <QHideEvent>
#include <QMutexLocker>
#include <QSignalBlocker>

#include <cmath>

namespace
{

// The layer buttons of the bar: layers 0 to 6.
constexpr int BarLayers = 7;
// The tables' entries: layers 0 to 7. Layers 0 to 6 are read back from the profile.
constexpr int TableLayers = 8;
constexpr int LoadedLayers = 7;
// The entries of the process box, in the order of the process kinds.
const char *const ProcessNames[] = {"CUTTING", "ENGRAVING", "MARKING", "DRILL"};
constexpr int ProcessCount = 4;

QString layerItemName(int layer)
{
    return QString::asprintf("cnc-cam-layer%d-cfg", layer);
}

// A layer's settings item is read as "1" or "0"; true unless it is the integer 0.
bool layerFlag(const KXmlItem *item, const char *attribute)
{
    int n = 1;
    return !ZelSettingsReader::decimal(item->attribute(QLatin1String(attribute)), n) || n != 0;
}

// The design place of bar button `index` (0 the setup button, 1 to 7 the layers, 8 the
// refresh button) for the orientation.
QRect barPlace(int index, bool landscape)
{
    const int along = index == BarLayers + 1 ? 606 : index == 0 ? 4 : 48 + 44 * (index - 1);
    return landscape ? QRect(4, along, 40, 40) : QRect(along, 4, 40, 40);
}

// A layer button's light: 1 lit, 0 dark.
void lightButton(KXButton *button, double value)
{
    button->setValue(value, true);
    // A hidden button ignores the value; the layer choice is the page's all the same.
    button->value = value;
}

} // namespace

void UCAM::fillLayersBar()
{
    layerGroup = new QButtonGroup(this);
    layerSetupButton = new KXButton(layersBar, nullptr);
    layerSetupButton->initXButton(40, 40, QStringLiteral("ucad/cam-layer-setup"),
                                  QStringLiteral("ucad/cam-layer-setup-active"));
    for (int i = 0; i < BarLayers; ++i) {
        const QString image = QString::asprintf("ucad/cad-layer%d", i);
        auto *button = new KXButton(layersBar, nullptr);
        button->initXButton(40, 40, image, image + QStringLiteral("-active"));
        layerGroup->addButton(button, i);
        layerButtons.append(button);
    }
    layerRefreshButton = new KSvgButton(layersBar, QStringLiteral("transparent"), 40);
    layerRefreshButton->setImages(QStringLiteral("ucad/button-refresh"),
                                  QStringLiteral("ucad/button-refresh"));
    arrangeLayersBar();
    for (KXButton *button : qAsConst(layerButtons))
        lightButton(button, 0.0);
    connect(layerSetupButton, &QAbstractButton::pressed, this, &UCAM::layerSettingsPressed);
    connect(layerGroup, &QButtonGroup::idClicked, this, &UCAM::layerClicked);
    connect(layerRefreshButton, &QAbstractButton::pressed, this, &UCAM::applyProjectSettings);
}

void UCAM::arrangeLayersBar()
{
    if (!layersBar || !layerSetupButton)
        return;
    const bool wide = landscape();
    QVector<QWidget *> buttons{layerSetupButton};
    for (KXButton *button : qAsConst(layerButtons))
        buttons.append(button);
    buttons.append(layerRefreshButton);
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect r = barPlace(i, wide);
        layersBar->putFlexWidget(buttons.at(i), r.x(), r.y(), r.width(), r.height(), false);
    }
    if (!wide)
        layersBar->showFlex();
    // A layout of the bar before it had its size (a page not yet shown is tiny) hides the
    // buttons it scales to nothing; the bar's buttons always show.
    for (QWidget *button : qAsConst(buttons))
        button->show();
}

void UCAM::buildLayerSettings()
{
    layerSettings = new KLayerSettings(this, nullptr);
    KLayerSettings &panel = *layerSettings;
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    const auto field = [this, &panel, &bold]() {
        auto *item = new KXmlItem();
        ownedItems.append(item);
        item->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
        item->setAttribute(QStringLiteral("format"), QStringLiteral("%1.3f"));
        item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
        auto *label = new KLabel(&panel, item);
        label->parseFormat(QStringLiteral("%1.3f"));
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("cyan"));
        label->setFont(bold);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return label;
    };
    panel.layerEnabledBox = new QCheckBox(&panel);
    auto *processItem = new KXmlItem();
    ownedItems.append(processItem);
    processItem->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    panel.layerProcessBox = new KComboBox(&panel, processItem);
    for (const char *name : ProcessNames)
        panel.layerProcessBox->addItem(QLatin1String(name));
    panel.layerFeedDisplay = field();
    panel.layerSlowFeedDisplay = field();
    panel.layerSlowDistanceDisplay = field();
    panel.layerTHCBox = new QCheckBox(&panel);
    panel.layerTHCBox->setEnabled(false);
    panel.layerOffsetDisplay = field();
    panel.layerFeedDisplay->setCaption(tr("Feed"));
    panel.layerSlowFeedDisplay->setCaption(tr("Slow feed"));
    panel.layerSlowDistanceDisplay->setCaption(tr("Slow feed distance"));
    panel.layerOffsetDisplay->setCaption(tr("Offset"));

    panel.putFlexWidget(panel.layerEnabledBox, 113, 30, 24, 24, true);
    panel.putFlexWidget(panel.layerProcessBox, 80, 62, 110, 30, true);
    panel.putFlexWidget(panel.layerFeedDisplay, 113, 100, 77, 28, true);
    panel.putFlexWidget(panel.layerSlowFeedDisplay, 113, 137, 77, 28, true);
    panel.putFlexWidget(panel.layerSlowDistanceDisplay, 113, 174, 77, 28, true);
    panel.putFlexWidget(panel.layerTHCBox, 113, 215, 24, 24, true);
    panel.putFlexWidget(panel.layerOffsetDisplay, 113, 248, 77, 28, true);

    panel.closeButton = new KSvgButton(&panel, QStringLiteral("transparent"), 18);
    panel.closeButton->setImages(QStringLiteral("close-widget"), QStringLiteral("close-widget"));
    // The close button keeps the top bar's scale (the panel's own in both orientations).
    topBar->putFlexWidget(panel.closeButton, 175, 0, 18, 18, false);

    connect(panel.layerEnabledBox, &QCheckBox::stateChanged, this, &UCAM::updateLayerEnabled);
    connect(panel.layerProcessBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UCAM::updateLayerProcess);
    connect(panel.layerFeedDisplay, &KLabel::dataChanged, this, &UCAM::updateLayerFeed);
    connect(panel.layerSlowFeedDisplay, &KLabel::dataChanged, this, &UCAM::updateLayerSlowFeed);
    connect(panel.layerSlowDistanceDisplay, &KLabel::dataChanged, this,
            &UCAM::updateLayerSlowDistance);
    connect(panel.layerTHCBox, &QCheckBox::stateChanged, this, &UCAM::updateLayerTHC);
    connect(panel.layerOffsetDisplay, &KLabel::dataChanged, this, &UCAM::updateLayerOffset);
    connect(panel.closeButton, &QAbstractButton::pressed, this, &UCAM::closeLayerSettings);

    panel.setBgSkin(QStringLiteral("ucad/skin-layer-settings"));
    putFlexWidget(layerSettings, 1118, 66, 200, 712, true);
    loadLayerSettings();
    layerSettings->hide();
    updateCurrentLayer();
}

QList<QWidget *> UCAM::layerFields() const
{
    const KLayerSettings &panel = *layerSettings;
    return {panel.layerEnabledBox,  panel.layerProcessBox,          panel.layerFeedDisplay,
            panel.layerSlowFeedDisplay, panel.layerSlowDistanceDisplay, panel.layerTHCBox,
            panel.layerOffsetDisplay};
}

void UCAM::layerClicked(int l)
{
    if (l < 0)
        l = 0;
    for (int i = 0; i < layerButtons.size(); ++i) {
        KXButton *button = layerButtons.at(i);
        if (i != l) {
            lightButton(button, 0.0);
        } else if (std::lround(button->value) == 0) {
            lightButton(button, 1.0);
            currentLayer = l;
        } else {
            lightButton(button, 0.0);
            currentLayer = 0;
        }
    }
    updateCurrentLayer();
    camArea->setSelectionMode(CAMArea::CAM_SELECT_LAYER);
}

void UCAM::layerSettingsPressed()
{
    if (!layerSettings)
        return;
    if (!layerSettings->isHidden()) {
        closeLayerSettings();
        return;
    }
    layerSettings->show();
    layerSettings->raise();
    loadLayerSettings();
    for (int i = 0; i < layerButtons.size(); ++i)
        lightButton(layerButtons.at(i), i == currentLayer ? 1.0 : 0.0);
    updateCurrentLayer();
}

void UCAM::closeLayerSettings()
{
    saveLayerSettings();
    layerSettings->hide();
}

void UCAM::loadLayerSettings()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // The tables are read by the project's runs on their threads.
    if (!cnc || refusedWhileBusy("UCAM::loadLayerSettings()"))
        return;
    for (int n = 0; n < LoadedLayers; ++n) {
        const KXmlItem *item = cnc->getItem(layerItemName(n));
        if (!item)
            continue;
        KImportPart::LayerFeed[n] = ZelSettingsReader::realAttribute(item, "feed", 0.0);
        KImportPart::LayerSlowFeed[n] = ZelSettingsReader::realAttribute(item, "slow-feed", 0.0);
        KImportPart::LayerSlowDistance[n] =
            ZelSettingsReader::realAttribute(item, "slow-distance", 0.0);
        KImportPart::LayerKerf[n] = ZelSettingsReader::realAttribute(item, "kerf", 0.0);
        KImportPart::LayerTHC[n] = layerFlag(item, "thc");
        KImportPart::LayerEnabled[n] = layerFlag(item, "enabled");
        KImportPart::LayerProcess[n] = ZelSettingsReader::decimalAttribute(item, "process", 1);
    }
    updateCurrentLayer();
}

void UCAM::saveLayerSettings()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    // The configuration writer copies the documents on its thread under the same lock.
    QMutexLocker lock(cnc->registry().documentLock());
    for (int n = 0; n < TableLayers; ++n) {
        KXmlItem *item = cnc->addItem(layerItemName(n), 0);
        if (!item)
            continue;
        item->setAttributeD(QStringLiteral("feed"), KImportPart::LayerFeed[n]);
        item->setAttributeD(QStringLiteral("slow-feed"), KImportPart::LayerSlowFeed[n]);
        item->setAttributeD(QStringLiteral("slow-distance"), KImportPart::LayerSlowDistance[n]);
        item->setAttributeD(QStringLiteral("kerf"), KImportPart::LayerKerf[n]);
        item->setAttribute(QStringLiteral("thc"), KImportPart::LayerTHC[n] ? 1 : 0);
        item->setAttribute(QStringLiteral("enabled"), KImportPart::LayerEnabled[n] ? 1 : 0);
        item->setAttribute(QStringLiteral("process"), KImportPart::LayerProcess[n]);
    }
}

void UCAM::updateCurrentLayer()
{
    if (!layerSettings || currentLayer < 0 || currentLayer >= TableLayers)
        return;
    const QList<QWidget *> fields = layerFields();
    if (currentLayer == 0) {
        for (QWidget *field : fields)
            field->hide();
        return;
    }
    const int l = currentLayer;
    KLayerSettings &panel = *layerSettings;
    panel.layerFeedDisplay->setValue(KImportPart::LayerFeed[l]);
    panel.layerSlowFeedDisplay->setValue(KImportPart::LayerSlowFeed[l]);
    panel.layerSlowDistanceDisplay->setValue(KImportPart::LayerSlowDistance[l]);
    panel.layerOffsetDisplay->setValue(KImportPart::LayerKerf[l]);
    {
        // Showing the entries stores nothing.
        const QSignalBlocker enabled(panel.layerEnabledBox);
        const QSignalBlocker thc(panel.layerTHCBox);
        const QSignalBlocker process(panel.layerProcessBox);
        panel.layerEnabledBox->setChecked(KImportPart::LayerEnabled[l]);
        panel.layerTHCBox->setChecked(KImportPart::LayerTHC[l]);
        // A process kind outside the box's entries shows none.
        const int kind = KImportPart::LayerProcess[l];
        panel.layerProcessBox->setCurrentIndex(kind >= 0 && kind < ProcessCount ? kind : -1);
    }
    for (QWidget *field : fields)
        field->show();
}

bool UCAM::layerEditRefused(const QString &line)
{
    qDebug().noquote() << line << currentLayer;
    if (currentLayer < 1 || currentLayer >= TableLayers)
        return true;
    if (!refusedWhileBusy("The layer settings' edit"))
        return false;
    // The field shows the entry kept.
    updateCurrentLayer();
    return true;
}

void UCAM::storeLayerNumber(const char *slot, const QString &text, double *table, KLabel *field)
{
    if (layerEditRefused(QLatin1String(slot) + text + QLatin1Char(')')))
        return;
    double value = 0.0;
    if (ZelSettingsReader::real(text.simplified(), value))
        table[currentLayer] = value;
    // The value used, or the one kept for a text that is no number.
    field->setValue(table[currentLayer]);
}

void UCAM::updateLayerFeed(QString f)
{
    storeLayerNumber("UCAM::updateLayerFeed(", f, KImportPart::LayerFeed,
                     layerSettings->layerFeedDisplay);
}

void UCAM::updateLayerSlowFeed(QString f)
{
    storeLayerNumber("UCAM::updateLayerSlowFeed(", f, KImportPart::LayerSlowFeed,
                     layerSettings->layerSlowFeedDisplay);
}

void UCAM::updateLayerSlowDistance(QString f)
{
    storeLayerNumber("UCAM::updateLayerSlowDistance(", f, KImportPart::LayerSlowDistance,
                     layerSettings->layerSlowDistanceDisplay);
}

void UCAM::updateLayerOffset(QString f)
{
    storeLayerNumber("UCAM::updateLayerOffset(", f, KImportPart::LayerKerf,
                     layerSettings->layerOffsetDisplay);
}

void UCAM::storeLayerFlag(const char *slot, int state, bool *table)
{
    if (layerEditRefused(QLatin1String(slot) + QString::number(state) + QLatin1Char(')')))
        return;
    table[currentLayer] = state != 0;
}

void UCAM::updateLayerTHC(int state)
{
    storeLayerFlag("UCAM::updateLayerTHC(", state, KImportPart::LayerTHC);
}

void UCAM::updateLayerEnabled(int state)
{
    storeLayerFlag("UCAM::updateLayerEnabled(", state, KImportPart::LayerEnabled);
}

void UCAM::updateLayerProcess(int process)
{
    // An index outside the box's entries (none chosen) is no process kind.
    if (currentLayer < 1 || currentLayer >= TableLayers || process < 0 ||
        process >= ProcessCount)
        return;
    if (refusedWhileBusy("UCAM::updateLayerProcess(int)")) {
        updateCurrentLayer();
        return;
    }
    KImportPart::LayerProcess[currentLayer] = process;
}

void UCAM::hideEvent(QHideEvent *)
{
    saveLayerSettings();
    clearFocus();
    setFocusPolicy(Qt::NoFocus);
}
