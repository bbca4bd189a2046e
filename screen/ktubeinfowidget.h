#pragma once

#include <screen/zelitemswidget.h>

class KLabel;
class KSvgDisplay;

// KTubeInfoWidget: the panel that shows what profile the current job is cut from: a picture
// of the profile kind, the kind in words, the loaded 3D model's file, its size and its wall
// thickness. It reads the tube CAD screen's records: the loaded model (StepCfg) while one is
// loaded, else the parametric profile (cad3d_settings). While shown it checks them once a
// second and redraws when they changed. The picture and labels are its children. GUI thread.
class KTubeInfoWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    KTubeInfoWidget(QWidget *parent, KXmlItem *item);
    ~KTubeInfoWidget() override;

    // Redraws from the current records.
    void refresh();
    // The one-second check: refresh when the parametric profile differs from what is shown.
    void check();

    KSvgDisplay *picture = nullptr;
    KLabel *kindLabel = nullptr;
    KLabel *fileLabel = nullptr;
    KLabel *sizeLabel = nullptr;
    KLabel *thicknessLabel = nullptr;
    // -1 before the first redraw.
    int shownKind = -1;
    QString shownThickness;
    double shownSize1 = 0.0;
    double shownSize2 = 0.0;
    int timerId = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
};
