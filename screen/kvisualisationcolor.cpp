#include <screen/kvisualisationcolor.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kruler.h>

#include <QStringList>

KVisualisationColor VisColorBg;
KVisualisationColor VisColorFill;
KVisualisationColor VisColorG0;
KVisualisationColor VisColorBgHighlight;
KVisualisationColor RulerColor;
KVisualisationColor RulerBgColor;

QList<KVisualisationColor *> Colors;

KVisualisationColor *tColors[VisualisationCodes] = {};
QColor *tColorsH[VisualisationCodes] = {};
float *tColors3[VisualisationCodes] = {};
double tWidth[VisualisationCodes] = {};
double tWidthH[VisualisationCodes] = {};
KVisualisationColor *ColorT1 = nullptr;
QColor *ColorT1H = nullptr;
float *tColorT1 = nullptr;

namespace
{

// Whether the toolpath colours page filled the table since the last start-state load.
bool filledByPage = false;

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

// Tool 1 of the start state, the fallback of every code until the page fills the table.
KVisualisationColor StartTool;

int servedCode(int code)
{
    return code < 0 || code >= VisualisationCodes ? 1 : code;
}

float pathOpacity()
{
    const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc);
    return cnc ? cnc->view3dData.path_tuning : 1.0f;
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

// The 3D colours of tools 1 and 2 until the page fills the table: a green and an orange, told
// apart at a glance.
float Tool1Color3D[4] = {0.1f, 0.9f, 0.1f, 1.0f};
float Tool2Color3D[4] = {0.95f, 0.55f, 0.05f, 1.0f};
// The path colour of a 3D appearance record without a core object.
interface_3d_data_t DefaultAppearance3D;

} // namespace

float *KVisualisationColor::tColor()
{
    rgba[0] = float(red() / 256.0);
    rgba[1] = float(green() / 256.0);
    rgba[2] = float(blue() / 256.0);
    rgba[3] = float(alpha() / 256.0 * pathOpacity());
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

void resetColorTable()
{
    ColorT1 = nullptr;
    ColorT1H = nullptr;
    tColorT1 = nullptr;
    for (int n = 0; n < VisualisationCodes; ++n) {
        tColors[n] = nullptr;
        tColorsH[n] = nullptr;
        tColors3[n] = nullptr;
        tWidth[n] = 1.0;
        tWidthH[n] = 1.0;
    }
}

void fillColorTable()
{
    for (KVisualisationColor *entry : qAsConst(Colors)) {
        const int n = entry->code;
        // An entry of a code without a slot (a blank or unreadable tool field) stays listed.
        if (n < 0 || n >= VisualisationCodes)
            continue;
        tColors[n] = entry;
        tColors3[n] = entry->tColor();
        tWidth[n] = entry->width;
        tColorsH[n] = &entry->colorH;
        tWidthH[n] = entry->widthH;
        if (n == 1) {
            ColorT1H = &entry->colorH;
            ColorT1 = entry;
            tColorT1 = entry->tColor();
        }
    }
    if (!Colors.isEmpty()) {
        KVisualisationColor *first = Colors.first();
        if (!tColorT1)
            tColorT1 = first->tColor();
        if (!ColorT1)
            ColorT1 = first;
        if (!ColorT1H)
            ColorT1H = &first->colorH;
    }
    filledByPage = true;
}

void loadVisualisationColors()
{
    const KVisualisationSet set = visualisationSet(QStringLiteral("2d-"));
    VisColorBg = set.background;
    VisColorBgHighlight = DefaultHighlightArea;
    VisColorFill = DefaultFill;
    VisColorG0 = DefaultRapid;
    VisColorG0.tColor();

    resetColorTable();
    StartTool = set.g123;
    StartTool.colorH = DefaultTrace;
    StartTool.code = 1;
    StartTool.width = iround(set.widthG123);
    StartTool.widthH = 1;
    tColors[1] = ColorT1 = &StartTool;
    tColorsH[1] = ColorT1H = &StartTool.colorH;
    StartTool.tColor();
    tColors3[1] = tColorT1 = Tool1Color3D;
    tColors3[2] = Tool2Color3D;
    tWidth[0] = set.widthG0;
    tWidth[1] = set.widthG123;
    loadRulerColors();
    filledByPage = false;
}

void loadVisualisationColorsUnlessFilled()
{
    if (!filledByPage)
        loadVisualisationColors();
}

KVisualisationColor *getColor2D(int code, double &width)
{
    code = servedCode(code);
    if (code == 0) {
        width = tWidth[0];
        return &VisColorG0;
    }
    KVisualisationColor *entry = tColors[code];
    if (!entry)
        return ColorT1;
    width = tWidth[code];
    return entry;
}

QColor *getColorH2D(int code, double &width)
{
    code = servedCode(code);
    if (code == 0) {
        width = tWidthH[0];
        return &VisColorG0;
    }
    QColor *colour = tColorsH[code];
    if (!colour)
        return ColorT1H;
    width = tWidthH[code];
    return colour;
}

float *getColor3D(int code)
{
    if (float *colour = tColors3[servedCode(code)])
        return colour;
    // Until the page fills the table, a tool without a colour draws in the path colour of the
    // 3D appearance (its alpha the path tuning), as the preview always has.
    if (!filledByPage) {
        if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
            return cnc->view3dData.path_color;
        return DefaultAppearance3D.path_color;
    }
    return tColorT1;
}
