/*
 * Connects the EtherCAT page's boxes and tables with state held in the core object and with two
 * profile items. The first show builds the widgets and then loads the configuration item into both
 * the boxes and the core object; accept carries the boxes back the other way. While the page is
 * shown, a timer copies live drive values into the drive table and watches the match flag. The
 * station list and the checkup label are redone only when that flag differs from lastMatch. The
 * expected station list is saved by its own button, apart from accept.
 */
#include <settings/k2tabethercat.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

static const char ConfigItem[] = "cnc-ethercat-cfg";
static const char SlavesItem[] = "cnc-ethercat-slaves";
static constexpr int RowHeight = 30;
static constexpr int EtherCatLabelWidth = 300;
static constexpr int EtherCatTableWidth = 800;
// The master's scope modes: toolpath (two forms) and deviation.
static constexpr int ScopeToolpath = 1;
static constexpr int ScopeDeviation = 5;
static constexpr int ScopeToolpath10 = 10;
static constexpr int ConfigurationCommand = 71;
// The controller cycle the master runs the board at; the overspeed options do not apply then.
// Motor map codes: the low four bits name the axis (9 H, 10 F), bit 4 a reversed direction.
static constexpr int AxisBits = 0x0F;
static constexpr int ReversedBit = 0x10;
static constexpr int AxisH = 9;
static constexpr int AxisF = 10;

// Null when zelcnc is not a ZelCNC. The callers test for this and return without doing anything.
static ZelCNC *ecatCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Lower-case and without padding: 255 gives "0xff".
static QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Sets the text of cell (row, column), making the cell when it is missing.
static void setCell(QTableWidget *table, int row, int column, const QString &text, bool centred)
{
    // Items are reused and an unchanged text is not set again, which spares the table needless
    // updates at the refresh rate. `centred` matters only when the item is made.
    QTableWidgetItem *cell = table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem(text);
        if (centred)
            cell->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, cell);
    } else if (cell->text() != text) {
        cell->setData(Qt::DisplayRole, text);
    }
}

// Counts per unit of a motor map code's axis. Codes the map does not name as an axis, and an
// axis without pulses per unit, show raw counts rather than no number.
static double axisScale(ZelCNC &cnc, int axis)
{
    double scale = 1.0;
    // Codes 9 and 10 read entries 0 and 1 of axes_plus. Codes 11 to 15 match no branch and keep
    // 1.0, and a scale of zero is replaced because the callers divide by the result.
    if (axis <= 8)
        scale = cnc.axisDimension(axis);
    else if (axis == AxisH)
        scale = cnc.axes_plus[0].plus_pulses_per_unit;
    else if (axis == AxisF)
        scale = cnc.axes_plus[1].plus_pulses_per_unit;
    return scale == 0.0 ? 1.0 : scale;
}

// Run by init and accept whenever EtherCAT is on. Switching EtherCAT off on this page does not
// bring the earlier values back.
static void clearSpeedOptions(ZelCNC &cnc)
{
    cnc.xml_cfg.qx7_overspeed_g0 = false;
    cnc.xml_cfg.overspeed_2x = false;
    cnc.interpolation_period = EcatCycle;
}

K2TabEtherCAT::K2TabEtherCAT(QWidget *parent) : SWidget(parent)
{
    connect(&refreshTimer, &QTimer::timeout, this, &K2TabEtherCAT::timerHandler);
}

QString K2TabEtherCAT::signedHex(quint32 id)
{
    // 0xffffffff becomes -1 and is written "-0x1"; 0x80000001 becomes "-0x7fffffff". The negation
    // is done in 64 bits because the positive counterpart of 0x80000000 does not fit a signed
    // 32-bit number.
    const qint32 value = qint32(id);
    if (value < 0)
        return QStringLiteral("-0x") + QString::number(-qint64(value), 16);
    return hex(id);
}

void K2TabEtherCAT::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    refreshTimer.start(RefreshMs);
    if (!built) {
        // Set before the calls below because init returns at once while `built` is false.
        built = true;
        build();
        init();
    }
}

void K2TabEtherCAT::hideEvent(QHideEvent *event)
{
    // A hidden page does no refresh work; the next show starts the timer again.
    refreshTimer.stop();
    SWidget::hideEvent(event);
}

// Creates the widgets and places them in the grid, with stations in row 4 and drives in row 7. It
// must run once only, since a second run would lay new widgets over the old ones.
void K2TabEtherCAT::build()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    auto rowLabel = [&](const QString &text, int row) {
        auto *label = new SLabel(text, page);
        label->setAlignment(left);
        label->setWordWrap(true);
        label->setMinimumWidth(EtherCatLabelWidth);
        grid->addWidget(label, row, 0, left);
    };
    auto box = [&](int row, int column) {
        auto *b = new QCheckBox(page);
        grid->addWidget(b, row, column, left);
        return b;
    };
    rowLabel(tr("EtherCAT Enabled"), 0);
    enableBox = box(0, 1);
    rowLabel(tr("EtherCAT Scope Toolpath"), 1);
    toolpathScopeBox = box(1, 1);
    toolpathScope10Box = box(1, 2);
    rowLabel(tr("EtherCAT Scope Deviation"), 2);
    deviationScopeBox = box(2, 1);
    rowLabel(tr("EtherCAT Slave stations"), 3);
    saveButton = new QPushButton(QStringLiteral("Save EtherCAT slaves list"), page);
    saveButton->setFixedWidth(250);
    grid->addWidget(saveButton, 3, 2, left);
    connect(saveButton, &QPushButton::clicked, this, &K2TabEtherCAT::acceptECAT);

    // Starts without rows; updateSlaveList sets the row count and the height from the reported
    // stations.
    slaveTable = new QTableWidget(0, 4, page);
    slaveTable->setHorizontalHeaderLabels(
        {tr("Position"), tr("Name"), tr("Vendor Id"), tr("Product Code")});
    static const int slaveWidths[] = {80, 450, 100, 140};
    for (int c = 0; c < 4; ++c)
        slaveTable->setColumnWidth(c, slaveWidths[c]);
    slaveTable->verticalHeader()->hide();
    slaveTable->setAutoScroll(false);
    slaveTable->setFixedWidth(EtherCatTableWidth);
    grid->addWidget(slaveTable, 4, 0, 1, 3, left);

    rowLabel(tr("EtherCAT Laser Head"), 5);
    laserHeadBox = box(5, 1);
    rowLabel(tr("EtherCAT configuration checkup"), 6);
    checkupLabel = new QLabel(page);
    QFont bold = checkupLabel->font();
    bold.setWeight(75);
    checkupLabel->setFont(bold);
    checkupLabel->setAlignment(Qt::AlignCenter);
    // Without this the label would not fill its own background, and the green or red set by
    // paintCheckup would not show.
    checkupLabel->setAutoFillBackground(true);
    checkupLabel->setFixedWidth(100);
    grid->addWidget(checkupLabel, 6, 1, 1, 2, left);

    driveTable = new QTableWidget(Drives, 5, page);
    driveTable->setHorizontalHeaderLabels(
        {tr("Motor"), tr("Status Word"), tr("Actual Pos"), tr("Pos Deviation"), tr("Err Code")});
    driveTable->setColumnWidth(0, 100);
    for (int c = 1; c < 5; ++c)
        driveTable->setColumnWidth(c, 150);
    driveTable->verticalHeader()->hide();
    driveTable->setAutoScroll(false);
    driveTable->setFixedWidth(EtherCatTableWidth);
    // The motor names never change, so they are written once here and the refresh touches columns
    // 1 to 4 only.
    for (int d = 0; d < Drives; ++d)
        setCell(driveTable, d, 0, QStringLiteral("M%1").arg(d), true);
    // The height comes from the header and the default row height, so that all the drives fit
    // without scrolling.
    driveTable->setFixedHeight(driveTable->horizontalHeader()->height() +
                               Drives * driveTable->verticalHeader()->defaultSectionSize() + 20);
    grid->addWidget(driveTable, 7, 0, 1, 3, left);

    for (int row : {0, 1, 2, 5, 6})
        grid->setRowMinimumHeight(row, RowHeight);
    // Row 8 and column 5 hold no widgets. They take up the spare room and keep the rest at the top
    // left.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(5, 1);
    // Filled here because the timer refills this table only when the match flag changes, which
    // need not happen while the page is open.
    updateSlaveList();
}

void K2TabEtherCAT::init()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !built)
        return;
    // Without the item the boxes and the core object's settings stay as they are, but the station
    // check below still runs.
    if (const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem))) {
        cnc->ecat_enabled = item->attribute(QStringLiteral("enabled")) == QLatin1String("1");
        enableBox->setChecked(cnc->ecat_enabled);
        if (cnc->ecat_enabled)
            clearSpeedOptions(*cnc);
        cnc->ecat_scope = ZelSettingsReader::decimalAttribute(item, "scope", 0);
        // One stored number drives three boxes, so at most one ends up checked. A value other than
        // 1, 5 or 10 leaves all three clear.
        toolpathScopeBox->setChecked(cnc->ecat_scope == ScopeToolpath);
        deviationScopeBox->setChecked(cnc->ecat_scope == ScopeDeviation);
        toolpathScope10Box->setChecked(cnc->ecat_scope == ScopeToolpath10);
        cnc->ecat_head = item->attribute(QStringLiteral("ecat_head")) == QLatin1String("1");
        laserHeadBox->setChecked(cnc->ecat_head);
        // Raised together with ecat_head both here and in accept.
        cnc->ecat_head_valid = 1;
    }
    // The flag is read after the check so that lastMatch and the label agree with the newest
    // result. An older value would make the next timer tick repeat the work.
    cnc->checkECATSlavesCfg();
    lastMatch = cnc->ecat_slaves_ok;
    paintCheckup();
}

void K2TabEtherCAT::paintCheckup()
{
    checkupLabel->setText(lastMatch ? QStringLiteral("OK") : QStringLiteral("FAILED"));
    QPalette palette = checkupLabel->palette();
    const QColor ground(lastMatch ? QStringLiteral("green") : QStringLiteral("red"));
    palette.setColor(QPalette::All, backgroundRole(), ground);
    palette.setColor(QPalette::All, foregroundRole(), QColor(QStringLiteral("white")));
    checkupLabel->setPalette(palette);
}

void K2TabEtherCAT::accept()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !built || !isVisible())
        return;
    // Taken before the boxes are read, since the command and the scope view below depend on the
    // change from old to new.
    const int oldScope = cnc->ecat_scope;
    // If no item can be had, nothing is changed; the scope then equals oldScope and the method
    // ends without a command.
    if (KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0)) {
        const int enabled = enableBox->isChecked() ? 1 : 0;
        const int head = laserHeadBox->isChecked() ? 1 : 0;
        item->setAttribute(QStringLiteral("enabled"), enabled);
        // The boxes do not exclude each other: the second toolpath form wins, then deviation.
        cnc->ecat_scope = toolpathScope10Box->isChecked()  ? ScopeToolpath10
                          : deviationScopeBox->isChecked() ? ScopeDeviation
                          : toolpathScopeBox->isChecked()  ? ScopeToolpath
                                                           : 0;
        // The scope mode is a setting of this session only: a new start begins without it.
        item->setAttribute(QStringLiteral("scope"), QStringLiteral("0"));
        item->setAttribute(QStringLiteral("ecat_head"), head);
        item->setAttribute(QStringLiteral("slaves"), cnc->ECATSlaveInfo.size());
        cnc->ecat_enabled = enabled;
        // Repeats what init does, so enabling EtherCAT here has the same effect on the speed
        // options as loading an enabled profile.
        if (enabled)
            clearSpeedOptions(*cnc);
        cnc->ecat_head = head;
        cnc->ecat_head_valid = 1;
    }
    // The other settings reach the master with the core object's next configuration push.
    if (cnc->ecat_scope == oldScope)
        return;
    cnc->sendECATCmd(ConfigurationCommand);
    // The view follows the deviation mode alone: 0 to 5 shows it, 5 to 1 hides it, and 1 to 10
    // leaves it as it is. The command goes out in all three cases.
    if (cnc->ecat_scope == ScopeDeviation)
        cnc->showECATScopeView();
    else if (oldScope == ScopeDeviation)
        cnc->hideECATScopeView();
}

void K2TabEtherCAT::timerHandler()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !built)
        return;
    // Drive values are renewed on each tick, before the early return for an unchanged match.
    updateServoList();
    if (cnc->ecat_slaves_ok == lastMatch)
        return;
    cnc->checkECATSlavesCfg();
    updateSlaveList();
    // Stored after the new check, so the label shows that check's result and not the value that
    // triggered it.
    lastMatch = cnc->ecat_slaves_ok;
    paintCheckup();
}

void K2TabEtherCAT::updateServoList()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !driveTable)
        return;
    for (int d = 0; d < Drives; ++d) {
        const int code = cnc->motor_matrix[size_t(d)];
        // Code 0x19 has bit 4 set and 9 in its low bits, so it means axis H reversed. With 1000
        // pulses per unit, a raw position of 5000 is shown as "-5.000". The same sign and scale
        // apply to the deviation.
        const double sign = (code & ReversedBit) ? -1.0 : 1.0;
        const double scale = axisScale(*cnc, code & AxisBits);
        setCell(driveTable, d, 1, hex(cnc->ecat_status_words[size_t(d)]), true);
        setCell(driveTable, d, 2,
                QString::number(cnc->ecat_actual_pos[size_t(d)] * sign / scale, 'f', 3), true);
        setCell(driveTable, d, 3,
                QString::number(cnc->ecat_pos_deviation[size_t(d)] * sign / scale, 'f', 3), true);
        setCell(driveTable, d, 4, hex(cnc->ecat_error_codes[size_t(d)]), true);
    }
}

void K2TabEtherCAT::updateSlaveList()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !slaveTable)
        return;
    // The master reports what it finds on the bus: a list longer than any machine has is
    // shown only as far as the check reads it.
    const int count = qMin(cnc->ECATSlaveInfo.size(), MaxStations);
    // Shrinking deletes the items of the dropped rows. Growing adds rows without items, which
    // setCell then creates.
    slaveTable->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const ecat_slave_info_t &slave = cnc->ECATSlaveInfo.at(i);
        setCell(slaveTable, i, 0, QString::number(slave.position), false);
        setCell(slaveTable, i, 1, slave.name, false);
        setCell(slaveTable, i, 2, hex(slave.vendor_id), false);
        setCell(slaveTable, i, 3, hex(slave.product_code), false);
    }
    // The height follows the row count, so the table grows with the list instead of scrolling
    // inside.
    slaveTable->setFixedHeight(slaveTable->horizontalHeader()->height() +
                               count * slaveTable->verticalHeader()->defaultSectionSize() + 4);
}

// Stores the ids of the stations the core object holds at this moment. The label does not change
// through this alone.
void K2TabEtherCAT::acceptECAT()
{
    ZelCNC *cnc = ecatCore();
    if (!cnc || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(SlavesItem), 0);
    if (!item)
        return;
    QString vendors;
    QString products;
    // The two strings run in step: entry n of each belongs to station n. Each entry ends with ";",
    // the last one too, so ids 1 and 2 give "0x1;0x2;". Position and name are not stored, so the
    // order alone ties an id to its station.
    for (const ecat_slave_info_t &slave : qAsConst(cnc->ECATSlaveInfo)) {
        vendors += signedHex(slave.vendor_id) + QLatin1Char(';');
        products += signedHex(slave.product_code) + QLatin1Char(';');
    }
    item->setAttribute(QStringLiteral("vendor_id"), vendors);
    item->setAttribute(QStringLiteral("product_code"), products);
}
