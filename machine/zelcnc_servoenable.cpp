// Servo enable of QX5-class boards: the position loops of the motor channels, the servo-on
// output and the soft-PLC servo handlers switched on and off as one operation, and the
// supervision that turns a loop the board reports as faulted into its motor's sensor error.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <QDebug>

static const int SlotCodeStep = 16;
static const int LastBoardOutput = 63;
// Requests closer than this to the last accepted one are ignored (ms).
static const qint64 ServoOnSpacingMs = 9;
// The motor's servo sensor error is 33 plus the motor of the channel.
static const unsigned ServoSensorError = 33;
static const char HandlerServoOn[] = "__HANDLER_SERVO_ON";
static const char HandlerServoOff[] = "__HANDLER_SERVO_OFF";

static bool boardOutput(int output)
{
    return output >= 0 && output <= LastBoardOutput;
}

void ZelCNC::clearServoControlWords(bool log)
{
    const int codes = 2 * servoChannels();
    for (int k = 0; k < codes; ++k) {
        const unsigned short code = static_cast<unsigned short>(FirstSlotCode + SlotCodeStep * k);
        sendExtVariable(code, 0);
        if (log)
            qDebug() << "SERVO-OFF:" << code;
    }
}

void ZelCNC::slotServoON()
{
    if (servoEnableClock.elapsed() <= ServoOnSpacingMs)
        return;
    servoEnableClock.restart();

    // Every enabled slot's error variable is read; the first nonzero one sets the flag.
    bool error = false;
    for (int j = 0; j < 8; ++j) {
        if (servo_pids[size_t(j)].pid_enabled) {
            const int value = getIVariable(LoopErrorSlot0 + j);
            error = error || value != 0;
            qDebug() << "SERVO-ERR??   0:::" << j << value << "err>>" << error;
        }
        if (servo_pids[size_t(8 + j)].pid_enabled) {
            const int value = getIVariable(LoopErrorSlot1 + j);
            error = error || value != 0;
            qDebug() << "SERVO-ERR??   1:::" << j << value << "err>>" << error;
        }
    }
    // A faulted loop is armed again even while the servos are on.
    if (error)
        qDebug() << "Clear Servo-on-state";
    else if (servoState == 1)
        return;

    servoState = 1;
    clearServoControlWords(false);
    sendQX5PidData();
    if (boardOutput(servo_on_output))
        sendExtVariable(OutputOn, servo_on_output);
    startSoftPLC(QLatin1String(HandlerServoOn));
}

void ZelCNC::slotServoOFF()
{
    if (servoState == 0)
        return;
    servoState = 0;
    if (boardOutput(servo_on_output))
        sendExtVariable(OutputOff, servo_on_output);
    clearServoControlWords(false);
    startSoftPLC(QLatin1String(HandlerServoOff));
}

void ZelCNC::slotServoPidOFF()
{
    qDebug() << "void ZelCNC::slotServoPidOFF()" << servoState;
    servoState = 0;
    clearServoControlWords(true);
}

void ZelCNC::checkServoPidError()
{
    if (notConfigured())
        return;
    const QString board = boardName();
    int supervised = 0;
    if (board.startsWith(QLatin1String("000QX015")))
        supervised = 8;
    else if (board.startsWith(QLatin1String("000QX010")) ||
             board.startsWith(QLatin1String("000QX007")))
        supervised = 6;
    else
        return;

    for (int j = 0; j < 8; ++j) {
        int value = 0;
        if (servo_pids[size_t(j)].pid_enabled)
            value = getIVariable(LoopErrorSlot0 + j);
        else if (servo_pids[size_t(8 + j)].pid_enabled)
            value = getIVariable(LoopErrorSlot1 + j);
        const unsigned code = ServoSensorError + (motor_matrix[size_t(j)] & 0x0F);
        if (value != 0 && servoState == 1 && j < supervised)
            setSenError(code);
        else
            clearSenError(code);
    }
}
