#include <screen/labelattributes.h>

#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <screen/k2display.h>
#include <screen/klabel.h>
#include <screen/widgetattributes.h>

#include <QColor>
#include <QDebug>
#include <QPalette>

namespace
{

// The attribute names of one kind of text widget.
struct TextAttributeNames {
    const char *foreground;
    const char *background;
    const char *alignment;
    const char *fontSize;
    const char *fontStyle;
    const char *fontFamily;
};

const TextAttributeNames CaptionNames{"labelFgColor",  "labelBgColor",   "labelAlignment",
                                      "labelFontSize", "labelFontStyle", "labelFontFamily"};
const TextAttributeNames DisplayNames{"displayFgColor", "displayBgColor", "displayAlignment",
                                      "fontSize",       "fontStyle",      "fontFamily"};

// The colour of a colour attribute; false when it is empty or, with a debug line, not a
// colour.
bool colourOf(const KXmlItem *item, const char *name, QColor &colour)
{
    const QString text = item->attribute(QLatin1String(name));
    if (text.isEmpty())
        return false;
    if (readColor(text, colour))
        return true;
    qDebug() << "Not a colour:" << name << text;
    return false;
}

// Colours, alignment and font of the item on `label`.
void applyTextAttributes(QLabel *label, const KXmlItem *item, const TextAttributeNames &names)
{
    // Both colours go on one palette that starts as the application's default.
    QPalette palette;
    QColor colour;
    if (colourOf(item, names.foreground, colour)) {
        palette.setBrush(QPalette::All, label->foregroundRole(), QBrush(colour));
        label->setPalette(palette);
    }
    if (colourOf(item, names.background, colour)) {
        palette.setBrush(QPalette::All, label->backgroundRole(), QBrush(colour));
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }

    const QString alignment = item->attribute(QLatin1String(names.alignment));
    label->setAlignment(alignment.isEmpty() ? Qt::Alignment(Qt::AlignCenter)
                                            : alignmentFlags(alignment, CenterWord::Adds));

    QFont font = label->font();
    const QString size = item->attribute(QLatin1String(names.fontSize));
    int pixels = 0;
    if (!size.isEmpty() && !readDecimalInt(size, pixels))
        qDebug() << "Not a font size:" << names.fontSize << size;
    // The size and the family; the style words only ever add.
    readFontAttributes(font, size, QString(), item->attribute(QLatin1String(names.fontFamily)));
    const QString style = item->attribute(QLatin1String(names.fontStyle));
    if (style.contains(QLatin1String("bold")))
        font.setWeight(QFont::Bold);
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    label->setFont(font);
}

} // namespace

void parseSLabelAttributes(KLabel *label, KXmlItem *item)
{
    if (!label || !item)
        return;
    label->setWordWrap(true);
    applyTextAttributes(label, item, CaptionNames);
    const QString tip = itemToolTip(item);
    if (!tip.isEmpty())
        label->setToolTip(tip);
}

void parseK2DisplayAttributes(K2Display *display, KXmlItem *item)
{
    if (!display || !item)
        return;
    applyTextAttributes(display, item, DisplayNames);
}
