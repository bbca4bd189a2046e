/*
 * Sets up and drives servo motors over Modbus through device variables of the core object. The
 * first show builds the widgets, loads the profile item and only then connects the spin boxes,
 * whose changes go at once to every selected drive; the move buttons take the same path through
 * writeDrives. A timer started there asks the selected drives for speed and torque on each tick
 * and shows what the device records hold by then. accept stores the settings in the profile item
 * and sends nothing.
 */
#include <settings/k2tabmodbusservo.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/device_var_array_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

namespace
{

const char *const ServoItem = "servo-modbus-configuration";
// The register number that asks the board to read the register given as the value once.
constexpr int ServoReadRequest = 0xFFFF;

ZelCNC *servoCore()
{
    // Gives null both when there is no core object and when it is of another class, so every
    // caller checks the result.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The label has no parent yet; adding it to the page's grid gives it one, and with that an owner.
SLabel *servoCaption(const QString &text, bool bold = false)
{
    auto *label = new SLabel(text);
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
    }
    return label;
}

QSpinBox *servoSpinBox(int minimum, int maximum)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    return box;
}

QPushButton *servoButton(const QString &text, int width)
{
    auto *button = new QPushButton(text);
    button->setFixedWidth(width);
    return button;
}

} // namespace

K2TabModbusServo::K2TabModbusServo(QWidget *parent) : KScrolledPage(parent)
{
    messages = new KScreenMessages(this);
}

// Null while drive k has not been matched to a device, which driveDevices marks with a negative
// number. timerEvent makes the match and relies on this null to know that it is still due.
device_var_array_t *K2TabModbusServo::driveRecord(int k) const
{
    ZelCNC *cnc = servoCore();
    if (!cnc || k < 0 || k >= Drives || driveDevices[size_t(k)] < 0)
        return nullptr;
    return findDeviceRecord(cnc->deviceVariables, driveDevices[size_t(k)]);
}

// Building and loading happen once. Later shows return early, so edits that were not accepted are
// still in the widgets when the page comes back.
void K2TabModbusServo::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    build();
    // Needs built, which build sets. checkEnabled follows as a call of its own because toggled is
    // not emitted when loading leaves the box unchanged.
    init();
    checkEnabled();
    // Only now, so that loading the spin boxes sends nothing to the drives.
    connect(speed, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &K2TabModbusServo::changeSpeed);
    connect(torque, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &K2TabModbusServo::changeTorque);
    connect(length, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &K2TabModbusServo::changeLength);
    // The timer keeps running while the page is hidden; timerEvent does nothing then.
    startTimer(PollPeriodMs, Qt::CoarseTimer);
}

void K2TabModbusServo::build()
{
    built = true;
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    grid->addWidget(servoCaption(tr("Enable modbus servos"), true), 0, 0, left);
    enabled = new QCheckBox;
    grid->addWidget(enabled, 0, 1, left);

    captions << servoCaption(tr("RS485/Modbus speed")) << servoCaption(tr("Number of servo drives"))
             << servoCaption(tr("Motor torque")) << servoCaption(tr("Motor speed"))
             << servoCaption(tr("Length to move"));
    // Caption i belongs to grid row i + 1, so the order of the list above must match the rows of
    // the inputs below.
    for (int row = 1; row <= 5; ++row)
        grid->addWidget(captions.at(row - 1), row, 0, left);

    busSpeed = new KomboBox;
    busSpeed->addItems(
        {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200"});
    grid->addWidget(busSpeed, 1, 1, left);
    drives = new KomboBox;
    // The list index is one less than the number shown: three drives are index 2. The profile
    // stores the index, and the loops over the drives run up to and including it.
    for (int k = 1; k <= Drives; ++k)
        drives->addItem(QString::number(k));
    grid->addWidget(drives, 2, 1, left);

    torque = servoSpinBox(100, 8000);
    speed = servoSpinBox(0, 10000);
    length = servoSpinBox(0, 60000);
    grid->addWidget(torque, 3, 1, left);
    grid->addWidget(speed, 4, 1, left);
    grid->addWidget(length, 5, 1, left);
    for (int k = 0; k < Drives; ++k) {
        torqueLabels[size_t(k)] = new SLabel;
        speedLabels[size_t(k)] = new SLabel;
        lengthLabels[size_t(k)] = new SLabel;
        grid->addWidget(torqueLabels[size_t(k)], 3, 2 + k, left);
        grid->addWidget(speedLabels[size_t(k)], 4, 2 + k, left);
        grid->addWidget(lengthLabels[size_t(k)], 5, 2 + k, left);
    }

    clock = new KSvgDisplay(nullptr, nullptr);
    clock->setRange(0, 11, true);
    clock->load(QStringLiteral("clock"), QStringLiteral("glukala*"));
    clock->setFixedSize(20, 20);
    grid->addWidget(clock, 6, 2, left);

    upButton = servoButton(tr("Up"), 100);
    upToButton = servoButton(tr("Up to"), 100);
    stopButton = servoButton(tr("Stop"), 200);
    downButton = servoButton(tr("Down"), 100);
    downToButton = servoButton(tr("Down to"), 100);
    grid->addWidget(upButton, 7, 0, right);
    grid->addWidget(upToButton, 7, 1, left);
    grid->addWidget(stopButton, 8, 0, 1, 2, right);
    grid->addWidget(downButton, 9, 0, right);
    grid->addWidget(downToButton, 9, 1, left);

    connect(enabled, &QCheckBox::toggled, this, &K2TabModbusServo::checkEnabled);
    // The moves are tied to pressed, so a command goes out as the button goes down. Releasing it
    // sends nothing; a movement is ended by the stop button.
    connect(upButton, &QPushButton::pressed, this, &K2TabModbusServo::moveUp);
    connect(downButton, &QPushButton::pressed, this, &K2TabModbusServo::moveDown);
    connect(upToButton, &QPushButton::pressed, this, &K2TabModbusServo::moveToUp);
    connect(downToButton, &QPushButton::pressed, this, &K2TabModbusServo::moveToDown);
    connect(stopButton, &QPushButton::pressed, this, &K2TabModbusServo::moveStop);

    grid->setRowStretch(10, 1);
    grid->setColumnStretch(2, 1);
}

void K2TabModbusServo::init()
{
    ZelCNC *cnc = servoCore();
    if (!cnc || !built)
        return;
    KXmlItem *item = cnc->getItem(QLatin1String(ServoItem));
    if (!item)
        return;
    // One variable serves all the reads, so each value is used only when its own readInt
    // succeeded; a missing or unreadable attribute leaves its widget alone.
    int x = 0;
    if (KSettingsText::readInt(item->attribute(QStringLiteral("speed")), x))
        speed->setValue(x);
    if (KSettingsText::readInt(item->attribute(QStringLiteral("torque")), x))
        torque->setValue(x);
    // An index past a list leaves that list with no selection.
    if (KSettingsText::readInt(item->attribute(QStringLiteral("rs485-speed")), x))
        busSpeed->setCurrentIndex(x);
    if (KSettingsText::readInt(item->attribute(QStringLiteral("nservos")), x))
        drives->setCurrentIndex(x);
    enabled->setChecked(KSettingsText::isYes(item->attribute(QStringLiteral("enabled"))));
    // Writes back the index the list really took, so that the item agrees with the page: an index
    // past the list is replaced by -1.
    item->setAttribute(QStringLiteral("nservos"), drives->currentIndex());
}

void K2TabModbusServo::accept()
{
    ZelCNC *cnc = servoCore();
    if (!cnc || !built || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ServoItem), 0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("speed"), speed->value());
    // The list index is stored, not the rate: 9600 is saved as 3. Inserting a rate before others
    // would change the meaning of saved profiles. The length is not stored at all.
    item->setAttribute(QStringLiteral("rs485-speed"), busSpeed->currentIndex());
    item->setAttribute(QStringLiteral("torque"), torque->value());
    item->setAttribute(QStringLiteral("enabled"), KSettingsText::yesNo(enabled->isChecked()));
    item->setAttribute(QStringLiteral("nservos"), drives->currentIndex());
}

void K2TabModbusServo::checkEnabled()
{
    if (!built)
        return;
    const bool on = enabled->isChecked();
    busSpeed->setEnabled(on);
    drives->setEnabled(on);
    speed->setEnabled(on);
    torque->setEnabled(on);
    for (SLabel *label : captions)
        label->setEnabled(on);
}

// Sends one register value to each selected drive, at device numbers counted up from FirstDrive.
// With index 2 selected, k runs over 0, 1 and 2.
void K2TabModbusServo::writeDrives(int number, int value)
{
    ZelCNC *cnc = servoCore();
    if (!cnc || !built)
        return;
    // The number of drives is read before each one: -1 (no selection) addresses none.
    for (int k = 0; k <= drives->currentIndex() && k < Drives; ++k)
        cnc->setZelDevVar(FirstDrive + k, number, value);
}

// Runs for every change of the box, not just the final one: typing 1500 into the emptied field
// sends 1, 15, 150 and then 1500, as each is within the range.
void K2TabModbusServo::changeSpeed(int v)
{
    writeDrives(SpeedRegister, v);
}

void K2TabModbusServo::changeTorque(int v)
{
    writeDrives(TorqueRegister, v);
}

void K2TabModbusServo::changeLength(int v)
{
    writeDrives(LengthRegister, v);
}

void K2TabModbusServo::sendMove(int dir)
{
    if (!built)
        return;
    // Drives the operator has not enabled must not start moving; a stop always goes out.
    if (dir != 0 && !enabled->isChecked()) {
        kmessage(tr("Modbus servos are not enabled: the move was not sent."), 1);
        return;
    }
    // The sign gives the direction, positive for up; size 1 is the plain move, size 2 the "to"
    // move, and 0 stops.
    writeDrives(MoveRegister, dir);
}

void K2TabModbusServo::move(int dir)
{
    sendMove(dir);
}

void K2TabModbusServo::moveUp()
{
    sendMove(1);
}

void K2TabModbusServo::moveDown()
{
    sendMove(-1);
}

void K2TabModbusServo::moveToUp()
{
    sendMove(2);
}

void K2TabModbusServo::moveToDown()
{
    sendMove(-2);
}

void K2TabModbusServo::moveStop()
{
    sendMove(0);
}

// Requests and display overlap: the values shown are those the records already hold, not the
// answers to the requests just made.
void K2TabModbusServo::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    ZelCNC *cnc = servoCore();
    if (!cnc || !built || !isVisible())
        return;
    for (int k = 0; k <= drives->currentIndex() && k < Drives; ++k) {
        cnc->setZelDevVar(FirstDrive + k, ServoReadRequest, SpeedRegister);
        cnc->setZelDevVar(FirstDrive + k, ServoReadRequest, TorqueRegister);
    }
    int s = 0;
    // Goes through all drive slots, not only the selected ones, and ends at the first without a
    // record. Three answering drives are thus matched on ticks 1, 2 and 3 and all shown from tick
    // 4; a drive without a record also holds back those after it.
    for (int k = 0; k < Drives; ++k) {
        const device_var_array_t *record = driveRecord(k);
        if (!record) {
            // One slot a tick; its values show from the next tick on.
            if (findDeviceRecord(cnc->deviceVariables, FirstDrive + k))
                driveDevices[size_t(k)] = FirstDrive + k;
            return;
        }
        for (const device_var_t &variable : record->variables) {
            const QString text = QString::number(variable.value, 'g', 6);
            if (variable.number == SpeedRegister)
                speedLabels[size_t(k)]->setText(text);
            else if (variable.number == TorqueRegister)
                torqueLabels[size_t(k)]->setText(text);
        }
        // Two registers are requested per tick, hence the half: update counts of 6 and 5 give 3 +
        // 2 = 5.
        s += record->updates / 2;
        // Set inside the loop so that the clock still moves when a later drive has no record and
        // the function returns early.
        clock->setValue(s);
    }
}
