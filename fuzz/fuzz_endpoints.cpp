// Fuzz target: the installation's endpoint settings file read over the defaults. Whatever it
// holds, the numbers stay in their ranges and a download address is https or refused with its
// text.
#include "fuzzsupport.h"

#include <core/zelendpoints.h>
#include <support/testfiles.h>

ZEL_FUZZ_TARGET(endpoints)(const uint8_t *data, size_t size)
{
    // A settings file is a few lines.
    constexpr size_t MaxInputBytes = 8 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString path = zelFuzzFolder() + QStringLiteral("/endpoints.ini");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the settings file", path);

    ZelEndpoints endpoints;
    const ZelEndpoints defaults;
    // A file that is no settings file is refused whole: nothing of it is taken.
    if (!endpoints.readSettingsFile(path)
        && (endpoints.updateHost != defaults.updateHost
            || endpoints.servicePassword != defaults.servicePassword
            || endpoints.caFile != defaults.caFile))
        zelFuzzFail("a refused file changed the endpoints", path);
    if (endpoints.supportFtpPort < 1 || endpoints.supportFtpPort > 65535)
        zelFuzzFail("port out of range", QString::number(endpoints.supportFtpPort));
    if (endpoints.remoteStepTimeoutMs < 1)
        zelFuzzFail("time limit not positive", QString::number(endpoints.remoteStepTimeoutMs));
    for (const QString &host : {endpoints.updateHost, endpoints.downloadHost, endpoints.releaseHost}) {
        QString refusal;
        const QUrl url = ZelEndpoints::downloadUrl(host, QStringLiteral("/downloads/x"), &refusal);
        if (url.isEmpty() == refusal.isEmpty())
            zelFuzzFail("neither an address nor a refusal", host);
        if (!url.isEmpty() && url.scheme() != QLatin1String("https"))
            zelFuzzFail("a download address that is not https", url.toString());
        if (!url.password().isEmpty() && refusal.contains(url.password()))
            zelFuzzFail("a refusal shows the password", refusal);
    }
    return 0;
}
