#include <settings/kcolorlabel.h>

#include <core/gui/czelcolorcode.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

KColorLabel::Chooser KColorLabel::chooser = &QColorDialog::getColor;

KColorLabel::KColorLabel(QWidget *parent, KXmlItem *item) : KLabel(parent, item) {}

void KColorLabel::setColor(QString colour)
{
    color.setNamedColor(colour);
    if (color.isValid())
        showColor();
}

void KColorLabel::showColor()
{
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::All, backgroundRole(), QBrush(color));
    // The name must read on its own colour: on a dark fill the palette's dark text would not.
    palette.setColor(QPalette::All, foregroundRole(),
                     readableTextColour(palette.color(QPalette::Active, foregroundRole()), color));
    setPalette(palette);
    setAutoFillBackground(true);
    setText(color.name());
}

void KColorLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!chooser)
        return;
    const QColor initial = palette().brush(palette().currentColorGroup(), backgroundRole()).color();
    // The chooser runs its own event loop: the page may close the swatch meanwhile.
    const QPointer<KColorLabel> self(this);
    const QColor chosen = chooser(initial, nullptr, QString(), QColorDialog::ColorDialogOptions());
    if (!self || !chosen.isValid())
        return;
    color = chosen;
    showColor();
}
