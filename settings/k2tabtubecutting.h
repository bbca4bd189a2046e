#pragma once

#include <settings/kscrolledpage.h>

class KomboBox;
class QLineEdit;

// K2TabTubeCutting: the settings page "Tube Cutting": the tube mode (G-variable 7453: which of X
// and Y turns the tube, and whether the diameter or the diameter less twice the wall sets its
// scale), the ratio pair 7451 / 7457 and the tube's diameter 7455 and wall thickness 7456 (mm),
// each stored in the item "cnc-gvariable-" and its number. The core object's G-variable side
// effects rescale the tube axis.
//
// The controls are built in the constructor and show the G-variables there and on every show,
// so edits not accepted are dropped when the operator comes back. accept (only while shown)
// writes every value, one that is no number as 0. GUI thread.
class K2TabTubeCutting : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int ModeVariable = 7453;
    static constexpr int Ratio1Variable = 7451;
    static constexpr int Ratio2Variable = 7457;
    static constexpr int DiameterVariable = 7455;
    static constexpr int ThicknessVariable = 7456;

    explicit K2TabTubeCutting(QWidget *parent = nullptr);

    // The mode code of combo entry `index` (0 "Disabled", 98, 99, 96, 97), and the entry of a
    // code: any code but those four tube modes is "Disabled".
    static int modeCode(int index);
    static int modeIndex(int code);

    void init();
    void accept() override;

    QLineEdit *ratio1 = nullptr;
    QLineEdit *ratio2 = nullptr;
    KomboBox *mode = nullptr;
    QLineEdit *diameter = nullptr;
    QLineEdit *thickness = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
