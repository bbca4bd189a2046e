/*
 * Lets the operator edit motion settings and keeps three places in step: the page's controls, the
 * stored XML items and the live fields and variables of the core object. The first show builds the
 * controls. Each show then fits the overspeed boxes to the board and loads the stored items into
 * both the controls and the core, and accept carries the controls back to the items and, for most
 * settings, to the core. The core pointer may be null, so the entry points test it before the
 * helpers use it. Attributes of stored items are changed under the document lock, because the
 * writer copies the documents under the same lock.
 */
#include <settings/cspeeditem.h>
#include <settings/k2tabmotion.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <motion/speedlimits.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace
{

// The level text of the motor smoothing: the level eight times, one for each motor.
QString smoothingText(int level)
{
    // All eight motors get the same level, so level 8 gives "8;8;8;8;8;8;8;8". init and accept
    // each read back just the first field, which is enough while the fields are equal.
    QStringList fields;
    for (int motor = 0; motor < 8; ++motor)
        fields << QString::number(level);
    return fields.join(QLatin1Char(';'));
}

// The typed number of a field; false when it does not read as one.
bool typedNumber(const QLineEdit *field, double &number)
{
    bool ok = false;
    const double x = field->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(x))
        number = x;
    return ok && std::isfinite(x);
}

QString sixDecimals(double value)
{
    // Fixed notation keeps small values readable: 0.001 shows as "0.001000", not in exponent form.
    // Anything past the sixth decimal is rounded away, and a later save reads this text back.
    return QString::number(value, 'f', 6);
}

} // namespace

// The cast gives null when the global core object is absent or of another type. The page then
// still builds, but showEvent, init, accept and adjustOverspeedRange skip everything that needs
// the core.
K2TabMotion::K2TabMotion(QWidget *parent) : SWidget(parent), m_core(dynamic_cast<ZelCNC *>(zelcnc))
{
}

K2TabMotion::~K2TabMotion()
{
    // The page owns the entries of rows. Code that takes an entry out must delete it itself, and
    // code that deletes one must also take it out, or it would be deleted again here.
    qDeleteAll(rows);
}

double K2TabMotion::arcRatio(int n)
{
    if (n <= 0)
        return 1.0;
    if (n > 20)
        return 0.05;
    return 1.0 / n;
}

// The order matters: build makes the controls the other steps write to, and the board's ranges
// must be in place before init, because a spin box clamps a value when it is set. Since init runs
// on every show, edits that were not accepted are replaced wherever a stored item exists.
void K2TabMotion::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    // The two counters are read only here, so the text is a snapshot taken at the show and does
    // not follow later changes.
    if (m_core)
        arcRecoveryStatistics->setText(QString::asprintf(
            "%d >>> %d", int(m_core->arcRecoveredLCount()), int(m_core->arcRecoveredACount())));
    adjustOverspeedRange();
    init();
}

// Runs once, from the first show. The controls get a parent widget, so Qt deletes them with it and
// the members are plain pointers. Values set here are starting values, which init overwrites where
// an item is stored.
void K2TabMotion::build()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto label = [this, left](const QString &text) {
        auto *made = new SLabel(text, page);
        made->setAlignment(left);
        return made;
    };
    const auto row = [this, &label, left](int at, const QString &text, QWidget *control) {
        grid->addWidget(label(text), at, 0, left);
        grid->addWidget(control, at, 1, 1, 2, left);
    };
    // A new spin box holds 0, and setRange lifts that to the minimum: spin(50, 200) starts at 50.
    // The min and step boxes rely on this for their starting value, while a max box is raised
    // separately in overrideRow.
    const auto spin = [this](int min, int max, int width = 80) {
        auto *made = new QSpinBox(page);
        made->setRange(min, max);
        made->setFixedWidth(width);
        return made;
    };
    // Width 0 means no fixed width, so the layout decides the size.
    const auto lineEdit = [this](int width = 0) {
        auto *made = new QLineEdit(page);
        if (width > 0)
            made->setFixedWidth(width);
        return made;
    };

    cvTolerance = lineEdit();
    row(0, tr("CV tolerance, units"), cvTolerance);
    smoothFilter = new KomboBox(page);
    // The number in brackets is the stored level, which is the list index plus 1. The order of the
    // entries is therefore part of the file format. Index 7 is level 8, the same default init
    // falls back to.
    smoothFilter->addItems({"0.16ms(1)", "0.31ms(2)", "0.62ms(3)", "1.2ms (4)", "2.5ms (5)",
                            "5ms (6)", "10ms (7)", "20ms (8)", "41ms (9)"});
    smoothFilter->setCurrentIndex(7);
    row(1, tr("S-curve Smooth Filtering"), smoothFilter);
    accOverride = new QSlider(Qt::Horizontal, page);
    accOverride->setRange(0, 1100);
    accOverride->setTickInterval(10);
    row(2, tr("Acceleration Override"), accOverride);
    arcsOverride = new QSpinBox(page);
    arcsOverride->setRange(1, 20);
    row(3, tr("Arcs acceleration override"), arcsOverride);
    breakAngle = lineEdit(100);
    row(4, tr("Look ahead Break Angle"), breakAngle);
    cutting2d = new QCheckBox(page);
    row(5, tr("2D cutting"), cutting2d);
    stepJogCount = new QCheckBox(page);
    row(6, tr("Step Jog count"), stepJogCount);
    fastDrawing = new QCheckBox(page);
    row(7, tr("Fast Drawing"), fastDrawing);
    syncOverrides = new QCheckBox(page);
    row(8, tr("Sync G0 & (G1/G2/G3) OverSpeed"), syncOverrides);

    auto *creep = new QHBoxLayout;
    creep->addWidget(label(tr("Creep Speed (% of Cutting Speed)")));
    creepPercentage = lineEdit(100);
    creep->addWidget(creepPercentage);
    SLabel *timeLabel = label(tr("* time[s]"));
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    creep->addWidget(timeLabel);
    creepTime = lineEdit(100);
    creep->addWidget(creepTime);
    creep->addStretch(1);
    grid->addLayout(creep, 9, 0, 1, 4);

    auto *headings = new QHBoxLayout;
    // 350 is the name width of an override row, 345, plus its spacing of 5, which brings the
    // headings over the boxes. The headings are 80 wide like the boxes, so these numbers have to
    // change together.
    headings->addSpacing(350);
    for (const QString &text : {tr("Value"), tr("Min"), tr("Max"), tr("Step")}) {
        SLabel *heading = label(text);
        heading->setFixedWidth(80);
        headings->addWidget(heading);
    }
    grid->addLayout(headings, 11, 0, 1, 5);

    // The overrides: the value, then the limits the operator's later changes keep within.
    // Without an item a row starts at the override in force and the widest limits, so that a
    // save of the page keeps the override as it was.
    const auto overrideRow = [&](int at, const QString &text, QSpinBox *value, QSpinBox *min,
                                 QSpinBox *max, QSpinBox *step, const QString &minTip,
                                 const QString &maxTip, int liveVariable) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        SLabel *name = label(text);
        name->setFixedWidth(345);
        line->addWidget(name);
        min->setToolTip(minTip);
        max->setToolTip(maxTip);
        // This order has to match the headings Value, Min, Max, Step made above.
        for (QSpinBox *box : {value, min, max, step})
            line->addWidget(box);
        line->addStretch(1);
        grid->addLayout(line, at, 0, 1, 5);
        // The live value is clamped to the range the box was built with: an override of 190 would
        // show as 175 in a G0 or G1 value box. Without a core the box stays at its minimum.
        if (m_core)
            value->setValue(iround(m_core->getFVariable(liveVariable)));
        max->setValue(max->maximum());
    };
    jogValue = spin(5, 500);
    jogMin = spin(5, 100);
    jogMax = spin(50, 500);
    jogStep = spin(1, 50);
    overrideRow(12, tr("Jog OverSpeed, %"), jogValue, jogMin, jogMax, jogStep,
                QStringLiteral("Minimun Jog Override limit is \n"),
                QStringLiteral("Maximum Jog Override limit is \n 300% if recommended Max limit"),
                7074);
    const QString overspeedMinTip =
        QStringLiteral("Minimun Overspeed limit is \n 5% for QX6-QX10,QX15 boards,\n 50% for "
                       "QX1,QX3 boards");
    // The G0 and G1 rows share their build-time ranges.
    const auto overspeedBoxes = [&spin](QSpinBox *&value, QSpinBox *&min, QSpinBox *&max,
                                        QSpinBox *&step) {
        value = spin(0, 175);
        min = spin(0, 100);
        max = spin(50, 200);
        step = spin(1, 50);
    };
    overspeedBoxes(g0Value, g0Min, g0Max, g0Step);
    overrideRow(13, tr("G0 OverSpeed, %"), g0Value, g0Min, g0Max, g0Step, overspeedMinTip,
                QStringLiteral("Maximum Overspeed limit is \n 125% for QX6-QX10 boards\n 250% "
                               "for QX15 board"),
                7079);
    overspeedBoxes(g1Value, g1Min, g1Max, g1Step);
    overrideRow(14, tr("G1/G2/G3 OverSpeed, %"), g1Value, g1Min, g1Max, g1Step, overspeedMinTip,
                QStringLiteral("Maximum Overspeed limit is \n 120% for QX6-QX10 boards\n 250% "
                               "for QX15 board"),
                7072);

    arcRecoveryLength = lineEdit();
    row(15, tr("Max length to Arc recovering"), arcRecoveryLength);
    arcRecoveryTolerance = lineEdit();
    row(16, tr("Arc recovering tolerance"), arcRecoveryTolerance);
    arcRecoveryStatistics = label(QString());
    row(17, tr("Arc recovering statistics"), arcRecoveryStatistics);
    for (int at : {0, 1, 4, 5, 6, 7, 8, 9, 15, 16, 17})
        grid->setRowMinimumHeight(at, 30);
    // Row 18 lies below the last used row and takes the spare height, so the rows above stay
    // together at the top.
    grid->setRowStretch(18, 1);
    grid->setColumnStretch(6, 1);

    auto *frame = new KFrame(page);
    frame->setFrameStyle(38);
    frame->setLineWidth(2);
    auto *frameLayout = new QVBoxLayout(frame);
    // label and spin make their widgets as children of page. Adding the line to frameLayout hands
    // them over to frame, so they move, show and hide with it.
    const auto frameLine = [&](SLabel *name, QWidget *control) {
        auto *line = new QHBoxLayout;
        name->setFixedWidth(300);
        line->addWidget(name);
        line->addWidget(control);
        line->addStretch(1);
        frameLayout->addLayout(line);
    };
    SLabel *heading = label(tr("Arcs Slow Speed Control (2D Cutting)"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    arcSlowDown = new QCheckBox(frame);
    frameLine(heading, arcSlowDown);
    arcSlowDiameter = lineEdit(80);
    frameLine(label(tr("Arcs Slow Diameter")), arcSlowDiameter);
    slowSpeed = spin(0, 10000);
    frameLine(label(tr("Slow Speed")), slowSpeed);
    slowSpeedPercentage = spin(0, 100);
    frameLine(label(tr("Slow Speed (% of Feed Rate)")), slowSpeedPercentage);
    auto *frameRow = new QHBoxLayout;
    frameRow->addWidget(frame);
    frameRow->addStretch(1);
    pageLayout->addLayout(frameRow);

    auto *rowHeadings = new QHBoxLayout;
    rowHeadings->setContentsMargins(0, 0, 0, 0);
    rowHeadings->setSpacing(5);
    const std::pair<QString, int> columns[] = {{tr("Speed/Acceleration"), 200},
                                               {tr("Axes"), 140},
                                               {tr("Value"), 80},
                                               {tr("Min"), 80},
                                               {tr("Max"), 80},
                                               {tr("Step"), 80}};
    for (const auto &column : columns) {
        SLabel *name = label(column.first);
        name->setFixedWidth(column.second);
        rowHeadings->addWidget(name);
    }
    rowHeadings->addStretch(1);
    pageLayout->addLayout(rowHeadings);

    // The group reports the press, not the release, so a row's removal starts as soon as the
    // button goes down. The connection is made once because build runs once; a second one would
    // call removeHItem twice for each press.
    connect(&removeButtons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabMotion::removeHItem);
}

// Fills one override row from its item. A limit that does not read as a whole number leaves its
// box as it was, so an item without limits keeps those already shown. Each box clamps to its own
// range: a stored jog "max" of 30 shows as 50. The limits are not applied to the value box here.
void K2TabMotion::loadOverride(KXmlItem *item, QSpinBox *value, QSpinBox *min, QSpinBox *max,
                               QSpinBox *step)
{
    value->setValue(iround(item->Value));
    const std::pair<const char *, QSpinBox *> limits[] = {
        {"min", min}, {"max", max}, {"step", step}};
    for (const auto &limit : limits) {
        bool ok = false;
        const int n = item->attribute(QLatin1String(limit.first)).toInt(&ok);
        if (ok)
            limit.second->setValue(n);
    }
}

// Needs a core, which accept has checked. addItem runs as an argument, so it has finished before
// storeLimits takes the document lock, and a null result is dropped there.
void K2TabMotion::writeOverride(const QString &name, QSpinBox *value, QSpinBox *min, QSpinBox *max,
                                QSpinBox *step)
{
    storeLimits(m_core->addItem(name, value->value()), min->value(), max->value(), step->value());
}

void K2TabMotion::storeLimits(KXmlItem *item, int min, int max, int step)
{
    if (!item)
        return;
    // The writer copies the documents under this lock.
    QMutexLocker lock(m_core->registry().documentLock());
    // All three attributes change under one hold of the lock, so a copy taken by the writer cannot
    // mix old and new limits. updateRange comes last, when the new limits are all in place.
    item->setAttribute(QStringLiteral("min"), min);
    item->setAttribute(QStringLiteral("max"), max);
    item->setAttribute(QStringLiteral("step"), step);
    item->updateRange();
}

// Loads each stored setting into its control and, for most of them, into the core. A setting
// without an item leaves both untouched, so the control keeps its starting value or what was last
// entered. It does nothing before the first show, when the controls are still null.
void K2TabMotion::init()
{
    if (!built || !m_core)
        return;
    ZelCNC &cnc = *m_core;
    const ZelSettingsReader reader(cnc);
    const auto flag = [](const KXmlItem *item) { return iround(item->Value) != 0; };

    // Level 8 stands unless the first field reads as a whole number from 1 to 9, the count of list
    // entries. A first field of "3" selects index 2; "0", "12" or an empty text selects index 7.
    // Only the control is set here, not the core.
    int smoothing = 8;
    if (const KXmlItem *smooth = reader.item(QStringLiteral("cnc-motor-smooth"))) {
        const QStringList fields = ZelSettingsReader::skipEmptyList(smooth->TextValue);
        bool ok = false;
        const int n = fields.isEmpty() ? 0 : fields.first().trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= smoothFilter->count())
            smoothing = n;
    }
    smoothFilter->setCurrentIndex(smoothing - 1);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-2d-cutting-mode"))) {
        cutting2d->setChecked(flag(item));
        cnc.cutting_mode_2d = iround(item->Value);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-controller-sync-g0-overspeed"))) {
        syncOverrides->setChecked(flag(item));
        cnc.xml_cfg.sync_g0_overspeed = iround(item->Value);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-gvariable-7530"))) {
        fastDrawing->setChecked(flag(item));
        cnc.setGVariable(7530, iround(item->Value));
    }
    if (KXmlItem *item = reader.item(QStringLiteral("motion-overspeed"))) {
        loadOverride(item, g1Value, g1Min, g1Max, g1Step);
        cnc.setMotionOverspeed(iround(item->Value));
    }
    if (KXmlItem *item = reader.item(QStringLiteral("jog-overspeed"))) {
        loadOverride(item, jogValue, jogMin, jogMax, jogStep);
        cnc.setJogOverspeed(iround(item->Value));
    }
    // accept removes the first of these names and writes the second, so the lookup has to know
    // both to cover settings saved under either.
    if (KXmlItem *item = reader.item(QStringLiteral("motion-overspeed-g0"),
                                     QStringLiteral("cnc-gvariable-7079"))) {
        loadOverride(item, g0Value, g0Min, g0Max, g0Step);
        cnc.setMotionOverspeedG0(iround(item->Value));
    }

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-constant-velocity-tolerance"))) {
        cvTolerance->setText(sixDecimals(item->Value));
        cnc.cv_tolerance = item->Value;
        cnc.setVariable(5711, item->Value);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("exact-angle-stop")))
        breakAngle->setText(sixDecimals(item->Value));
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-max-length-arc-recovering"))) {
        arcRecoveryLength->setText(sixDecimals(item->Value));
        cnc.arc_recovering_max_length = float(item->Value);
        const QString text = item->attribute(QStringLiteral("tolerance"));
        // An empty attribute leaves the field's text alone, but the core still gets 0, as it does
        // for text that does not read as a number. The explicit reset below makes that hold
        // whatever the failed call left in the variable.
        if (!text.isEmpty())
            arcRecoveryTolerance->setText(text);
        double tolerance = 0;
        if (!ZelSettingsReader::real(text, tolerance))
            tolerance = 0;
        cnc.arc_recovering_tolerance = float(tolerance);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("motion-creep-speed-percentage"))) {
        creepPercentage->setText(sixDecimals(item->Value));
        cnc.creep_speed_percentage = item->Value;
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("motion-creep-speed-time"))) {
        creepTime->setText(sixDecimals(item->Value));
        cnc.creep_speed_time = item->Value;
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("motion-step-jog-count"))) {
        stepJogCount->setChecked(flag(item));
        cnc.step_jog_count = iround(item->Value);
    }

    if (const KXmlItem *item = reader.item(QStringLiteral("motion-acc-override"))) {
        // The slider holds whole numbers only, while the core receives the stored value with its
        // fraction. A later accept stores the slider's whole number in both places.
        accOverride->setValue(ZelSettingsReader::truncated(item->Value));
        AccelerationOverrideRatio.store(item->Value);
        bool ok = false;
        int arcs = item->attribute(QStringLiteral("arc-override")).toInt(&ok);
        // An unreadable count becomes 0. The box, whose range starts at 1, then shows 1, and
        // arcRatio gives 1.0 for 0 as for 1, so the display and the factor agree.
        if (!ok)
            arcs = 0;
        arcsOverride->setValue(arcs);
        cnc.arc_override_ratio = arcRatio(arcs);
    }

    // This item serves as a marker: its value is not read, only its presence. The two controls are
    // then filled from live variables 9790 and 9791, not from the items of those numbers. accept
    // writes the marker with 0, and that is enough to turn this branch on.
    if (reader.item(QStringLiteral("cnc-plasma-cutting-cfg"))) {
        arcSlowDown->setChecked(cnc.getFVariable(9790) != 0.0);
        arcSlowDiameter->setText(QString::number(cnc.getFVariable(9791), 'g', 6));
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-gvariable-7606")))
        slowSpeed->setValue(iround(item->Value));
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-gvariable-7609")))
        slowSpeedPercentage->setValue(iround(item->Value));

    loadRows();
}

// Saves only while the page is visible, so a caller has to accept before hiding it. What an
// unreadable field means differs by setting: creep speed, creep time, break angle and arc recovery
// length keep their old value, the CV tolerance becomes 0.001 and the slow arc diameter becomes 0.
void K2TabMotion::accept()
{
    if (!built || !isVisible() || !m_core)
        return;
    ZelCNC &cnc = *m_core;
    const auto checked = [](const QCheckBox *box) { return box->isChecked() ? 1 : 0; };

    // The live speeds and jog step are written by the run itself; the stale copies go and
    // the step and the jog mode are stored as they are now.
    QStringList stale{QStringLiteral("cnc-constant-velocity-mode"),
                      QStringLiteral("cnc-gvariable-5522"), QStringLiteral("cnc-gvariable-7070")};
    // Both ends of each range are included: 8, 8 and 7 names, which with the three above makes 26
    // items to remove.
    for (const auto &range : {std::pair<int, int>{7030, 7037}, {7040, 7047}, {7050, 7056}})
        for (int n = range.first; n <= range.second; ++n)
            stale << QStringLiteral("cnc-gvariable-%1").arg(n);
    for (const QString &name : qAsConst(stale))
        cnc.removeItem(name);
    // These two names are also in the list just removed, so the adds have to come after the loop
    // or they would be deleted again.
    cnc.addItem(QStringLiteral("cnc-gvariable-5522"), cnc.getFVariable(5522));
    cnc.addItem(QStringLiteral("cnc-gvariable-7070"), cnc.getFVariable(7070));

    double x = 0;
    if (typedNumber(creepPercentage, x)) {
        cnc.addItem(QStringLiteral("motion-creep-speed-percentage"), x);
        cnc.creep_speed_percentage = x;
    }
    if (KXmlItem *item = cnc.addItem(QStringLiteral("motion-acc-override"), accOverride->value())) {
        // The lock ends with this block, so the addItem calls that follow run without it. The item
        // was added before the lock was taken.
        QMutexLocker lock(cnc.registry().documentLock());
        item->setAttribute(QStringLiteral("arc-override"), arcsOverride->value());
    }
    AccelerationOverrideRatio.store(accOverride->value());
    cnc.arc_override_ratio = arcRatio(arcsOverride->value());
    if (typedNumber(creepTime, x)) {
        cnc.addItem(QStringLiteral("motion-creep-speed-time"), x);
        cnc.creep_speed_time = x;
    }

    const QString smoothing = smoothingText(smoothFilter->currentIndex() + 1);
    cnc.addItem(QStringLiteral("cnc-motor-smooth"), smoothing);
    // motor_smooth is set before the send, which takes no argument, so the core already holds the
    // new level when it is called. With index 7 selected the text starts with "8" and the field
    // becomes 8.
    cnc.motor_smooth = smoothing.section(QLatin1Char(';'), 0, 0).toInt();
    cnc.sendMotorSmooth();

    // The tolerance has a floor of 0.001, which also replaces an unreadable entry: "0", "-1" and
    // "abc" all give 0.001. The item, the field and variable 5711 get the same number, as they do
    // in init.
    double tolerance = 0;
    if (!typedNumber(cvTolerance, tolerance) || tolerance < 0.001)
        tolerance = 0.001;
    cnc.addItem(QStringLiteral("cnc-constant-velocity-tolerance"), tolerance);
    cnc.cv_tolerance = tolerance;
    cnc.setVariable(5711, tolerance);

    cnc.addItem(QStringLiteral("cnc-2d-cutting-mode"), checked(cutting2d));
    cnc.cutting_mode_2d = checked(cutting2d);
    cnc.addItem(QStringLiteral("motion-step-jog-count"), checked(stepJogCount));
    cnc.step_jog_count = checked(stepJogCount);
    cnc.addItem(QStringLiteral("cnc-controller-sync-g0-overspeed"), checked(syncOverrides));
    cnc.xml_cfg.sync_g0_overspeed = checked(syncOverrides);
    cnc.addItem(QStringLiteral("cnc-gvariable-7530"), checked(fastDrawing));
    cnc.setGVariable(7530, checked(fastDrawing));

    // The jog override takes effect at the next load of the page or the next start.
    writeOverride(QStringLiteral("jog-overspeed"), jogValue, jogMin, jogMax, jogStep);
    // The ranges are set again before the boxes are read, since the board name or its 2x overspeed
    // state may differ from what it was at the show. Narrowing a range clamps the box, so the
    // items written below and the live overspeeds set further on fit the current limits.
    adjustOverspeedRange();
    writeOverride(QStringLiteral("motion-overspeed"), g1Value, g1Min, g1Max, g1Step);

    cnc.setGVariable(9790, checked(arcSlowDown));
    cnc.addItem(QStringLiteral("cnc-gvariable-9790"), checked(arcSlowDown));
    double diameter = 0;
    if (!typedNumber(arcSlowDiameter, diameter))
        diameter = 0;
    cnc.setGVariable(9791, diameter);
    cnc.addItem(QStringLiteral("cnc-gvariable-9791"), diameter);
    cnc.addItem(QStringLiteral("cnc-plasma-cutting-cfg"), 0);
    cnc.addItem(QStringLiteral("cnc-gvariable-7606"), slowSpeed->value());
    cnc.setGVariable(7606, slowSpeed->value());
    cnc.addItem(QStringLiteral("cnc-gvariable-7609"), slowSpeedPercentage->value());
    cnc.setGVariable(7609, slowSpeedPercentage->value());

    // The older name goes before the G0 override is written under its variable number; otherwise
    // both items would remain and could hold different values for init to choose from.
    cnc.removeItem(QStringLiteral("motion-overspeed-g0"));
    writeOverride(QStringLiteral("cnc-gvariable-7079"), g0Value, g0Min, g0Max, g0Step);
    cnc.setMotionOverspeed(g1Value->value());
    cnc.setMotionOverspeedG0(g0Value->value());

    double angle = 0;
    if (typedNumber(breakAngle, angle)) {
        // Negative angles count as 0. The item keeps degrees, as the operator typed them, while
        // the core field takes radians: 90 is stored as 90 and becomes about 1.5708 in the field.
        angle = std::max(0.0, angle);
        cnc.exact_stop_angle = angle * M_PI / 180.0;
        if (KXmlItem *item = cnc.addItem(QStringLiteral("exact-angle-stop"), angle)) {
            QMutexLocker lock(cnc.registry().documentLock());
            item->setAttribute(QStringLiteral("max"), QStringLiteral("270"));
            item->setValue(angle);
        }
    }

    double length = 0;
    if (typedNumber(arcRecoveryLength, length)) {
        length = std::max(0.0, length);
        KXmlItem *item = cnc.addItem(QStringLiteral("cnc-max-length-arc-recovering"), length);
        cnc.arc_recovering_max_length = float(length);
        double arcTolerance = 0;
        // The tolerance is an attribute of the length item, so it is saved only when the length
        // was readable and the item exists. An unreadable tolerance keeps both the old attribute
        // and the live value.
        if (item && typedNumber(arcRecoveryTolerance, arcTolerance)) {
            {
                QMutexLocker lock(cnc.registry().documentLock());
                item->setAttribute(QStringLiteral("tolerance"), sixDecimals(arcTolerance));
            }
            cnc.arc_recovering_tolerance = float(arcTolerance);
        }
    }

    writeRows();
    cnc.removeItem(QStringLiteral("Motion settings"));
}

// Fits the overspeed boxes to the board whose model text appears in the board name; the first
// matching group wins. A name that matches none leaves the ranges as they are. setRange also moves
// a value that falls outside: on a QX015 a minimum of 0 becomes 5.
void K2TabMotion::adjustOverspeedRange()
{
    if (!built || !m_core)
        return;
    const QString board = m_core->boardName();
    const auto has = [&board](std::initializer_list<const char *> models) {
        for (const char *model : models)
            if (board.contains(QLatin1String(model)))
                return true;
        return false;
    };
    const auto limits = [this](int minLow, int minHigh, int maxLow, int maxHigh) {
        for (QSpinBox *box : {g0Min, g1Min})
            box->setRange(minLow, minHigh);
        for (QSpinBox *box : {g0Max, g1Max})
            box->setRange(maxLow, maxHigh);
    };
    if (has({"QX001", "QX003"})) {
        limits(0, 100, 100, 125);
    } else if (has({"QX006", "QX007", "QX008", "QX010"})) {
        // The same ceiling goes to the max boxes and the value boxes. Without the 2x overspeed a
        // value of 150 is cut to 125; with it 150 stays and up to 220 can be entered.
        const int highest = m_core->overspeed2x() ? 220 : 125;
        limits(0, 100, 100, highest);
        for (QSpinBox *box : {g0Value, g1Value})
            box->setRange(0, highest);
    } else if (has({"QX015"})) {
        limits(5, 100, 100, 250);
    }
}
