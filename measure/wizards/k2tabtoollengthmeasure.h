#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;

// K2TabToolLengthMeasure: the settings page "Tool Length Measure" of the tool setter (the tool
// length sensor). It keeps the sensor's input and contact type ("cnc-tool-length-sensor-number"
// and "-inversion", which the core object also holds for the board), the sensor correction
// (#5913, item "cnc-gvariable-5913"), the setter's position (#5471 to #5476, items
// "cnc-tool-length-sensor-position-0" to "-5") and the options of the measuring macro (item
// "cnc-macro-tool-length-sensor").
//
// "Generate Macro" fills the preview with the tool length measuring macro ("M421" by default):
// the standard procedure probing with G38.9, the "V2" procedure stopped by the sensor (M88/M89)
// that then assigns the tool length (#7517), or the "Fake procedure" of one probing move. The
// standard and V2 macros rely on the sensor protection, whose hardware PLC sources "M111.plc"
// and "M112.plc" and popup message 24 they write as well. "Save macro" writes the preview (lines
// ended by LF) and reloads the macro list; "Generate Macro M425" writes the macro M425 (lines
// ended by CR LF), which brings the spindle above the setter, and reloads the list. The callers
// of M421 set #20, the approximate tool length, and #21, the tool number.
//
// The controls are made on the first show; every show loads them from the profile again. While
// the machine runs (run state not 0) a show leaves the board's configuration alone. GUI thread.
class K2TabToolLengthMeasure : public NWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page in the macro wizard tree.
    static constexpr const char *PageName = "Tool Length Measure";
    // The default name of the measuring macro.
    static constexpr const char *DefaultMacroName = "M421";

    explicit K2TabToolLengthMeasure(QWidget *parent = nullptr);

    // Loads the profile items into the controls and the core object.
    void init();
    // Stores the controls into the profile items, the G-variables and the core object; nothing
    // while the page is hidden.
    Q_INVOKABLE void accept();

    // The macro texts of the controls, each line ended by CR LF. A rebound that is not a number
    // is shown as "1".
    QString standardMacro();
    QString v2Macro();
    QString fakeMacro() const;
    QString m425Macro() const;
    // The sources of the sensor protection's PLC procedures.
    static QString m111Source();
    static QString m112Source();

    // The controls, made on the first show.
    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    QCheckBox *fake = nullptr;
    QCheckBox *v2 = nullptr;
    KomboBox *moveMode = nullptr;
    QLineEdit *speedXY = nullptr;
    QLineEdit *speedZ = nullptr;
    QLineEdit *speedSlow = nullptr;
    // X, Y, Z, A, B, C.
    QCheckBox *backTo[6] = {};
    // X, Y, (none for Z), A, B, C.
    QCheckBox *moveTo[6] = {};
    QLineEdit *position[6] = {};
    QLineEdit *correction = nullptr;
    QSpinBox *sensorNumber = nullptr;
    KomboBox *contactType = nullptr;
    QCheckBox *fastLowering = nullptr;
    QLineEdit *maxDistance = nullptr;
    QCheckBox *doubleTap = nullptr;
    QLineEdit *rebound = nullptr;
    QLineEdit *speedSlow2 = nullptr;
    KomboBox *offsetAxis = nullptr;
    QCheckBox *toolChange = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    KomboBox *macroName = nullptr;
    QPushButton *generateButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *generateM425Button = nullptr;
    QTextEdit *preview = nullptr;

public slots:
    // Builds the macro into the preview: Fake when ticked, else V2 when ticked, else standard;
    // after the standard and V2 macros also the sensor protection.
    void generate();
    void generateV2();
    // Writes the macro M425 and reloads the macro list.
    void generateM425();
    // Loads the macro file of the current name into the preview (at most 32000 bytes, up to the
    // first zero byte); a missing file empties it.
    void updatePreview();
    // Writes the preview as the macro file of the current name and reloads the macro list.
    void saveMacro();
    // Keep fast lowering and the tool change exclusive: ticking one clears the other.
    void checkLowering();
    void checkToolChange();
    // Writes "M111.plc" and "M112.plc" into the profile's "plc/hard" folder and sets up popup
    // message 24 ("Tool Setter Collision").
    void addSensorProtection();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    // Chooses the first name when the file-name box is empty.
    void ensureMacroName();
    // Steps 1 to 15 of the standard and V2 macros; the tail after the probing moves.
    QStringList macroStart() const;
    QStringList macroEnd() const;
    // The fast and XY speed lines, the position save and the move above the setter.
    QStringList speedLines() const;
    QString saveLine() const;
    QString setterMoveLine() const;
    // The rebound; a field that holds no number is set to "1".
    double reboundValue();
};
