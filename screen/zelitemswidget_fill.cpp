// The fill of a panel: every item addressed to it built by its show type and placed in the
// flex layer or the box layout.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kcombobox.h>
#include <screen/kdisplay.h>
#include <screen/klistbox.h>
#include <screen/ksvgbutton.h>
#include <screen/qitemwidget.h>
#include <screen/widgetattributes.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>

// The flex layer gets the first try; putFlexWidget() refuses an item without a position or with an
// unreadable position or size, and the widget then goes to the box layout if the panel has one.
// True means placed by the flex layer only: a widget that ended up in the box layout returns
// false, and so does a null one, which lets fill() pass a factory's result straight in.
bool ZelItemsWidget::place(QWidget *widget, KXmlItem *placed)
{
    if (!widget)
        return false;
    if (putFlexWidget(widget, placed))
        return true;
    // An input line is in the box layout already, with its own stretch.
    if (boxLayout && boxLayout->indexOf(widget) < 0)
        boxLayout->addWidget(widget, 0);
    return false;
}

// The check modes differ in when checkHotDesign() runs: CheckAlways before placement and for
// either layout, CheckWhenPlaced only after the flex layer took the display, NoCheck not at all.
void ZelItemsWidget::addItemDisplay(KXmlItem *displayItem, DesignCheck check)
{
    auto *display = new KDisplay(this, displayItem);
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const QString itemName = displayItem->attribute(QStringLiteral("name"));
    if (check == CheckAlways && cnc)
        cnc->checkHotDesign(display, itemName);
    // place() has to stay the first operand: it does the placing for every check mode, and a test
    // moved ahead of it would leave some displays unplaced.
    if (place(display, displayItem) && check == CheckWhenPlaced && cnc)
        cnc->checkHotDesign(display, itemName);
    // This can rewrite the item's name: with two height controllers display-cnc-variable-0xa3
    // becomes display-cnc-gvariable-7013, and the poller reads kind 10001, number 7013. With one
    // controller the name stays, and the poller reads kind 2, number 0xa3 = 163.
    parseDisplayName(display, displayItem);
}

// A row container of the panel, laid out left to right without margins or spacing.
static QItemWidget *rowContainer(ZelItemsWidget *panel, QHBoxLayout *&row)
{
    // The container is a child of the panel and carries the layout, so widgets added to the row
    // become its children and are moved and hidden with it.
    auto *container = new QItemWidget(panel);
    row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return container;
}

// The container, not the display, is what gets placed, so the item's position and size apply to
// the whole row, buttons included.
void ZelItemsWidget::addSpinRow(KXmlItem *spinItem)
{
    QHBoxLayout *row = nullptr;
    QItemWidget *container = rowContainer(this, row);
    auto *display = new KDisplay(this, spinItem);
    row->addWidget(display);
    const QString action = spinItem->attribute(QStringLiteral("action"));
    // Empty parts are dropped before the count, so "a;b" and "a;b;" both give two actions, while
    // "a" gives one and takes the logging branch below.
    const QStringList actions = action.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList images =
        spinItem->attribute(QStringLiteral("image")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (actions.size() == 2) {
        // One image serves both buttons: "x" gives x twice, "x;y" gives x to the left and y to the
        // right, and no image gives both an empty text.
        const QString first = images.value(0);
        parseAction(display->leftButton, spinItem, actions.at(0), first, row);
        parseAction(display->rightButton, spinItem, actions.at(1), images.value(1, first), row);
    } else {
        qDebug() << "Wrong action for kspinbox:" << action
                 << spinItem->attribute(QStringLiteral("address")) << spinItem->message();
    }
    // A wrong action count does not stop the row: the display still gets its source and the
    // container its place, just without actions for the two buttons.
    parseDisplayName(display, spinItem);
    place(container, spinItem);
}

// Unlike in the spin row, the action text goes whole to the right button, with no split at
// semicolons, and the left button is given no action.
void ZelItemsWidget::addNumpadRow(KXmlItem *numpadItem)
{
    QHBoxLayout *row = nullptr;
    QItemWidget *container = rowContainer(this, row);
    auto *display = new KDisplay(container, numpadItem);
    row->addWidget(display);
    parseAction(display->rightButton, numpadItem, numpadItem->attribute(QStringLiteral("action")),
                numpadItem->attribute(QStringLiteral("image")), row);
    parseDisplayName(display, numpadItem);
    place(container, numpadItem);
}

// PlacedCheck runs checkHotDesign() only once the flex layer has accepted the view, FlexOnlyCheck
// runs it before the attempt and whatever the outcome, and FlexOnly skips it. A null view, from a
// factory or from nestedPanel(), ends here without effect.
void ZelItemsWidget::placeView(QWidget *view, KXmlItem *placed, ViewPlacement placement,
                               bool attributes)
{
    // A view the flex layer does not take stays where its factory put it.
    if (!view)
        return;
    // Attributes go first, so the fixed size and visibility that the flex layer sets afterwards
    // have the last word.
    if (attributes)
        parseWidgetAttributes(view, placed);
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const QString itemName = placed->attribute(QStringLiteral("name"));
    if (placement == FlexOnlyCheck && cnc)
        cnc->checkHotDesign(view, itemName);
    // The call stands outside the condition below, so placement is tried in every mode and not
    // only with PlacedCheck.
    const bool flexPlaced = putFlexWidget(view, placed);
    if (placement == PlacedCheck && flexPlaced && cnc)
        cnc->checkHotDesign(view, itemName);
}

QWidget *ZelItemsWidget::nestedPanel(KXmlItem *nested)
{
    // A panel that names itself or one of the panels around it would fill itself again and
    // again.
    const QString nestedName = panelName(nested->Attributes);
    // The walk starts at this panel and follows the parents, so direct and indirect loops are both
    // caught: if a holds b and b has an item naming a, the walk from b passes b, reaches a and
    // stops. Only the panels on this path count, so one name may still be nested in two separate
    // places.
    for (QWidget *w = this; w; w = w->parentWidget()) {
        auto *panel = qobject_cast<ZelItemsWidget *>(w);
        if (panel && !nestedName.isEmpty() && panel->name == nestedName) {
            qWarning() << "ZelItemsWidget::fill(): panel" << nestedName << "nested in itself";
            return nullptr;
        }
    }
    QXmlStreamAttributes attributes = nested->Attributes;
    return appendView(QStringLiteral("zelitems"), attributes, nested);
}

// The order of configItems shows in the result: place() appends to the box layout in that order,
// and overlapping flex children stack in the order they were created. Nothing built earlier is
// removed, so a second call would add the items again.
void ZelItemsWidget::fill()
{
    // An empty name would match every item whose widget-name or where is empty as well.
    if (name.isEmpty()) {
        qDebug() << "Widget Name is Empty. Cannot find any iteml to add into";
        return;
    }
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // The cases below call cnc without testing it again, so they rely on this return.
    if (!cnc)
        return;
    QList<KXmlItem> &items = cnc->configItems;
    for (int i = 0; i < items.size(); ++i) {
        // The pointer leads into the shared list, not to a copy, so a name or value that
        // parseDisplayName() writes to the item stays in configItems.
        KXmlItem *it = &items[i];
        // Either attribute addresses an item to this panel, by exact text; an item that carries
        // the name in both is still built once.
        if (it->attribute(QStringLiteral("widget-name")) != name &&
            it->attribute(QStringLiteral("where")) != name)
            continue;
        const QString type = it->attribute(QStringLiteral("type"));
        // "label" and "combo-numpad" are told apart from the slider and the stretch by their
        // type text, as the value display tells them apart.
        const int showType = KDisplay::displayKind(it);
        switch (showType) {
        // These kinds build nothing; listing them keeps them out of the unknown-type message of
        // the default case.
        case KXmlItem::show_none:
        case KXmlItem::show_info:
        case KXmlItem::show_key:
            break;
        case KXmlItem::show_led:
            addItemDisplay(it, NoCheck);
            break;
        case KXmlItem::show_display:
        case KXmlItem::show_hotslider:
        case KXmlItem::show_progressbar:
        case KXmlItem::show_timedisplay:
        case KXmlItem::show_radiodisplay:
        case KXmlItem::show_radio2display:
        case KXmlItem::show_kdisplay:
        case KXmlItem::show_bdisplay:
        case KXmlItem::show_b2display:
            addItemDisplay(it, CheckWhenPlaced);
            break;
        case KXmlItem::show_meter:
            addItemDisplay(it, CheckAlways);
            break;
        case KXmlItem::show_kspinbox:
        case KXmlItem::show_kspinbox2:
            addSpinRow(it);
            break;
        case KXmlItem::show_combonumpad:
            addNumpadRow(it);
            break;
        case KXmlItem::show_buttongroup:
        case KXmlItem::show_button:
        case KXmlItem::show_pbutton:
        case KXmlItem::show_xbutton:
            // Buttons and the toggle switch are handed the box layout directly and do not pass
            // through place() here. The last argument is true for show_buttongroup alone.
            addButtonsGroup(boxLayout, it, showType == KXmlItem::show_buttongroup);
            break;
        case KXmlItem::show_toggleswitch:
            // The switch has no display; the item gets its identifier and a named item's value.
            parseDisplayName(nullptr, it);
            addToggleSwitch(boxLayout, it);
            break;
        case KXmlItem::show_stretch:
            // Only a box layout can hold a stretch; without one the item is skipped. The factor is
            // what remains of the type text, so "stretch/2" adds a stretch of factor 2 at this
            // point of the layout.
            if (boxLayout) {
                int stretch = 0;
                readDecimalInt(QString(type).remove(QLatin1String("stretch/")), stretch);
                boxLayout->addStretch(stretch);
            }
            break;
        case KXmlItem::show_label: {
            const QString text = it->message();
            // An empty message creates no label at all, so the box layout gets no blank entry
            // either.
            if (text.isEmpty())
                break;
            auto *label = new QLabel(text, this);
            place(label, it);
            // This runs after placement, so it acts on a label that may already have its fixed
            // size from the flex layer.
            parseLabelAttributes(label, it);
            break;
        }
        case KXmlItem::show_combobox:
        case KXmlItem::show_inputline:
            // This factory and the similar ones below receive the box layout and can add their
            // widget to it themselves; the indexOf() test in place() keeps such a widget from
            // being added again.
            place(addCombobox(boxLayout, it), it);
            break;
        case KXmlItem::show_kcombobox:
            place(addKombobox(boxLayout, it), it);
            break;
        case KXmlItem::show_klistbox:
            qDebug() << "KXmlItem::show_klistbox:  QWidget* w=addListbox(layout,it);";
            place(addListbox(boxLayout, it), it);
            break;
        case KXmlItem::show_listmaterial:
            place(addListMaterial(boxLayout, it), it);
            break;
        case KXmlItem::show_torchview:
            place(addTorchview(boxLayout, it), it);
            break;
        case KXmlItem::show_mapzdataview:
            place(addMapZdataview(boxLayout, it), it);
            break;
        case KXmlItem::show_mapzview:
            place(addMapZView(boxLayout, it), it);
            break;
        case KXmlItem::show_tool1view:
            place(addTool1View(boxLayout, it), it);
            break;
        case KXmlItem::show_lasersettingsview:
            place(addLaserSettingsview(boxLayout, it), it);
            break;
        case KXmlItem::show_laserrampview:
            place(addLaserRampview(boxLayout, it), it);
            break;
        case KXmlItem::show_varsview:
        case KXmlItem::show_offsetsview:
        case KXmlItem::show_timeview:
            place(showType == KXmlItem::show_varsview      ? addVarsview(boxLayout, it)
                  : showType == KXmlItem::show_offsetsview ? addOffsetsview(boxLayout, it)
                                                           : addTimeView(boxLayout, it),
                  it);
            break;
        case KXmlItem::show_toolsview:
            // The panel's own tool table takes the place of the work screen's.
            if (QWidget *tools = addToolsview(boxLayout, it)) {
                place(tools, it);
                // Reached only when the panel's own table exists; after a null result the work
                // screen keeps its table.
                cnc->removeToolsView();
            }
            break;
        // Views of the work screen, made by the core object's factories (null without one).
        case KXmlItem::show_glview:
            placeView(cnc->appendGLView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_ncview3d:
            // The result does not go through placeView(), so neither the flex layer nor
            // checkHotDesign() is applied from here.
            cnc->appendView3d(this, it);
            break;
        case KXmlItem::show_ncview:
            placeView(cnc->appendNCView(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_nclist:
            placeView(cnc->appendNCList(this, it), it, PlacedCheck, true);
            break;
        case KXmlItem::show_rollbacklist:
            qDebug() << "case KXmlItem::show_rollbacklist:";
            placeView(cnc->appendRollbackList(this, it), it, PlacedCheck, true);
            break;
        case KXmlItem::show_logview:
            placeView(cnc->appendLogView(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_cameraview:
            placeView(cnc->appendCameraView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_zelitems:
            placeView(nestedPanel(it), it, PlacedCheck);
            break;
        case KXmlItem::show_centringview:
            placeView(cnc->appendCentringView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_rotationview:
            qWarning() << "case KXmlItem::show_rotationview:";
            placeView(cnc->appendRotationView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_rotation2view:
            placeView(cnc->appendRotation2View(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_rotation3view:
            placeView(cnc->appendRotation3View(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_sawcuttingview:
            placeView(cnc->appendSawCuttingView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_sawautoview:
            placeView(cnc->appendSawAutoView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_cutchartview:
            qDebug() << "case KXmlItem::show_cutchartview:";
            placeView(cnc->appendCutchartView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_cutchartsdblist:
            qDebug() << "case KXmlItem::show_cutchartsdblist:";
            placeView(cnc->appendCutchartsDbList(this, it), it, FlexOnly);
            break;
        case KXmlItem::show_tubeinfowidget:
            qDebug() << "case KXmlItem::show_tubeinfowidget:";
            placeView(cnc->appendTubeInfoWidget(this, it), it, FlexOnly);
            break;
        case KXmlItem::show_zelscope:
            placeView(cnc->appendScopeView(this, it), it, FlexOnly);
            break;
        case KXmlItem::show_narcut:
            placeView(cnc->appendNarcutView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_narcuttech:
            // Three cases share appendNarcutTab() and differ only in its last argument: 1 here,
            // then 2 and 0.
            placeView(cnc->appendNarcutTab(this, it, 1), it, PlacedCheck);
            break;
        case KXmlItem::show_narcutinfo:
            placeView(cnc->appendNarcutTab(this, it, 2), it, PlacedCheck);
            break;
        // A bare number among enumerators: it must differ from the value of every other label,
        // since a duplicate case value does not compile.
        case 52:
            placeView(cnc->appendNarcutTab(this, it, 0), it, PlacedCheck);
            break;
        case KXmlItem::show_reportview:
            placeView(cnc->appendReportView(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_supportview:
            placeView(cnc->appendSupportView(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_rowncolumn:
            // ParentOf is set before the factory runs, so code called from it already sees the new
            // value. Nothing in fill() puts it back: it keeps the number of the last such item, 4
            // here and 0 to 3 in the open cases below.
            ParentOf = 4;
            placeView(cnc->appendRowColumn(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_dxfopen:
            ParentOf = 1;
            placeView(cnc->appendDxfOpen(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_dxf2open:
            ParentOf = 2;
            placeView(cnc->appendDxf2Open(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_cad3dopen:
            ParentOf = 3;
            placeView(cnc->appendCad3dOpen(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_dncopen:
            ParentOf = 0;
            placeView(cnc->appendDncOpen(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_statusbar:
            placeView(cnc->appendStatusBarView(this, it), it, FlexOnly);
            break;
        case KXmlItem::show_thcscope:
            placeView(cnc->appendTHCScope(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_timewidget:
            placeView(cnc->appendTimeView(this, it), it, FlexOnlyCheck);
            break;
        case KXmlItem::show_splitview:
            placeView(cnc->appendSplitView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_frame:
            placeView(cnc->appendFrameView(this, it), it, PlacedCheck);
            break;
        case KXmlItem::show_ktab:
            // Shares its factory with the next case; the last argument tells them apart, 1 here
            // and 0 there.
            placeView(cnc->appendKTabView(this, it, 1), it, PlacedCheck);
            break;
        case KXmlItem::show_ktabsheet:
            qDebug() << "case KXmlItem::show_ktabsheet  name:" << name
                     << it->attribute(QStringLiteral("widget-name"))
                     << it->attribute(QStringLiteral("where"));
            placeView(cnc->appendKTabView(this, it, 0), it, PlacedCheck);
            break;
        default:
            // An unhandled kind is logged and skipped, and the loop goes on, so the panel still
            // gets its remaining items.
            qDebug() << "ZelItemsWidget::fill(): Unknown Show_Type:" << showType
                     << it->attribute(QStringLiteral("name"));
            break;
        }
    }
}
