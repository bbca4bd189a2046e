#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

class KomboBox;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class SLabel;
class ZelCNC;

// K2TabDrivesCfg: the settings page "Axes/Motors". For the eight axes X to V it edits whether
// each is enabled, its pulses per unit, maximum speed (units/min), backlash (units), its place
// in the kinematics and (A to V) its speed profile; the first extra axis ("Plus"); the
// machine's kinematic set-up and the scan along a rotational axis; which axis each of the
// eight motor outputs drives and whether it runs inverted; the output that switches the servo
// drives on. The controls are built at the first show and read from the profile (and into the
// core object's drive settings) at every show; accept, only while the page is visible, writes
// the profile items, the drive settings, and sends them to the board. The profile loader reads
// the same items by the same rules (DrivesCfgFormat). The settings window owns the page. GUI
// thread.
class K2TabDrivesCfg : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Axes = 8;
    static constexpr int Motors = 8;
    // Grid rows of the first axis row, the Plus row and the servo output.
    static constexpr int FirstAxisRow = 2;
    static constexpr int PlusRow = 10;
    static constexpr int ServoRow = 18;
    // The highest output number the servo output takes.
    static constexpr int LastOutput = 159;

    // The controls of one axis row; `profile` only for rows 3 to 7.
    struct AxisRow {
        SLabel *letter = nullptr;
        QCheckBox *enabled = nullptr;
        QLineEdit *pulses = nullptr;
        QLineEdit *maxSpeed = nullptr;
        QLineEdit *backlash = nullptr;
        KomboBox *mapping = nullptr;
        KomboBox *profile = nullptr;
    };

    // The list texts (source texts of the translation where translated): the eleven mapping
    // codes, the three speed profiles and the ten kinematic set-ups.
    static QStringList mappingTexts();
    static QStringList speedProfileTexts();
    static QStringList setupNames();

    // The core object defaults to the running one.
    explicit K2TabDrivesCfg(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The profile into the controls and the core object's drive settings; nothing before the
    // first show.
    void init();
    // The controls into the profile, the drive settings and the board; only while shown.
    void accept() override;
    // The motor items and motor bytes from the motor controls; with `send` all eight, then sent
    // to the board in one write. Without it only the motors that have an item: a motor without
    // one shows the list's first entry, not what it drives, so a show leaves it as the loader set
    // it.
    void updateMatrixMotor(bool send);

    QGridLayout *grid = nullptr;
    QList<SLabel *> headers;
    QList<AxisRow> axes;
    // The Plus row: pulses per unit, maximum speed, backlash, acceleration.
    QList<QLineEdit *> plus;
    KomboBox *setup = nullptr;
    QCheckBox *scanRotational = nullptr;
    QList<KomboBox *> motorAxis;
    QList<QCheckBox *> motorInversion;
    QSpinBox *servoOn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    SLabel *boldLabel(const QString &text);
    void writeMotor(int motor);

    ZelCNC *m_core = nullptr;
};
