#pragma once

#include <screen/swidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QLineEdit;

// K2TabStartStop: the settings page "Start/Stop" of the group "Preferences": the deceleration
// times of a soft stop and of a limit-switch stop (s), the after-stop handler, the M-codes that
// switch cutting on and off, and what a job start checks and does: the soft-limit check over the
// whole toolpath, the axes whose position must equal the toolpath's, the axes that move to the
// toolpath (directly, at top height or at lift height), the lift height (G-variable 7020), the
// current position as start point and the work position reset on "Reset-NC" or "Tie".
//
// Built on the first show, which fills every widget (init); every later show refills only the
// lift height, so other edits survive a change of page. accept (only while shown) stores the
// items and applies them to the core object; both stop times reach the board in one
// transmission, so the board never runs on an old limit stop time the profile no longer holds.
// A stop time that does not read is ignored, a lift height that does not read counts as 10, an
// empty code list keeps the stored one. The profile load reads the same items
// (ZelCNC::tabstartstop_init). GUI thread.
class K2TabStartStop : public SWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Start/Stop";
    // Check boxes 0 to 7: the position-check axes, 8 to 15 the go-to-path axes, both in the
    // order of AxisLetters; then the three single options.
    static constexpr int AxisBoxes = 8;
    static constexpr int GotoFirst = 8;
    static constexpr int SoftLimitsBox = 16;
    static constexpr int CurrentAsStartBox = 17;
    static constexpr int ResetOnResetBox = 18;
    static constexpr int Boxes = 19;
    static const char AxisLetters[];

    explicit K2TabStartStop(QWidget *parent = nullptr);

    void init() override;
    void accept() override;

    // "+" and the letters of the checked boxes first .. first + 7, and their bit mask.
    QString axisString(int first, int *mask) const;

    // The widgets, null until the first show.
    std::array<QCheckBox *, Boxes> boxes{};
    QLineEdit *liftHeight = nullptr;
    QLineEdit *softStopTime = nullptr;
    QLineEdit *limitStopTime = nullptr;
    QLineEdit *cuttingOn = nullptr;
    QLineEdit *cuttingOff = nullptr;
    KomboBox *afterStop = nullptr;
    KomboBox *gotoMove = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void fillLiftHeight();
};
