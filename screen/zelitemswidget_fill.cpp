// The fill of a panel: every item addressed to it built by its show type and placed in the
// flex layer or the box layout.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kcombobox.h>
#include <screen/klistbox.h>
#include <screen/ksvgbutton.h>
#include <screen/widgetattributes.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>

void ZelItemsWidget::place(QWidget *widget, KXmlItem *placed)
{
    if (!widget || putFlexWidget(widget, placed) || !boxLayout)
        return;
    // An input line is in the box layout already, with its own stretch.
    if (boxLayout->indexOf(widget) < 0)
        boxLayout->addWidget(widget, 0);
}

void ZelItemsWidget::fill()
{
    if (name.isEmpty()) {
        qDebug() << "Widget Name is Empty. Cannot find any iteml to add into";
        return;
    }
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    QList<KXmlItem> &items = cnc->configItems;
    for (int i = 0; i < items.size(); ++i) {
        KXmlItem *it = &items[i];
        if (it->attribute(QStringLiteral("widget-name")) != name &&
            it->attribute(QStringLiteral("where")) != name)
            continue;
        const QString type = it->attribute(QStringLiteral("type"));
        switch (it->ShowType) {
        case KXmlItem::show_none:
        case KXmlItem::show_info:
        case KXmlItem::show_key:
            break;
        // The value displays and their spin and numpad rows are not part of this build.
        case KXmlItem::show_led:
        case KXmlItem::show_display:
        case KXmlItem::show_meter:
        case KXmlItem::show_hotslider:
        case KXmlItem::show_progressbar:
        case KXmlItem::show_timedisplay:
        case KXmlItem::show_radiodisplay:
        case KXmlItem::show_radio2display:
        case KXmlItem::show_kdisplay:
        case KXmlItem::show_bdisplay:
        case KXmlItem::show_b2display:
        case KXmlItem::show_kspinbox:
        case KXmlItem::show_kspinbox2:
        case KXmlItem::show_combonumpad:
            break;
        case KXmlItem::show_pbutton:
            break;
        case KXmlItem::show_buttongroup:
        case KXmlItem::show_button:
        case KXmlItem::show_xbutton:
            addButtons(it, it->ShowType == KXmlItem::show_buttongroup);
            break;
        case KXmlItem::show_toggleswitch:
            addToggleSwitch(boxLayout, it);
            break;
        case KXmlItem::show_stretch:
            if (type.contains(QLatin1String("stretch/")) && boxLayout) {
                int stretch = 0;
                readDecimalInt(QString(type).remove(QLatin1String("stretch/")), stretch);
                boxLayout->addStretch(stretch);
            }
            break;
        case KXmlItem::show_label: {
            const QString text = it->message();
            if (text.isEmpty())
                break;
            auto *label = new QLabel(text, this);
            place(label, it);
            parseLabelAttributes(label, it);
            break;
        }
        case KXmlItem::show_combobox:
        case KXmlItem::show_inputline:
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
            place(it->ShowType == KXmlItem::show_varsview      ? addVarsview(boxLayout, it)
                  : it->ShowType == KXmlItem::show_offsetsview ? addOffsetsview(boxLayout, it)
                                                               : addTimeView(boxLayout, it),
                  it);
            break;
        // The work screen's views and the tools view come with the work screen's factories.
        case KXmlItem::show_glview:
        case KXmlItem::show_ncview3d:
        case KXmlItem::show_ncview:
        case KXmlItem::show_nclist:
        case KXmlItem::show_rollbacklist:
        case KXmlItem::show_logview:
        case KXmlItem::show_cameraview:
        case KXmlItem::show_zelitems:
        case KXmlItem::show_centringview:
        case KXmlItem::show_rotationview:
        case KXmlItem::show_rotation2view:
        case KXmlItem::show_rotation3view:
        case KXmlItem::show_sawcuttingview:
        case KXmlItem::show_sawautoview:
        case KXmlItem::show_cutchartview:
        case KXmlItem::show_toolsview:
        case KXmlItem::show_cutchartsdblist:
        case KXmlItem::show_tubeinfowidget:
        case KXmlItem::show_zelscope:
        case KXmlItem::show_narcut:
        case KXmlItem::show_narcuttech:
        case KXmlItem::show_narcutinfo:
        case 52:
        case KXmlItem::show_reportview:
        case KXmlItem::show_supportview:
        case KXmlItem::show_rowncolumn:
        case KXmlItem::show_dxfopen:
        case KXmlItem::show_dxf2open:
        case KXmlItem::show_cad3dopen:
        case KXmlItem::show_dncopen:
        case KXmlItem::show_statusbar:
        case KXmlItem::show_thcscope:
        case KXmlItem::show_timewidget:
        case KXmlItem::show_splitview:
        case KXmlItem::show_frame:
        case KXmlItem::show_ktab:
        case KXmlItem::show_ktabsheet:
            break;
        default:
            qDebug() << "ZelItemsWidget::fill(): Unknown Show_Type:" << it->ShowType
                     << it->attribute(QStringLiteral("name"));
            break;
        }
    }
}
