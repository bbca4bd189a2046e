/*
 * Runs a software update as two downloads followed by an install. The build information comes
 * first; if it yields a file size and updateSoftwareRequest is set, the software file is fetched
 * and passed to a SoftwareUpdate object. m_updateDownload and m_softwareUpdate double as busy
 * flags: while either is set, neither download can be started.
 */
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/softwareupdate.h>
#include <machine/zelglobals.h>

#include <QDebug>

QByteArray ZelCNC::takeUpdateDownload()
{
    if (!m_updateDownload)
        return QByteArray();
    // The download emitted the signal that runs the caller: it is deleted once that returns.
    KDownload *download = m_updateDownload.release();
    download->deleteLater();
    // deleteLater() only queues the deletion, so the object can still be read here.
    return SoftwareUpdate::downloadedFile(download);
}

bool ZelCNC::startUpdateDownload(const QUrl &url, const QString &refusal, void (ZelCNC::*ready)())
{
    if (url.isEmpty()) {
        qDebug().noquote() << refusal;
        kmessage(refusal, 1);
        return false;
    }
    m_updateDownload = std::make_unique<KDownload>();
    // Connected before the address is queued, so that no finish can be missed.
    connect(m_updateDownload.get(), &KDownload::finished, this, ready);
    m_updateDownload->append(url);
    return true;
}

void ZelCNC::doDownloadLastbuildFile()
{
    if (m_updateDownload || m_softwareUpdate)
        return;
    QString refusal;
    const QUrl url = getLastbuildFileName(&refusal);
    if (!startUpdateDownload(url, refusal, &ZelCNC::lastbuildFileReady))
        updateSoftwareRequest = 0;
}

void ZelCNC::lastbuildFileReady()
{
    if (!m_updateDownload)
        return;
    // Taking the download empties m_updateDownload; otherwise downloadSoftwareUpdate() below would
    // return at its busy check.
    const QByteArray received = takeUpdateDownload();
    qDebug().noquote() << "ZelCNC::lastbuildFileReady()" << QString::fromLatin1(received);
    SoftwareUpdate::readLastbuild(received);
    if (updateSoftwareRequest && SoftwareFileSize > 0)
        downloadSoftwareUpdate();
    updateSoftwareRequest = 0;
}

void ZelCNC::downloadSoftwareUpdate()
{
    if (m_updateDownload || m_softwareUpdate)
        return;
    QString refusal;
    const QUrl url = getSoftwareFileName(&refusal);
    startUpdateDownload(url, refusal, &ZelCNC::doUpdateSoftware);
}

void ZelCNC::doUpdateSoftware()
{
    if (!m_updateDownload)
        return;
    const QByteArray received = takeUpdateDownload();
    m_softwareUpdate = new SoftwareUpdate(SoftwareUpdate::Core, {}, this);
    connect(m_softwareUpdate, &SoftwareUpdate::finished, this, [this] {
        // Deletion is deferred because the object is still emitting the signal handled here.
        m_softwareUpdate->deleteLater();
        m_softwareUpdate = nullptr;
    });
    m_softwareUpdate->install(received);
}
