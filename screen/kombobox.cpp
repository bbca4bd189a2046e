/*
 * Lets the style paint the box from the current option state, then draws the current text over it.
 */
#include <screen/hmistyle.h>
#include <screen/kombobox.h>

#include <QPainter>
#include <QStyleOptionComboBox>

// The text's distance from the left and right edge, pixels.
static constexpr int TextInset = 5;

KomboBox::KomboBox(QWidget *parent) : QComboBox(parent)
{
    setStyleSheet(HMIStyle);
}

void KomboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    // The option's rectangle is moved to the origin before the insets are cut: a box 100 pixels
    // wide leaves its text x 5 to 94.
    const QRect area =
        option.rect.translated(-option.rect.topLeft()).adjusted(TextInset, 0, -TextInset, 0);
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), true,
                          option.currentText, QPalette::WindowText);
}
