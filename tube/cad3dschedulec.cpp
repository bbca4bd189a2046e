/*
 * Keeps one chosen table row and derives the rest from it: the labels, the cut chart data and the
 * numbers getSize and getThickness return. List rows and table rows coincide because the names are
 * added in table order, so channelChanged uses the list row as a table index. When the panel is
 * shown, the stored row goes through that same slot.
 */
#include <tube/cad3dschedulec.h>

#include <core/tubesettings.h>
#include <screen/ksvgbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/model/aiscchannel_t.h>

#include <QDebug>
#include <QLabel>
#include <QListWidget>

CAD3DScheduleC::CAD3DScheduleC(QWidget *parent, KCutchartView *view)
    : ZelItemsWidget(parent, QStringLiteral("CAD3DScheduleC")), cutchartView(view)
{
    setBgSkin(QStringLiteral("ucad/cad3d/skin-profile"));
    using Labels = CAD3DScheduleLabels;
    Labels::caption(this, QStringLiteral("CHANNEL SIZE:"), 20, 10);
    size_list = new QListWidget(this);
    putFlexWidget(size_list, 200, 10, 200, 230, false);
    Labels::caption(this, QStringLiteral("DEPTH OF SECTION (in):"), 20, 270);
    depth_label = Labels::value(this, 200, 270);
    Labels::caption(this, QStringLiteral("WEB THICKNESS (in):"), 350, 270);
    web_label = Labels::value(this, 530, 270);
    cut_labels.build(this);
    select_button = Labels::selectButton(this);
    if (auto *picker = qobject_cast<CAD3DSchedule *>(parent))
        connect(select_button, &QAbstractButton::pressed, picker, &CAD3DSchedule::selectedCBeam);
    for (const AiscChannel_t &channel : qAsConst(g_aisc_channels))
        size_names << channel.name;
    size_list->addItems(size_names);
    connect(size_list, &QListWidget::currentRowChanged, this, &CAD3DScheduleC::channelChanged);
}

void CAD3DScheduleC::calculateThickness(double thickness)
{
    qDebug() << "CAD3DScheduleC::get_Thickness()" << thickness;
    cut_thickness = cut_labels.lookUp(cutchartView, thickness, 4, cutchart_thickness,
                                      cad3d_settings.c_shape_cutchart_thickness,
                                      "get_CutchartData()Thickness");
}

void CAD3DScheduleC::channelChanged(int n)
{
    if (n < 0 || n >= g_aisc_channels.size())
        return;
    chosen_row = n;
    const AiscChannel_t &channel = g_aisc_channels.at(n);
    depth_label->setText(QString::number(channel.d, 'g', 4));
    web_label->setText(QString::number(channel.tw, 'g', 4));
    calculateThickness(channel.tw);
}

double CAD3DScheduleC::getSize()
{
    // With nothing chosen yet, row 0 is taken through the slot, which also fills the labels and
    // writes the cut chart thickness into the settings but does not move the list's selection. An
    // empty table leaves chosen_row at -1, and the result is 0.
    if (chosen_row < 0)
        channelChanged(0);
    return chosen_row >= 0 && chosen_row < g_aisc_channels.size() ? g_aisc_channels.at(chosen_row).d
                                                                  : 0.0;
}

// Chooses nothing itself, unlike getSize: with no row chosen it returns 0, while after getSize it
// returns the web of row 0.
double CAD3DScheduleC::getThickness() const
{
    return chosen_row >= 0 && chosen_row < g_aisc_channels.size()
               ? g_aisc_channels.at(chosen_row).tw
               : 0.0;
}

// A stored row outside the table (a settings file of other tables) chooses nothing.
void CAD3DScheduleC::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    const int row = cad3d_settings.c_shape_size_idx;
    if (row < 0 || row >= g_aisc_channels.size() || size_names.isEmpty())
        return;
    chosen_row = row;
    const int r = qMax(0, size_names.indexOf(g_aisc_channels.at(row).name));
    size_list->setCurrentRow(r);
    // Called directly because setCurrentRow emits no signal when r is already current, and the
    // labels would then not be refreshed.
    channelChanged(r);
}
