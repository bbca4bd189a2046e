// The CAM page's bridges and tabs: the bridge drawn across the parts (the geometry is the
// engine's KBridgeCut), the bridge and tabs strips with their mode buttons and width fields,
// and the widths kept in the core object and the profile.
#include <cam/camcore.h>
#include <cam/kbridgecut.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>

#include <QDebug>
#include <QFont>

namespace
{

// The width an entry gives: the text's number, or the fallback (shown in the field) when it
// is none or too small. The width goes to `width`, to the core object's `coreWidth` and to the
// attribute of "cnc-cfg-cam", the item made when missing.
void enterWidth(const QString &line, KLabel *field, double &width, double xml_cfg_t::*coreWidth,
                const char *attribute)
{
    double entered = 0.0;
    if (!ZelSettingsReader::real(line.simplified(), entered) ||
        !(entered >= KBridgeCut::SmallestWidth)) {
        entered = KBridgeCut::FallbackWidth;
        field->setText(QStringLiteral("0.1"));
    }
    width = entered;
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    cnc->xml_cfg.*coreWidth = width;
    if (KXmlItem *cam = cnc->addItem(QStringLiteral("cnc-cfg-cam"), 0))
        cam->setAttributeD(QLatin1String(attribute), width);
}

} // namespace

KXButton *UCAM::fillWidthToolbar(ZelItemsWidget *strip, const QString &skin, const QString &images,
                                 KLabel *&field)
{
    strip->setBgSkin(skin);
    strip->baseWidth = 905;
    strip->baseHeight = 70;
    putFlexWidget(strip, 413, 64, 905, 70, strip->isHidden());

    auto *buttonItem = new KXmlItem();
    ownedItems.append(buttonItem);
    buttonItem->setAttribute(QStringLiteral("xattr"), QStringLiteral("0;0;27;27;led;red;round"));
    buttonItem->setAttribute(QStringLiteral("images"), images);
    auto *button = new KXButton(strip, buttonItem);
    button->setImage(QStringLiteral("transparent"));
    const QStringList pictures = images.split(QLatin1Char(';'));
    button->initXButton(27, 27, pictures.value(0), pictures.value(1));
    // A new button holds no value (-1): the mode starts off.
    button->value = 0;
    strip->putFlexWidget(button, 10, 27, 27, 27, false);

    auto *fieldItem = new KXmlItem();
    ownedItems.append(fieldItem);
    fieldItem->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    fieldItem->setAttribute(QStringLiteral("displayBgColor"), QStringLiteral("green"));
    fieldItem->setAttribute(QStringLiteral("labelBgColor"), QStringLiteral("blue"));
    fieldItem->setAttribute(QStringLiteral("format"), QStringLiteral("%1.3f"));
    fieldItem->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    field = new KLabel(strip, fieldItem);
    field->setType(QStringLiteral("bdisplay"));
    field->parseFormat(QStringLiteral("%1.3f"));
    field->setFont(bold);
    field->setBCodeColor(QStringLiteral("black"));
    field->setFCodeColor(QStringLiteral("cyan"));
    field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    strip->putFlexWidget(field, 47, 30, 60, 22, false);
    return button;
}

void UCAM::fillToolbarBridge()
{
    bridgeButton =
        fillWidthToolbar(bridgeToolbar, QStringLiteral("ucad/skin-bar-bridge"),
                         QStringLiteral("ucad/bridge;ucad/bridge-active"), bridgeWidthDisplay);
    connect(bridgeButton, &QAbstractButton::pressed, this, &UCAM::toggleBridgeMode);
    bridgeWidthDisplay->setCaption(tr("Bridge width"));
    connect(bridgeWidthDisplay, &KLabel::dataChanged, this, &UCAM::updateBridgeWidth);
}

void UCAM::fillToolbarTabs()
{
    tabsButton = fillWidthToolbar(tabsToolbar, QStringLiteral("ucad/skin-bar-tabs"),
                                  QStringLiteral("ucad/tab;ucad/tab-active"), tabWidthDisplay);
    connect(tabsButton, &QAbstractButton::pressed, this, &UCAM::toggleTabsMode);
    tabWidthDisplay->setCaption(tr("Tab width"));
    connect(tabWidthDisplay, &KLabel::dataChanged, this, &UCAM::updateTabWidth);
}

void UCAM::showBridgeWidths()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    bridgeWidth = KBridgeCut::usableWidth(cnc->xml_cfg.cam_bridge_width);
    tabWidth = cnc->xml_cfg.cam_tab_width;
    bridgeWidthDisplay->setText(QString::number(bridgeWidth));
    tabWidthDisplay->setText(QString::number(tabWidth));
}

void UCAM::updateBridgeWidth(QString line)
{
    enterWidth(line, bridgeWidthDisplay, bridgeWidth, &xml_cfg_t::cam_bridge_width, "bridge_width");
}

void UCAM::updateTabWidth(QString line)
{
    enterWidth(line, tabWidthDisplay, tabWidth, &xml_cfg_t::cam_tab_width, "tab_width");
}

void UCAM::toggleCanvasMode(KXButton *button, int mode)
{
    const int value = iround(button->value);
    camArea->clearHighlight();
    const double next = value != 0 ? 0.0 : 1.0;
    camArea->setSelectionMode(value != 0 ? int(CAMArea::CAM_SELECT_NONE) : mode);
    button->setValue(next, true);
    // A hidden button ignores the value; the mode state is the page's all the same.
    button->value = next;
}

void UCAM::toggleBridgeMode()
{
    toggleCanvasMode(bridgeButton, CAMArea::CAM_SELECT_BRIDGE);
}

void UCAM::toggleTabsMode()
{
    qDebug() << "UCAM::toggleJointMode()" << iround(tabsButton->value);
    toggleCanvasMode(tabsButton, CAMArea::CAM_SELECT_TABS);
}

void UCAM::splitForBridge(double x1, double y1, double x2, double y2, QVector<cavc_point> &points)
{
    KBridgeCut::splitAlong(Parts, bridgePieces, x1, y1, x2, y2, points);
}

void UCAM::testBridge(double x1, double y1, double x2, double y2)
{
    qDebug() << "UCAM::testBridge(double x1, double y1, double x2, double y2)" << x1 << y1 << x2
             << y2;
    if (!Parts || refusedWhileBusy("UCAM::testBridge(double, double, double, double)"))
        return;
    qDeleteAll(bridgePieces);
    bridgePieces.clear();

    // The width entry's rule holds for a width from anywhere (a core width of 0 among them):
    // with both edge lines on the drawn line nothing would be thrown away.
    if (!(bridgeWidth >= KBridgeCut::SmallestWidth)) {
        bridgeWidth = KBridgeCut::FallbackWidth;
        bridgeWidthDisplay->setText(QStringLiteral("0.1"));
    }
    const QPointF d = KBridgeCut::edgeShift(x1, y1, x2, y2, bridgeWidth);
    QVector<cavc_point> left;
    QVector<cavc_point> right;
    splitForBridge(x1 + d.x(), y1 + d.y(), x2 + d.x(), y2 + d.y(), left);
    splitForBridge(x1 - d.x(), y1 - d.y(), x2 - d.x(), y2 - d.y(), right);

    // The parts taken from the project may be freed or joined from here on: no undo step
    // may name them any more.
    forgetUndoParts(KBridgeCut::partsOfTrees(bridgePieces));
    KBridgeCut::closeStrip(bridgePieces, left, right, QLineF(x1, y1, x2, y2), bridgeWidth);
    KBridgeCut::rebuild(bridgePieces);

    for (KImportPart *piece : qAsConst(bridgePieces))
        Parts->append(piece);
    UndoList.append(new KUndoRecord);
    UndoList.last()->type = KUndoRecord::Copy;
    qDeleteAll(RedoList);
    RedoList.clear();

    ZelCNCBase &core = camCore();
    for (KImportPart *piece : qAsConst(bridgePieces))
        piece->updatePaths(core.importKerf(), piece->external_count % 2 == 0);
    const bool sideInternal = core.getIVariable(8751) != 0;
    while (!bridgePieces.isEmpty()) {
        KImportPart *piece = bridgePieces.takeFirst();
        const bool even = piece->external_count % 2 == 0;
        piece->updatePartLead(0.5 * core.importLeadSize(), sideInternal ? !even : even, false,
                              nullptr);
    }
    makeSequence(Parts);
    for (KImportPart *part : qAsConst(*Parts))
        part->validateLeads();
    remakeExtLeads();
    updateView();
}
