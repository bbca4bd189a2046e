#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;

// K2TabSurfaceMeasure: the settings page "Surface Measure". It keeps the surface sensor's input
// number in "cnc-gvariable-5494" (#5494), its contact type in "cnc-surface-sensor-inversion"
// (#5495) and its width in "cnc-gvariable-5490" (#5490), whose attributes hold the rest of the
// page; the older names "cnc-surface-sensor-number" and "cnc-surface-sensor-width" are read
// first and removed by accept. From them it composes the surface measuring macro ("M400" by
// default): lift off an active sensor, move down until it triggers, set the work zero of Z and
// move up again; with the macro it writes the PLC helper "M286.plc" that does the lifting.
//
// The controls are made on the first show, which loads the settings once. "Generate Macro"
// fills the preview and rewrites the helper; "Save macro" writes the preview and reloads the
// macro list. GUI thread.
class K2TabSurfaceMeasure : public NWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page.
    static constexpr const char *PageName = "Surface Measure";
    static constexpr const char *DefaultMacroName = "M400";

    explicit K2TabSurfaceMeasure(QWidget *parent = nullptr);

    // The text of the PLC helper "M286.plc": lifts an axis in 1 mm steps while the input holds
    // its state, and ends before a step would pass the axis' soft limit.
    static QString m286Source();

    // Loads the items into the controls and sets #5494 and #5490.
    void init();
    // Stores the controls into the items and G-variables; nothing while the page is hidden.
    void accept() override;
    // Writes "M286.plc" into the profile's "plc/hard" folder.
    void generateM286();

    // The controls, made on the first show.
    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QCheckBox *ignoreShock = nullptr;
    QCheckBox *sheetThickness = nullptr;
    QLineEdit *sensorWidth = nullptr;
    QSpinBox *sensorNumber = nullptr;
    KomboBox *sensorType = nullptr;
    KomboBox *macroName = nullptr;
    QLineEdit *speedDown = nullptr;
    QLineEdit *speedSlow = nullptr;
    QLineEdit *speedUp = nullptr;
    QLineEdit *lengthToMove = nullptr;
    KomboBox *moveUp = nullptr;
    QLineEdit *safeHeight = nullptr;
    QTextEdit *preview = nullptr;
    QPushButton *generateButton = nullptr;
    QPushButton *saveButton = nullptr;
    KomboBox *sensing = nullptr;

public slots:
    // Composes the macro into the preview (lines ended by CR LF), then writes "M286.plc".
    void generate();
    // Writes the preview as the macro file of the current name and reloads the macro list.
    void saveMacro();
    // Loads the macro file of the current name into the preview (at most 32000 bytes, up to
    // the first zero byte); a missing file empties it.
    void updatePreview();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
};
