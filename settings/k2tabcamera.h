#pragma once

#include <settings/kscrolledpage.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SLabel;
class SPlotWidget;

// K2TabCamera: the settings page "Camera" for the camera that finds printed markers on the
// sheet: the camera interface and the line that opens its stream, the pattern size, the tool
// number that stands for the camera in jobs, its offset (mm) and tool length, whether decoder
// errors are ignored, the match level (highest accepted score x 1000) and the sensor's aspect
// correction. It shows the picture size and pixel-to-length coefficients the capture and the
// calibration measured, the camera shift (G-variables 7091 and 7092) and a plot of the core
// object's lowest match scores, which the reset button clears.
//
// Everything is kept in "cnc-camera-interface" (its text the interface, the rest attributes)
// and "cnc-camera-init-line". The controls are built at the first show; init() reads the
// profile and the core object at every show, so the measured values and the plot are current.
// accept() (only while shown) removes the items of the older layout, writes both items and
// hands the match level, the aspect correction, the tool length, the pattern size and the tool
// number to the core object; the interface, the line and the offsets take effect at the next
// profile load, when the camera is opened with them. A tool length or offset that does not
// read as a number is not stored. GUI thread.
class K2TabCamera : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *InterfaceItem = "cnc-camera-interface";
    static constexpr const char *InitLineItem = "cnc-camera-init-line";

    explicit K2TabCamera(QWidget *parent = nullptr);

    void accept() override;
    // The plot's ranges and its one curve, the core object's lowest scores.
    void initPlot();

    // The controls, null until the first show.
    QCheckBox *ignoreErrors = nullptr;
    SPlotWidget *plot = nullptr;
    KomboBox *interfaceList = nullptr;
    QLineEdit *initLine = nullptr;
    QSpinBox *patternSize = nullptr;
    SLabel *pictureSize = nullptr;
    SLabel *coefficients = nullptr;
    SLabel *shift = nullptr;
    QCheckBox *sensorCorrection = nullptr;
    QSpinBox *tool = nullptr;
    QLineEdit *offsetX = nullptr;
    QLineEdit *offsetY = nullptr;
    QSpinBox *matchLevel = nullptr;
    QLineEdit *toolLength = nullptr;
    QPushButton *reset = nullptr;

public slots:
    // Reads the profile and the core object into the controls and hands the coefficients, the
    // match level and the aspect correction to the core object.
    void init();
    // Empties the core object's match-score history and redraws the plot.
    void resetMinMaxData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
