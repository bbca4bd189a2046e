#pragma once

#include <screen/zelitemswidget.h>

class CADArea;
class CADCommandBar;
class CADLeftBar;
class KRuler;
class KXmlItem;

// CADAreaR: the screen panel "UCAD-AREA-WITH-RULER" that frames one drawing area with a
// horizontal ruler along its bottom edge and a vertical one along its left edge, both
// `rulerWidth` thick, and the frame's background in the square between them. It forwards the
// area's view to the rulers (the vertical ruler chooses the tick step, the horizontal one
// follows it) and the pointer position to the rulers' marks and to the command bar. GUI thread.
class CADAreaR : public ZelItemsWidget
{
    Q_OBJECT

public:
    CADAreaR(QWidget *parent, KXmlItem *item);

    // viewScale = value, and the area's setScale.
    void setScale(double value, bool relative);
    // Keeps the bar and connects its mode signals and signalXline() by name to the slots of
    // the same mode on the frame's parent (the CAD screen), its ruler switch straight to the
    // area's toggleRuler(int).
    void setLeftBar(CADLeftBar *bar);
    // Keeps the bar; from then on every pointer position goes to its mouseChanged.
    void setCommandBar(CADCommandBar *bar);

    CADArea *cadArea = nullptr;
    KRuler *horizontalRuler = nullptr;
    KRuler *verticalRuler = nullptr;
    int rulerWidth = 22;
    // The last view the area reported.
    double viewScale = 0.0;
    double viewOffsetX = 0.0;
    double viewOffsetY = 0.0;
    CADCommandBar *commandBar = nullptr;
    CADLeftBar *leftBar = nullptr;

public slots:
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
