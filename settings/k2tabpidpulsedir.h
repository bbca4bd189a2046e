#pragma once

#include <settings/kpidrows.h>
#include <settings/kscrolledpage.h>

class QButtonGroup;
class QGridLayout;

// K2TabPidPulseDir: the settings page "Pulse-Dir Closed Loop": the closed position loops the
// board runs for up to eight motors driven by pulse and direction signals, each closed through
// an encoder input. Per motor the loop's enable, the gains K0, Kp, Kd and Ki, the integral
// limit, the encoder, the dead zone, the following-error limit and the servo-on value, in the
// profile item "cnc-motor-pid-%02d-1" and the core object's pulse-direction loop record of
// the motor. The twin of the analogue page without K, tuning, DAC offsets and scope.
//
// An enable click switches that loop on the board at once (the item follows only on accept).
// With firmware below 17 the board has six loops of each kind, so motors 6 and 7 are greyed
// and their clicks send nothing. Built and loaded at the first show only; accept (only while
// shown) writes the items and sends every loop's parameters. GUI thread.
class K2TabPidPulseDir : public KScrolledPage
{
    Q_OBJECT

public:
    explicit K2TabPidPulseDir(QWidget *parent = nullptr);
    ~K2TabPidPulseDir() override;

    void init();
    // Copies the controls into the pulse-direction loop records.
    void updatePidData();
    void accept() override;

    KPidRows rows{KPidRows::PulseDir};
    QGridLayout *grid = nullptr;
    // Parentless, so the page's destructor deletes it.
    QButtonGroup *enableGroup = nullptr;

public slots:
    void enableClicked(int n);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
};
