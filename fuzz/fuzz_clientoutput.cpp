// Fuzz target: what outside programs print, through the pages that judge it. The first byte
// chooses the reader: even, the support page's ssh tunnel client; odd, the QX15 page's
// download. The rest is what the program prints before it exits (a stub first on PATH). The
// tunnel must end up waiting to restart with the port-refusal warning never shown; the QX15
// update must end with one of its closing texts, and report the firmware downloaded exactly when
// the output names "zelCNC5.fmw" and "saved".
#include "fuzzwidgets.h"

#include <core/zelendpoints.h>
#include <settings/k2tabqx15.h>
#include <settings/ktabsupport.h>
#include <support/stubprograms.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimerEvent>

namespace
{

StubPrograms &clientStubs()
{
    static StubPrograms stubs;
    return stubs;
}

void sendTunnelTick(KTabSupport &page)
{
    QTimerEvent tick(page.tunnelTimerId);
    QCoreApplication::sendEvent(&page, &tick);
}

void tunnelClientOutput(const QByteArray &output)
{
    clientStubs().add(QStringLiteral("ssh"), output);
    ZelEndpoints &endpoints = ZelEndpoints::instance();
    endpoints.supportLogin = QStringLiteral("support");
    endpoints.knownHostsFile = zelFuzzFolder() + QStringLiteral("/known_hosts");
    endpoints.tunnelIdentityFile = zelFuzzFolder() + QStringLiteral("/tunnel_id");
    KTabSupport page;
    page.supportHostField->setText(QStringLiteral("h.test"));
    page.accessSwitch->setChecked(true);
    // A timer that never fires in the run: the ticks are sent.
    page.tunnelTimerId = page.startTimer(3600 * 1000);
    sendTunnelTick(page);
    // The stub prints once its input ends.
    page.sshProcess->closeWriteChannel();
    if (!page.sshProcess->waitForFinished(10000))
        zelFuzzFail("the tunnel client stub did not end");
    sendTunnelTick(page);
    if (page.tunnelState != 1)
        zelFuzzFail("an ended tunnel client not waiting for its restart",
                    QString::number(page.tunnelState));
    const int end = output.indexOf('\0');
    const QString text = QString::fromLocal8Bit(end < 0 ? output : output.left(end));
    const bool refused =
        text.contains(QLatin1String("Warning: remote port forwarding failed for listen port"));
    if (refused && page.tunnelView->toPlainText().contains(QLatin1String("Warning: remote port")))
        zelFuzzFail("the port refusal shown");
    if (!text.isEmpty() && !refused && page.tunnelView->toPlainText().isEmpty())
        zelFuzzFail("client output not shown");
}

void firmwareDownloadOutput(const QByteArray &output)
{
    StubPrograms &stubs = clientStubs();
    stubs.add(QStringLiteral("wget"), output);
    stubs.add(QStringLiteral("sudo"));
    stubs.add(QStringLiteral("ftp-upload"));
    ZelEndpoints::instance().releaseHost = QStringLiteral("release.test");
    K2TabQX15 page;
    page.updateQX15Confirmed();
    const QStringList lines = page.logArea->toPlainText().split(QLatin1Char('\n'));
    static const QStringList endings{
        QStringLiteral("Download Error! Aborted"),
        QStringLiteral("Upload to the board Failed! Aborted"),
        QStringLiteral("Firmware update started. The control board will be rebooted.")};
    if (!endings.contains(lines.last()))
        zelFuzzFail("an update without its closing text", lines.last());
    const bool saved = output.contains("zelCNC5.fmw") && output.contains("saved");
    if (saved != lines.contains(QStringLiteral("Firmware Downladed")))
        zelFuzzFail("the download judged against its output");
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(clientoutput)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray output = zelFuzzBytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        tunnelClientOutput(output);
    else
        firmwareDownloadOutput(output);
    return 0;
}
