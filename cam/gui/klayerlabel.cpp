/*
 * Keeps a colour index and repaints the label from it, with a left press as the only input.
 */
#include <cam/gui/klayerlabel.h>

#include <cam/importlayers.h>
#include <core/gui/czelcolorcode.h>

#include <QMouseEvent>
#include <QPalette>

KLayerLabel::KLayerLabel(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
    // Set directly, not through showColour(), which would capture the text colour before the panel
    // has given its own.
    setBCodeColor(QString::fromLatin1(LayerColours[colorIndex]));
    update();
}

void KLayerLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    colorIndex = (colorIndex + 1) % LayerColourCount;
    showColour();
    emit colorChanged();
    update();
    event->accept();
}

void KLayerLabel::showColour()
{
    // Captured once, because setPalette() below overwrites the colour that later presses would
    // read.
    if (!m_givenText.isValid())
        m_givenText = palette().color(foregroundRole());
    const QColor background(QString::fromLatin1(LayerColours[colorIndex]));
    setBCodeColor(background.name());
    QPalette colours = palette();
    colours.setBrush(QPalette::All, foregroundRole(),
                     QBrush(readableTextColour(m_givenText, background)));
    setPalette(colours);
}
