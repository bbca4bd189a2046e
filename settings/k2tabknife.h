#pragma once

#include <settings/kscrolledpage.h>

#include <QList>

class KomboBox;
class QCheckBox;
class QLineEdit;
class SLabel;

// K2TabKnife: the settings page "Tangential Knife": whether the machine has a knife, whether
// G-code jobs go through the tangential preprocessing (supported, forced), the two smallest
// direction changes that turn the knife (degrees), how knife-up moves are programmed, the knife
// angle after homing (degrees), the glass cutting variant and the knife lift height. It writes
// "cnc-tangent-knife-enable", "cnc-tangent-knife-min-angle", "cnc-tangent-knife-z-programming",
// "cnc-gvariable-5456" and "cnc-gvariable-8650", the core object's knife settings and
// G-variables 7005 (the knife enable, without side effects) and 8650.
//
// The controls are built in the constructor and loaded there and on every show, so edits not
// accepted are dropped when the operator comes back; a line edit whose text is no number is
// skipped at accept. The knife controls follow "Knife Enabled" at construction and on its
// click only. GUI thread.
class K2TabKnife : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int EnableVariable = 7005;
    static constexpr int InitialAngleVariable = 5456;
    static constexpr int LiftHeightVariable = 8650;
    static constexpr int CaptionWidth = 300;

    explicit K2TabKnife(QWidget *parent = nullptr);

    void init();
    void accept() override;

    // The captions of rows 3 to 8, switched with the knife controls.
    QList<SLabel *> captions;
    QCheckBox *enabled = nullptr;
    QCheckBox *gcodeSupport = nullptr;
    QCheckBox *gcodeForced = nullptr;
    QCheckBox *glass = nullptr;
    QLineEdit *minAngle = nullptr;
    QLineEdit *minAngle2 = nullptr;
    QLineEdit *initialAngle = nullptr;
    KomboBox *zProgramming = nullptr;
    QLineEdit *liftHeight = nullptr;

public slots:
    void checkKnifeEnabled();

protected:
    void showEvent(QShowEvent *event) override;
};
