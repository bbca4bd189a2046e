#pragma once

#include <measure/wizards/k2tabflatbedpoint_item_t.h>
#include <screen/nwidget.h>

#include <QList>
#include <QStringList>

class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class SLabel;

// K2TabFlatbedCorrection: the settings page "Flatbed Correction". It keeps the flatbed Z
// correction's switch and reference Z in the item "cnc-flatbed-correction-enabled" (with the
// grid of the automatic run) and its measured points in "cnc-flatbed-correction-point-%02d",
// and sets the core object's flatbed correction (switch, reference Z, points) as it loads and
// stores them; the board gets the table with the next configuration push.
//
// Points are typed in, measured one at a time at the current position by the profile's macro
// "M402", or measured over a grid: a serpentine of steps "G53 G90 G0 X.. Y.." and "M402", one
// step per idle tick of the 100 ms refresh timer. "M402" reports a point by setting #8170
// above 0 with the point in #8171 to #8173; the timer picks it up as a new row. The timer runs
// only while the page is shown, so hiding the page pauses a run. A jog pad and Ctrl with the
// arrow keys move the machine; the page shows the position and the lowest and highest point.
//
// The controls are made on the first show, which loads the items; the reload button loads them
// again. GUI thread.
class K2TabFlatbedCorrection : public NWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Flatbed Correction";
    static constexpr const char *EnabledItem = "cnc-flatbed-correction-enabled";
    // The points loaded (items 0 .. 299) and removed before storing (0 .. 399).
    static constexpr int LoadedPoints = 300;
    static constexpr int RemovedPoints = 400;
    static constexpr int RefreshMs = 100;
    // The G-variables of a measured point: the flag, then X, Y, Z.
    static constexpr int MeasuredFlag = 8170;
    // The Z correction term shown beside the Z position.
    static constexpr int CorrectionTerm = 8153;

    // The item of point `number`.
    static QString pointItemName(int number);

    explicit K2TabFlatbedCorrection(QWidget *parent = nullptr);
    ~K2TabFlatbedCorrection() override;

    // Stores the page into the items and the core object's flatbed correction; nothing while
    // the page is hidden. At most the first 300 rows are stored (the operator is told when
    // there are more); a row whose text is not a number is stored as typed but left out of
    // the correction, and the operator is told.
    void accept() override;
    // The lowest and highest point and their difference, over the rows that have numbers;
    // empty without one.
    void updateMinMax();
    // Takes the row out of the list and deletes its widgets and the record.
    void deletePoint(k2tabflatbedpoint_item_t *point);

    const QList<k2tabflatbedpoint_item_t *> &points() const { return m_points; }
    // The steps of an automatic run not yet started, each a list of G-code lines.
    const QList<QStringList> &steps() const { return m_steps; }
    bool measuring() const { return m_measuring != 0; }
    int measuredPoints() const { return m_measuredPoints; }
    bool refreshing() const { return m_timerId != 0; }

    // The controls, made on the first show.
    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    QCheckBox *enabled = nullptr;
    QLineEdit *referenceZ = nullptr;
    QLineEdit *xStart = nullptr;
    QLineEdit *xEnd = nullptr;
    QSpinBox *xCount = nullptr;
    QLineEdit *yStart = nullptr;
    QLineEdit *yEnd = nullptr;
    QSpinBox *yCount = nullptr;
    QProgressBar *progress = nullptr;
    SLabel *xPosition = nullptr;
    SLabel *yPosition = nullptr;
    SLabel *zPosition = nullptr;
    SLabel *zCorrection = nullptr;
    SLabel *zSum = nullptr;
    SLabel *minimum = nullptr;
    SLabel *maximum = nullptr;
    SLabel *deviation = nullptr;
    KSvgButton *upButton = nullptr;
    KSvgButton *downButton = nullptr;
    KSvgButton *leftButton = nullptr;
    KSvgButton *rightButton = nullptr;
    KSvgButton *stopButton = nullptr;
    KSvgButton *zPlusButton = nullptr;
    KSvgButton *zMinusButton = nullptr;
    KSvgButton *reloadButton = nullptr;
    KSvgButton *addButton = nullptr;
    QPushButton *measureButton = nullptr;
    QPushButton *autoButton = nullptr;

public slots:
    // Loads the items into the page and the correction object (the rows discarded first).
    void init();
    // A new empty row above the reload and add buttons; returned.
    k2tabflatbedpoint_item_t *addPoint();
    void removePoint(QAbstractButton *button);
    // Measures one point at the current position with "M402" while the machine is idle.
    void measureAndSave();
    // Asks before an automatic run; nothing while one runs or the machine is busy.
    void measureAutoPressed();
    // Stops the machine and ends the automatic run; the progress bar stays.
    void stopMeasure();
    // Deletes the rows, queues the grid's steps and starts the first.
    void measureAuto();
    void leftPressed();
    void rightPressed();
    void upPressed();
    void downPressed();
    void udReleased();
    void lrReleased();
    void zReleased();
    void zplusPressed();
    void zminusPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void buildLayout();
    void buildRightColumn(QVBoxLayout *right);
    // Runs the next queued step.
    void runNextStep();

    QList<k2tabflatbedpoint_item_t *> m_points;
    QButtonGroup *m_removeButtons = nullptr;
    QVBoxLayout *m_left = nullptr;
    QList<QStringList> m_steps;
    int m_measuring = 0;
    int m_measuredPoints = 0;
    int m_timerId = 0;
};
