#pragma once

#include <screen/swidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// K2TabHomingXY: the settings page "Homing XY", which writes one macro homing X and Y: both axes
// run together against their home sensors, then each axis alone against its own, then both move
// back by the gap. It keeps its settings in the profile item "macro-config-xy-homing", updated
// in place; storing it removes the gantry alignment page's items, which share the default macro
// names "M131" to "M136".
//
// The controls are made on the first show, which loads the settings once; later shows keep what
// the operator entered. "Generate Macro" fills the preview (lines ended by CR LF); "Save macro"
// (the base's saveMacro1) writes it and reloads the macro list. GUI thread.
class K2TabHomingXY : public SWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page.
    static constexpr const char *PageName = "Homing XY";

    explicit K2TabHomingXY(QWidget *parent = nullptr);

    // Loads the settings item into the controls.
    void init() override;
    // Stores the controls into the settings item; nothing while the page is hidden.
    void accept() override;
    // The macro text of the controls, each line ended by CR LF; used by generate.
    QString macroText();

    // The controls, made on the first show.
    KomboBox *directionX = nullptr;
    KomboBox *directionY = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QSpinBox *inputX = nullptr;
    QSpinBox *inputY = nullptr;
    KomboBox *sensorType = nullptr;
    QCheckBox *ignoreLimits = nullptr;
    QLineEdit *moveLength = nullptr;
    QLineEdit *gap = nullptr;
    QLineEdit *speed = nullptr;

public slots:
    // Builds the macro into the preview; fields that do not read as numbers fall back (move
    // distance 1000, speed the X axis' rapid speed, no gap move) and show the value used.
    void generate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
};
