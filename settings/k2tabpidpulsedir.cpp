/*
 * Moves the closed-loop settings of the pulse-direction motors between the controls in rows, the
 * profile items and the core object's servo_pids records. The first show builds and loads the
 * page; later shows only refresh which rows can be used, so edits not accepted stay in the
 * controls. Accepting writes the items, copies the controls to the records and then has the
 * parameters sent.
 */
#include <settings/k2tabpidpulsedir.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace
{

ZelCNC *pulseDirCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2TabPidPulseDir::K2TabPidPulseDir(QWidget *parent) : KScrolledPage(parent) {}

K2TabPidPulseDir::~K2TabPidPulseDir()
{
    delete enableGroup;
}

void K2TabPidPulseDir::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

void K2TabPidPulseDir::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        built = true;
        // init returns at once unless built is set, so the flag has to come first.
        init();
    }
    if (ZelCNC *cnc = pulseDirCore())
        rows.enableLoops(cnc->servoChannels());
}

void K2TabPidPulseDir::build()
{
    auto *column = new QVBoxLayout(page);
    grid = new QGridLayout;
    column->addLayout(grid, 1);
    column->addStretch();
    rows.build(grid, "K2TabPidPulseDir");
    enableGroup = new QButtonGroup;
    enableGroup->setExclusive(false);
    for (int i = 0; i < KPidRows::Motors; ++i)
        enableGroup->addButton(rows.rows[size_t(i)].enable, i);
    // buttonClicked follows a user's click but not setChecked, so setting a box from code switches
    // nothing on the board.
    connect(enableGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &K2TabPidPulseDir::enableClicked);
}

void K2TabPidPulseDir::init()
{
    ZelCNC *cnc = pulseDirCore();
    if (!cnc || !built)
        return;
    for (int i = 0; i < KPidRows::Motors; ++i) {
        if (const KXmlItem *item = cnc->getItem(rows.itemName(i)))
            rows.load(i, *item);
    }
    updatePidData();
}

void K2TabPidPulseDir::updatePidData()
{
    ZelCNC *cnc = pulseDirCore();
    if (!cnc || !built)
        return;
    // The records keep these loops at the fixed offset Motors; only the loop number sent in
    // enableClicked depends on the firmware.
    for (int i = 0; i < KPidRows::Motors; ++i)
        rows.toRecord(i, cnc->servo_pids[size_t(KPidRows::Motors + i)]);
}

void K2TabPidPulseDir::accept()
{
    ZelCNC *cnc = pulseDirCore();
    if (!cnc || !built || !isVisible())
        return;
    for (int i = 0; i < KPidRows::Motors; ++i) {
        if (KXmlItem *item = cnc->addItem(rows.itemName(i), QStringLiteral("+")))
            rows.store(i, *item);
    }
    updatePidData();
    cnc->sendQX5PidData();
}

void K2TabPidPulseDir::enableClicked(int n)
{
    ZelCNC *cnc = pulseDirCore();
    // The board numbers the pulse-direction loops after its analogue ones: six of each below
    // firmware 17, eight from it on. Asking for loop N + n keeps the click on the motor shown;
    // a motor the firmware has no loop for sends nothing.
    if (!cnc || n < 0 || n >= KPidRows::Motors)
        return;
    const int loops = cnc->servoChannels();
    if (n >= loops)
        return;
    // With six loops motor 2 is sent as loop 8, with eight as loop 10.
    cnc->sendQX5PidEnableN(unsigned(loops + n), rows.rows[size_t(n)].enable->isChecked() ? 1 : 0);
}
