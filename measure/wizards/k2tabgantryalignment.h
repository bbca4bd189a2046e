#pragma once

#include <screen/swidget.h>

#include <QtGlobal>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// K2TabGantryAlignment: the settings page "Gantry Alignment", which writes a macro squaring a
// gantry axis driven by two motors: the axis runs against one alignment sensor per motor
// (backward: away and back again, the return found by the sensors or the encoder Z signals;
// forward: once), optionally backs off by the gap and checks once more, optionally moves the
// first motor by a final offset, and is given its position after homing (#5451 + axis).
//
// It keeps its settings in the profile item "macro-config-gantry-align-<axis letter>"; storing
// the page leaves only the selected axis' item. The controls are made on the first show, and
// every show reloads them from the item. "Generate Macro" fills the preview (lines ended by
// CR LF); "Save macro" (the base's saveMacro1) writes it and reloads the macro list. GUI thread.
class K2TabGantryAlignment : public SWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page.
    static constexpr const char *PageName = "Gantry Alignment";

    explicit K2TabGantryAlignment(QWidget *parent = nullptr);

    // The L word of the motor commands for axis `axis` (0 X to 8 W) from the first eight motor
    // channel codes (low four bits the axis, bit 4 reversed): the reversed bits of the axis' first
    // and second channel, the axis in bits 2 to 5 and the two channel numbers in bits 6 to 9 and
    // 10 to 13. A channel that is not found counts as -1, all bits set.
    static int motorWord(const quint8 *matrix, int axis);

    // Loads the first settings item found (axes x to c, then u, v, w) into the controls.
    void init() override;
    // Stores the controls into the selected axis' item; nothing while the page is hidden.
    void accept() override;
    // The macro text of the controls, each line ended by CR LF; used by generate.
    QString macroText();

    // The controls, made on the first show.
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    KomboBox *direction = nullptr;
    QSpinBox *input1 = nullptr;
    QSpinBox *input2 = nullptr;
    KomboBox *sensorType = nullptr;
    KomboBox *axis = nullptr;
    QCheckBox *ignoreLimits = nullptr;
    QCheckBox *useEncoderZ = nullptr;
    QSpinBox *encoderInput1 = nullptr;
    QSpinBox *encoderInput2 = nullptr;
    KomboBox *encoderType = nullptr;
    QCheckBox *doubleCheck = nullptr;
    KomboBox *alignWhileMove = nullptr;
    QLineEdit *moveLength = nullptr;
    QLineEdit *finalTuning = nullptr;
    QLineEdit *gap = nullptr;
    QLineEdit *speed = nullptr;
    QLineEdit *slowSpeed = nullptr;
    QCheckBox *resetWorkPosition = nullptr;

public slots:
    // Builds the macro into the preview; fields that do not read as numbers fall back (move
    // distance 1000, speed and slow speed from the axis' rapid speed, gap 0) and show the value
    // used; a final tuning that is no number is left out.
    void generate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
};
