#pragma once

#include <screen/kwidget.h>

class KSvgButton;

// CameraReportWidget: the modal report of the camera's last measuring run: one row per marker
// of the camera data with its program position ("Pattern expected") and its measured offset
// ("Pattern found"). OK accepts (the distortion correction it names does nothing yet), cancel
// rejects. GUI thread.
class CameraReportWidget : public KWidget
{
    Q_OBJECT

public:
    explicit CameraReportWidget(QWidget *parent);

    KSvgButton *okButton = nullptr;
    KSvgButton *cancelButton = nullptr;

public slots:
    void accept() override;
};
