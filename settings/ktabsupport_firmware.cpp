#include <settings/ktabsupport.h>

#include <core/kdownload.h>
#include <core/zelendpoints.h>
#include <devices/lpc/klpc.h>
#include <devices/lpc/lpcout.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <screen/kmessagebox.h>
#include <screen/kombobox.h>
#include <settings/firmwareaddress.h>

#include <QDebug>
#include <QMutexLocker>
#include <QSerialPortInfo>
#include <QTextCursor>
#include <QTextEdit>

namespace
{

// The configuration push's progress box, while it shows: the reflash reports there as well.
ZelDialogsBase *shownFirmwareProgressBox()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    return dialogs && dialogs->progressBoxShowing() ? dialogs : nullptr;
}

} // namespace

void KTabSupport::firmwareLogLine(const QString &text)
{
    // At the end, each write a line of its own; the flasher's messages follow at the cursor.
    firmwareLog->moveCursor(QTextCursor::End);
    firmwareLog->insertPlainText(text.endsWith(QLatin1Char('\n')) ? text
                                                                  : text + QLatin1Char('\n'));
}

void KTabSupport::updateFirmware()
{
    firmwareLog->clear();
    firmwareLogLine(tr("Download firmware..."));
    if (ZelDialogsBase *box = shownFirmwareProgressBox())
        box->setProgressBoxText(tr("Download firmware..."));
    firmwareLogLine(QStringLiteral("..."));

    // A new request replaces the download under way, whose end then never comes.
    delete firmwareDownload;
    firmwareDownload = nullptr;

    const QString board = boardList->currentText();
    const QString path = FirmwareAddress::path(board, firmwareChannel->currentIndex());
    if (path.isEmpty()) {
        // No file of its own: the folder alone would be fetched, and nothing from there is a
        // board's firmware.
        qDebug().noquote() << QStringLiteral("Reflash Unknown Board:") << board;
        firmwareLogLine(tr("Unknown board. Update Failed!"));
        return;
    }
    // Firmware goes into the board: it comes only over https, its certificate checked.
    QString refusal;
    const QUrl url =
        ZelEndpoints::downloadUrl(ZelEndpoints::instance().downloadHost, path, &refusal);
    if (url.isEmpty()) {
        qDebug().noquote() << refusal;
        firmwareLogLine(refusal);
        return;
    }
    firmwareDownload = new KDownload(this);
    qDebug().noquote() << QStringLiteral("URL: ") + url.toString(QUrl::RemovePassword);
    connect(firmwareDownload, &KDownload::finished, this, &KTabSupport::ufDownloadReady);
    firmwareDownload->append(url);
}

void KTabSupport::ufDownloadReady()
{
    KDownload *download = firmwareDownload;
    if (!download)
        return;
    reflashLines = 0;
    firmwareLogLine(QStringLiteral(".. ") + QString::number(download->data.size()) +
                    QLatin1Char(' ') + tr("bytes downloaded") + QStringLiteral(". ") + tr("DONE") +
                    QStringLiteral(".\n"));
    if (ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->zelpanelYieldPort();

    // A 404 page or a file cut short is no firmware: only a whole, error-free download goes
    // into the board.
    if (download->failed()) {
        qDebug().noquote() << QStringLiteral("Firmware download failed:")
                           << download->url.toString(QUrl::RemovePassword)
                           << download->errorString();
        firmwareLogLine(tr("Download failed. Update Failed!"));
        return;
    }
    if (download->data.isEmpty())
        return;

    KLPC *lpc = serialFlasher();
    if (serialPorts.isEmpty()) {
        firmwareLogLine(tr("No serial ports available. Update Failed!\n"));
        return;
    }
    const int index = serialPortBox->currentIndex();
    if (index < 0 || index >= serialPorts.size()) {
        firmwareLogLine(tr("Wrong Serial port number. Update Failed!\n"));
        return;
    }
    const QString location = serialPorts.at(index);
    QSerialPortInfo listed;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == location)
            listed = info;
    lpc->setPort(listed);
    // A port the system does not list (a udev link, a pseudo-terminal) is opened by its path.
    lpc->setPortLocation(listed.isNull() ? location : QString());
    lpc->setBRate(baudRate->currentText());
    lpc->burn(&download->data, nullptr);
}

KLPC *KTabSupport::serialFlasher()
{
    if (!flasher) {
        flasher = new KLPC(flasherTimeoutDivisor);
        connect(flasher, &KLPC::lpcDownloadFinished, this, &KTabSupport::firmwareFinished);
    }
    return flasher;
}

void KTabSupport::checkFirmwareDebug()
{
    QStringList messages;
    {
        QMutexLocker lock(&LPCmutex);
        messages.swap(LPCout);
    }
    ZelDialogsBase *box = shownFirmwareProgressBox();
    for (const QString &message : messages) {
        firmwareLog->insertPlainText(message);
        ++reflashLines;
        // Counts the flasher's messages, not a share of the image.
        if (box)
            box->setProgressBoxText(tr("Reflash Progress") +
                                    QString::asprintf(": %d %%", reflashLines));
    }
}

void KTabSupport::firmwareFinished(int result)
{
    qDebug().noquote() << QStringLiteral("void KTabSupport::firmwareFinished(int result)")
                       << result;
    const QString text = result != 0 ? tr("Error reflashing firmware. Please try again.")
                                     : tr("Firmware was updated successfully.");
    auto *box = new KMessageBox(&text, 1, false);
    box->show();
}
