#include <machine/tab3dvisualisation_init.h>

#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelsettingsreader.h>
#include <machine/zelviewsbase.h>

#include <core/kxmlitem.h>

#include <QStringList>
#include <QtGlobal>

#include <cfloat>
#include <cmath>

namespace view3d_items
{

double loadedPathTuning(double stored)
{
    return qBound(0.05, stored, 1.0);
}

bool readFloat(const QString &text, float &out)
{
    double x = 0;
    if (!ZelSettingsReader::real(text, x) || std::fabs(x) > double(FLT_MAX))
        return false;
    out = float(x);
    return true;
}

bool isYes(const QString &text)
{
    return ZelSettingsReader::yesFlag(text);
}

int renderTimeLimit(const KXmlItem *visualisation)
{
    int limit = 0;
    if (visualisation &&
        ZelSettingsReader::decimal(visualisation->attribute(QStringLiteral("render-time-limit")),
                                   limit) &&
        limit >= MinimumRenderSeconds)
        return limit;
    return MinimumRenderSeconds;
}

void applyVisualisation(ZelCNC &cnc, const KXmlItem *visualisation)
{
    cnc.render_time_limit = renderTimeLimit(visualisation);
    if (!visualisation)
        return;
    auto attribute = [visualisation](const char *name) {
        return visualisation->attribute(QLatin1String(name));
    };
    cnc.setLatheVisualisation(isYes(attribute("lathe")));
    cnc.disable_visualisation = isYes(attribute("disable-visualisation"));
    cnc.disable_cursor = isYes(attribute("disable-cursor"));
    float a = 0;
    float b = 0;
    float c = 0;
    if (readFloat(attribute("view1"), a) && readFloat(attribute("view2"), b) &&
        readFloat(attribute("view3"), c))
        cnc.setDefaultViewpoint(a, b, c);
    ZelSettingsReader::real(attribute("cursor-size-ratio"), cnc.cursor_size_ratio);
    ZelSettingsReader::real(attribute("zeros-size-ratio"), cnc.zeros_size_ratio);
}

void applyColour(const KXmlItem *item, float (&colour)[4])
{
    if (!item)
        return;
    const QStringList parts = ZelSettingsReader::keepEmptyList(item->TextValue);
    if (parts.size() != 4)
        return;
    for (int i = 0; i < 4; ++i)
        readFloat(parts.at(i), colour[i]);
}

void applyColours(const ZelSettingsReader &reader, interface_3d_data_t &view)
{
    applyColour(reader.item(QStringLiteral("cnc-interface-3d-color-current-pointer")),
                view.current_pointer_color);
    applyColour(reader.item(QStringLiteral("cnc-interface-3d-color-program-pointer")),
                view.program_pointer_color);
    applyColour(reader.item(QStringLiteral("cnc-interface-3d-color-dimension")),
                view.dimension_color);
}

bool readSensitivity(const KXmlItem *touchScreen, int &threshold)
{
    if (!touchScreen)
        return false;
    quint32 sensitivity = 0;
    if (!ZelSettingsReader::cStyle(touchScreen->attribute(QStringLiteral("sensitivity")),
                                   sensitivity))
        return false;
    threshold = int(sensitivity);
    return true;
}

} // namespace view3d_items

void tab3dvisualisation_init()
{
    if (ZelCNC *cnc = zelCore())
        tab3dvisualisation_init(*cnc);
}

void tab3dvisualisation_init(ZelCNC &cnc)
{
    using namespace view3d_items;
    ZelSettingsReader reader(cnc);
    interface_3d_data_t &view = cnc.view3dData;

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-3d-path-tuning")))
        view.path_tuning = float(loadedPathTuning(item->Value));
    applyVisualisation(cnc, reader.item(QStringLiteral("cnc-interface-3d-visualisation")));
    // A profile load starts the preview's render count afresh.
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->resetRenderCounter();

    reader.readRounded(QStringLiteral("cnc-interface-3d-show-dimension"), view.show_dimension);
    reader.readRounded(QStringLiteral("cnc-interface-3d-show-extent"), view.show_extent);
    applyColours(reader, view);
    readSensitivity(reader.item(QStringLiteral("cnc-interface-touch-screen-config")),
                    cnc.touch_sensitivity);
    cnc.render3d();
}
