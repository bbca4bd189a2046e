/*
 * Turns the text attributes of an XML item into the size, colours, alignment and font of a label,
 * and paints SVG files into pixmaps. parseDisplayAttributes drives the label work: firstAttribute
 * picks among alternative attribute names, and the helpers parse the text and change the palette,
 * flags or font. A size, colour or font size that does not parse leaves the existing setting in
 * place. render64 stands apart and shares nothing with the rest.
 */
#include <core/gui/czelcolorcode.h>
#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

QString firstAttribute(const KXmlItem *item, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString value = item->attribute(QLatin1String(name));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool readColor(const QString &attribute, QColor &color)
{
    if (attribute.isEmpty())
        return false;
    const QString name = getCodeColor(attribute);
    if (QColor::isValidColor(name)) {
        color.setNamedColor(name);
        return true;
    }
    bool ok = false;
    // Base 0 lets the prefix choose the notation: "0xFF8000" gives red 255, green 128, blue 0,
    // while a leading 0 alone means octal. QColor(QRgb) ignores the alpha byte, so the colour is
    // opaque.
    const uint rgb = name.toUInt(&ok, 0);
    if (!ok)
        return false;
    color = QColor(QRgb(rgb));
    return true;
}

Qt::Alignment alignmentFlags(const QString &alignment, CenterWord center)
{
    Qt::Alignment flags;
    if (alignment.contains(QLatin1String("left")))
        flags |= Qt::AlignLeft;
    if (alignment.contains(QLatin1String("right")))
        flags |= Qt::AlignRight;
    if (alignment.contains(QLatin1String("hcenter")))
        flags |= Qt::AlignHCenter;
    if (alignment.contains(QLatin1String("vcenter")))
        flags |= Qt::AlignVCenter;
    // Runs before the top and bottom tests, so those flags survive the replacement. "left_center"
    // ends as AlignCenter alone with Replaces and as AlignLeft plus AlignCenter with Adds.
    if (center != CenterWord::Ignored && alignment.contains(QLatin1String("_center")))
        flags = center == CenterWord::Replaces ? Qt::Alignment(Qt::AlignCenter)
                                               : flags | Qt::AlignCenter;
    if (alignment.contains(QLatin1String("top")))
        flags |= Qt::AlignTop;
    if (alignment.contains(QLatin1String("bottom")))
        flags |= Qt::AlignBottom;
    return flags;
}

void readFontAttributes(QFont &font, const QString &size, const QString &style,
                        const QString &family)
{
    bool ok = false;
    const int pixels = size.toInt(&ok, 10);
    if (ok && pixels > 0)
        font.setPixelSize(pixels);
    if (!style.isEmpty()) {
        // A given style sets both traits: "italic" alone also resets the weight to normal.
        font.setWeight(style.contains(QLatin1String("bold")) ? 75 : 50);
        font.setItalic(style.contains(QLatin1String("italic")));
    }
    if (!family.isEmpty())
        font.setFamily(family);
}

void applyColorAttributes(QWidget *widget, const KXmlItem *item)
{
    QPalette palette = widget->palette();
    QColor color;
    if (readColor(item->attribute(QStringLiteral("fgColor")), color))
        palette.setBrush(widget->foregroundRole(), color);
    if (readColor(item->attribute(QStringLiteral("bgColor")), color))
        palette.setBrush(widget->backgroundRole(), color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void parseDisplayAttributes(QLabel *label, KXmlItem *item)
{
    if (!label || !item)
        return;
    bool ok = false;
    const QString width = firstAttribute(item, {"displayWidth", "tableWidth"});
    if (!width.isEmpty()) {
        const int value = width.toInt(&ok, 0);
        if (ok)
            label->setFixedWidth(value);
    }
    const QString height = firstAttribute(item, {"displayHeight", "height"});
    if (!height.isEmpty()) {
        const int value = height.toInt(&ok, 0);
        if (ok)
            label->setFixedHeight(value);
    }

    applyColorAttributes(label, item);

    const QString alignment =
        firstAttribute(item, {"displayAlignment", "labelAlignment", "alignment"});
    // The centred default is for a missing attribute; text without a known word yields no flags.
    const Qt::Alignment flags = alignment.isEmpty() ? Qt::AlignCenter : alignmentFlags(alignment);
    label->setAlignment(flags);

    QFont font = label->font();
    readFontAttributes(font, firstAttribute(item, {"fontSize", "displayFontSize"}),
                       item->attribute(QStringLiteral("fontStyle")),
                       item->attribute(QStringLiteral("fontFamily")));
    label->setFont(font);
    label->setWordWrap(true);
}

void render64(QPixmap *pixmap, QString path, int size)
{
    if (!pixmap || pixmap->isNull())
        return;
    pixmap->fill(QColor(255, 255, 255, 0));
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return;
    QPainter painter(pixmap);
    // Rotation alone would put the picture at negative x, outside the pixmap. The translation acts
    // on the points first, so (x, y) lands at (size - y, x): with size 64 the top left corner goes
    // to (64, 0).
    painter.rotate(90);
    painter.translate(0, -size);
    renderer.render(&painter);
}
