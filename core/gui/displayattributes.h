#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

class KXmlItem;
class QColor;
class QFont;
class QLabel;
class QPixmap;
class QWidget;

// The steps the attribute parsers of the screens share.
// The first of the attributes that is not empty; empty when all are.
QString firstAttribute(const KXmlItem *item, std::initializer_list<const char *> names);
// A validated colour: a colour name or code, else an RGB number in C notation; false (and
// `color` untouched) otherwise.
bool readColor(const QString &attribute, QColor &color);
// What the word "_center" does among the alignment words.
enum class CenterWord {
    // Both centres in place of the left, right and centre words found so far.
    Replaces,
    // Both centres added to the other words' flags.
    Adds,
    // Nothing.
    Ignored,
};
// The flags of the alignment words found in `text` (case-sensitive substrings): "left",
// "right", "hcenter", "vcenter", "_center" as `center` says, then "top" and "bottom". No flags
// when no word is found.
Qt::Alignment alignmentFlags(const QString &text, CenterWord center = CenterWord::Replaces);
// The validated colours "fgColor" and "bgColor" on the foreground and background roles of the
// widget's palette; the palette applied and background auto-fill on in every case.
void applyColorAttributes(QWidget *widget, const KXmlItem *item);
// The font attributes of a value: pixel size when the decimal `size` is above 0; bold (75) or
// normal and italic or upright when `style` is not empty; the family when not empty.
void readFontAttributes(QFont &font, const QString &size, const QString &style,
                        const QString &family);

// Applies an item's display attributes to a label: fixed width and height, foreground and
// background colours (colour codes resolved), alignment, font and word wrap. GUI thread only.
void parseDisplayAttributes(QLabel *label, KXmlItem *item);

// Fills the pixmap with transparent white and, when the SVG file `path` loads, paints it
// turned by 90 degrees clockwise into a pixmap of `size` pixels.
void render64(QPixmap *pixmap, QString path, int size);
