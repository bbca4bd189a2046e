#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <array>

class KScreenMessages;
class KSvgDisplay;
class KomboBox;
class QCheckBox;
class QPushButton;
class QSpinBox;
class SLabel;
struct device_var_array_t;

// K2TabModbusServo: the settings page "Modbus servo": the settings and test panel of up to
// eight servo drives on the board's RS485/Modbus line, drive k (1 to 8) the slave device 47 + k.
// It stores the bus speed, the number of drives, the motor speed and torque and the enable
// flag in "servo-modbus-configuration"; every change of the speed, torque or length to move is
// sent to the configured drives at once (registers 2321, 2322, 2324), five buttons send move
// commands (register 2320), and every 750 ms while shown the drives are asked for their speed
// and torque, which the page shows with a clock of the values received.
//
// The controls and the timer are made on the first show and loaded once. The moves are sent
// only while "Enable modbus servos" is checked; "Stop" always is. accept (only while shown)
// writes the item and sends nothing. GUI thread.
class K2TabModbusServo : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Modbus servo";
    static constexpr int Drives = 8;
    // Drive k + 1 is this device plus k.
    static constexpr int FirstDrive = 48;
    static constexpr int MoveRegister = 2320;
    static constexpr int SpeedRegister = 2321;
    static constexpr int TorqueRegister = 2322;
    static constexpr int LengthRegister = 2324;
    static constexpr int PollPeriodMs = 750;

    explicit K2TabModbusServo(QWidget *parent = nullptr);

    // Loads "servo-modbus-configuration" into the controls and writes the number of drives
    // shown back into its "nservos".
    void init();
    void accept() override;

    // The record of drive slot k's reported values in the core object's list, found by the
    // device number the page keeps for the slot; null while none is known.
    device_var_array_t *driveRecord(int k) const;
    // The device number of each slot's record once found; -1 before.
    std::array<int, Drives> driveDevices{{-1, -1, -1, -1, -1, -1, -1, -1}};

    // The operator's errors (a refused move) over the page while it shows: the settings screen
    // shows no message log beside its pages.
    KScreenMessages *messages = nullptr;
    // The controls, null until the first show.
    KSvgDisplay *clock = nullptr;
    QPushButton *upButton = nullptr;
    QPushButton *downButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *upToButton = nullptr;
    QPushButton *downToButton = nullptr;
    QSpinBox *speed = nullptr;
    QSpinBox *torque = nullptr;
    QSpinBox *length = nullptr;
    // The captions of the rows the enable box switches: bus speed to length to move.
    QList<SLabel *> captions;
    QCheckBox *enabled = nullptr;
    KomboBox *drives = nullptr;
    KomboBox *busSpeed = nullptr;
    // Per drive: the speed and torque last read back; the length labels stay empty.
    std::array<SLabel *, Drives> speedLabels{};
    std::array<SLabel *, Drives> torqueLabels{};
    std::array<SLabel *, Drives> lengthLabels{};

public slots:
    void checkEnabled();
    void changeSpeed(int speed);
    void changeTorque(int torque);
    void changeLength(int length);
    // A move command to every configured drive: 1 up, -1 down, 2 up to, -2 down to, 0 stop.
    void move(int dir);
    void moveUp();
    void moveDown();
    void moveToUp();
    void moveToDown();
    void moveStop();

protected:
    void showEvent(QShowEvent *event) override;
    // The poll (any timer event of the page is a tick): while shown, read requests for the
    // speed and torque of each configured drive, then the values of the slots whose record is
    // known, up to the first slot without one, which is looked for.
    void timerEvent(QTimerEvent *event) override;

private:
    void build();
    // Writes `value` into `number` of every configured drive, in drive order.
    void writeDrives(int number, int value);
    // A move command, unless the drives are not enabled (then a message).
    void sendMove(int dir);
};
