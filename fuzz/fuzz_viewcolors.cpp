// Fuzz target: the 2D colour items of a profile. The input is up to six lines (UTF-8, at most
// 512 bytes): the texts of "cnc-interface-2d-color-background", "-color-g123", "-width-line-g0"
// and "-width-line-g123", then two visualisation colour rows "cnc-visualisation-color-3" and
// "-4" as "id;color0". They are read as the toolpath and ruler colours and the five view
// styles are preset from them. A colour setting read twice must give the same colour, every
// lookup must answer a colour, and the rulers must have valid colours.
#include "fuzzsupport.h"

#include <core/kxmlitem.h>
#include <screen/kruler.h>
#include <screen/kvisualisationcolor.h>
#include <support/fakecorebase.h>
#include <views/ncviewstyle.h>

#include <QStringList>
#include <memory>
#include <vector>

ZEL_FUZZ_TARGET(viewcolors)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 512;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const char *const Keys[] = {"color-background", "color-g123", "width-line-g0",
                                       "width-line-g123"};
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::vector<std::unique_ptr<KXmlItem>> items;
    for (int i = 0; i < 4 && i < lines.size(); ++i) {
        auto item = std::make_unique<KXmlItem>();
        item->TextValue = lines.at(i);
        core.items.insert(QStringLiteral("cnc-interface-2d-") + QLatin1String(Keys[i]),
                          item.get());
        items.push_back(std::move(item));
        const QColor c = visualisationSettingColor(lines.at(i));
        if (visualisationSettingColor(lines.at(i)) != c)
            zelFuzzFail("a colour setting read twice differs", lines.at(i));
    }
    for (int i = 4; i < 6 && i < lines.size(); ++i) {
        auto item = std::make_unique<KXmlItem>();
        item->setAttribute(QStringLiteral("id"), lines.at(i).section(QLatin1Char(';'), 0, 0));
        item->setAttribute(QStringLiteral("color0"), lines.at(i).section(QLatin1Char(';'), 1));
        core.items.insert(QStringLiteral("cnc-visualisation-color-%1").arg(i - 1), item.get());
        items.push_back(std::move(item));
    }
    loadVisualisationColors();
    if (!RulerColor.isValid() || !RulerBgColor.isValid())
        zelFuzzFail("a ruler colour is not valid", text);
    for (int code = -1; code <= 102; ++code) {
        double width = 1;
        if (!getColor2D(code, width) || !getColorH2D(code, width))
            zelFuzzFail("a colour lookup answered none", text);
    }
    NCViewStyle style;
    for (int n = 0; n <= 5; ++n) {
        style.init(n);
        double width = 1;
        style.color(n % 4, n, width);
    }
    return 0;
}
