#pragma once

#include <screen/zelitemswidget.h>

class KRuler;
class NCViewBase;

// NCViewR: the 2D toolpath view framed by a vertical ruler on its left and a horizontal one
// below it, both following the view's scale, scroll position and pointer. The vertical ruler
// leads and picks the step, the horizontal one follows it. The view is the one the registered
// toolpath-view maker makes (none without a maker). All are Qt children. GUI thread.
class NCViewR : public ZelItemsWidget
{
    Q_OBJECT

public:
    NCViewR(QWidget *parent, const QString &name);

    static constexpr int RulerThickness = 20;

    // The toolpath view and its interface; null without a registered maker.
    QWidget *view = nullptr;
    NCViewBase *ncView = nullptr;
    KRuler *horizontalRuler = nullptr;
    KRuler *verticalRuler = nullptr;
    // The zoom step the screen buttons last asked of the view.
    double zoomFactor = 1.0;
    // The last scale and scroll position the view reported.
    double scale = 1.0;
    double offsetX = 0;
    double offsetY = 0;

public slots:
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
