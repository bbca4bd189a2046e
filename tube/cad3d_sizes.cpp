// The tube CAD screen's size tables, the sizes chosen in its profile picker and its link to
// the cut charts.
#include <tube/cad3d.h>
#include <tube/tubeshared.h>

#include <core/tubesettings.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>
#include <process/gui/kcutchartview.h>
#include <screen/kxbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dsettings.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubesizetables.h>
#include <tube/usecutchart.h>
#include <tube/widget3d.h>

#include <QComboBox>
#include <QDebug>

#include <algorithm>

namespace
{

// Carries a size chosen in the profile picker into the project's root parameters and brings the
// cut chart along. Each updateSize method first leaves the STEP and nesting modes, then sets the
// current text in the machine core, writes the sizes by parameter code, passes the matching chart
// thickness on and lets the picker go. Cut values travel the other way: cutchartChanged and
// slotLoadCutchart look up modes by the thickness stored in cad3d_settings and use the last one
// found. The shared state is cad3d_settings, the core's text variables and the picker pointer,
// which may be null.
constexpr int ThicknessText = 7602;
const QString ThicknessItem = QStringLiteral("cnc-plasma-cutchart-material-thickness");

} // namespace

void CAD3D::aiscGenerator(const QString &path)
{
    loadAiscWShapes(path);
}

void CAD3D::tubeGenerator(const QString &path)
{
    loadTubeSizes(path);
}

void CAD3D::cutchartChanged()
{
    cad3d_settings_t &settings = cad3d_settings;
    // A nonzero custom_mode keeps the present cut values, and so does a thickness without modes:
    // nothing is written until a record is in hand.
    if (settings.custom_mode != 0)
        return;
    const std::vector<CCutprocessData> modes = tubeCutModes(settings.chartthickness);
    if (modes.empty())
        return;
    const CCutprocessData &record = modes.back();
    settings.cutspeed = cutchartNumber(record.cutSpeed);
    settings.cutheight = cutchartNumber(record.cutHeight);
    settings.kerfoffset = cutchartNumber(record.kerf);
    // The outside offset has a floor: a chart kerf below LeastOutsideKerf is raised to it here,
    // while kerfoffset keeps the chart's number. A larger kerf makes both equal.
    settings.kerfoffset_out = std::max(settings.kerfoffset, LeastOutsideKerf);
    settings.current = cutchartCurrent(record.processCurrent);
}

void CAD3D::slotLoadCutchart()
{
    cad3d_settings_t &settings = cad3d_settings;
    // Without a view or its thickness box the stored thickness becomes empty, and the lookup below
    // runs with that.
    settings.chartthickness = cutchart_view && cutchart_view->thicknessBox
                                  ? cutchart_view->thicknessBox->currentText()
                                  : QString();
    qDebug() << "CAD3D::slotLoadCutchart()" << settings.chartthickness;
    const std::vector<CCutprocessData> modes = tubeCutModes(settings.chartthickness);
    // The tube is rebuilt only if a mode was found and useCutchart returned true.
    if (!modes.empty() && useCutchart(&modes.back()))
        updateTube();
}

void CAD3D::leaveModelModes()
{
    setSTEP(false);
    setNesting(false);
}

void CAD3D::setRootValue(int code, double value)
{
    // A code missing from the root list is passed over silently. Only the value changes; nothing
    // is redrawn here.
    if (cad3d_propertes_item_t *item = findRootItem(code))
        item->value = value;
}

void CAD3D::takeCutchartThickness(const QString &thickness)
{
    // The thickness goes to the text variable, the stored item and the chart view together, or to
    // none of them if the core or the view is missing.
    ZelCNC *cnc = zelCore();
    if (!cutchart_view || !cnc)
        return;
    cnc->setSVariable(ThicknessText, thickness);
    cnc->setItem(ThicknessItem, thickness);
    cutchart_view->updateJsonThickness(thickness);
}

void CAD3D::closeScheduleLater()
{
    // The picker is the sender of the signal that runs this: it goes once control returns to
    // the event loop.
    if (!schedule_panel)
        return;
    schedule_button->setValue(0, true);
    removeFlexWidget(schedule_panel);
    schedule_panel->indicatorButton = nullptr;
    schedule_panel->deleteLater();
    // Cleared at once, so openSchedule can build a new picker even before the old one is
    // destroyed.
    schedule_panel = nullptr;
}

void CAD3D::refreshSettingsPage()
{
    if (settings_panel && settings_panel->isVisible())
        settings_panel->refreshSettings();
}

void CAD3D::updateSizeRound(double diameter, double thickness)
{
    qDebug() << "updateSizeRound(" << diameter << thickness << ")";
    leaveModelModes();
    const QString current = cad3d_settings.tube_cutchart_current;
    // The cut values are looked up again only if the current really changes, and after the core
    // has the new text.
    if (ZelCNC *cnc = zelCore(); cnc && cnc->getSVariable(CurrentText) != current) {
        cnc->setSVariable(CurrentText, current);
        cutchartChanged();
    }
    // Type 0 is the round tube, 1 the rectangular one in updateSizeRect; updateSizeACH takes 3, 4
    // and 6.
    setRootValue(tube_type, 0);
    setRootValue(tube_diameter, diameter);
    setRootValue(tube_thickness, thickness);
    if (schedule_panel) {
        const QString gauge = schedule_panel->getRoundCutchartThickness();
        qDebug() << "CAD3D::updateRoundSchedule()" << gauge;
        takeCutchartThickness(gauge);
        // Both choices must be read before closeScheduleLater clears the pointer; openSchedule
        // replays them in the next picker.
        round_schedule = schedule_panel->getRoundSchedule();
        round_nps = schedule_panel->getRoundNPS();
        closeScheduleLater();
    }
    refreshSettingsPage();
}

void CAD3D::updateSizeRect()
{
    // The signal brings no sizes: they are read from cad3d_settings, which must hold the choice
    // before this runs.
    const cad3d_settings_t &settings = cad3d_settings;
    qDebug() << "CAD3D::updateSizeRect()::" << settings.rect_shape_sizea
             << settings.rect_shape_sizeb << settings.rect_shape_thickness;
    leaveModelModes();
    if (ZelCNC *cnc = zelCore();
        cnc && cnc->getSVariable(CurrentText) != settings.tube_cutchart_current)
        cnc->setSVariable(CurrentText, settings.tube_cutchart_current);
    setRootValue(tube_type, 1);
    setRootValue(tube_width, settings.rect_shape_sizea);
    setRootValue(tube_height, settings.rect_shape_sizeb);
    setRootValue(tube_thickness, settings.rect_shape_thickness);
    // The corner radius follows from the wall: a thickness of 0.25 gives 0.5.
    setRootValue(tube_corner_radius, 2.0 * settings.rect_shape_thickness);
    if (schedule_panel) {
        qDebug() << "CAD3D::updateRectSize::" << settings.tube_shape_cutchart_thickness;
        takeCutchartThickness(settings.tube_shape_cutchart_thickness);
        cutchartChanged();
        closeScheduleLater();
    }
    refreshSettingsPage();
}

void CAD3D::updateSizeACH(int type, double size1, double size2, double thick)
{
    qDebug() << "CAD3D::updateSizeACH(int type, int size, double thick)" << type << size1 << size2
             << thick;
    leaveModelModes();
    const cad3d_settings_t &settings = cad3d_settings;
    // Points into the shared settings, so the text outlives the picker; null marks a type that is
    // not handled.
    const QString *gauge = type == 3   ? &settings.c_shape_cutchart_thickness
                           : type == 4 ? &settings.a_shape_cutchart_thickness
                           : type == 6 ? &settings.h_shape_cutchart_thickness
                                       : nullptr;
    // An unknown type stops here, before a size is written, though the STEP and nesting modes have
    // already been left.
    if (!gauge) {
        qDebug() << "CAD3D::updateSizeACH()::UNKNOWN_TYPE::" << type;
        return;
    }
    // A W-shape row outside the table (a stale settings file) is skipped.
    const int row = settings.h_shape_size_idx;
    KPart3d *part = widget3d ? widget3d->getTubePart() : nullptr;
    if (type == 6 && part && row >= 0 && row < g_aisc_w_shapes.size()) {
        const AiscW_t &shape = g_aisc_w_shapes.at(row);
        // The part takes half the web: a tw of 0.3 is stored as 0.15. These details come from the
        // table row, as the signal carries just two sizes and a thickness.
        part->halfWebThickness = shape.tw / 2.0;
        part->flangeThickness = shape.tf;
        part->filletRadius = shape.k1;
        part->cornerRadius = shape.corner_radius;
    }
    // These shapes use an empty current text, where round and rectangular tubes set
    // tube_cutchart_current. The check avoids a new lookup if it is empty already.
    if (ZelCNC *cnc = zelCore(); cnc && !cnc->getSVariable(CurrentText).isEmpty()) {
        cnc->setSVariable(CurrentText, QString());
        cutchartChanged();
    }
    setRootValue(tube_type, type);
    setRootValue(tube_width, size1);
    setRootValue(tube_height, size2);
    setRootValue(tube_thickness, thick);
    if (schedule_panel) {
        qDebug() << "CAD3D::updateACHSchedule()" << *gauge;
        takeCutchartThickness(*gauge);
        round_schedule = schedule_panel->getRoundSchedule();
        round_nps = schedule_panel->getRoundNPS();
        closeScheduleLater();
    }
    refreshSettingsPage();
}
