#pragma once

#include <settings/kscrolledpage.h>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class ZelCNC;

// K2TabHardPendant: the settings page "Hard Pendant" (group "Panel/Pendant") of a pendant wired
// to the controller board's own inputs and encoder channels: the jog-minus and jog-plus keys of
// the axes X to C and of the extra axis, the Stop, Start and Emergency keys, and four hand
// wheels with their encoder channel, axis, step and multiplier.
//
// A key is one signed input number: n >= 0 is on, wired to input n; a negative value is off
// and keeps its input as the one's complement (-n - 1), so a key switched off loses nothing
// (input 5 off is stored as -6). The page keeps the configuration in the items
// "cnc-hard-pendant-jog", "cnc-hard-pendant-buttons" and "cnc-hard-pendant-mpg", mirrors it
// into the core object's wired pendant record and sends it to the board on accept. The widgets
// are built and loaded once, on the first show; accept acts only while the page is visible. The
// core object defaults to the running one. GUI thread.
class K2TabHardPendant : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Axes = 8;      // X, Y, Z, A, B, C, U, V; the first six are built
    static constexpr int BuiltAxes = 6; // X to C
    static constexpr int Wheels = 4;
    static constexpr int Encoders = 8;
    static constexpr int LastInput = 159;

    explicit K2TabHardPendant(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The items into the widgets and the core object's record; nothing before the first show
    // has built them.
    void init();
    // The widgets into the items and the core object's record, then the record to the board;
    // only while the page is visible.
    void accept() override;
    // One key setting from its attribute text into its box and spin box; returns the setting
    // (-1, off, for a text that is no decimal integer).
    int parseAttr(const QString &text, QCheckBox *box, QSpinBox *spin);

    // The axis combo box's entries, in index order: the axes, the extra axes and the two
    // selectors (14 and 15).
    static QStringList wheelAxisNames();

    QCheckBox *jogPlusBox[Axes] = {};
    QSpinBox *jogPlusSpin[Axes] = {};
    QCheckBox *jogMinusBox[Axes] = {};
    QSpinBox *jogMinusSpin[Axes] = {};

    KomboBox *wheelEncoder[Wheels] = {};
    KomboBox *wheelAxis[Wheels] = {};
    QCheckBox *wheelEnabled[Wheels] = {};
    QLineEdit *wheelMul[Wheels] = {};
    QLineEdit *wheelStep[Wheels] = {};

    QCheckBox *stopBox = nullptr;
    QSpinBox *stopSpin = nullptr;
    QCheckBox *startBox = nullptr;
    QSpinBox *startSpin = nullptr;
    QCheckBox *emergencyBox = nullptr;
    QSpinBox *emergencySpin = nullptr;

    QCheckBox *extraPlusBox = nullptr;
    QSpinBox *extraPlusSpin = nullptr;
    QCheckBox *extraMinusBox = nullptr;
    QSpinBox *extraMinusSpin = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    ZelCNC *m_core;
};
