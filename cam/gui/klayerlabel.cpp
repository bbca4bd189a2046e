#include <cam/gui/klayerlabel.h>

#include <cam/importlayers.h>

#include <QMouseEvent>

KLayerLabel::KLayerLabel(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
    showColour();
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
    event->accept();
}

void KLayerLabel::showColour()
{
    setBCodeColor(QString::fromLatin1(LayerColours[colorIndex]));
    update();
}
