#include <screen/kvisualisationcolor.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kruler.h>

#include <QStringList>
#include <array>

KVisualisationColor VisColorBg;
KVisualisationColor VisColorFill;
KVisualisationColor VisColorG0;
KVisualisationColor VisColorBgHighlight;

namespace
{

constexpr int CodeCount = 101; // codes 0 to 100

// The fixed defaults of a profile without colour items.
const QColor DefaultBackground(24, 28, 36);
const QColor DefaultHighlightArea(40, 48, 62);
const QColor DefaultFill(0, 150, 255, 64);
const QColor DefaultRapid(150, 150, 150);
const QColor DefaultFeed(0, 230, 0);
const QColor DefaultTrace(255, 160, 0);
// The rulers: light ticks and values on a ground a shade off the view's background.
const QColor DefaultRulerTicks(211, 215, 207);
const QColor DefaultRulerGround(46, 52, 54);

// The visualisation colour rows of the profile ("cnc-visualisation-color-0" to "-99"); the
// rulers' rows are told by their "id".
constexpr int ColorRows = 100;
constexpr int RulerTicksRow = 1001;
constexpr int RulerGroundRow = 1002;

struct ColorTable {
    KVisualisationColor toolDefault; // code 1, the fallback of every code without an entry
    std::array<KVisualisationColor *, CodeCount> colors{};
    std::array<double, CodeCount> widths{};
    std::array<double, CodeCount> widthsH{};
};

ColorTable &table()
{
    static ColorTable t;
    return t;
}

int servedCode(int code)
{
    return code < 0 || code >= CodeCount ? 1 : code;
}

// The operator's item first, else the machine builder's, as every settings reader takes them.
KXmlItem *setItem(const QString &prefix, const char *key)
{
    return zelcnc ? ZelSettingsReader(*zelcnc).item(QStringLiteral("cnc-interface-") + prefix +
                                                    QLatin1String(key))
                  : nullptr;
}

void readColor(const QString &prefix, const char *key, QColor &color)
{
    if (const KXmlItem *item = setItem(prefix, key)) {
        const QColor c = visualisationSettingColor(item->TextValue);
        if (c.isValid())
            color = c;
    }
}

void readWidth(const QString &prefix, const char *key, double &width)
{
    if (const KXmlItem *item = setItem(prefix, key)) {
        bool ok = false;
        const double w = item->TextValue.toDouble(&ok);
        width = ok ? w : item->Value;
    }
}

// The rulers' colours: the rows of the profile whose "id" names them, with a valid "color0";
// the fixed defaults without such a row, so that the rulers' values always show.
void loadRulerColors()
{
    RulerColor = DefaultRulerTicks;
    RulerBgColor = DefaultRulerGround;
    if (!zelcnc)
        return;
    const ZelSettingsReader reader(*zelcnc);
    for (int n = 0; n < ColorRows; ++n) {
        const KXmlItem *row = reader.item(QStringLiteral("cnc-visualisation-color-%1").arg(n));
        if (!row)
            continue;
        int id = 0;
        if (!readDecimalInt(row->attribute(QStringLiteral("id")), id))
            continue;
        const QColor colour(row->attribute(QStringLiteral("color0")).simplified());
        if (!colour.isValid())
            continue;
        if (id == RulerTicksRow)
            RulerColor = colour;
        else if (id == RulerGroundRow)
            RulerBgColor = colour;
    }
}

} // namespace

float *KVisualisationColor::tColor()
{
    rgba[0] = float(red() / 256.0);
    rgba[1] = float(green() / 256.0);
    rgba[2] = float(blue() / 256.0);
    rgba[3] = float(alpha() / 256.0);
    return rgba;
}

QColor visualisationSettingColor(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() < 4)
        return QColor();
    int c[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double f = parts.at(i).trimmed().toDouble(&ok);
        if (!ok || !(f * 255 > -1) || !(f * 255 < 256))
            return QColor();
        c[i] = iround(f * 255);
        if (c[i] < 0 || c[i] > 255)
            return QColor();
    }
    return QColor(c[0], c[1], c[2], c[3]);
}

KVisualisationSet visualisationSet(const QString &prefix)
{
    KVisualisationSet set;
    set.background = DefaultBackground;
    set.g123 = DefaultFeed;
    readColor(prefix, "color-background", set.background);
    readColor(prefix, "color-g123", set.g123);
    readWidth(prefix, "width-line-g0", set.widthG0);
    readWidth(prefix, "width-line-g123", set.widthG123);
    return set;
}

void loadVisualisationColors()
{
    const KVisualisationSet set = visualisationSet(QStringLiteral("2d-"));
    VisColorBg = set.background;
    VisColorBgHighlight = DefaultHighlightArea;
    VisColorFill = DefaultFill;
    VisColorG0 = DefaultRapid;
    VisColorG0.tColor();

    ColorTable &t = table();
    t.colors.fill(nullptr);
    t.widths.fill(1.0);
    t.widthsH.fill(1.0);
    t.toolDefault = set.g123;
    t.toolDefault.colorH = DefaultTrace;
    t.toolDefault.code = 1;
    t.toolDefault.width = iround(set.widthG123);
    t.toolDefault.tColor();
    t.colors[1] = &t.toolDefault;
    t.widths[0] = set.widthG0;
    t.widths[1] = set.widthG123;
    loadRulerColors();
}

KVisualisationColor *getColor2D(int code, double &width)
{
    ColorTable &t = table();
    code = servedCode(code);
    if (code == 0) {
        width = t.widths[0];
        return &VisColorG0;
    }
    if (!t.colors[code])
        return &t.toolDefault;
    width = t.widths[code];
    return t.colors[code];
}

QColor *getColorH2D(int code, double &width)
{
    ColorTable &t = table();
    code = servedCode(code);
    if (code == 0) {
        width = t.widthsH[0];
        return &VisColorG0;
    }
    if (!t.colors[code])
        return &t.toolDefault.colorH;
    width = t.widthsH[code];
    return &t.colors[code]->colorH;
}

namespace
{

// The 3D colours of tools 1 and 2 until the settings pages set the table: a green and an
// orange, told apart at a glance.
float Tool1Color3D[4] = {0.1f, 0.9f, 0.1f, 1.0f};
float Tool2Color3D[4] = {0.95f, 0.55f, 0.05f, 1.0f};
// The path colour of a 3D appearance record without a core object.
interface_3d_data_t DefaultAppearance3D;

} // namespace

float *getColor3D(int code)
{
    static std::array<float *, CodeCount> colors = [] {
        std::array<float *, CodeCount> c{};
        c[1] = Tool1Color3D;
        c[2] = Tool2Color3D;
        return c;
    }();
    if (code > 100 || code < 0)
        code = 1;
    if (colors[code])
        return colors[code];
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        return cnc->view3dData.path_color;
    return DefaultAppearance3D.path_color;
}
