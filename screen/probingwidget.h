#pragma once

#include <screen/nwidget.h>

#include <QXmlStreamAttributes>

class K2Display;
class KSvgButton;

// ProbingWidget: the static picture panel of a probing cycle: the cycle's picture (corner,
// square hole, circular hole or boss) and captioned value fields for the probing window and
// depth. Built once from the layout element; nothing updates it later. The children belong
// to the panel. GUI thread.
class ProbingWidget : public NWidget
{
    Q_OBJECT

public:
    ProbingWidget(QWidget *parent, QXmlStreamAttributes &attributes);
    ~ProbingWidget() override;

    KSvgButton *picture = nullptr;
    // "Window X:" or "Diameter:", "Window Y:" (rectangular cycles only), "Deep Z:".
    K2Display *firstValue = nullptr;
    K2Display *secondValue = nullptr;
    K2Display *depthValue = nullptr;
    int type = 0;

protected:
    void timerEvent(QTimerEvent *event) override;
};
