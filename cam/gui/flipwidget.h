#pragma once

#include <core/kfliptransformation.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/nwidget.h>

#include <QPalette>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVector>

class KSvgButton;
class KSvgToggleSwitch;
class KXmlItem;
class NCView;
class QButtonGroup;
class QCmdRec;
class QLabel;
class QListWidget;
class QTimer;
class ZelCNC;
class ZelJob;

// FlipWidget: the flip and rotate panel. It mirrors the loaded job (KJob) in X and Y, swaps X
// and Y and turns it by a sheet angle that is typed, picked from the last ten angles or
// measured from two machine positions on a sheet edge; the preview "ncflip1" shows the job,
// "ncflip2" the transformed records. generate writes them beside the job file as the job name
// followed by "__rotated__.nc" and loads that file. A jog pad turned by the table rotation and
// the relative moves of X and Y help to reach the sheet edge.
//
// The controls are built by init, 200 ms after construction; the previews are refreshed 200 ms
// after that. The screen container's rotate page and the flip dialog use the plain
// constructor, the work screen's "rotation2view" item the item one. Owns its widgets and the
// transformed records. Angles in degrees, positions in machine units. GUI thread.
class FlipWidget : public NWidget
{
    Q_OBJECT

public:
    explicit FlipWidget(QWidget *parent = nullptr);
    // The table rotation from the item's "table-rotation".
    FlipWidget(QWidget *parent, KXmlItem *item);
    ~FlipWidget() override;

    // Turns the job by the core object's last confirmed sheet angle and writes it at once.
    void extRotate();
    // Makes `degrees` the sheet angle and the newest entry of the list of previous angles.
    void addAngle(double degrees);

    // The two-point angle folded into -45..45 degrees, so that the points may lie on any edge
    // of the sheet, taken in either direction.
    static double foldAngle(double degrees);
    // The pad id (1 to 9 without 5) of pad position `position` (0 up-left, 1 up, 2 up-right,
    // 3 left, 4 right, 5 down-left, 6 down, 7 down-right) on a table turned by `tableRotation`
    // (90, -90; anything else counts as 0); 0 for a position outside the pad.
    static int padId(int position, int tableRotation);
    // The rotated job's file name: `job` followed by "__rotated__.nc", unless it ends so.
    static QString rotatedName(const QString &job);
    // The job's file name, read under its lock; empty without a job.
    static QString jobFileName(ZelJob *job);
    // The rule before a transformed job is written: false while a job runs and while `job` is
    // not read to its end without a fault (each with its operator message), and without a job
    // or its file name.
    static bool mayWriteJob(ZelCNC *cnc, ZelJob *job);
    // Jobs larger than this (bytes) are not transformed here.
    static constexpr qint64 MaxJobSize = 2000000;
    // A typed angle redraws at once up to this many drawn segments, later above.
    static constexpr int DirectUpdateSegments = 1000;
    // A point coordinate is set when greater than this.
    static constexpr double PointSetLimit = -1e10;
    // An angle counts when greater than this.
    static constexpr double AngleSetLimit = -999000.0;

    // State, for the screens that hold the panel and their tests.
    const KFlipTransformation &transform() const { return m_transform; }
    const QVector<QCmdRec *> &transformedRecords() const { return m_records; }
    QPointF point(int n) const { return n == 0 ? m_point1 : m_point2; }
    QPointF lastShownPosition() const { return m_lastShown; }
    double twoPointAngle() const { return m_twoPointAngle; }
    double chosenPreviousAngle() const { return m_previousAngle; }
    int tableRotation() const { return m_tableRotation; }
    double displayThreshold() const { return m_threshold; }
    QStringList previousAngles() const { return m_angles; }
    bool keypadOpen() const { return m_keypad != nullptr; }
    KQwertyDialog *keypad() const { return m_keypad; }

    // The previews, made by the constructor.
    NCView *jobPreview = nullptr;
    NCView *transformedPreview = nullptr;
    // The controls, made by init (null before).
    KSvgToggleSwitch *mirrorXSwitch = nullptr;
    KSvgToggleSwitch *mirrorYSwitch = nullptr;
    KSvgToggleSwitch *swapSwitch = nullptr;
    QLabel *angleLabel = nullptr;
    KSvgButton *angleButton = nullptr;
    KSvgButton *refreshButton = nullptr;
    // The pad buttons by position (see padId), then the blank centre button.
    QVector<KSvgButton *> padButtons;
    KSvgButton *padCentre = nullptr;
    QButtonGroup *padGroup = nullptr;
    QLabel *point1Label = nullptr;
    QLabel *point2Label = nullptr;
    KSvgButton *point1Button = nullptr;
    KSvgButton *point2Button = nullptr;
    KSvgButton *pointsRotateButton = nullptr;
    QLabel *positionLine = nullptr;
    QLabel *sheetAngleLine = nullptr;
    KSvgButton *moveXButton = nullptr;
    KSvgButton *moveYButton = nullptr;
    QListWidget *angleList = nullptr;
    KSvgButton *listRotateButton = nullptr;
    KSvgButton *generateButton = nullptr;
    // The table pictures "misc/plasma-table-01" to "-03"; showEvent shows at most one.
    QVector<QWidget *> tablePictures;

signals:
    // init has built the keys, lines and lists: the panel's least size is known from now on.
    void controlsBuilt();

public slots:
    void init();
    void refreshFlip();
    void updateFlip();
    void checkboxChanged();
    void reload();
    void generate();
    void positionTimerTimeout();
    void changeAngle(int n);
    void applyRotate();
    void applyRotate2();
    void applyRotate_();
    void applyRotate_2();
    void angleChangePressed();
    void angleChange(QString text);
    void qwertyRejected();
    void jogButtonPressed(int id);
    void jogButtonReleased(int id);
    void moveX();
    void moveY();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    FlipWidget(QWidget *parent, int tableRotation, double threshold);
    void buildControls();
    // The transform's flags from the switches (off where there are none yet).
    void takeFlags();
    // The sheet angle set, angle and program angle 0.
    void setSheetAngle(double degrees);
    // The transformed records rebuilt from the current job and shown.
    void rebuildRecords();
    void resetPoints();
    // The reload box of a job larger than MaxJobSize; true when it was shown.
    bool refuseLargeJob(ZelJob *job);
    // A box of the panel's own (at most one open): `accepted` runs on OK.
    void openBox(const QString &text, int style, void (FlipWidget::*accepted)());
    // Both axes stopped when a pad button is held.
    void stopJog();
    // The accepted angle made the sheet angle (`listed`: through addAngle), shown in the
    // sheet-angle line and the preview, the points reset.
    void applyAngle(double degrees, bool listed);
    // The keypad titled `title` runs `code` with the typed distance.
    void relativeMove(QString title, const QString &code);

    KFlipTransformation m_transform;
    QVector<QCmdRec *> m_records;
    QPointF m_point1;
    QPointF m_point2;
    QPointF m_lastShown;
    double m_threshold = 0.05;
    double m_twoPointAngle = -1e6;
    double m_previousAngle = 0.0;
    int m_tableRotation = 0;
    QStringList m_angles;
    QPointer<KQwertyDialog> m_keypad;
    QPointer<KMessageBox> m_box;
    QTimer *m_positionTimer = nullptr;
    QTimer *m_updateTimer = nullptr;
    QPalette m_normalPalette;
    QPalette m_markedPalette;
    // The pad button held down, 0 when none.
    int m_jogHeld = 0;
};
