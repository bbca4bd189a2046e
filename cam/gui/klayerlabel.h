#pragma once

#include <screen/klabel.h>

#include <QColor>

class QMouseEvent;
class KXmlItem;

// KLayerLabel: the label of one drawing layer in the import panel, showing the layer's name
// on the colour of the CAM layer it is given. A left press steps through the seven CAM layers
// (LayerColours, index 0 to 6 and back to 0), shows the new colour and emits colorChanged();
// the panel reads `colorIndex`. The name keeps the text colour the panel gave it where that
// reads on the layer's colour, and turns black or white where it does not (the theme's light
// text on the yellow layer). Other buttons pass on to the parent. GUI thread only.
class KLayerLabel : public KLabel
{
    Q_OBJECT

public:
    // Colour index 0, on the background of LayerColours' entry 0. The item may be null.
    KLayerLabel(QWidget *parent, KXmlItem *item);

    int colorIndex = 0;

signals:
    void colorChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showColour();

    // The text colour the label had before its first change of layer colour: the panel's.
    QColor m_givenText;
};
