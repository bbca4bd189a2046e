// The support page's software update: the "lastbuild" check, the question, the program's
// download with its bar, and the installation written into the software log view.
#include <settings/ktabsupport.h>

#include <core/kdownload.h>
#include <machine/softwareupdate.h>
#include <machine/zelglobals.h>
#include <screen/kmessagebox.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

namespace
{
const QString SupportBuildName = QStringLiteral("MS Windows 64Bit (MinGW)");
} // namespace

void KTabSupport::writeSoftwareLog(const QString &text)
{
    softwareLog->moveCursor(QTextCursor::End);
    softwareLog->insertPlainText(text);
    softwareLog->moveCursor(QTextCursor::End);
}

void KTabSupport::checkUpdates()
{
    delete lastbuildDownload;
    lastbuildDownload = nullptr;
    QString refusal;
    const QUrl url = getLastbuildFileName(&refusal);
    if (url.isEmpty()) {
        // Nothing is fetched from an address that is not https; the request ends here.
        qDebug().noquote() << refusal;
        writeSoftwareLog(refusal + QLatin1Char('\n'));
        updateRequested = false;
        return;
    }
    lastbuildDownload = new KDownload(this);
    qDebug().noquote() << "checkUpdates()" << url.toString(QUrl::RemovePassword);
    connect(lastbuildDownload, &KDownload::finished, this, &KTabSupport::lastbuildReady);
    lastbuildDownload->append(url);
}

void KTabSupport::lastbuildReady()
{
    KDownload *download = lastbuildDownload;
    if (!download)
        return;
    lastbuildDownload = nullptr;
    // It emitted the signal that runs this slot.
    download->deleteLater();
    // An empty version alone would pass for "nothing offered": the operator reads why.
    if (download->failed() || download->httpStatus() != 200)
        writeSoftwareLog(tr("The update server could not be read: %1")
                             .arg(download->failed()
                                      ? download->errorString()
                                      : QStringLiteral("HTTP %1").arg(download->httpStatus())) +
                         QLatin1Char('\n'));
    versionLabel->setText(SoftwareUpdate::readLastbuild(SoftwareUpdate::downloadedFile(download)));
    buildLabel->setText(SupportBuildName);
    if (SoftwareFileSize > 0 && updateRequested) {
        updateRequested = false;
        updateSoftware2();
    }
}

void KTabSupport::updateSoftware()
{
    if (softwareDownload || softwareInstall || questionBox)
        return;
    const QString question = tr("Download and Install the last version of zelCNC binary") + '?';
    questionBox = new KMessageBox(&question, 0, false);
    connect(questionBox, &KMessageBox::closed, this, &KTabSupport::updateCancel);
    connect(questionBox, &KMessageBox::acceptedFirst, this, &KTabSupport::updateSoftware01);
    questionBox->show();
}

void KTabSupport::updateCancel()
{
    questionBox = nullptr;
}

void KTabSupport::updateSoftware01()
{
    updateRequested = true;
    checkUpdates();
}

void KTabSupport::updateSoftware2()
{
    questionBox = nullptr;
    if (softwareDownload || softwareInstall)
        return;
    softwareLog->clear();
    writeSoftwareLog(tr("Start download update..."));
    QString refusal;
    const QUrl url = getSoftwareFileName(&refusal);
    if (url.isEmpty()) {
        qDebug().noquote() << refusal;
        writeSoftwareLog(QLatin1Char('\n') + refusal + QLatin1Char('\n'));
        return;
    }
    downloadPercent = 0;
    downloadBar->setValue(0);
    downloadBar->show();
    softwareDownload = new KDownload(this);
    qDebug().noquote() << "URL:" << url.toString(QUrl::RemovePassword);
    connect(softwareDownload, &KDownload::finished, this, &KTabSupport::usoftwareReady);
    connect(softwareDownload, qOverload<double>(&KDownload::downloadProgress), this,
            &KTabSupport::downloadProgress);
    softwareDownload->append(url);
}

void KTabSupport::downloadProgress(double k)
{
    downloadPercent = int(std::lround(k * 100.0));
    downloadBar->setValue(downloadPercent);
}

void KTabSupport::usoftwareReady()
{
    KDownload *download = softwareDownload;
    if (!download)
        return;
    downloadBar->hide();
    // Released on every outcome, so that the operator can try again.
    softwareDownload = nullptr;
    download->deleteLater();
    softwareInstall = new SoftwareUpdate(
        SoftwareUpdate::Support, [this](const QString &text) { writeSoftwareLog(text); }, this);
    connect(softwareInstall, &SoftwareUpdate::finished, this, [this] {
        softwareInstall->deleteLater();
        softwareInstall = nullptr;
    });
    softwareInstall->install(SoftwareUpdate::downloadedFile(download));
}
