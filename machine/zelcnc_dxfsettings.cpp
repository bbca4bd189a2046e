/*
 * Fills the drawing-import, CAD, HPGL and nesting settings from profile items, and moves the
 * drawing-layer table to and from numbered items. The init methods each look an item up through a
 * reader and turn its attributes into members, and the fallback for an absent or unreadable
 * attribute is either a fixed number or the value already held. Nesting sizes change in memory
 * first and reach the profile only through nesting_update_cfg. Layers likewise live in
 * dxf_layer_table until saveDXFLayers rewrites the items. Both writers hold the document lock
 * while they change items.
 */
#include <machine/cad_settings_t.h>
#include <machine/dxf_config_t.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QMutexLocker>

// The readers of the drawing-import, CAD editor and nesting pages, and the drawing-layer table
// that the pen/layer table and the import settings keep in the profile.

static const QString DxfOptionsItem = QStringLiteral("cnc-controller-dxf-options");

// Sets curve defaults only when the options item is absent; merge_tolerance is read only when it
// is present and otherwise keeps its value.
void ZelCNC::dxfsettings_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(DxfOptionsItem);
    if (!item) {
        dxf_config.ellipse_mode = 1;
        dxf_config.contour_direction = 0;
        dxf_config.ellipse_segments = 16;
        dxf_config.spline_segments = 16;
        dxf_config.spline_segment_length = 0.01;
        return;
    }
    // The tools and the import options of the same item are read by dxf_options_init.
    double x = 0;
    // Text that does not read as a number gives 0.005, not the tolerance held before.
    merge_tolerance =
        ZelSettingsReader::real(item->attribute(QStringLiteral("merge-tolerance")).simplified(), x)
            ? x
            : 0.005;
}

// Reads three independent items: CAD settings, import options and HPGL import. A missing one does
// not stop the first two blocks, but the HPGL part comes last because its absence ends the method.
void ZelCNC::dxf_options_init()
{
    ZelSettingsReader reader(*this);

    if (const KXmlItem *cad = reader.item(QStringLiteral("cnc-cad-settings1"))) {
        CADdata.chamfer_size = realOr(cad, "chamfer-size", 0.1);
        CADdata.fillet1 = realOr(cad, "fillet1", 0.1);
        CADdata.fillet2 = realOr(cad, "fillet2", 0.1);
        CADdata.chamfer_type = decimalOr(cad, "chamfer-type", 0);
        CADdata.snap_grid = decimalOr(cad, "snap-grid", 0);
        CADdata.snap_vertex = decimalOr(cad, "snap-vertex", 0);
        CADdata.snap_tangent = decimalOr(cad, "snap-tangent", 0);
        CADdata.snap_xline = decimalOr(cad, "snap-xline", 0);
        CADdata.split_count = decimalOr(cad, "split-count", 1);
        CADdata.image_sketch = decimalOr(cad, "image-sketch", 0);
        CADdata.image_inverse = decimalOr(cad, "image-inverse", 0);
        CADdata.image_contour = decimalOr(cad, "image-contour", 0);
        CADdata.font_size = realOr(cad, "font-size", 2);
        CADdata.font_space = realOr(cad, "font-space", 1);
        CADdata.font_angle = realOr(cad, "font-angle", 0);
        CADdata.font_mode = decimalOr(cad, "font-mode", 0);
        CADdata.font_radius = realOr(cad, "font-radius", 10);
        CADdata.tangent_mode = decimalOr(cad, "tangent-mode", 1);
        CADdata.smooth_segment = realOr(cad, "smooth-segment", 0.16);
    } else {
        // Without the CAD item only these three image switches are reset; the other CAD fields
        // keep what they held.
        CADdata.image_sketch = CADdata.image_inverse = CADdata.image_contour = 0;
    }

    if (const KXmlItem *item = reader.item(DxfOptionsItem)) {
        auto yes = [item](const char *name) {
            return ZelSettingsReader::yesFlag(item->attribute(QLatin1String(name)));
        };
        // Ties an attribute name to a pointer to a bool member, so one loop can assign all the
        // tool flags and a new tool needs just one more row below.
        struct ToolFlag {
            const char *attribute;
            bool ZelCNC::*flag;
        };
        static const ToolFlag tools[] = {
            {"dxf-layers", &ZelCNC::dxf_layers},
            {"dxf-knife", &ZelCNC::dxf_knife},
            {"dxf-hknife", &ZelCNC::dxf_hknife},
            {"dxf-creasing", &ZelCNC::dxf_creasing},
            {"dxf-pocket", &ZelCNC::dxf_pocket},
            {"dxf-knife45", &ZelCNC::dxf_knife45},
            {"dxf-sknife", &ZelCNC::dxf_sknife},
            {"dxf-kissknife", &ZelCNC::dxf_kissknife},
            {"dxf-spindle-multi", &ZelCNC::dxf_spindle_multi},
            {"dxf-spindle-single", &ZelCNC::dxf_spindle_single},
            {"dxf-router-s", &ZelCNC::dxf_router_s},
            {"dxf-router-v", &ZelCNC::dxf_router_v},
            {"dxf-pen", &ZelCNC::dxf_pen},
            {"dxf-laser-pointer", &ZelCNC::dxf_laser_pointer},
            {"dxf-laser", &ZelCNC::dxf_laser},
            {"dxf-plasma", &ZelCNC::dxf_plasma},
            {"dxf-marking", &ZelCNC::dxf_marking},
        };
        for (const ToolFlag &tool : tools)
            this->*tool.flag = yes(tool.attribute);
        dxf_tech_data.m_knife_up = decimalOr(item, "M-knife-up", 8);
        dxf_tech_data.m_knife_down = decimalOr(item, "M-knife-down", 7);
        hide_dxf_options = yes("hide-dxf-options");

        // The segment length falls back to a fixed 0.01, whereas the ellipse and contour values
        // fall back to what dxf_config already holds, so for those an earlier value survives a
        // missing attribute.
        dxf_config.spline_segment_length = realOr(item, "dxf-spline-segment-length", 0.01);
        dxf_config.ellipse_segments =
            decimalOr(item, "dxf-ellipse-segments", dxf_config.ellipse_segments);
        // Fewer than eight segments per spline are never used.
        const int splines = decimalOr(item, "dxf-spline-segments", 8);
        // The floor also catches zero and negative input: -3 and 7 both become 8, while 20 stays
        // 20.
        dxf_config.spline_segments = splines <= 7 ? 8 : splines;
        dxf_config.ellipse_mode = decimalOr(item, "dxf-ellipse-mode", dxf_config.ellipse_mode);
        dxf_config.contour_direction =
            decimalOr(item, "dxf-contour-direction", dxf_config.contour_direction);
        dxf_config.path_optimisation = yes("dxf-path-optimisation");
        dxf_origin = decimalOr(item, "dxf-origin", 0);
    }

    const KXmlItem *hpgl = reader.item(QStringLiteral("cnc-interface-hpgl-import"));
    if (!hpgl)
        return;
    // The header and footer are replaced only by text that is non-empty after whitespace is
    // collapsed, so a blank attribute cannot erase the one in use.
    const QString header = hpgl->attribute(QStringLiteral("dxf-header")).simplified();
    if (!header.isEmpty())
        dxf_header = header;
    const QString footer = hpgl->attribute(QStringLiteral("dxf-footer")).simplified();
    if (!footer.isEmpty())
        dxf_footer = footer;
    dxf_tools = decimalOr(hpgl, "dxf-tools", 0);
    // Offsets, scale, sizes, kerf and lead size use their own current value as the fallback. The
    // lead ratio, lead style and overcut values further down return to fixed defaults instead.
    hpgl_offset_x = realOr(hpgl, "offset-x", hpgl_offset_x);
    hpgl_offset_y = realOr(hpgl, "offset-y", hpgl_offset_y);
    hpgl_scale = realOr(hpgl, "scale", hpgl_scale);
    hpgl_size_x = realOr(hpgl, "size_x", hpgl_size_x);
    hpgl_size_y = realOr(hpgl, "size_y", hpgl_size_y);
    hpgl_kerf = realOr(hpgl, "kerf", hpgl_kerf);
    hpgl_lead_size = realOr(hpgl, "lead_size", hpgl_lead_size);
    hpgl_lead_ratio = realOr(hpgl, "lead_ratio", 1.0);
    hpgl_lead_style = decimalOr(hpgl, "lead_style", 1);
    hpgl_overcut = decimalOr(hpgl, "overcut", 0);
    hpgl_overcut_size = decimalOr(hpgl, "overcut_size", 100);
    // The kerf side the CAM project settings stored (0 outside, 1 inside) comes back as the
    // side of new cut paths; any other text keeps the side in use.
    const QString side = hpgl->attribute(QStringLiteral("kerf_side")).trimmed();
    if (side == QLatin1String("0") || side == QLatin1String("1"))
        setGVariable(8751, side.toInt());
    // Gives 0 or 1, as the no_tool_lift fields below take a number.
    auto one = [hpgl](const char *name) {
        return ZelSettingsReader::oneFlag(hpgl->attribute(QLatin1String(name))) ? 1 : 0;
    };
    dxf_tech_data.knife_no_tool_lift = one("knife-2d");
    dxf_tech_data.router_no_tool_lift = one("router-2d");
    dxf_tech_data.pen_no_tool_lift = one("pen-2d");
}

// Order matters here: defaults for absent items come first, then the attributes of present items
// override them. The contour limits are set between the two, ahead of the early return.
void ZelCNC::nesting_init()
{
    ZelSettingsReader reader(*this);
    // A profile without the items (the factory one) starts from the defaults, not from zero
    // nor from an earlier profile's values.
    if (!reader.item(QStringLiteral("cnc-cfg-nesting"))) {
        xml_cfg.nest_sheet_x = 100;
        xml_cfg.nest_sheet_y = 50;
        xml_cfg.nest_distance = 0.2;
    }
    if (!reader.item(QStringLiteral("cnc-cfg-cam"))) {
        xml_cfg.cam_bridge_width = 0.2;
        xml_cfg.cam_joint_length = 0.1;
        xml_cfg.cam_tab_width = 0.1;
    }
    // With the item present but an attribute empty, the value already in xml_cfg stays, because
    // the defaults above were applied only for an absent item.
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-cfg-nesting"))) {
        // An empty attribute keeps the value; one that does not read gives the default.
        auto read = [item](const char *name, double fallback, SharedValue<double> &target) {
            if (!item->attribute(QLatin1String(name)).isEmpty())
                target = realOr(item, name, fallback);
        };
        read("sheet_x", 100, xml_cfg.nest_sheet_x);
        read("sheet_y", 50, xml_cfg.nest_sheet_y);
        read("distance", 0.2, xml_cfg.nest_distance);
    }
    // Assigned before the check for the CAM item, so both limits are set even when that item is
    // missing. An empty attribute leaves 0.15 and 0.008, while text that does not read gives the
    // other fallbacks below, 0.2 and 0.001.
    xml_cfg.cam_contour_min_length = 0.15;
    xml_cfg.cam_contour_min_area = 0.008;
    const KXmlItem *cam = reader.item(QStringLiteral("cnc-cfg-cam"));
    if (!cam)
        return;
    xml_cfg.cam_bridge_width = realOr(cam, "bridge_width", 0.2);
    xml_cfg.cam_joint_length = realOr(cam, "joint_length", 0.1);
    xml_cfg.cam_tab_width = realOr(cam, "tab_width", 0.1);
    if (!cam->attribute(QStringLiteral("contour_min_length")).isEmpty())
        xml_cfg.cam_contour_min_length = realOr(cam, "contour_min_length", 0.2);
    if (!cam->attribute(QStringLiteral("contour_min_area")).isEmpty())
        xml_cfg.cam_contour_min_area = realOr(cam, "contour_min_area", 0.001);
}

// Copies the sheet size and spacing from xml_cfg into the nesting item, then marks it changed once
// all three attributes are in place. If no item can be had, nothing is written.
void ZelCNC::nesting_update_cfg()
{
    // The attributes change in place: under the document lock, as the writer copies under it.
    QMutexLocker lock(m_registry.documentLock());
    KXmlItem *item = addItem(QStringLiteral("cnc-cfg-nesting"), 0);
    if (!item)
        return;
    item->setAttributeD(QStringLiteral("sheet_x"), xml_cfg.nest_sheet_x);
    item->setAttributeD(QStringLiteral("sheet_y"), xml_cfg.nest_sheet_y);
    item->setAttributeD(QStringLiteral("distance"), xml_cfg.nest_distance);
    markItemChanged(item);
}

// Changes the values in memory only; nesting_update_cfg has to run afterwards for the profile item
// to follow.
void ZelCNC::setNestingSheetSize(double width, double height)
{
    xml_cfg.nest_sheet_x = width;
    xml_cfg.nest_sheet_y = height;
}

double ZelCNC::splineSegmentLength() const
{
    return dxf_config.spline_segment_length;
}

bool ZelCNC::dxfPathOptimisation() const
{
    return dxf_config.path_optimisation;
}

void ZelCNC::updateDXFLayer(const QString &label, int tool, const QString &technology)
{
    setDXFLayer(label, tool, technology);
}

// Finds a layer by its exact, case-sensitive label and updates just its tool and technology, so
// enable, priority and the k45 settings survive. An unknown label is appended with defaults. The
// result refers into dxf_layer_table, so do not hold it across later changes to the table.
dxf_layer_cfg_t &ZelCNC::setDXFLayer(const QString &label, int tool, const QString &technology)
{
    for (dxf_layer_cfg_t &layer : dxf_layer_table) {
        if (layer.label == label) {
            layer.tool = tool;
            layer.technology = technology;
            return layer;
        }
    }
    dxf_layer_cfg_t layer;
    layer.enable = true;
    layer.label = label;
    layer.tool = tool;
    layer.technology = technology;
    layer.priority = 0;
    layer.k45_direction = false;
    layer.k45_doublepass = false;
    dxf_layer_table.append(layer);
    // Returns the element in the table, since the local layer ends with this call.
    return dxf_layer_table.last();
}

// Pads the number with zeros to three digits: 7 gives "cnc-hpgl-layers-cfg-007". Reading and
// saving both build names here, so a change of format would orphan stored layers.
QString ZelCNC::dxfLayerItemName(int n)
{
    return QStringLiteral("cnc-hpgl-layers-cfg-%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Fills layer from the item numbered n. When there is no such item it returns false and leaves
// both layer and toolIsInteger untouched.
bool ZelCNC::readDXFLayer(int n, dxf_layer_cfg_t &layer, bool *toolIsInteger)
{
    const KXmlItem *item = getItem(dxfLayerItemName(n));
    if (!item)
        return false;
    int number = 0;
    layer.label = item->attribute(QStringLiteral("label"));
    // Any non-zero decimal enables the layer; text that does not read disables it.
    layer.enable = ZelSettingsReader::decimal(item->attribute(QStringLiteral("enable")), number) &&
                   number != 0;
    number = 0;
    const bool toolRead =
        ZelSettingsReader::decimal(item->attribute(QStringLiteral("tool")), number);
    // Tool 0 can mean a stored 0 or text that is not a number; toolIsInteger lets the caller tell
    // them apart.
    layer.tool = toolRead ? number : 0;
    if (toolIsInteger)
        *toolIsInteger = toolRead;
    layer.priority = decimalOr(item, "priority", 0);
    layer.technology = item->attribute(QStringLiteral("technology"));
    layer.k45_doublepass =
        ZelSettingsReader::oneFlag(item->attribute(QStringLiteral("k45-doublepass")));
    // Only an exact "+" gives true; "-", an empty attribute or other text gives false.
    layer.k45_direction = item->attribute(QStringLiteral("k45-direction")) == QLatin1String("+");
    return true;
}

// Replaces the stored layers with the current table. Old items go first, so a table that shrank
// from five rows to three does not leave 003 and 004 behind. The lock spans both loops, which
// keeps the half-rewritten state from others that take it.
void ZelCNC::saveDXFLayers()
{
    QMutexLocker lock(m_registry.documentLock());
    for (int n = 0; n < 200; ++n) {
        const QString name = dxfLayerItemName(n);
        if (const KXmlItem *old = getItem(name)) {
            // Marked while the item still exists, because the pointer must not be used after the
            // removal.
            markItemChanged(old);
            removeItem(name);
        }
    }
    for (int j = 0; j < dxf_layer_table.size(); ++j) {
        const dxf_layer_cfg_t &layer = dxf_layer_table.at(j);
        // The row index becomes the item number, so the order of the table is what gets stored. A
        // row whose item cannot be added is skipped without renumbering those after it.
        KXmlItem *item = addItem(dxfLayerItemName(j), QStringLiteral("-"));
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("label"), layer.label);
        item->setAttribute(QStringLiteral("enable"), layer.enable ? 1 : 0);
        item->setAttribute(QStringLiteral("tool"), layer.tool);
        item->setAttribute(QStringLiteral("priority"), layer.priority);
        item->setAttribute(QStringLiteral("technology"), layer.technology);
        item->setAttribute(QStringLiteral("k45-doublepass"), layer.k45_doublepass ? 1 : 0);
        // Written as the sign that readDXFLayer compares with, so the direction survives a save
        // and reload.
        item->setAttribute(QStringLiteral("k45-direction"),
                           layer.k45_direction ? QStringLiteral("+") : QStringLiteral("-"));
        markItemChanged(item);
    }
}
