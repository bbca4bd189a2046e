// Fuzz target: a variables document through the DXF import settings page. The input is read
// into the variables document as the profile loader reads "cnc-variables.xml"; the page is shown
// (its controls filled from the options and import items, its layer table from the layer items),
// accepted, and shown again, which reads back the layer items the accept wrote. The layer table
// holds at most 200 rows of distinct, non-empty names, the core object's layer list has the
// same names in the same order, the second show gives the same rows with the same tools and
// technologies, and what the accept took into dxf_config and the run-time settings lies in the
// controls' ranges and is finite.
#include "fuzzwidgets.h"

#include <cam/gui/dxf_layer_show_t.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <machine/dxf_config_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QSet>
#include <QSpinBox>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// The rows as "name|tool|technology" lines, the tool as the row hands it back.
QStringList rows(const K2TabDXFSettings &page)
{
    QStringList lines;
    for (const dxf_layer_show_t *row : page.layerRows)
        lines << row->name_label->text() + QLatin1Char('|') + QString::number(row->stored_tool) +
                     QLatin1Char('|') + row->technology_combo->currentText();
    return lines;
}

void checkBoxRange(int value, int low, int high, const char *what)
{
    if (value < low || value > high)
        zelFuzzFail(what, QString::number(value));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(dxfsettingspage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    dxf_config = dxf_config_t();
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    K2TabDXFSettings page;
    page.resize(1000, 700);
    page.show();
    const QStringList shown = rows(page);
    if (shown.size() > 200)
        zelFuzzFail("more than 200 layer rows");
    QSet<QString> names;
    for (int i = 0; i < page.layerRows.size(); ++i) {
        const QString name = page.layerRows.at(i)->name_label->text();
        if (name.isEmpty() || names.contains(name))
            zelFuzzFail("an empty or repeated layer name", name);
        names.insert(name);
        if (cnc->dxf_layer_table.size() <= i || cnc->dxf_layer_table.at(i).label != name)
            zelFuzzFail("the layer list differs from the rows", name);
    }
    if (cnc->dxf_layer_table.size() != page.layerRows.size())
        zelFuzzFail("the layer list differs from the rows");

    page.accept();
    checkBoxRange(dxf_config.spline_segments, 8, 32, "spline segments outside the box's range");
    checkBoxRange(dxf_config.ellipse_segments, 16, 200, "ellipse segments outside the box's range");
    checkBoxRange(dxf_config.ellipse_mode, 0, 1, "an ellipse mode the box does not offer");
    checkBoxRange(dxf_config.contour_direction, 0, 2, "a contour direction the box does not offer");
    checkBoxRange(cnc->dxf_origin, 0, 1, "an origin mode the box does not offer");
    checkBoxRange(cnc->dxf_tools, 0, 1, "a tool grouping the box does not offer");
    checkBoxRange(cnc->dxf_tech_data.m_knife_up, 8, 999,
                  "a knife-up number outside the box's range");
    checkBoxRange(cnc->dxf_tech_data.m_knife_down, 7, 999,
                  "a knife-down number outside the box's range");
    if (!std::isfinite(dxf_config.spline_segment_length) || !std::isfinite(cnc->merge_tolerance) ||
        !std::isfinite(cnc->hpgl_scale) || !std::isfinite(cnc->hpgl_offset_x) ||
        !std::isfinite(cnc->hpgl_offset_y))
        zelFuzzFail("a run-time length not finite");

    page.hide();
    page.show();
    if (rows(page) != shown)
        zelFuzzFail("the layer items written back give other rows",
                    rows(page).join(QLatin1Char(';')));
    return 0;
}
