// Storing the current profile on the support server: the profile packed into one archive and
// uploaded over FTP under a name that says whose machine and when.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/zelendpoints.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>

QString ZelCNC::supportArchiveName(const QString &profile, quint64 uid, const QDateTime &when)
{
    const QDate day = when.date();
    const QTime time = when.time();
    return profile +
           QString::asprintf("_%04x%04x%04x%04x_%d-%02d%02d-%02d%02d%02d.prf",
                             unsigned(uid >> 48) & 0xFFFFu, unsigned(uid >> 32) & 0xFFFFu,
                             unsigned(uid >> 16) & 0xFFFFu, unsigned(uid) & 0xFFFFu, day.year(),
                             day.month(), day.day(), time.hour(), time.minute(), time.second());
}

QUrl ZelCNC::supportFtpUrl(const QString &name)
{
    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(endpoints.supportFtpHost);
    url.setPort(endpoints.supportFtpPort);
    url.setUserName(QStringLiteral("upload"));
    url.setPassword(endpoints.servicePassword, QUrl::DecodedMode);
    url.setPath(QLatin1Char('/') + name, QUrl::DecodedMode);
    return url;
}

void ZelCNC::profile2ftp()
{
    profile2ftpAt(QDateTime::currentDateTime());
}

void ZelCNC::profile2ftpAt(const QDateTime &when)
{
    supportArchiveBytes.clear();
    profile2ba(kglobal.profileFolder(kglobal.currentProfile), &supportArchiveBytes);
    const QUrl url = supportFtpUrl(supportArchiveName(kglobal.currentProfile, controllerUID, when));
    // A store pressed again replaces the upload: its end is the one the operator is told of.
    if (m_supportUpload)
        m_supportUpload->deleteLater();
    m_supportUpload = new KUpload(this);
    m_supportUpload->append(url, &supportArchiveBytes);
    qDebug().noquote() << "UPLOAD::" << url.toString(QUrl::RemovePassword);
    connect(m_supportUpload, &KUpload::finished, this, &ZelCNC::profile2ftp_finished);
}

void ZelCNC::profile2ftp_finished()
{
    supportArchiveBytes.clear();
    const bool failed = !m_supportUpload || m_supportUpload->failed();
    const QString text =
        failed ? tr("The Profile could not be stored on the zelCNC Support Server.")
               : tr("The Pofile was saved on zelCNC Support Server and will be available to "
                    "Restore in about 30 mins.");
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->askConfirmation(text, 1, 300, 200, {});
}

void ZelCNC::ftp2profile() {}
