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

void printRimLaser(const rim_laser_control_t &rim)
{
    qDebug() << "speed" << rim.speed << "scan" << rim.scan << "repeat" << rim.repeat << "power"
             << rim.power << "frequency" << rim.frequency;
    qDebug() << "fonts" << rim.font11 << rim.font12 << rim.font13 << "font size" << rim.font_size;
    qDebug() << "direction" << rim.direction << "fill" << rim.fill << "outline" << rim.outline
             << "text" << rim.test_text;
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
    qDebug() << "ZelCNC::rimLaserTest1Print()";
    printRimLaser(rim_laser_control);
}

void ZelCNC::rimLaserTest2Print()
{
    qDebug() << "ZelCNC::rimLaserTest2Print()";
    printRimLaser(rim_laser_control);
}

double ZelCNC::markingSpeed() const
{
    // The parse asks on the job's thread; the conversion reads the variable store only.
    auto *self = const_cast<ZelCNC *>(this);
    const double speed = self->getFVariable(GVarMarkingSpeed);
    return speed < 1e-6 ? self->feedSpeed(0) : self->convertSpeed(0, speed);
}
