#pragma once

#include <settings/kpidrows.h>
#include <settings/kscrolledpage.h>

class QButtonGroup;
class QGridLayout;
class QTimer;
class QX5Scope;

// K2TabPidAnalogue: the settings page "Analogue Closed Loop": the closed position loops the
// board runs for up to eight motors whose drives take an analogue command from its DAC
// outputs. Per motor the loop's enable, the gains K, K0, Kp, Kd and Ki, the integral limit,
// the encoder that closes the loop, the dead zone, the DAC offset, the following-error limit
// and the servo-on value, in the profile item "cnc-motor-pid-%02d-0" and the core object's
// analogue loop record of the motor. Beside each K the gain the board's tuning reports give,
// refreshed every 2 s while the page is on view; "<<" copies it into K. The drive scope sits
// below the table.
//
// Two things act on the board at once: an enable click switches that loop (the item follows
// only on accept), and a DAC offset the operator changes is sent. Loading sends no offset.
// With firmware below 17 the board has six loops of each kind, so motors 6 and 7 are greyed
// and their clicks send nothing. The controls are built and loaded at the first show only, so
// edits survive leaving the page; accept (only while shown) stores the scope, writes the
// items and sends every loop's parameters. GUI thread.
class K2TabPidAnalogue : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 2000;

    explicit K2TabPidAnalogue(QWidget *parent = nullptr);
    ~K2TabPidAnalogue() override;

    void init();
    // Copies the controls into the analogue loop records.
    void updatePidData();
    void accept() override;

    KPidRows rows{KPidRows::Analogue};
    QGridLayout *grid = nullptr;
    // Parentless, so the page's destructor deletes them.
    QButtonGroup *enableGroup = nullptr;
    QButtonGroup *takeGroup = nullptr;
    QTimer *refresh = nullptr;
    QX5Scope *scope = nullptr;

public slots:
    void updateTuning();
    void applyKp(int id);
    void enableClicked(int n);
    void updateDacOffset();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
};
