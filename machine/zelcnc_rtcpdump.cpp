// The RTCP debug dump and the scan-data recording of the core object.
#include <machine/zelcnc.h>

#include <core/kmessage.h>

#include <QDateTime>
#include <QDebug>
#include <QSaveFile>
#include <cmath>

namespace
{

constexpr int DeviceVariableBase = 0xd40000;
// The last number is included, so the low 16 bits run from 0 to 1000.
constexpr int DeviceVariableLast = DeviceVariableBase + 1000;
constexpr int ScanSwitchVariable = 16;
// The board's variable mailbox: number, value low word, value high word.
constexpr int MailboxFirstVariable = 212;
// One bit for each of the three words, which land in variables 212, 213 and 214.
constexpr unsigned MailboxMask = 7;

// Writes `text` as the whole of `path` or leaves what was there; a debug line on failure.
void writeRtcpFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    // The order matters: commit is reached after a complete write, and without it QSaveFile drops
    // its temporary file and leaves the old one in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qDebug() << "ZelCNC::saveRtcpDebug: cannot write" << path << file.errorString();
}

} // namespace

void ZelCNC::saveRtcpDebug()
{
    const double shoulder = rtcp_shoulder_length;
    const double toRadians = M_PI / 180.0;
    QByteArray moves;
    QByteArray offsets;
    for (const rtcp_debug_t &sample : qAsConst(rtcpTraces)) {
        moves += QString::asprintf("G90 G1 X%8.3f  Y%8.3f  Z%8.3f", sample.x, sample.y, sample.z)
                     .toLatin1() +
                 "\r\n";
        const double a = sample.a * toRadians;
        const double b = sample.b * toRadians;
        // Bit 0 of the mask turns the sign of X and bit 1 that of Y, so 3 turns both; Z keeps its
        // sign. The moves above use the samples unturned.
        const double x = (rtcp_sign_mask & 1) ? -sample.x : sample.x;
        const double y = (rtcp_sign_mask & 2) ? -sample.y : sample.y;
        // The offset expected from the tilt alone, to set beside the recorded one. With a shoulder
        // of 100, A=0 and B=30 give dx 50, dy 0 and dz about 13.4; with both angles at 0 all three
        // are 0.
        const double dx = std::sin(b) * shoulder;
        const double dy = std::sin(a) * shoulder * std::cos(b);
        const double dz = (1.0 - std::cos(a) * std::cos(b)) * shoulder;
        offsets += QString::asprintf("A=%8.3f B=%8.3f  X/X1= %8.3f %8.3f  ( %1.5e )  "
                                     "Y/Y1= %8.3f %8.3f ( %1.5e )  Z/Z1= %8.3f %8.3f  ( %1.5e )  ",
                                     sample.a, sample.b, x, dx, x - dx, y, dy, y - dy, sample.z, dz,
                                     sample.z - dz)
                       .toLatin1() +
                   "\r\n";
    }
    writeRtcpFile(QStringLiteral("rtcp-debug.nc"), moves);
    writeRtcpFile(QStringLiteral("rtcp-debug.txt"), offsets);
    // Emptied whether or not the files could be written, so the next dump starts with new samples.
    rtcpTraces.clear();
}

void ZelCNC::addScanData(int a, int b, int c)
{
    if (!scanFile.isOpen())
        return;
    // A scale the drives settings leave at 0 writes the pulses themselves.
    const auto scaled = [this](int pulses, int axis) {
        const double perUnit = axisPulsesPerUnit[size_t(axis)];
        // At 400 pulses per unit, 12800 pulses become 32.00.
        return perUnit > 0.0 && std::isfinite(perUnit) ? pulses / perUnit : double(pulses);
    };
    const double x = scaled(a, 0);
    const double y = scaled(b, 1);
    double z = c * scan_z_ratio;
    // Keeps "nan" or "inf" out of the recorded program.
    if (!std::isfinite(z))
        z = 0.0;
    scanFile.write(QString::asprintf("G01 X%9.2f Y%9.2f Z%9.2f", x, y, z).toLatin1() + "\r\n");
}

void ZelCNC::parseD4data(int n, int value)
{
    if (n < DeviceVariableBase || n > DeviceVariableLast) {
        qDebug() << "ToggleSwitch::cncVarHandler(): Error: Wrong variable number:" << n;
        return;
    }
    if ((n & 0xffff) == ScanSwitchVariable) {
        // Any write to the switch ends the current recording first, so a non-zero value during a
        // scan starts a new file.
        if (scanFile.isOpen())
            scanFile.close();
        if (value != 0) {
            if (scan_filename.isEmpty()) {
                kmessage(tr("Scan Data Filename is empty. Scan aborted."), 1);
                return;
            }
            const QString name =
                scan_filename +
                QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-HHmmss")) +
                QStringLiteral(".nc");
            scanFile.setFileName(name);
            if (!scanFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                kmessage(tr("Error creating Scan Data file:") + QLatin1Char(' ') + name, 1);
                // Returns before the mailbox write, so the board is not told to scan when there is
                // no file to record into.
                return;
            }
        }
    }
    // Unsigned, so that a negative value splits cleanly: 70000 gives low word 4464 and high word
    // 1, and -2 gives 0xFFFE and 0xFFFF.
    const quint32 bits = quint32(value);
    unsigned short words[3] = {quint16(n & 0xffff), quint16(bits & 0xffff), quint16(bits >> 16)};
    setZelSlaveVariables(MainBoardSlave, MailboxFirstVariable, MailboxMask, words);
}
