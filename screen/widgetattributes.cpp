/*
 * Carries text attributes of a layout item over to Qt widgets. The two parse functions treat a
 * null widget or item as nothing to do, and change a copy of the font or palette before setting it
 * back. Number parsing differs by attribute: sizes accept C notation, while the label's font size
 * and intAttribute are decimal only.
 */
#include <screen/widgetattributes.h>

#include <core/gui/czelcolorcode.h>
#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <core/zelcncbase.h>

#include <QColor>
#include <QLabel>
#include <QPalette>

void parseWidgetAttributes(QWidget *widget, KXmlItem *item)
{
    if (!widget || !item)
        return;
    bool ok = false;
    const QString width = firstAttribute(item, {"displayWidth", "width"});
    if (!width.isEmpty())
        widget->setFixedWidth(width.toInt(&ok, 0));
    // toInt writes ok anew, so the result of the width above does not leak into this test; an
    // absent height gives false and leaves the height free. A height of "40" fixes the widget at
    // 42.
    const int height = firstAttribute(item, {"displayHeight", "height"}).toInt(&ok, 0);
    if (ok)
        widget->setFixedHeight(height + 2);

    applyColorAttributes(widget, item);

    QFont font = widget->font();
    readFontAttributes(font, item->attribute(QStringLiteral("fontSize")),
                       item->attribute(QStringLiteral("fontStyle")),
                       item->attribute(QStringLiteral("fontFamily")));
    widget->setFont(font);
}

// A positive integer in C notation, else 0.
static int positiveInt(const QString &text)
{
    // Base 0 reads "0x50" as 80. Zero, negative numbers and text that is no number all come back
    // as 0, which the callers take as "do not fix this size".
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    return ok && value > 0 ? value : 0;
}

void parseLabelAttributes(QLabel *label, KXmlItem *item)
{
    if (!label || !item)
        return;
    label->setWordWrap(true);

    const QString fg = item->attribute(QStringLiteral("labelFgColor"));
    if (!fg.isEmpty()) {
        QPalette palette = label->palette();
        palette.setBrush(label->foregroundRole(), QColor(getCodeColor(fg)));
        label->setPalette(palette);
    }
    const QString bg = item->attribute(QStringLiteral("labelBgColor"));
    if (!bg.isEmpty()) {
        QPalette palette = label->palette();
        palette.setBrush(label->backgroundRole(), QColor(getCodeColor(bg)));
        label->setPalette(palette);
        // Qt paints a child widget's background role only with auto fill on, so the brush alone
        // would not show.
        label->setAutoFillBackground(true);
    }

    const QString alignment = item->attribute(QStringLiteral("labelAlignment"));
    label->setAlignment(alignment.isEmpty() ? Qt::AlignCenter : alignmentFlags(alignment));

    QFont font = label->font();
    bool ok = false;
    // Decimal here, so "012" is 12, whereas the label's width and height would read it as octal
    // 10. The size is in pixels, not points.
    const int size = item->attribute(QStringLiteral("labelFontSize")).toInt(&ok, 10);
    if (ok && size > 0)
        font.setPixelSize(size);

    const QString labelWidth = item->attribute(QStringLiteral("labelWidth"));
    int width = positiveInt(labelWidth);
    // Only an absent labelWidth falls back to the display's width. A labelWidth of "0" is present
    // but gives 0, so the label's width stays unfixed.
    if (labelWidth.isEmpty()) {
        const QString position = item->attribute(QStringLiteral("labelPosition"));
        // A caption above or below its display takes the same width, so that centred text lines up
        // with it: position "top" and a displayWidth of "120" give a 120 wide label.
        const bool vertical =
            item->attribute(QStringLiteral("orientation")) == QLatin1String("vertical") ||
            position == QLatin1String("top") || position == QLatin1String("bottom");
        if (vertical)
            width = positiveInt(firstAttribute(item, {"displayWidth", "width"}));
    }
    if (width > 0)
        label->setFixedWidth(width);
    const int height = positiveInt(item->attribute(QStringLiteral("labelHeight")));
    if (height > 0)
        label->setFixedHeight(height);

    const QString style = item->attribute(QStringLiteral("labelFontStyle"));
    if (style.contains(QLatin1String("bold")))
        font.setWeight(75);
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    const QString family = item->attribute(QStringLiteral("labelFontFamily"));
    if (!family.isEmpty())
        font.setFamily(family);
    // Size, style and family were gathered in the copy; nothing of them reaches the label before
    // this call.
    label->setFont(font);

    const QString tip = itemToolTip(item);
    if (!tip.isEmpty())
        label->setToolTip(tip);
}

QString itemToolTip(const KXmlItem *item)
{
    const QString tip = item ? item->attribute(QStringLiteral("tooltip")) : QString();
    if (tip.isEmpty())
        return tip;
    const QString language = zelcnc ? zelcnc->languageCode() : QString();
    // With language code "de" this reads "tooltip_de". The plain tooltip must exist first: an item
    // with only a language variant has already returned empty.
    const QString variant = item->attribute(QStringLiteral("tooltip_") + language);
    return variant.isEmpty() ? tip : variant;
}

int intAttribute(KXmlItem *item, const char *name, int fallback)
{
    bool ok = false;
    const int value = item->attribute(QLatin1String(name)).toInt(&ok);
    return ok ? value : fallback;
}
