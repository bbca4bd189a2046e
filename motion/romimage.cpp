#include <motion/romimage.h>

#include <core/crc.h>
#include <core/kmessage.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

bool RomImage::open(QFile &file, const QString &path, int blockSize)
{
    file.setFileName(path);
    const QFileInfo info(path);
    QString error;
    if (!info.exists()) {
        error = QCoreApplication::translate("RomImage", "Error:File does not exist");
    } else if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // Only a regular file is opened: the open of a FIFO waits for a writer.
        error = QCoreApplication::translate("RomImage", "Error opening File");
    } else if (file.size() > MaxBytes) {
        error = QCoreApplication::translate(
                    "RomImage", "Error:PLC disk image larger than the board's flash (%1 bytes, "
                                "at most %2)")
                    .arg(file.size())
                    .arg(MaxBytes);
    } else if (blockSize > 0 && file.size() % blockSize != 0) {
        error = QCoreApplication::translate(
                    "RomImage", "Error:PLC disk image not a whole number of %1-byte blocks "
                                "(%2 bytes)")
                    .arg(blockSize)
                    .arg(file.size());
    }
    if (error.isEmpty())
        return true;
    file.close();
    const QString text = error + QStringLiteral(": ") + path;
    kmessage(text, 1);
    qDebug().noquote() << text;
    return false;
}

quint16 RomImage::checksum(QFile &file, int *size)
{
    file.seek(0);
    const QByteArray head = file.read(ChecksumBytes);
    if (size)
        *size = head.size();
    return Fast_CRC16(reinterpret_cast<const unsigned char *>(head.constData()),
                      unsigned(head.size()));
}
