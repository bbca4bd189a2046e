// Fuzz target: a variables document through the toolpath colours page: made (it loads at once),
// shown, accepted, and made again. The page keeps its six fixed rows first and at least one
// tool row; every colour swatch shows a colour; the items the accept wrote are contiguous from
// position 0 with an integer "id", a "color0" of "#" and six hexadecimal digits and a "ctype" of
// 0 or 2; every lookup of the colour table answers; and the new page shows as many rows.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kvisualisationcolor.h>
#include <settings/k2tabvisualisationcolors.h>
#include <settings/kcolorlabel.h>
#include <settings/visualisationcolorline.h>

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <memory>

namespace
{

void checkColorRows(const K2TabVisualisationColors &page)
{
    static const int FixedKinds[] = {0, 1, 2, 1001, 1002, 1003};
    if (page.rows.size() < 7)
        zelFuzzFail("fewer rows than the fixed ones and one tool row",
                    QString::number(page.rows.size()));
    for (int n = 0; n < 6; ++n)
        if (page.rows.at(n)->rowKind != FixedKinds[n])
            zelFuzzFail("a fixed row out of its place", QString::number(n));
    for (const VisualisationColorLine *row : page.rows) {
        if (!row->color->color.isValid() && !QColor(row->color->text()).isValid())
            zelFuzzFail("a swatch without a colour", row->color->text());
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(visualisationcolorspage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    int written = 0;
    {
        K2TabVisualisationColors page;
        page.resize(1200, 800);
        page.show();
        checkColorRows(page);
        page.accept();
        checkColorRows(page);
        static const QRegularExpression colour(QStringLiteral("^#[0-9a-f]{6}$"));
        for (; cnc->getItem(QStringLiteral("cnc-visualisation-color-%1").arg(written)); ++written) {
            const KXmlItem *item =
                cnc->getItem(QStringLiteral("cnc-visualisation-color-%1").arg(written));
            bool ok = false;
            item->attribute(QStringLiteral("id")).toInt(&ok);
            if (!ok)
                zelFuzzFail("an item whose id is no integer", QString::number(written));
            if (!colour.match(item->attribute(QStringLiteral("color0"))).hasMatch())
                zelFuzzFail("a colour of another form", item->attribute(QStringLiteral("color0")));
            const QString type = item->attribute(QStringLiteral("ctype"));
            if (type != QLatin1String("0") && type != QLatin1String("2"))
                zelFuzzFail("a row type of another value", type);
        }
        if (written < 6)
            zelFuzzFail("fewer items than the fixed rows", QString::number(written));
        for (int code = -5; code <= 120; ++code) {
            double width = 1;
            if (!getColor2D(code, width) || !getColorH2D(code, width) || !getColor3D(code))
                zelFuzzFail("a colour lookup answered none", QString::number(code));
        }
    }
    K2TabVisualisationColors again;
    // Rows stored at accept come back; a tool row "1" added after the accept is not stored yet.
    if (again.rows.size() < written)
        zelFuzzFail("the items written back give fewer rows", QString::number(again.rows.size()));
    qDeleteAll(Colors);
    Colors.clear();
    resetColorTable();
    return 0;
}
