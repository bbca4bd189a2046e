#include <motion/romimage.h>

#include <core/crc.h>
#include <core/kmessage.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

bool RomImage::open(QFile &file, const QString &path)
{
    file.setFileName(path);
    QString error;
    if (!QFileInfo::exists(path))
        error = QCoreApplication::translate("RomImage", "Error:File does not exist");
    else if (!file.open(QIODevice::ReadOnly))
        error = QCoreApplication::translate("RomImage", "Error opening File");
    if (error.isEmpty())
        return true;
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
