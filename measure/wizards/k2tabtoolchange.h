#pragma once

#include <screen/swidget.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class SLabel;
class ToolChangeMacro;

// K2TabToolchange: the settings page "Tool Change", which writes the tool change macro ("M6" by
// default) of a machine with an automatic tool changer: linear, rotary with a DC motor (no
// body, only the header and footer lines) or rotary with a stepper or servo C axis. It keeps its
// settings in the profile item "macro-config-atc-toolchange", the current tool in
// "cnc-gvariable-5400" and the unload offset in #5601 to #5603 and their items.
//
// The controls are made on the first show, which loads the settings once. "Generate Macro"
// fills the preview; "Save macro" (the base's saveMacro1) writes it and reloads the macro list.
// GUI thread.
class K2TabToolchange : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabToolchange(QWidget *parent = nullptr);

    // Loads the profile items into the controls.
    void init() override;
    // Stores the controls into the profile items; nothing while the page is hidden.
    void accept() override;

    // Append the lines of the macro's parts to `text` (lines ended by CR LF).
    void generateHeader(QString &text);
    void generate4linear(QString &text);
    void generate4rotary_dc(QString &text);
    void generate4rotary_stepper(QString &text);

    // The controls, made on the first show.
    KomboBox *atcType = nullptr;
    QSpinBox *toolCount = nullptr;
    QCheckBox *manualChange = nullptr;
    QCheckBox *unitsHandler = nullptr;
    QLineEdit *rotationSpeed = nullptr;
    QCheckBox *geneva = nullptr;
    QCheckBox *holderXBox = nullptr;
    QLineEdit *holderX = nullptr;
    QCheckBox *holderYBox = nullptr;
    QLineEdit *holderY = nullptr;
    QLineEdit *holderZ = nullptr;
    QLineEdit *unloadX = nullptr;
    QLineEdit *unloadY = nullptr;
    QLineEdit *unloadZ = nullptr;
    QLineEdit *speedXY = nullptr;
    QLineEdit *speedXYSlow = nullptr;
    QLineEdit *speedZ = nullptr;
    QLineEdit *speedZSlow = nullptr;
    QLineEdit *releaseSequence = nullptr;
    QLineEdit *clampSequence = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;

public slots:
    // Builds the macro into the preview. A speed field that the changer type uses and that is
    // empty or not a number is refused with a message naming it; the preview keeps its text.
    void generate();
    // Shows the rotary changer's fields for types 1 and 2, hides them for type 0.
    void atc_type_changed(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    ToolChangeMacro macro() const;
    bool speedsAreNumbers();

    // The rotary changer's widgets that atc_type_changed shows and hides.
    QList<QWidget *> m_rotaryWidgets;
};
