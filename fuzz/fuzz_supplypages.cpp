// Fuzz target: what the plasma power supply sends, as the diagnostics page KTabHyperthermDiagnose
// decodes it. The first byte sets the run up: bit 0 the link's resend setting; with bit 1 the
// rest is the page's replay file ("hpr-data/hpr-to.txt" in the developer folder), replayed by
// Space on the shown page; without it the rest is a run of received chunks, each a length byte
// and that many bytes, handed to the link NUL-terminated. Each is followed by one poll of the
// page and one tick of the link. A poll queues at most its six requests and never queues one
// that still waits, empties the link's reply log into the page's, leaves the handshake state
// alone, the gas labels show only names of their table or nothing, and the page shows the link's
// state: "No reply from the power supply" and greyed values exactly while the supply is silent,
// and the link's checksum error count.
#include "fuzzwidgets.h"

#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <motion/cmd2core_t.h>
#include <process/gui/ktabhyperthermdiagnose.h>
#include <process/khyperthermcom.h>
#include <screen/kframe.h>
#include <screen/slabel.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <memory>
#include <vector>

static constexpr size_t LargestPageChunk = 300;

namespace
{

// The core object with the real link as its transport's end: nothing is sent anywhere.
class SupplyPagesCore : public ZelCNC
{
public:
    void send2Message(quint16, const QString &) override {}

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

SupplyPagesCore *supplyPagesCore()
{
    static std::unique_ptr<SupplyPagesCore> cnc = [] {
        ZelHelperFactories factories;
        factories.hyperthermCom = [](ZelCNC *c) -> KHyperthermComBase * {
            return new KHyperthermCom(c);
        };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        std::unique_ptr<SupplyPagesCore> made(new SupplyPagesCore);
        setZelHelperFactories(previous);
        return made;
    }();
    return cnc.get();
}

void checkPoll(KTabHyperthermDiagnose &page, KHyperthermCom &link)
{
    const int queued = link.queuedCount();
    const int state = link.linkState();
    page.refresh();
    if (link.queuedCount() - queued > 6)
        zelFuzzFail("a poll queued more than its six requests");
    const QStringList texts = link.queuedTexts();
    for (const QString &poll : {QStringLiteral(">0850CD<"), QStringLiteral(">07299<"),
                                QStringLiteral(">0289A<"), QStringLiteral(">00393<"),
                                QStringLiteral(">079A0<"), QStringLiteral(">10091<")})
        if (texts.count(poll) > 1)
            zelFuzzFail("a poll queued a request that still waited", poll);
    if (!link.replyLog().isEmpty())
        zelFuzzFail("a poll left lines in the link's reply log");
    if (link.linkState() != state)
        zelFuzzFail("a poll changed the handshake state");
    const bool silent = link.noReply();
    if ((page.linkState->text() == QLatin1String("No reply from the power supply")) != silent ||
        (!silent && !page.linkState->text().isEmpty()))
        zelFuzzFail("the link state shown is not the link's", page.linkState->text());
    if (page.statusFrame->isEnabled() == silent)
        zelFuzzFail("the values are greyed while the supply replies, or live while it is silent");
    if (page.checksumErrors->text() != QString::number(link.crcErrorCount()))
        zelFuzzFail("the checksum errors shown are not the link's", page.checksumErrors->text());
    for (SLabel *gas : {page.plasmaInletGas, page.shieldInletGas})
        if (!gas->text().isEmpty() && !KTabHyperthermDiagnose::gasNames().contains(gas->text()))
            zelFuzzFail("a gas label shows no gas name", gas->text());
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(supplypages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size == 0 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    KHyperthermCom &link = *static_cast<KHyperthermCom *>(supplyPagesCore()->hyperthermCom());
    link.setResendIfNoReply(false);
    while (link.queuedCount() > 0)
        link.hprCheck();
    QString line;
    while (link.takeReplyLine(line)) {
    }
    link.setResendIfNoReply(data[0] & 1);

    KTabHyperthermDiagnose page;
    page.resize(1100, 900);
    page.show();
    if (data[0] & 2) {
        static QTemporaryDir dev;
        qputenv(KTabHyperthermDiagnose::DevDirVariable, dev.path().toLocal8Bit());
        QDir(dev.path()).mkpath(QStringLiteral("hpr-data"));
        QFile file(dev.filePath(QStringLiteral("hpr-data/hpr-to.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            zelFuzzFail("the replay file could not be written");
        file.write(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
        file.close();
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&page, &space);
        checkPoll(page, link);
        link.hprCheck();
        return 0;
    }
    size_t pos = 1;
    while (pos < size) {
        std::vector<unsigned char> chunk = zelFuzzNextChunk(data, size, pos, LargestPageChunk);
        chunk.push_back(0);
        link.messageHandler(reinterpret_cast<char *>(chunk.data()));
        checkPoll(page, link);
        link.hprCheck();
    }
    return 0;
}
