#pragma once

#include <screen/swidget.h>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// K2TabBackToPath: the settings page "Back to Path", which writes the back-to-path macro ("M990"
// by default) that the core object's back-to-path run calls to bring the tool back to the point
// where the job stopped (#5461 to #5468, X to V): lift the tool (to the top, by an incremental or
// to an absolute height, or not at all), bring the chosen axes back in two moves, and optionally
// come down in Z to the stop point or a gap above it. The settings are the attributes of the text
// item "macro-config-back-to-path".
//
// The controls are made on the first show, which loads the settings once. "Generate Macro"
// fills the preview; "Save macro" (the base's saveMacro1) writes it and reloads the macro list.
// GUI thread.
class K2TabBackToPath : public SWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page.
    static constexpr const char *PageName = "Back to Path";
    static constexpr const char *DefaultMacroName = "M990";
    // The ids of the lift choices in the lift group.
    enum Lift { LiftToTop = 1, LiftIncremental = 2, LiftAbsolute = 3, NoLift = 4 };

    explicit K2TabBackToPath(QWidget *parent = nullptr);

    // Loads the item into the controls; called once, on the first show.
    void init() override;
    // Stores the controls into the item; nothing while the page is hidden.
    void accept() override;

    // The controls, made on the first show.
    QButtonGroup *liftGroup = nullptr;
    QLineEdit *liftHeight = nullptr;
    // The axis boxes X, Y, Z, A, B, C, U, V of the first and the second move.
    QCheckBox *move1[8] = {};
    QCheckBox *move2[8] = {};
    QCheckBox *moveDown = nullptr;
    QLineEdit *moveDownGap = nullptr;
    QLineEdit *moveDownSpeed = nullptr;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;

public slots:
    // Builds the macro into the preview, each line ended by CR LF.
    void generate();
    // The lift height is editable unless "Lift To The Top" or "No Lift" is checked.
    void changeLift();
    // The gap and speed are editable exactly while "Move down" is checked.
    void changedMoveDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
};
