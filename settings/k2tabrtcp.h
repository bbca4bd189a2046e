#pragma once

#include <settings/kscrolledpage.h>

#include <QList>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SLabel;

// K2TabRTCP: the settings page "5 axes RTCP", tool centre point control of a five-axis head:
// the switch, the kinematics formula (0 classic, 1 and 2 the spherical corrections), the arm
// (shoulder) length R in machine units, the correction sign per linear axis and the debug
// switch, kept in "cnc-rtcp-enabled" (with attribute "debug"), "cnc-rtcp-kinematics",
// "cnc-rtcp-shoulder-length" and "cnc-rtcp-sign-mask". Its buttons act on the core object at
// once: "RTCP ON", "RTCP OFF" and "RTCP Debug Save" (the two debug files in the working
// folder).
//
// The controls are built on the first show and loaded on every show; the enabled states
// follow the switch from the first show on. accept (only while shown) writes the items and
// the core object's settings and, unless the configuration push after a board restart is
// running, sends the head geometry. GUI thread.
class K2TabRTCP : public KScrolledPage
{
    Q_OBJECT

public:
    explicit K2TabRTCP(QWidget *parent = nullptr);
    ~K2TabRTCP() override;

    // The kinematics label's text: the three formulas the choices stand for.
    static QString kinematicsText();

    void accept() override;

    // The controls, null until the first show.
    QCheckBox *enabled = nullptr;
    KomboBox *kinematics = nullptr;
    QLineEdit *armLength = nullptr;
    QCheckBox *signX = nullptr;
    QCheckBox *signY = nullptr;
    QCheckBox *signZ = nullptr;
    QPushButton *rtcpOn = nullptr;
    QPushButton *rtcpOff = nullptr;
    QCheckBox *debug = nullptr;
    QPushButton *debugSave = nullptr;
    // The labels greyed with the switch: the kinematics label, "Arm Length", "Inversion", the
    // three correction sign labels and "RTCP debug", in that order.
    QList<SLabel *> labels;

public slots:
    // Loads the items into the controls.
    void init();
    // Enables the geometry, the signs and the on/off buttons with the switch.
    void checkRTCPEnabled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
