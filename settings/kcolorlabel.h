#pragma once

#include <screen/klabel.h>

#include <QColor>
#include <QColorDialog>
#include <functional>

class KXmlItem;
class QMouseEvent;

// KColorLabel: a swatch that shows one colour, filling its background with it and naming it
// ("#rrggbb") as its text. A press opens the colour chooser; a chosen colour replaces the
// shown one. Nothing is written anywhere: the owner reads `color` (or the text) when it saves.
// Used by the settings pages that edit colours; lives as long as its parent. GUI thread.
class KColorLabel : public KLabel
{
    Q_OBJECT

public:
    // The colour chooser a press opens: the initial colour, the parent, the title and the
    // options, as QColorDialog::getColor takes them; an invalid answer is a cancel. The
    // default is QColorDialog::getColor; a test hands in one that answers at once.
    using Chooser = std::function<QColor(const QColor &initial, QWidget *parent,
                                         const QString &title,
                                         QColorDialog::ColorDialogOptions options)>;
    static Chooser chooser;

    // No colour (an invalid one), no text, no fill. Both users pass no item.
    KColorLabel(QWidget *parent, KXmlItem *item);

    // `colour` as QColor::setNamedColor reads it ("#" and 3, 6, 9 or 12 hexadecimal digits,
    // "#" and 8 with alpha first, or an SVG colour name) becomes `color` whatever it gives;
    // only a valid colour is shown, the fill and text staying as they were otherwise.
    void setColor(QString colour);

    // The colour shown last, or the invalid result of the last setColor.
    QColor color;

protected:
    // Opens the chooser (modal, no parent, no title, no options) on the background shown and
    // shows a chosen colour; a cancel changes nothing. The press is not passed on.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The application's default palette with `color` as the background brush of every colour
    // group (a palette set earlier is replaced, not merged) and a text colour that reads on it,
    // auto-fill on, the name as text.
    void showColor();
};
