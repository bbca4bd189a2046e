/*
 * Keeps pen widths and colours in tables searched by code. init() first fills the missing default
 * codes and then writes a style's preset over them through setWidthColor(), which replaces an
 * entry when its code exists. That order lets color() rely on non-empty tables. Style 1 takes its
 * colours from getColor2D() instead of the tables when color() is asked.
 */
#include <views/ncviewstyle.h>

#include <screen/kvisualisationcolor.h>

namespace
{

constexpr int DefaultCodes = 16;

// Table 0 of styles 0 and 4, and the background, from the preview set.
void previewPreset(NCViewStyle &s)
{
    const KVisualisationSet set = visualisationSet(QStringLiteral("2dpreview-"));
    s.setWidthColor(0, 0, set.widthG0, VisColorG0);
    s.setWidthColor(0, 1, set.widthG123, set.g123);
    s.setWidthColor(0, 2, 1, QColor("darkblue"));
    s.background = set.background;
}

// Table 0 and the background of styles 2 and 3.
void editorPreset(NCViewStyle &s)
{
    s.setWidthColor(0, 0, 1, QColor("green"));
    s.setWidthColor(0, 1, 2, QColor("red"));
    s.setWidthColor(0, 2, 1, QColor("blue"));
    s.background = QColor("darkcyan");
}

} // namespace

NCViewStyle::NCViewStyle()
{
    init(0);
}

void NCViewStyle::init(int style)
{
    type = style;
    for (int t = 0; t < TableCount; ++t) {
        const bool pens = t < 2;
        for (int code = 0; code < DefaultCodes; ++code) {
            bool present = false;
            // Codes already present are left alone, so a second init() does not return to the
            // defaults. After init(4) and then init(2), codes 0 to 2 of table 1 are still yellow
            // with width 3, because style 2 does not set that table.
            for (const CWidthColor &e : tables[t])
                present = present || e.code == code;
            if (!present)
                tables[t].append({pens ? 1.0 : 2.0, QColor(pens ? "black" : "lightgreen"), code});
        }
    }
    switch (style) {
    case 0:
        previewPreset(*this);
        break;
    case 1: {
        const KVisualisationSet set = visualisationSet(QStringLiteral("2d-"));
        setWidthColor(0, 0, set.widthG0, VisColorG0);
        setWidthColor(0, 1, set.widthG123, set.g123);
        setWidthColor(0, 2, 1, QColor("blue"));
        background = set.background;
        setWidthColor(1, 0, 1, QColor("lightgray"));
        setWidthColor(1, 1, 1, QColor("lightgray"));
        setWidthColor(1, 2, -1, QColor("lightgray"));
        setWidthColor(2, 0, 2, QColor("lightgreen"));
        setWidthColor(2, 1, 3, QColor("#00FFA0"));
        setWidthColor(2, 2, 2, QColor("lightblue"));
        break;
    }
    case 2:
        editorPreset(*this);
        setWidthColor(2, 0, 4, QColor("yellow"));
        setWidthColor(2, 1, 5, QColor("magenta"));
        setWidthColor(2, 2, 4, QColor("white"));
        break;
    case 3:
        editorPreset(*this);
        break;
    case 4:
        previewPreset(*this);
        setWidthColor(1, 0, 3, QColor("yellow"));
        setWidthColor(1, 1, 3, QColor("yellow"));
        setWidthColor(1, 2, 3, QColor("yellow"));
        break;
    default:
        break;
    }
}

void NCViewStyle::setWidthColor(int table, int code, double width, const QColor &color)
{
    if (table < 0 || table >= TableCount)
        return;
    for (CWidthColor &e : tables[table]) {
        if (e.code == code) {
            e.width = width;
            e.color = color;
            return;
        }
    }
    tables[table].append({width, color, code});
}

// Without a matching code `width` is not written, so the caller must pass in a usable value. A
// colour from a table is a reference into its list and must not be kept across a change to that
// table.
const QColor &NCViewStyle::color(int table, int code, double &width)
{
    if (type == 1)
        return *getColor2D(code, width);
    if (table < 0 || table >= TableCount)
        table = 0;
    QList<CWidthColor> &entries = tables[table];
    for (CWidthColor &e : entries) {
        if (e.code == code) {
            width = e.width;
            return e.color;
        }
    }
    // init() gives every table its default entries, so the first entry exists.
    return entries.first().color;
}
