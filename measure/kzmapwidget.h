#pragma once

#include <screen/kwidget.h>

class K2Display;
class KSvgButton;
class KXmlItem;
class ZelCNC;

// KZMapWidget: the height map's small panel: the caption "Z-Map measure grid (X * Y)", two
// value displays bound to nothing, and the button "Generate Z Measure Array", which writes the
// grid probing job of the loaded job (ZelCNC::generateZMap). Keys pass on to the parent. Owned
// by its parent; GUI thread.
class KZMapWidget : public KWidget
{
    Q_OBJECT

public:
    KZMapWidget(QWidget *parent, KXmlItem *item);

    KXmlItem *item = nullptr;
    K2Display *gridX = nullptr;
    K2Display *gridY = nullptr;
    KSvgButton *generateButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    static ZelCNC *core();
};
