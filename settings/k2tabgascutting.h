#pragma once

#include <settings/kscrolledpage.h>

class KomboBox;
class QCheckBox;

// K2TabGasCutting: the settings page "Gas/Oxyfuel": switches the machine's technology
// (G-variable 5701) to gas cutting and chooses the PLC variable, 0 to 15, through which a program
// start breaks off preheating. The controls are built and loaded on the first show only; later
// shows keep the operator's edits until accept writes them. accept (only while shown) writes
// "cnc-gvariable-5701", "cnc-gas-cutting-cfg" and, when missing, the four preheat and pierce
// items "cnc-gvariable-7510" to "cnc-gvariable-7513". GUI thread.
class K2TabGasCutting : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int TechnologyVariable = 5701;
    // The technology code of gas cutting in G-variable 5701.
    static constexpr int GasCutting = 2;
    // The PLC variables the combo offers, "var00" to "var15"; the last is the default.
    static constexpr int BreakVariables = 16;

    explicit K2TabGasCutting(QWidget *parent = nullptr);

    void init();
    void accept() override;

    // Null until the first show.
    QCheckBox *enabled = nullptr;
    KomboBox *breakVariable = nullptr;

public slots:
    // The box's click reads its state and changes nothing: the technology changes at accept.
    void checkEnabled();

protected:
    void showEvent(QShowEvent *event) override;
};
