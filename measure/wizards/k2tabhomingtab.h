#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;

// K2TabHomingTab: the settings page "Homing X" to "Homing V" of one axis (index 0 to 7). It
// keeps the axis' homing settings in the profile item "macro-config-homing-<axis>" and its
// position after homing in G-variable 5451 + axis (item "cnc-gvariable-<number>"), and turns
// them into the homing macro: approach the home sensor, back off slowly, optionally find the
// encoder index, move by the gap, set the position and clear the homing flag #7391 + axis.
//
// The controls are made on the first show, which then loads the settings (init) and the macro
// file into the preview; every later show loads the settings again. "Generate Macro" writes the
// macro file directly (lines ended by CR LF) without reloading the macro list; "Save macro"
// writes the preview (lines ended by LF) and reloads it. The file is named by the macro name
// list, "M13<axis + 1>" by default. GUI thread.
class K2TabHomingTab : public NWidget
{
    Q_OBJECT

public:
    K2TabHomingTab(QWidget *parent, int axis);

    int axis() const { return m_axis; }
    // The default macro name, "M131" for X to "M138" for V.
    QString defaultMacroName() const;
    // The macro text of the fields, each line ended by CR LF; fields that do not read as numbers
    // fall back (move length 1000, speed and slow speed from the rapid speed, gap 0) and show
    // the value used.
    QString macroText();

    // Loads the position after homing and the settings item into the controls.
    void init();
    // Stores the controls into the profile; nothing while the page is hidden.
    Q_INVOKABLE void accept();

    // The controls, made on the first show.
    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    KomboBox *direction = nullptr;
    QSpinBox *homeInput = nullptr;
    KomboBox *homeSensorType = nullptr;
    QSpinBox *indexInput = nullptr;
    KomboBox *indexSensorType = nullptr;
    QTextEdit *preview = nullptr;
    KomboBox *macroName = nullptr;
    QCheckBox *indexDetection = nullptr;
    QCheckBox *ignoreLimits = nullptr;
    QCheckBox *softStop = nullptr;
    QCheckBox *resetWork = nullptr;
    QLineEdit *moveLength = nullptr;
    QLineEdit *indexDistance = nullptr;
    QLineEdit *gap = nullptr;
    QLineEdit *gapSpeed = nullptr;
    QLineEdit *positionAfterHoming = nullptr;
    QPushButton *generateButton = nullptr;
    QPushButton *saveButton = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QLineEdit *speed = nullptr;
    QLineEdit *slowSpeed = nullptr;

public slots:
    // Loads the macro file of the current name into the preview (at most 32000 bytes, up to the
    // first zero byte); a missing file empties it.
    void changePreview();
    // Builds the macro, writes its file and shows it in the preview.
    void generate();
    // Writes the preview as the macro file and reloads the macro list.
    void saveMacro();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    QString axisLetter() const;

    int m_axis;
};
