// The laser marker link: the marking state on output 14 and extended variable 517, the marker's
// errors, the messages the controller selects and the marking speed of a parse.
#include <core/kmessage.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <nc/rim_laser_message_t.h>

#include <QDebug>

namespace
{

constexpr unsigned short MarkingState = 517;
constexpr int MarkingOn = 1000;
constexpr int MarkerOutput = 14;
constexpr int MarkerErrorStop = 44;
constexpr int GVarMarkingSpeed = 7060;

// One debug line: the slot's name, then speed, power, frequency, font size, the three fonts,
// direction and fill, the test text where the second test prints it, and outline.
void printRimLaser(const char *slot, const rim_laser_control_t &rim, bool withText)
{
    QDebug line = qDebug();
    line << slot << rim.speed << rim.power << rim.frequency << rim.font_size << rim.font11
         << rim.font12 << rim.font13 << rim.direction << rim.fill;
    if (withText)
        line << rim.test_text;
    line << rim.outline;
}

} // namespace

void ZelCNC::laserMarkingStarted()
{
    qDebug() << "ZelCNC::laserMarkingStarted()";
    sendExtVariable(MarkingState, MarkingOn);
    sendExtVariable(OutputOn, MarkerOutput);
}

void ZelCNC::laserMarkingReady()
{
    qDebug() << "ZelCNC::laserMarkingReady()";
    sendExtVariable(MarkingState, 0);
    sendExtVariable(OutputOff, MarkerOutput);
}

void ZelCNC::laserMarkingError(int code)
{
    qDebug() << "ZelCNC::laserMarkingError(code)" << code;
    kmessage(tr("Laser Marker Error"), 1);
    stopProgram(MarkerErrorStop);
}

void ZelCNC::sendRimMessage(int status, int id)
{
    qDebug() << "ZelCNC::sendRimMessage(int addr)" << id;
    if (status != 0)
        return;
    if (id >= 0 && id < RimLaserMessages.size())
        return;
    qDebug() << "ZelCNC::sendRimMessage()//Wrong Message ID:" << id;
}

void ZelCNC::laserMarkingTest()
{
    qDebug() << "ASN:::LASER";
}

void ZelCNC::rimLaserTest1Print()
{
    printRimLaser("ZelCNC::rimLaserTest1Print()", rim_laser_control, false);
}

void ZelCNC::rimLaserTest2Print()
{
    printRimLaser("ZelCNC::rimLaserTest2Print()", rim_laser_control, true);
}

double ZelCNC::markingSpeed() const
{
    // The parse asks on the job's thread; the conversion reads the variable store only.
    auto *self = const_cast<ZelCNC *>(this);
    const double speed = self->getFVariable(GVarMarkingSpeed);
    return speed < 1e-6 ? self->feedSpeed(0) : self->convertSpeed(0, speed);
}
