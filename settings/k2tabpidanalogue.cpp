/*
 * Edits the analogue position loops and moves their parameters between the controls, the profile
 * items and the core object's records. The first show runs build and then init, which loads the
 * items and fills the records; accept writes both before sending. Enable clicks and offset changes
 * go out without waiting for accept. A timer copies gain readings into the labels, from which
 * applyKp fills K. The motor number is the common index of rows, button ids and records.
 */
#include <settings/k2tabpidanalogue.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/qx5scope.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace
{

// Mid-scale of the 12-bit DAC: no drive command.
constexpr int DacMidScale = 2047;

ZelCNC *analogueCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2TabPidAnalogue::K2TabPidAnalogue(QWidget *parent) : KScrolledPage(parent) {}

K2TabPidAnalogue::~K2TabPidAnalogue()
{
    // The groups only refer to their buttons, so no control is deleted here. Both are null if the
    // page was never shown, and delete then does nothing.
    delete enableGroup;
    delete takeGroup;
}

void K2TabPidAnalogue::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

void K2TabPidAnalogue::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        // built stays false during build and must be true before init, which otherwise returns at
        // once.
        build();
        built = true;
        init();
    }
    if (ZelCNC *cnc = analogueCore())
        rows.enableLoops(cnc->servoChannels());
    updateTuning();
    refresh->start(RefreshMs);
}

void K2TabPidAnalogue::hideEvent(QHideEvent *event)
{
    KScrolledPage::hideEvent(event);
    if (refresh)
        refresh->stop();
}

void K2TabPidAnalogue::build()
{
    auto *column = new QVBoxLayout(page);
    grid = new QGridLayout;
    column->addLayout(grid);
    rows.build(grid, "K2TabPidAnalogue");

    // Several loops may be enabled together; an exclusive group would clear one motor's box when
    // another is ticked.
    enableGroup = new QButtonGroup;
    enableGroup->setExclusive(false);
    takeGroup = new QButtonGroup;
    ZelCNC *cnc = analogueCore();
    for (int i = 0; i < KPidRows::Motors; ++i) {
        KPidRows::Row &row = rows.rows[size_t(i)];
        // A motor without an item shows the offset the core object holds, so neither a save
        // nor a later offset change of another motor drives this one off its zero.
        row.dacOffset->setValue(cnc ? cnc->dac_offset[size_t(i)] : DacMidScale);
        // Connected after setValue above, so the starting value triggers no slot.
        connect(row.dacOffset, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &K2TabPidAnalogue::updateDacOffset);
        enableGroup->addButton(row.enable, i);
        takeGroup->addButton(row.take, i);
    }
    refresh = new QTimer(this);
    connect(refresh, &QTimer::timeout, this, &K2TabPidAnalogue::updateTuning);
    // buttonClicked comes from clicks and not from setChecked, so a box set by code switches no
    // loop.
    connect(enableGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &K2TabPidAnalogue::enableClicked);
    scope = new QX5Scope(page);
    column->addWidget(scope, 1);
    // Built while the page is being shown: on view at once, not at the next turn of the loop.
    scope->show();
    connect(takeGroup, QOverload<int>::of(&QButtonGroup::buttonPressed), this,
            &K2TabPidAnalogue::applyKp);
}

void K2TabPidAnalogue::init()
{
    ZelCNC *cnc = analogueCore();
    if (!cnc || !built)
        return;
    // Loading is not an operator's change: no offset is sent for it.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (const KPidRows::Row &row : rows.rows)
        quiet.push_back(std::make_unique<QSignalBlocker>(row.dacOffset));
    for (int i = 0; i < KPidRows::Motors; ++i) {
        const KXmlItem *item = cnc->getItem(rows.itemName(i));
        if (!item)
            continue;
        rows.load(i, *item);
        int offset = 0;
        if (!KSettingsText::readInt(item->attribute(QStringLiteral("dac-offset")), offset))
            offset = DacMidScale;
        QSpinBox *box = rows.rows[size_t(i)].dacOffset;
        // The box limits the offset to its range, and the record takes the box's value, not the
        // item's. With the two equal, updateDacOffset finds nothing to send for this motor when
        // another one changes.
        box->setValue(offset);
        cnc->dac_offset[size_t(i)] = qint16(box->value());
    }
    quiet.clear();
    updatePidData();
}

void K2TabPidAnalogue::updatePidData()
{
    ZelCNC *cnc = analogueCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < KPidRows::Motors; ++i)
        rows.toRecord(i, cnc->servo_pids[size_t(i)]);
}

void K2TabPidAnalogue::accept()
{
    ZelCNC *cnc = analogueCore();
    if (!cnc || !built || !isVisible())
        return;
    scope->accept();
    for (int i = 0; i < KPidRows::Motors; ++i) {
        if (KXmlItem *item = cnc->addItem(rows.itemName(i), QStringLiteral("+")))
            rows.store(i, *item);
        cnc->dac_offset[size_t(i)] = qint16(rows.rows[size_t(i)].dacOffset->value());
    }
    // sendQX5PidData is given no values, so the records have to hold those of the controls before
    // the call.
    updatePidData();
    cnc->sendQX5PidData();
}

void K2TabPidAnalogue::updateTuning()
{
    ZelCNC *cnc = analogueCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < KPidRows::Motors; ++i) {
        const qint64 gain = cnc->pidReadings[size_t(i)];
        // A gain of 0 is no reading: the label keeps the last one.
        if (gain != 0)
            rows.rows[size_t(i)].tuning->setText(QString::number(gain));
    }
}

// Fills the edit K, not Kp, from the motor's label. The id is the motor number given in build; an
// empty label, with no reading yet, leaves K as it is.
void K2TabPidAnalogue::applyKp(int id)
{
    if (id < 0 || id >= KPidRows::Motors || !built)
        return;
    const KPidRows::Row &row = rows.rows[size_t(id)];
    if (!row.tuning->text().isEmpty())
        row.k->setText(row.tuning->text());
}

// With six servo channels, 5 is the last number sent and 6 is dropped.
void K2TabPidAnalogue::enableClicked(int n)
{
    ZelCNC *cnc = analogueCore();
    // Below firmware 17 a number from 6 on would be another motor's pulse-direction loop.
    if (!cnc || n < 0 || n >= KPidRows::Motors || n >= cnc->servoChannels())
        return;
    cnc->sendQX5PidEnableN(unsigned(n), rows.rows[size_t(n)].enable->isChecked() ? 1 : 0);
}

// The slot does not take the box that changed, so each motor is compared with its record and only
// a difference is sent. If motor 3 goes from 2047 to 2100 and the rest match, only index 3 is
// sent.
void K2TabPidAnalogue::updateDacOffset()
{
    ZelCNC *cnc = analogueCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < KPidRows::Motors; ++i) {
        const int value = rows.rows[size_t(i)].dacOffset->value();
        if (value != cnc->dac_offset[size_t(i)]) {
            // Stored before the send, which is given only the motor's index; the next change of
            // another motor then finds this one equal and does not send it again.
            cnc->dac_offset[size_t(i)] = qint16(value);
            cnc->sendQX5DacOffsetN(unsigned(i));
        }
    }
}
