/*
 * Turns a board list entry and a channel index into a download path, through one table of whole
 * names and one of codes contained in the entry.
 */
#include <settings/firmwareaddress.h>

#include <QLatin1String>

const char *const FirmwareAddress::Folder = "/downloads/firmware/";

QString FirmwareAddress::fileName(const QString &board)
{
    static const char *const wholeEntries[][2] = {
        {"QX1", "zelcnc-qx1.fmw"},  {"QX2", "zelcnc-qx2.fmw"}, {"QX3", "zelcnc-qx3.fmw"},
        {"QX4", "zelcnc-qx4.fmw"},  {"QX5", "zelcnc-qx5.fmw"}, {"QX6", "zelcnc-qx6.fmw"},
        {"QX7", "zelcnc-qx7.fmw"},  {"QX10", "zelcnc-qx10.fmw"},
    };
    // The board revisions that carry another board's firmware name it in parentheses; the
    // order decides for an entry naming more than one.
    static const char *const containedCodes[][2] = {
        {"(QX9)", "zelcnc-qx9.fmw"},
        {"(QX8)", "zelcnc-qx8.fmw"},
        {"(QX12)", "zelcnc-qx12.fmw"},
    };
    // Compared whole because "QX1" is also the start of "QX10" and "QX12"; a prefix test would
    // pick the wrong file.
    for (const auto &entry : wholeEntries)
        if (board == QLatin1String(entry[0]))
            return QLatin1String(entry[1]);
    // The first row found wins: an entry holding both "(QX8)" and "(QX12)" gets the qx8 file.
    for (const auto &entry : containedCodes)
        if (board.contains(QLatin1String(entry[0])))
            return QLatin1String(entry[1]);
    return QString();
}

QString FirmwareAddress::channelSuffix(int channel)
{
    switch (channel) {
    case 1:
        return QStringLiteral(".last");
    case 2:
        return QStringLiteral(".test");
    default:
        return QString();
    }
}

QString FirmwareAddress::path(const QString &board, int channel)
{
    const QString file = fileName(board);
    // Without this check an unknown board would yield a path of just the folder and the suffix.
    if (file.isEmpty())
        return QString();
    // For "QX10" and channel 2 the path ends in "zelcnc-qx10.fmw.test".
    return QLatin1String(Folder) + file + channelSuffix(channel);
}
