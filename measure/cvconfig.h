#pragma once

#include <screen/nwidget.h>

#include <QList>

class CameraView;
class KSvgButton;
class PatternPreview;
class QLabel;
class QSpinBox;

// camera_setup_t: the controls of one camera on the camera page. Not owned (children of the
// page).
struct camera_setup_t {
    CameraView *view = nullptr;
    QSpinBox *dotSize = nullptr;
    KSvgButton *savePattern = nullptr;
    KSvgButton *calibrate = nullptr;
    QLabel *position = nullptr;
    QLabel *jogStep = nullptr;
    PatternPreview *preview = nullptr;
};

// CVConfig: the camera page of the settings tab, one block per capture controller: the live
// view, the stored pattern, the marker size, the buttons that save a new pattern and start the
// calibration (each after the operator confirms), the position of the marker last found and the
// keyboard jog step. Space cycles the step 0.01, 0.05, 0.1, 0.5, 1; Control with an arrow key
// moves one step, an arrow alone jogs until it is released. Showing the page starts the
// controllers. GUI thread.
class CVConfig : public NWidget
{
    Q_OBJECT

public:
    explicit CVConfig(QWidget *parent);

    // The jog steps in the order Space cycles them.
    static constexpr double JogSteps[] = {0.01, 0.05, 0.1, 0.5, 1.0};

    QList<camera_setup_t> cameras;
    double jogStep = 1.0;

public slots:
    // Asks the operator, then startCalibration().
    void calibration();
    void startCalibration();
    // The first camera's last match result to its position label.
    void posChanged();
    // Asks the operator, then savePatternOk().
    void savePattern();
    void savePatternOk();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void nextJogStep();
};
