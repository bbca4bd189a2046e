/*
 * Mirrors, swaps and rotates the loaded job, shows the result beside the original and writes it
 * out as a new job that is then loaded. The switches and angles go into m_transform,
 * rebuildRecords() runs the job through it into m_records, and those records feed both the second
 * preview and generate(). A rotation can be typed, picked from the list of earlier angles or
 * measured from two machine positions reached with the jog pad; the last two are confirmed in a
 * message box. The constructor builds the previews, and init() adds the controls later from the
 * event loop, so methods that can run earlier test their widgets for null.
 */
#include <cam/gui/flipwidget.h>

#include <cam/gui/camguishared.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/textformat.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/singlemessagebox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/slabel.h>
#include <views/ncview.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{

const QString ConfigItem = QStringLiteral("cnc-interface-rotation-widget-cfg");
const QString RotatedTail = QStringLiteral("__rotated__.nc");
constexpr int ButtonSize = 80;
constexpr int LineWidth = 300;
constexpr int ListHeight = 160;
constexpr int PositionPeriodMs = 100;
constexpr int MaxAngles = 10;

// The pad ids by pad position for table rotation 0, 90 and -90.
constexpr int PadIds[3][8] = {
    {1, 2, 3, 4, 6, 7, 8, 9},
    {3, 6, 9, 2, 8, 1, 4, 7},
    {7, 4, 1, 8, 2, 9, 6, 3},
};
// In the order of the pad positions. The pictures stay in place when the table is rotated; the ids
// behind them change instead.
const char *const PadSkins[8] = {"arrow-up-left",   "arrow-up",   "arrow-up-right",
                                 "arrow-left",      "arrow-right", "arrow-down-left",
                                 "arrow-down",      "arrow-down-right"};

// The X and Y directions of a pad id; false for an id outside the pad.
bool jogOf(int id, int &dx, int &dy)
{
    // The ids count the pad row by row from 1 at the upper left to 9 at the lower right. The
    // centre, 5, has no direction, so it falls to the default and leaves dx and dy untouched.
    switch (id) {
    case 1: dx = -1; dy = 1; return true;
    case 2: dx = 0; dy = 1; return true;
    case 3: dx = 1; dy = 1; return true;
    case 4: dx = -1; dy = 0; return true;
    case 6: dx = 1; dy = 0; return true;
    case 7: dx = -1; dy = -1; return true;
    case 8: dx = 0; dy = -1; return true;
    case 9: dx = 1; dy = -1; return true;
    default: return false;
    }
}

KSvgButton *squareButton(QWidget *parent, const QString &skin)
{
    auto *button = new KSvgButton(parent, skin, ButtonSize);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

KSvgToggleSwitch *mirrorSwitch(QWidget *parent, const QString &skins)
{
    auto *toggle = new KSvgToggleSwitch(nullptr, parent);
    toggle->setSkins(skins, QStringLiteral("empty"));
    toggle->setFixedSize(ButtonSize, ButtonSize);
    return toggle;
}

QLabel *statusLine(QWidget *parent, bool oemStyle)
{
    auto *line = new SLabel(parent);
    line->setFixedWidth(LineWidth);
    line->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setStyleSheet(oemStyle ? QStringLiteral("background-color: black; color: white;")
                                 : QStringLiteral("background-color: black; color: green;"));
    return line;
}

QVBoxLayout *column(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *spacedRow(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

FlipWidget::FlipWidget(QWidget *parent, int tableRotation, double threshold)
    : NWidget(parent), m_point1(UnsetPoint, UnsetPoint), m_point2(UnsetPoint, UnsetPoint),
      m_threshold(threshold), m_tableRotation(tableRotation)
{
    m_transform.clear();
    jobPreview = new NCView(this, QStringLiteral("ncflip1"));
    jobPreview->setPreviewMode(true);
    transformedPreview = new NCView(this, QStringLiteral("ncflip2"));
    transformedPreview->setPreviewMode(true);
    m_positionTimer = new QTimer(this);
    m_positionTimer->setInterval(PositionPeriodMs);
    connect(m_positionTimer, &QTimer::timeout, this, &FlipWidget::positionTimerTimeout);
    // Until init() has run there are no switches, labels or list, while reload(), generate() and
    // the timers' slots may already be called.
    QTimer::singleShot(InitDelayMs, this, &FlipWidget::init);
}

FlipWidget::FlipWidget(QWidget *parent)
    : FlipWidget(parent, 0, [] {
          // The threshold for redrawing the position line: the inch readout has one decimal more
          // than the metric one, so it needs a finer step.
          const ZelCNC *cnc = zelCore();
          return cnc && cnc->inchDisplay() != 0 ? 0.005 : 0.05;
      }())
{
}

FlipWidget::FlipWidget(QWidget *parent, KXmlItem *item)
    : FlipWidget(parent,
                 [item] {
                     bool ok = false;
                     const int rotation =
                         item ? item->attribute(QStringLiteral("table-rotation")).toInt(&ok, 10)
                              : 0;
                     // A missing item, a missing attribute or text that is no number counts as an
                     // unrotated table.
                     return ok ? rotation : 0;
                 }(),
                 0.05)
{
}

FlipWidget::~FlipWidget()
{
    // With the widget gone, the release of a held pad button would reach nobody and the axis would
    // keep its jog command.
    stopJog();
    if (m_updateTimer)
        m_updateTimer->stop();
    // The records belong to this widget; the preview was merely handed the address of the list.
    qDeleteAll(m_records);
    m_records.clear();
}

double FlipWidget::foldAngle(double a)
{
    // Reduces a direction to its deviation from the nearest axis, so it does not matter which edge
    // of the sheet was measured or from which end. From -180 to 180 the result lies within -45 to
    // 45: 170 gives -10, 100 gives 10, -100 gives -10, and 45 stays 45.
    if (a > 135.0)
        return a - 180.0;
    if (a < -135.0)
        return a + 180.0;
    if (a > 45.0)
        return a - 90.0;
    if (a < -45.0)
        return a + 90.0;
    return a;
}

int FlipWidget::padId(int position, int tableRotation)
{
    // 0 is an id that jogOf() refuses, so a position outside the pad moves nothing.
    if (position < 0 || position >= 8)
        return 0;
    // Rotations other than 90 and -90 use the unrotated pad. At 90, position 0, the upper left
    // button, gets id 3, which jogs X+ and Y+.
    const int column = tableRotation == 90 ? 1 : tableRotation == -90 ? 2 : 0;
    return PadIds[column][position];
}

QString FlipWidget::rotatedName(const QString &job)
{
    // "a.nc" becomes "a.nc__rotated__.nc". A name that already ends so is kept, so that rotating
    // again does not add the tail a second time.
    return job.endsWith(RotatedTail) ? job : job + RotatedTail;
}

bool FlipWidget::mayWriteJob(ZelCNC *cnc, ZelJob *job)
{
    // Asked first, because a running program must not have its job replaced underneath it;
    // generate() loads the new job straight after writing it.
    if (!cnc->isLoadAllowed()) {
        kmessage(tr("NC program is running. Mirror/Rotation is locked."), 1);
        return false;
    }
    if (!job || jobFileName(job).isEmpty())
        return false;
    // A job read only in part, or up to a fault, would be written short.
    if (!job->jReady() || job->parseError() != 0) {
        kmessage(tr("The job is not read to its end. Mirror/Rotation is locked."), 1);
        return false;
    }
    return true;
}

QString FlipWidget::jobFileName(ZelJob *job)
{
    if (!job)
        return QString();
    // The name is copied under the job's lock, so the callers work on a string that no other
    // thread can change.
    QMutexLocker lock(&job->jobLock);
    return job->fileName;
}

void FlipWidget::init()
{
    // The list doubles as the mark that the controls exist; a second run would build them again
    // and connect every button twice.
    if (angleList)
        return;
    for (NCView *view : {jobPreview, transformedPreview}) {
        view->initWorkview();
        view->setPreviewMode(true);
    }
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);
    buildControls();
    // The normal palette is kept so that resetPoints() can undo the blue marking changeAngle()
    // puts on a stored point.
    m_normalPalette = palette();
    m_markedPalette = m_normalPalette;
    m_markedPalette.setColor(QPalette::WindowText, Qt::white);
    m_markedPalette.setColor(QPalette::Text, Qt::white);
    m_markedPalette.setColor(QPalette::Window, Qt::blue);
    m_markedPalette.setColor(QPalette::Base, Qt::blue);
    QTimer::singleShot(RefreshDelayMs, this, &FlipWidget::refreshFlip);

    // Connected before the delayed refreshFlip() runs, so a stored switch state that differs from
    // the fresh switch goes through checkboxChanged() as well.
    for (KSvgToggleSwitch *toggle : {mirrorXSwitch, mirrorYSwitch, swapSwitch})
        connect(toggle, &QAbstractButton::toggled, this, &FlipWidget::checkboxChanged);
    connect(refreshButton, &QAbstractButton::clicked, this, &FlipWidget::reload);
    connect(generateButton, &QAbstractButton::clicked, this, &FlipWidget::generate);
    connect(point1Button, &QAbstractButton::clicked, this, [this] { changeAngle(0); });
    connect(point2Button, &QAbstractButton::clicked, this, [this] { changeAngle(1); });
    connect(pointsRotateButton, &QAbstractButton::clicked, this, &FlipWidget::applyRotate);
    connect(listRotateButton, &QAbstractButton::clicked, this, &FlipWidget::applyRotate_);
    connect(angleButton, &QAbstractButton::clicked, this, &FlipWidget::angleChangePressed);
    connect(padGroup, &QButtonGroup::idPressed, this, &FlipWidget::jogButtonPressed);
    connect(padGroup, &QButtonGroup::idReleased, this, &FlipWidget::jogButtonReleased);
    connect(moveXButton, &QAbstractButton::clicked, this, &FlipWidget::moveX);
    connect(moveYButton, &QAbstractButton::clicked, this, &FlipWidget::moveY);

    m_angles.clear();
    if (ZelCNC *cnc = zelCore()) {
        if (KXmlItem *item = cnc->addItem(ConfigItem, 0)) {
            QMutexLocker lock(cnc->registry().documentLock());
            // addAngle() ends every entry with a semicolon, as in "12.5;3;"; skipping empty parts
            // keeps that last one from becoming a blank line in the list.
            m_angles = item->attribute(QStringLiteral("angles"))
                           .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    angleList->addItems(m_angles);

    // Single-shot, and starting it again restarts the wait, so several requests in quick
    // succession cost one rebuild of the records.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(UpdateDelayMs);
    connect(m_updateTimer, &QTimer::timeout, this, &FlipWidget::updateFlip);
    emit controlsBuilt();
}

void FlipWidget::buildControls()
{
    const ZelCNC *cnc = zelCore();
    const bool oemStyle = cnc && cnc->hmiStyle() != 0;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *top = spacedRow(5);
    stack->addLayout(top, 1);
    top->addWidget(jobPreview, 1);
    const std::pair<const char *, int> tableImages[] = {{"misc/plasma-table-01", 280},
                                                        {"misc/plasma-table-02", 240},
                                                        {"misc/plasma-table-03", 160}};
    for (const auto &table : tableImages) {
        auto *picture = new KSvgButton(this, nullptr);
        picture->setImage(QLatin1String(table.first));
        picture->setFixedSize(240, table.second);
        // Hidden until showEvent() has read which of the pictures the configuration names.
        picture->hide();
        top->addWidget(picture);
        tablePictures << picture;
    }
    top->addWidget(transformedPreview, 1);

    QHBoxLayout *bottom = spacedRow(5);
    stack->addLayout(bottom);

    // Left: the switches, the angle and the refresh.
    QVBoxLayout *left = column(5);
    bottom->addLayout(left);
    QHBoxLayout *switches = spacedRow(5);
    left->addLayout(switches);
    mirrorXSwitch = mirrorSwitch(this, QStringLiteral("mirror/mirror-x;mirror/mirror-x-checked"));
    mirrorYSwitch = mirrorSwitch(this, QStringLiteral("mirror/mirror-y;mirror/mirror-y-checked"));
    swapSwitch = mirrorSwitch(this, QStringLiteral("mirror/mirror-xy;mirror/mirror-xy-checked"));
    for (KSvgToggleSwitch *toggle : {mirrorXSwitch, mirrorYSwitch, swapSwitch})
        switches->addWidget(toggle);
    QHBoxLayout *angleRow = spacedRow(5);
    left->addLayout(angleRow);
    angleRow->addWidget(new SLabel(tr("Angle") + QStringLiteral(":"), this));
    angleLabel = new SLabel(tr("Angle"), this);
    angleRow->addWidget(angleLabel, 1);
    angleButton = squareButton(this, QStringLiteral("3dots"));
    angleRow->addWidget(angleButton);
    refreshButton = squareButton(this, QStringLiteral("button-refresh"));
    left->addWidget(refreshButton);
    left->addStretch(1);

    // Middle: the jog pad.
    auto *pad = new QGridLayout;
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(0);
    bottom->addLayout(pad);
    padGroup = new QButtonGroup(this);
    padCentre = new KSvgButton(this, nullptr);
    padCentre->setFixedSize(ButtonSize, ButtonSize);
    pad->addWidget(padCentre, 1, 1);
    for (int position = 0; position < 8; ++position) {
        KSvgButton *button = squareButton(this, QLatin1String(PadSkins[position]));
        // Positions row by row, the centre left out.
        const int cell = position < 4 ? position : position + 1;
        // Position 3 stays cell 3, row 1 column 0; position 4 becomes cell 5, row 1 column 2,
        // which steps over the centre button at cell 4.
        pad->addWidget(button, cell / 3, cell % 3);
        // The table rotation enters here: with 90 the button showing the up arrow gets id 6 and
        // jogs X+.
        padGroup->addButton(button, padId(position, m_tableRotation));
        padButtons << button;
    }

    // Right: the points, the lines, the list and the write button.
    QVBoxLayout *right = column(5);
    bottom->addLayout(right, 1);
    QHBoxLayout *points = spacedRow(5);
    right->addLayout(points);
    const auto pointLabel = [this] {
        auto *label = new SLabel(tr("not defined"), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without this a label leaves its background unpainted, and the blue of the marked palette
        // would not show.
        label->setAutoFillBackground(true);
        return label;
    };
    point1Label = pointLabel();
    points->addWidget(point1Label, 1);
    point1Button = squareButton(this, QStringLiteral("alphabet/alphabet-1"));
    points->addWidget(point1Button);
    point2Label = pointLabel();
    points->addWidget(point2Label, 1);
    point2Button = squareButton(this, QStringLiteral("alphabet/alphabet-2"));
    points->addWidget(point2Button);
    pointsRotateButton = squareButton(this, QStringLiteral("tabs/rotate"));
    points->addWidget(pointsRotateButton);

    QHBoxLayout *lower = spacedRow(5);
    right->addLayout(lower);
    QVBoxLayout *lines = column(5);
    lower->addLayout(lines);
    positionLine = statusLine(this, oemStyle);
    lines->addWidget(positionLine);
    sheetAngleLine = statusLine(this, oemStyle);
    lines->addWidget(sheetAngleLine);
    QHBoxLayout *moves = spacedRow(5);
    lines->addLayout(moves);
    moveXButton = squareButton(this, QStringLiteral("x__"));
    moves->addWidget(moveXButton);
    moveYButton = squareButton(this, QStringLiteral("y__"));
    moves->addWidget(moveYButton);
    moves->addStretch(1);
    angleList = new QListWidget(this);
    angleList->setFixedHeight(ListHeight);
    lower->addWidget(angleList, 1);
    QVBoxLayout *write = column(5);
    lower->addLayout(write);
    listRotateButton = squareButton(this, QStringLiteral("tabs/rotate"));
    write->addWidget(listRotateButton);
    write->addStretch(1);
    generateButton = squareButton(this, QStringLiteral("lib-run"));
    write->addWidget(generateButton);
}

void FlipWidget::refreshFlip()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const std::pair<KSvgToggleSwitch *, const char *> switches[] = {
        {mirrorXSwitch, "nc-transform-flip-x"},
        {mirrorYSwitch, "nc-transform-flip-y"},
        {swapSwitch, "nc-transform-flip-xy"}};
    for (const auto &entry : switches) {
        // setChecked() emits toggled when the state changes, so this can already rebuild the
        // preview with the angles not yet read; the update started below brings it in line with
        // them.
        if (entry.first)
            entry.first->setChecked(iround(storedValue(cnc, QLatin1String(entry.second))) != 0);
    }
    m_transform.setAngle(storedValue(cnc, QStringLiteral("nc-transform-angle")));
    m_transform.setAngleSheet(storedValue(cnc, QStringLiteral("nc-transform-angle-sheet")));
    m_transform.setAnglePrg(0.0);
    if (angleLabel)
        angleLabel->setText(QString::asprintf("%5.1f", m_transform.angle));
    if (KJob) {
        // The left view reads the job's file by name, while the right one is built from the job in
        // memory by the delayed update.
        jobPreview->changeProgramFile(jobFileName(KJob));
        if (m_updateTimer)
            m_updateTimer->start();
    }
}

void FlipWidget::takeFlags()
{
    // A switch that is not built yet counts as off.
    m_transform.mirrorX = mirrorXSwitch && mirrorXSwitch->isChecked();
    m_transform.mirrorY = mirrorYSwitch && mirrorYSwitch->isChecked();
    m_transform.swapXY = swapSwitch && swapSwitch->isChecked();
}

void FlipWidget::setSheetAngle(double degrees)
{
    m_transform.setAngleSheet(degrees);
    // The other two angles are cleared, so that a rotation set earlier is not left standing beside
    // the new one.
    m_transform.setAngle(0.0);
    m_transform.setAnglePrg(0.0);
}

void FlipWidget::rebuildRecords()
{
    if (KJob)
        KJob->scaleXY(&m_records, &m_transform, true);
    else {
        // With no job the old records are deleted and the view is still told, so it does not go on
        // showing the previous job's result.
        qDeleteAll(m_records);
        m_records.clear();
    }
    transformedPreview->changeProgram(&m_records);
}

void FlipWidget::updateFlip()
{
    // A request still waiting is covered by this run and would otherwise rebuild the same records
    // again.
    if (m_updateTimer)
        m_updateTimer->stop();
    takeFlags();
    rebuildRecords();
}

void FlipWidget::checkboxChanged()
{
    updateFlip();
}

bool FlipWidget::refuseLargeJob(ZelJob *job)
{
    // True means refused and the operator told. No job is not a refusal, and a size of exactly
    // MaxJobSize still passes.
    if (!job || job->fileSize.load() <= MaxJobSize)
        return false;
    openBox(tr("Job file") + QStringLiteral(" \"") + jobFileName(job) + QStringLiteral("\" ") +
                tr("is too big for Flip/Rotate transformations"),
            1, nullptr);
    return true;
}

void FlipWidget::reload()
{
    if (refuseLargeJob(KJob))
        return;
    // Reads the switches and angles back from the stored settings, so an angle entered in this
    // panel but not stored there is replaced.
    refreshFlip();
}

void FlipWidget::generate()
{
    takeFlags();
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    ZelJob *job = KJob;
    // Checked before anything is rebuilt, so a locked or half-read job leaves the preview as it
    // is.
    if (!mayWriteJob(cnc, job))
        return;
    const QString source = jobFileName(job);
    // The job loaded now is written, never the records of an earlier preview.
    if (refuseLargeJob(job))
        return;
    rebuildRecords();
    if (m_records.isEmpty()) {
        kmessage(QStringLiteral("Prg2GCode: Input Prg is Empty!"), 1);
        return;
    }
    // For a job that is itself a rotated one the name is unchanged, so its file is written over
    // and loaded again below.
    const QString name = rotatedName(source);
    // The writer has told the operator why when it returns false; what stood at the name is
    // not this job then.
    if (!cnc->generateGCodes_FromPrg(&m_records, name, false, &m_transform, true, job))
        return;
    cnc->loadJobFile(name, true, false, false);
    cnc->slotShowWork();
}

void FlipWidget::extRotate()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    takeFlags();
    // The last angle is kept by the core, where addAngle() puts it, so this uses the angle last
    // entered or confirmed from two points, not one picked from the list.
    setSheetAngle(cnc->rotateLastAngle);
    // generate rebuilds the records from the job and shows them before it writes.
    generate();
}

void FlipWidget::positionTimerTimeout()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->devDrive() || !positionLine)
        return;
    const ZelXPoint position = cnc->devDrive()->machinePosition();
    // The X and Y differences are added up against the threshold. With 0.05, a step of 0.03 in X
    // alone is not shown, but 0.03 in both axes gives 0.06 and is. m_lastShown stays put in
    // between, so slow creeping adds up until it is shown.
    if (std::fabs(position.x - m_lastShown.x()) + std::fabs(position.y - m_lastShown.y()) <=
        m_threshold)
        return;
    m_lastShown = QPointF(position.x, position.y);
    positionLine->setText(cnc->inchDisplay() != 0
                              ? QString::asprintf("(X,Y): (%6.3f, %6.3f)", position.x, position.y)
                              : QString::asprintf("(X,Y): (%6.2f, %6.2f)", position.x, position.y));
}

void FlipWidget::changeAngle(int n)
{
    // 0 stands for the first point and any other number for the second. What is stored is the
    // position last put in the readout, not a fresh reading, so the point matches what the
    // operator saw.
    QLabel *label = n == 0 ? point1Label : point2Label;
    (n == 0 ? m_point1 : m_point2) = m_lastShown;
    if (!label)
        return;
    label->setText(QString::asprintf("X=%6.1f\nY=%6.1f", m_lastShown.x(), m_lastShown.y()));
    label->setPalette(m_markedPalette);
}

void FlipWidget::resetPoints()
{
    for (QLabel *label : {point1Label, point2Label}) {
        if (!label)
            continue;
        label->setText(tr("not defined"));
        label->setPalette(m_normalPalette);
    }
    // UnsetPoint is the mark applyRotate() tests for; after a reset both points have to be taken
    // again before the next measured rotation.
    m_point1 = m_point2 = QPointF(UnsetPoint, UnsetPoint);
}

void FlipWidget::openBox(const QString &text, int style, void (FlipWidget::*accepted)())
{
    KMessageBox *box = openSingleMessageBox(m_box, this, text, style);
    // A box without a slot is a plain notice. With one, the action runs when the operator
    // confirms, long after this method has returned.
    if (box && accepted)
        connect(box, &KMessageBox::accepted, this, accepted);
}

void FlipWidget::applyRotate()
{
    // Both points must have been taken. The negated comparison also turns away a coordinate that
    // is not a number.
    for (double c : {m_point1.x(), m_point1.y(), m_point2.x(), m_point2.y()}) {
        if (!(c > PointSetLimit))
            return;
    }
    const double raw =
        CalcAngle(m_point2.x() - m_point1.x(), m_point2.y() - m_point1.y()) * 180.0 / M_PI;
    // Kept in a member because applyRotate2() needs it once the box is confirmed. Raw angles of
    // 84.29 and 174.29 both become -5.71, so the program is turned by the tilt of the sheet and
    // not by a quarter or half turn.
    m_twoPointAngle = foldAngle(raw);
    qDebug() << "FlipWidget::applyRotate(): angle" << raw << "folded" << m_twoPointAngle;
    openBox(tr("NC-program will be rotated on Angle") +
                QString::asprintf(": %7.2f\n", m_twoPointAngle) + tr("Are you sure?"),
            0, &FlipWidget::applyRotate2);
}

void FlipWidget::applyRotate2()
{
    applyAngle(m_twoPointAngle, true);
}

void FlipWidget::applyAngle(double degrees, bool listed)
{
    // An angle at or below the limit changes neither the transform nor the angle line, yet the
    // preview is rebuilt and the points are cleared all the same.
    if (degrees > AngleSetLimit) {
        // A listed angle also goes into the list, the settings and the core's last angle; an
        // unlisted one touches the transform alone.
        if (listed)
            addAngle(degrees);
        else
            setSheetAngle(degrees);
        if (sheetAngleLine)
            sheetAngleLine->setText(tr("Sheet Angle(degree)") +
                                    QString::asprintf(": %7.2f", degrees));
    }
    updateFlip();
    resetPoints();
}

void FlipWidget::addAngle(double degrees)
{
    setSheetAngle(degrees);
    ZelCNC *cnc = zelCore();
    if (cnc)
        cnc->rotateLastAngle = degrees;
    // Newest first: once ten angles are held, the next one pushes out the oldest. An angle used
    // twice is listed twice.
    m_angles.prepend(printCoordinate(degrees));
    while (m_angles.size() > MaxAngles)
        m_angles.removeLast();
    if (angleList) {
        // The list is filled anew from m_angles, which drops the operator's selection, so
        // applyRotate_() does nothing until an entry is picked again.
        angleList->clear();
        angleList->addItems(m_angles);
    }
    if (!cnc)
        return;
    QString stored;
    for (const QString &angle : qAsConst(m_angles))
        stored += angle + QLatin1Char(';');
    if (KXmlItem *item = cnc->addItem(ConfigItem, 0)) {
        // The configuration document is shared, so its attributes are read and written under its
        // lock here, in init() and in showEvent().
        QMutexLocker lock(cnc->registry().documentLock());
        item->setAttribute(QStringLiteral("angles"), stored);
    }
}

void FlipWidget::angleChangePressed()
{
    // One keypad at a time. angleChange() and qwertyRejected() clear the pointer, which lets the
    // next press open a new one.
    if (m_keypad)
        return;
    QWidget *owner = QApplication::activeWindow();
    if (!owner)
        owner = window();
    auto *keys = new KQwertyDialog(owner, nullptr, KQwertyDialog::NumericPad, false);
    m_keypad = keys;
    connect(keys, &KQwertyDialog::textChanged, this, &FlipWidget::angleChange);
    connect(keys, &KWidget::closed, this, &FlipWidget::qwertyRejected);
    keys->inputLine()->clear();
    keys->show();
}

void FlipWidget::angleChange(QString text)
{
    // Cleared before the text is checked, so that an entry turned away below does not block the
    // keypad for good.
    m_keypad = nullptr;
    text = text.simplified();
    bool ok = false;
    const double angle = text.toDouble(&ok);
    if (!ok || !std::isfinite(angle))
        return;
    setSheetAngle(angle);
    addAngle(angle);
    if (angleLabel)
        angleLabel->setText(text);
    // The size of the drawing shown now decides: a small one is rebuilt at once, a large one after
    // the timer's delay, so that the keypad can close first.
    const QList<Show2DCmd *> *drawn = transformedPreview->shownRecords();
    if (!drawn || drawn->size() <= DirectUpdateSegments)
        updateFlip();
    else if (m_updateTimer)
        m_updateTimer->start();
}

void FlipWidget::qwertyRejected()
{
    m_keypad = nullptr;
}

void FlipWidget::applyRotate_()
{
    QListWidgetItem *entry = angleList ? angleList->currentItem() : nullptr;
    // The current entry may be unselected, and rotating by an angle that is not highlighted would
    // surprise the operator.
    if (!entry || !entry->isSelected())
        return;
    bool ok = false;
    m_previousAngle = entry->text().toDouble(&ok);
    // Text that is not a finite number counts as 0, and the question below then shows 0.000.
    if (!ok || !std::isfinite(m_previousAngle))
        m_previousAngle = 0.0;
    // The switches are read now so the question can name the mirroring that goes along with the
    // angle.
    takeFlags();
    m_transform.setAngle(0.0);
    QString text = tr("NC-program will be rotated on Previous Angle") +
                   QString::asprintf(": %1.3f ", m_previousAngle);
    if (m_transform.mirrorX)
        text += QStringLiteral(" + ") + tr("Mirror") + QStringLiteral(" X");
    if (m_transform.mirrorY)
        text += QStringLiteral(" + ") + tr("Mirror") + QStringLiteral(" Y");
    if (m_transform.swapXY)
        text += QStringLiteral("   +  ") + tr("Mirror") + QStringLiteral(" XY");
    text += QStringLiteral(".\n") + tr("Are you sure?");
    openBox(text, 0, &FlipWidget::applyRotate_2);
}

void FlipWidget::applyRotate_2()
{
    // The list and the last confirmed angle stay as they are.
    applyAngle(m_previousAngle, false);
}

void FlipWidget::jogButtonPressed(int id)
{
    int dx = 0;
    int dy = 0;
    if (!jogOf(id, dx, dy)) {
        qDebug() << "FlipWidget::jogButtonPressed(): no jog for id" << id;
        return;
    }
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // Noted before the axes start, so stopJog() can end the movement if the release never arrives.
    m_jogHeld = id;
    // Axis 0 is X and axis 1 is Y; a corner button starts both, for instance id 3 with X+ and Y+.
    if (dx != 0)
        cnc->keyJog(0, dx);
    if (dy != 0)
        cnc->keyJog(1, dy);
}

void FlipWidget::jogButtonReleased(int)
{
    m_jogHeld = 0;
    if (ZelCNC *cnc = zelCore()) {
        // Both axes are stopped whichever button was let go, so a corner button leaves neither
        // running.
        cnc->keyJog(0, 0);
        cnc->keyJog(1, 0);
    }
}

void FlipWidget::stopJog()
{
    // With no button held nothing is sent, so hiding this panel does not stop a jog that was
    // started elsewhere.
    if (m_jogHeld != 0)
        jogButtonReleased(m_jogHeld);
}

void FlipWidget::moveX()
{
    // G91 makes the distance count from the present position, and G0 travels there at rapid speed.
    relativeMove(tr("Move X to distance"), QStringLiteral("G91G0X%v"));
}

void FlipWidget::moveY()
{
    relativeMove(tr("Move Y to distance"), QStringLiteral("G91G0Y%v"));
}

void FlipWidget::relativeMove(QString title, const QString &code)
{
    // The keypad's direct run, as every keypad action of the screens.
    if (ZelCNC *cnc = zelCore()) {
        QStringList actions{QStringLiteral("direct-run"), code};
        cnc->numpadBox(title, actions);
    }
}

void FlipWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    QString image;
    if (ZelCNC *cnc = zelCore()) {
        if (KXmlItem *item = cnc->addItem(ConfigItem, 0)) {
            QMutexLocker lock(cnc->registry().documentLock());
            image = item->attribute(QStringLiteral("table-image"));
        }
    }
    // The attribute holds the picture's index as text, "0" to "2"; another value or none hides all
    // the pictures.
    for (int i = 0; i < tablePictures.size(); ++i)
        tablePictures[i]->setVisible(image == QString::number(i));
    // The position is polled while the panel is shown; hideEvent() stops it again.
    m_positionTimer->start();
}

void FlipWidget::hideEvent(QHideEvent *event)
{
    m_positionTimer->stop();
    // A button held as the panel goes would leave the machine jogging.
    stopJog();
    NWidget::hideEvent(event);
}
