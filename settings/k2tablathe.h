#pragma once

#include <settings/kscrolledpage.h>

#include <QList>

class KToolRowsGrid;
class KomboBox;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class SLabel;

// K2TabLathe: the settings page "Lathe": whether the machine is a lathe (the text of
// "cnc-profile"), X as a diameter, the spindle speed DAC channel (shared with the spindle
// page), the low gear ratio, the threading infeed, G76 on two lines, the G96 defaults, the tool
// number format, the thread finishing distance and acceleration multiplier, and a lathe tool
// table: per listed tool its X and Z length, X and Z compensation (G-variables 4600 + n and
// 4700 + n) and tip radius.
//
// The controls are built on the first show and loaded on every show (twice on the first), so
// edits not accepted are dropped when the operator comes back; a show also applies the tools'
// compensation items to their G-variables. accept (only while shown) writes the items back and
// copies them into the core object; the tool data are written for the rows shown, and only
// while the lathe box is checked. Tool numbers outside the tool table (0 to 99) get no row:
// their compensation numbers would fall on those of other tools. GUI thread.
class K2TabLathe : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Cells = 5;
    static constexpr int FirstToolRow = 13;
    static constexpr int LowestTool = 0;
    static constexpr int HighestTool = 99;
    static constexpr int CompensationX = 4600;
    static constexpr int CompensationZ = 4700;
    // The cell columns of a tool row.
    enum Cell { LengthX, LengthZ, CompX, CompZ, TipRadius };

    explicit K2TabLathe(QWidget *parent = nullptr);
    ~K2TabLathe() override;

    // Loads the items into the controls and the core object, then rebuilds the tool rows.
    void init();
    void accept() override;
    // Fills the tool rows from the items and applies the compensations found.
    void loadToolData();

    // The controls in screen order, null until the first show.
    QCheckBox *latheEnabled = nullptr;
    QCheckBox *xDiameter = nullptr;
    QSpinBox *dacChannel = nullptr;
    QLineEdit *lowGearRatio = nullptr;
    KomboBox *infeed = nullptr;
    QCheckBox *twoLinesG76 = nullptr;
    QSpinBox *g96MaxSpeed = nullptr;
    KomboBox *g96Mode = nullptr;
    KomboBox *toolFormat = nullptr;
    QSpinBox *finishingDistance = nullptr;
    QSpinBox *accMultiplier = nullptr;
    KToolRowsGrid *rows = nullptr;
    QList<SLabel *> headers;
    QGridLayout *grid = nullptr;

public slots:
    // Rebuilds the tool rows from the list as typed and fills them; in lathe mode the core
    // object's lathe tools become that list.
    void loadTools();
    // The lathe box was clicked; the type is written by accept.
    void checkLatheEnabled() {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
