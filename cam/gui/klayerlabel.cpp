#include <cam/gui/klayerlabel.h>

#include <cam/importlayers.h>

#include <QMouseEvent>

KLayerLabel::KLayerLabel(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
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
    setBCodeColor(QString::fromLatin1(LayerColours[colorIndex]));
    emit colorChanged();
    update();
    event->accept();
}
