/*
 * Flashes the board's firmware over UDP while the board is in its boot loader. updateKFirmware
 * picks the built-in image for the board's model; if the board is still running its application,
 * it first asks for a restart, and the loader's announcement leads back through handlerZelLoader
 * and startUpdateFirmware. Sectors then go out one at a time, and the board's reply schedules the
 * next one, repeats the last or ends the flashing. m_loaderSector ties the steps together: it is
 * the number of the next sector to send, and 0 also means that no sector has gone out yet.
 */
#include <machine/zelcnc.h>

#include <core/crc.h>
#include <core/kmessage.h>

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#ifndef ZEL_LOADER_GUARD
#error "ZEL_LOADER_GUARD comes from the build settings"
#endif

namespace
{
// The enter-loader request of the board's application: this setting code with the guard
// value, so that no stray mailbox write restarts a board into its boot loader.
const unsigned short EnterLoaderCode = 16777;
const quint32 EnterLoaderGuard = ZEL_LOADER_GUARD;

const int BootloaderDatagramSize = 32;
const int BootloaderSectorBytes = 1024;
// The 8 extra bytes are a header of 6 and a CRC of 2.
const int BootloaderSectorDatagramSize = BootloaderSectorBytes + 8;
const int BootloaderShortDatagramSize = 13;
const int BootloaderReplyReadSize = 1024;
// Code, status and detail byte of a reply.
const int BootloaderReplyMinimum = 19;
// The flash address of sector 0 in units of 1024 bytes.
const quint32 BootloaderFlashBase = 426048;
// With this stamp in its announcement, a board gets no reboot request from startUpdateFirmware.
const quint32 BootloaderNoStamp = 0xFFFFFFFFu;
const quint32 BootloaderNoModel = 0xFFFF;
const int BootloaderAnnouncementLimit = 300;
const int BootloaderFirstSectorMs = 10;
const int BootloaderNextSectorMs = 30;

const quint8 BootloaderAnnounce = 0x33;
const quint8 BootloaderSectorAccepted = 0xA0;
const quint8 BootloaderFlashDone = 0xA9;
const quint8 BootloaderSendAgain = 0xBB;

const int LoaderModelVariable = 9880;
const int LoaderFirstIdVariable = 9881;
const int LoaderSecondIdVariable = 9882;
const int LoaderProgressVariable = 9883;

// Loader words travel high byte first, unlike the little-endian parameters of the board's status
// messages: 12 34 56 78 (hex) reads as 0x12345678. Each byte is widened to quint32 first so that
// the top one is not shifted into an int's sign bit.
quint32 bootloaderWord(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

void appendBootloaderWord(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// The CRC over the datagram so far, appended high byte first.
void appendBootloaderCrc(QByteArray &bytes)
{
    // The sum starts at 0 and covers every byte already in the array, so this must be the last
    // step in building a datagram; a byte changed later would no longer match.
    unsigned short crc = 0;
    for (char c : bytes)
        crc = crc16_byte(crc, static_cast<unsigned char>(c));
    bytes.append(char(crc >> 8));
    bytes.append(char(crc & 0xFF));
}

// Builds the 13-byte datagram shared by the reboot and model requests: the marker 0x55, two model
// bytes, two 4-byte words for date and time, and the CRC. Model 0x850 goes out as 08 50.
QByteArray bootloaderShortDatagram(quint32 model, quint32 date, quint32 time)
{
    QByteArray bytes;
    bytes.append(char(0x55));
    bytes.append(char((model >> 8) & 0xFF));
    bytes.append(char(model & 0xFF));
    appendBootloaderWord(bytes, date);
    appendBootloaderWord(bytes, time);
    appendBootloaderCrc(bytes);
    return bytes;
}

QString bootloaderHex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}
} // namespace

// Returns 0 for a selector without a model. The codes are hexadecimal, so selector 10 gives 0x1000
// and not 1000.
int ZelCNC::boardModelCode(int selector)
{
    switch (selector) {
    case 5:
        return 0x850;
    case 7:
        return 0x700;
    case 8:
        return 0x800;
    case 9:
        return 0x900;
    case 10:
        return 0x1000;
    case 12:
        return 0x1200;
    default:
        return 0;
    }
}

// An empty name means that there is no image for the model, and callers must test for it before
// flashing. Models 0x500 and 0x850 share one image.
QString ZelCNC::loaderImageName(quint32 model)
{
    switch (model) {
    case 0x500:
    case 0x850:
        return QStringLiteral(":/firmware/qx5.bin");
    case 0x700:
        return QStringLiteral(":/firmware/qx7.bin");
    case 0x800:
        return QStringLiteral(":/firmware/qx8.bin");
    case 0x810:
        return QStringLiteral(":/firmware/rb1.bin");
    case 0x900:
        return QStringLiteral(":/firmware/qx9.bin");
    case 0x1000:
        return QStringLiteral(":/firmware/qx10.bin");
    case 0x1200:
        return QStringLiteral(":/firmware/qx12.bin");
    default:
        return QString();
    }
}

void ZelCNC::makeLoaderSocket()
{
    // The senders call this before each use, so it must do nothing once the socket exists: running
    // on would reset m_loaderSector in the middle of a flashing.
    if (m_loaderSocket)
        return;
    m_loaderSocket = std::make_unique<QUdpSocket>();
    m_loaderPort = LoaderLocalPort;
    m_loaderSector = 0;
    // The address is taken once, when the socket is made; slotLoaderReply later compares each
    // sender with it.
    m_loaderAddress = QHostAddress(controllerAddress);
    // A failed bind is left as it is: the first send gives the socket a port of its own.
    m_loaderSocket->bind(m_loaderAddress, m_loaderPort,
                         QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    connect(m_loaderSocket.get(), &QUdpSocket::readyRead, this, &ZelCNC::slotLoaderReply);
}

void ZelCNC::sendLoaderDatagram(const QByteArray &datagram)
{
    // A failed or partial send is only logged. Nothing is repeated here, and m_loaderSector has
    // already moved on when a sector is sent.
    if (m_loaderSocket->writeDatagram(datagram, m_loaderAddress, LoaderBoardPort) !=
        datagram.size())
        qDebug().noquote() << "ZelCNC: loader datagram not sent:" << m_loaderSocket->errorString();
}

// Handles a loader datagram handed in by the caller. The payload starts at byte 16, and an
// announcement is read up to byte 30, so the buffer must hold at least 31 bytes.
void ZelCNC::handlerZelLoader(unsigned char *datagram)
{
    if (!m_loaderSocket) {
        makeLoaderSocket();
        m_loaderAnnouncements = 0;
    }
    // Any loader datagram proves that the board is in its loader; updateKFirmware relies on this
    // zero to start sending instead of asking for a restart.
    m_loaderSilence = 0;
    const unsigned char *d = datagram;
    qDebug().noquote() << "ZelCNC::handlerZelLoader()"
                       << QByteArray(reinterpret_cast<const char *>(d + 16), 4).toHex(' ');
    const quint8 code = d[16];
    if (code == BootloaderAnnounce) {
        m_loaderModel = quint32(d[17]) << 8 | d[18];
        // A board without a model has its ids cleared and goes no further, so it never starts a
        // flashing from here.
        if (m_loaderModel == BootloaderNoModel) {
            m_loaderId1 = 0;
            m_loaderId2 = 0;
            return;
        }
        m_loaderId1 = bootloaderWord(d + 19);
        m_loaderId2 = bootloaderWord(d + 23);
        m_loaderStamp = bootloaderWord(d + 27);
        setGVariable(LoaderModelVariable, double(m_loaderModel));
        // An id of 0 is not published, so the variable keeps its earlier value.
        if (m_loaderId1 != 0)
            setGVariable(LoaderFirstIdVariable, double(m_loaderId1));
        if (m_loaderId2 != 0)
            setGVariable(LoaderSecondIdVariable, double(m_loaderId2));
        startUpdateFirmware(m_loaderStamp);
    }
    // Outside a flashing the replies below have no meaning. Without this test a late acceptance
    // would schedule a sector nobody asked for.
    if (m_loaderSector == 0)
        return;
    const quint8 status = d[17];
    if (code == BootloaderSectorAccepted && status == 0) {
        qDebug().noquote() << "Resume KFLASH" << m_loaderSector
                           << QByteArray(reinterpret_cast<const char *>(d + 16), 3).toHex(' ');
        QTimer::singleShot(BootloaderNextSectorMs, this, &ZelCNC::sendKFirmwareSector);
    } else if (code == BootloaderFlashDone && status == 0) {
        qDebug().noquote() << "KFLASH DONE! REPLY OK";
        m_loaderSector = 0;
    }
}

// Decides for each announcement whether to flash, to send the board on with a reboot request, or
// to wait. It flashes when a reflash is pending or when the announcements pass their limit.
void ZelCNC::startUpdateFirmware(unsigned stamp)
{
    if (m_loaderModel < 0x500 || m_loaderModel > 0x13FF)
        return;
    if (loaderImageName(m_loaderModel).isEmpty()) {
        qDebug().noquote() << "UNKNOWN FIRMWARE ID:" << bootloaderHex(m_loaderModel);
        return;
    }
    // slotLoaderReply sets this count back to 0 whenever the controller answers, so only a run
    // without answers gets past the limit: the 301st announcement starts the flashing again.
    if (++m_loaderAnnouncements > BootloaderAnnouncementLimit) {
        // A board kept in its loader (or a flashing that stalled) is flashed from the start.
        qDebug().noquote() << "Flashing aborted, restart....";
        m_loaderAnnouncements = 0;
    } else if (!m_loaderReflashPending) {
        // A reboot request goes out only when no sector has been sent, the stamp is set and both
        // ids are known. In all other cases the announcement is just counted.
        if (m_loaderSector == 0 && stamp != BootloaderNoStamp && m_loaderId1 != 0 &&
            m_loaderId2 != 0) {
            qDebug().noquote() << "In Bootloader, No reflash inquiry" << m_loaderSector;
            sendKFirmwareReboot(0);
        }
        return;
    }
    // Cleared before the call because updateKFirmware may set it again when it has to ask for a
    // restart.
    m_loaderReflashPending = 0;
    qDebug().noquote() << "In Bootloader, reflash the firmware" << bootloaderHex(m_loaderId1)
                       << bootloaderHex(m_loaderId2) << bootloaderHex(m_loaderModel);
    updateKFirmware();
}

// Runs up to twice for one update. The first pass finds the application running, requests the
// loader and returns; the second, started by the loader's announcement, loads the image and
// schedules sector 0.
void ZelCNC::updateKFirmware()
{
    qDebug() << "ZelCNC::updateKFirmware()";
    // On EtherCAT the motion goes through the master program: its installation is the update.
    if (ecat_enabled) {
        updateCATFirmware();
        return;
    }
    FUploader.R_BoardModel = m_loaderModel;
    if (FUploader.R_BoardModel == 0) {
        FUploader.R_BoardModel = 0x700;
        qDebug().noquote() << "(FUploader.R_BoardModel==0)///SET TO 0x700";
    }
    qDebug().noquote() << m_loaderSilence << "UPDATE-FIRMWARE::"
                       << bootloaderHex(FUploader.R_BoardModel) << "??" << m_loaderModel;
    // The operator learns on the screen that nothing was flashed.
    const auto notAvailable = [this] {
        kmessage(tr("The firmware update is not available: the board's firmware was not changed."),
                 1);
    };
    // Without the image of the board's model nothing is flashed: the board is not sent
    // into its loader, where it would wait with nothing to take.
    const QString name = loaderImageName(FUploader.R_BoardModel);
    // This test comes before the restart request, so a board without a matching image keeps
    // running its application.
    if (name.isEmpty() || !QFile::exists(name)) {
        if (name.isEmpty())
            qDebug().noquote() << "(2)UNKNOWN FIRMWARE ID:" << bootloaderHex(FUploader.R_BoardModel);
        else
            qDebug().noquote() << "Cannot find firmware built-in:" << name;
        notAvailable();
        return;
    }
    if (m_loaderSilence > 1) {
        // The board runs its application: it restarts into its loader, whose first
        // announcement brings the flashing back here.
        sendExtVariable(EnterLoaderCode, int(EnterLoaderGuard));
        // Tells startUpdateFirmware that the next announcement is the answer to this request and
        // should start the flashing.
        m_loaderReflashPending = 1;
        return;
    }
    QFile image(name);
    if (!image.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Cannot find firmware built-in:" << name;
        notAvailable();
        return;
    }
    const QDateTime stamp = QFileInfo(name).lastModified().toLocalTime();
    const QDate day = stamp.date();
    const QTime clock = stamp.time();
    // Date and time are packed as decimal digits, so 14:05:09 becomes 140509. sendKFirmwareReboot
    // sends both to the board after the flashing.
    FUploader.date = quint32(day.year() * 10000 + day.month() * 100 + day.day());
    FUploader.time = quint32(clock.hour() * 10000 + clock.minute() * 100 + clock.second());
    m_loaderSector = 0;
    // The whole image is kept in memory because the sectors are cut from it in later timer calls,
    // long after the file is closed.
    m_loaderImage = image.readAll();
    image.close();
    QTimer::singleShot(BootloaderFirstSectorMs, this, &ZelCNC::sendKFirmwareSector);
}

// Builds the datagram for the current sector without advancing the counter. The buffer starts as
// zeros, so the part of a last sector beyond the image's end is zero.
QByteArray ZelCNC::loaderSectorDatagram() const
{
    QByteArray bytes(BootloaderSectorDatagramSize - 2, '\0');
    // Sector 0 gives 426048 * 1024 = 0x1A010000 and sector 1 gives 0x1A010400. The lowest address
    // byte is always 0 and is not sent; bytes 3 to 5 hold the rest, low byte first, so sector 1
    // carries 04 01 1A.
    const quint32 address = (BootloaderFlashBase + quint32(m_loaderSector)) * 1024u;
    bytes[0] = char(0x99);
    // Only the low 8 bits of the number fit, so it wraps after sector 255; the address still tells
    // the sectors apart.
    bytes[1] = char(m_loaderSector & 0xFF);
    bytes[3] = char((address >> 8) & 0xFF);
    bytes[4] = char((address >> 16) & 0xFF);
    bytes[5] = char((address >> 24) & 0xFF);
    const qint64 first = qint64(m_loaderSector) * BootloaderSectorBytes;
    const qint64 size = m_loaderImage.size();
    for (int k = 0; k < BootloaderSectorBytes; ++k) {
        if (first + k >= size) {
            // The marker changes from 0x99 to 0x98 once the image runs out inside the sector. An
            // image of exactly 2048 bytes fills sectors 0 and 1 with 0x99, so 0x98 first appears
            // on an all-zero sector 2.
            bytes[0] = char(0x98);
            break;
        }
        bytes[6 + k] = m_loaderImage[int(first + k)];
    }
    appendBootloaderCrc(bytes);
    return bytes;
}

void ZelCNC::sendKFirmwareSector()
{
    makeLoaderSocket();
    // No image loaded: there is nothing to send and no size to measure progress by.
    if (m_loaderImage.isEmpty()) {
        qDebug().noquote() << "ZelCNC::sendKFirmwareSector(): no firmware image loaded";
        return;
    }
    const QByteArray datagram = loaderSectorDatagram();
    // The counter moves on after the datagram is built and before the reply arrives, so while
    // waiting it is one ahead of the sector just sent. reSendKFirmwareSector depends on this.
    ++m_loaderSector;
    sendLoaderDatagram(datagram);
    // Progress in percent: 102400 is 1024 bytes times 100, so one sector of a 4096-byte image
    // gives 25. The 64-bit product avoids overflow, and the empty-image test above keeps the
    // divisor from being 0.
    setGVariable(LoaderProgressVariable,
                 double(qint64(m_loaderSector) * 102400 / m_loaderImage.size()));
}

// Steps back to the sector that was just sent: after sector 4 the counter is 5, becomes 4 here,
// and the timer sends sector 4 again.
void ZelCNC::reSendKFirmwareSector()
{
    makeLoaderSocket();
    // At sector 0 there is no earlier sector: the first one goes out again.
    if (m_loaderSector > 0)
        --m_loaderSector;
    QTimer::singleShot(BootloaderNextSectorMs, this, &ZelCNC::sendKFirmwareSector);
}

// A nonzero app sends the date and time of the image that was flashed, 0 sends zeros. The model is
// the one updateKFirmware stored, not the one last announced.
void ZelCNC::sendKFirmwareReboot(int app)
{
    makeLoaderSocket();
    const quint32 date = app != 0 ? FUploader.date : 0;
    const quint32 time = app != 0 ? FUploader.time : 0;
    sendLoaderDatagram(bootloaderShortDatagram(FUploader.R_BoardModel, date, time));
    qDebug().noquote() << "sent::reboot" << bootloaderHex(FUploader.R_BoardModel)
                       << bootloaderHex(date) << bootloaderHex(time);
}

// Uses the same datagram as a reboot with zero date and time, but with the caller's model.
void ZelCNC::sendKFirmwareModel(int model)
{
    makeLoaderSocket();
    sendLoaderDatagram(bootloaderShortDatagram(quint32(model), 0, 0));
    qDebug().noquote() << QStringLiteral("sent::model 0x") + QString::number(quint32(model), 16);
}

void ZelCNC::slotLoaderReply()
{
    if (!m_loaderSocket || m_loaderSocket->state() != QAbstractSocket::BoundState)
        return;
    // One readyRead signal may stand for several datagrams, so the queue is emptied here. An empty
    // datagram is skipped, while a read error ends the loop.
    while (m_loaderSocket->hasPendingDatagrams()) {
        QByteArray reply(BootloaderReplyReadSize, '\0');
        QHostAddress sender;
        const qint64 read = m_loaderSocket->readDatagram(reply.data(), reply.size(), &sender);
        if (read < 0)
            break;
        if (read == 0)
            continue;
        // Only the controller may steer a flashing: anyone else's datagram is no reply.
        if (!sender.isEqual(m_loaderAddress, QHostAddress::TolerantConversion)) {
            qDebug().noquote() << "ZelCNC::slotLoaderReply(): datagram from"
                               << sender.toString() << "dropped, not the controller";
            continue;
        }
        // Reset before the length test, so even a reply that is too short shows that the
        // controller is alive and holds off the restart in startUpdateFirmware.
        m_loaderAnnouncements = 0;
        if (read < BootloaderReplyMinimum) {
            qDebug().noquote() << "ZelCNC::slotLoaderReply(): reply of" << read
                               << "bytes ignored, too short";
            continue;
        }
        const quint8 code = quint8(reply[16]);
        const quint8 status = quint8(reply[17]);
        const quint8 detail = quint8(reply[18]);
        if (code == BootloaderSectorAccepted && status == 0) {
            QTimer::singleShot(BootloaderNextSectorMs, this, &ZelCNC::sendKFirmwareSector);
        } else if (code == BootloaderSendAgain) {
            reSendKFirmwareSector();
        } else if (code == BootloaderFlashDone && status == 0) {
            qDebug().noquote() << "KFLASH DONE, REPLY OK";
            // Back to 0 before the reboot request, so that handlerZelLoader no longer takes
            // replies as part of a flashing.
            m_loaderSector = 0;
            sendKFirmwareReboot(1);
        } else {
            // Other codes, and acceptance or completion with a nonzero status, are only logged; no
            // further sector is scheduled from here.
            qDebug().noquote() << "OTHER KLOADER MESSAGE" << bootloaderHex(code)
                               << bootloaderHex(status) << bootloaderHex(detail);
        }
    }
}
