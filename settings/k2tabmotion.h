#pragma once

#include <screen/swidget.h>

#include <QButtonGroup>
#include <QList>

class CSpeedItem;
class KSvgButton;
class KXmlItem;
class KomboBox;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class SLabel;
class ZelCNC;

// K2TabMotion: the settings page "Motion". It edits the motion settings of the profile: the
// constant-velocity tolerance (mm), the S-curve smoothing level of the motors, the acceleration
// override (general and for arcs), the look-ahead break angle (degrees), the 2D cutting,
// step-jog, fast drawing and synchronised override switches, the creep speed (percent of the
// cutting speed, for a time in s), the slow-down of small arcs in 2D cutting, the jog, G0 and
// G1 overrides (percent) with the limits within which the operator may change them, arc
// recovery (maximum length and tolerance, mm) and its statistics; below them the speed and
// acceleration rows (CSpeedItem, k2tabmotion_speed.cpp), which the operator adds and removes.
//
// The widgets are built on the first show; every show (and the undo button) loads them from the
// profile again, discarding unsaved edits, and applies several values to the core object.
// accept writes the items, applies the values to the core object and pushes the motor
// smoothing and the overrides to the board. A setting the variables document lacks is read
// from the machine builder's "cnc-config.xml", as the start-up reader does. The page owns its
// rows. GUI thread.
class K2TabMotion : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabMotion(QWidget *parent = nullptr);
    ~K2TabMotion() override;

    // Writes the widgets to the profile and the core object; nothing while the page is hidden.
    void accept() override;
    // Narrows the G0 and G1 override ranges to the board the controller reported.
    void adjustOverspeedRange();
    // A new last row filled from `item` (kind index, axes text, limits and value).
    void addHItem(int kind, const QString &axes, KXmlItem *item);

    // The arc acceleration ratio of an arcs acceleration override n: 1 for n <= 0, 0.05 above
    // 20, else 1 / n.
    static double arcRatio(int n);

    // The widgets, null until the first show.
    QSpinBox *arcsOverride = nullptr;
    QSlider *accOverride = nullptr;
    QButtonGroup removeButtons;
    QList<CSpeedItem *> rows;
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QCheckBox *cutting2d = nullptr;
    QCheckBox *stepJogCount = nullptr;
    QCheckBox *syncOverrides = nullptr;
    QCheckBox *fastDrawing = nullptr;
    QLineEdit *creepTime = nullptr;
    QLineEdit *creepPercentage = nullptr;
    QLineEdit *breakAngle = nullptr;
    QLineEdit *cvTolerance = nullptr;
    KomboBox *smoothFilter = nullptr;
    QCheckBox *arcSlowDown = nullptr;
    QLineEdit *arcSlowDiameter = nullptr;
    QSpinBox *slowSpeed = nullptr;
    QSpinBox *slowSpeedPercentage = nullptr;
    QSpinBox *jogValue = nullptr;
    QSpinBox *g1Value = nullptr;
    QSpinBox *g0Value = nullptr;
    QSpinBox *jogMin = nullptr;
    QSpinBox *jogMax = nullptr;
    QSpinBox *jogStep = nullptr;
    QSpinBox *g0Min = nullptr;
    QSpinBox *g0Max = nullptr;
    QSpinBox *g0Step = nullptr;
    QSpinBox *g1Min = nullptr;
    QSpinBox *g1Max = nullptr;
    QSpinBox *g1Step = nullptr;
    QLineEdit *arcRecoveryLength = nullptr;
    QLineEdit *arcRecoveryTolerance = nullptr;
    SLabel *arcRecoveryStatistics = nullptr;

public slots:
    // A new last row: "Feed Speed", no axes, 1 in every number.
    void addHItem();
    // Loads the widgets and the rows from the profile.
    void init() override;
    // Takes out and destroys the row whose remove button is `b`; nothing for another button.
    void removeHItem(QAbstractButton *b);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void loadRows();
    void writeRows();
    // The override row from `item`: the value, and each limit whose attribute reads as an
    // integer. The caller applies the rounded value to the core object.
    void loadOverride(KXmlItem *item, QSpinBox *value, QSpinBox *min, QSpinBox *max,
                      QSpinBox *step);
    // The item `name` from an override row: its value, then its limits and range.
    void writeOverride(const QString &name, QSpinBox *value, QSpinBox *min, QSpinBox *max,
                       QSpinBox *step);
    // The limits of a stored override or row item (null: none), then its range.
    void storeLimits(KXmlItem *item, int min, int max, int step);
    ZelCNC *m_core = nullptr;
};
