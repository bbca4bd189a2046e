// Fuzz target: the update server's "lastbuild" file. Whatever it holds, the reader returns, a
// file of fewer than seven blank-separated fields leaves the expected program size as it was,
// a usable one sets it to its fifth field or to 0, and the version text is never longer than
// the file's text.
#include "fuzzsupport.h"

#include <machine/softwareupdate.h>
#include <machine/zelglobals.h>

// The size a file that is not usable must leave in place.
static constexpr qint64 LastbuildSizeBefore = 777;

ZEL_FUZZ_TARGET(lastbuild)(const uint8_t *data, size_t size)
{
    // A build description is one short line.
    constexpr size_t MaxInputBytes = 4 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    SoftwareFileSize = LastbuildSizeBefore;
    const QString version = SoftwareUpdate::readLastbuild(bytes);

    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    const QList<QByteArray> fields = text.split(' ');
    if (fields.size() < 7) {
        if (SoftwareFileSize != LastbuildSizeBefore)
            zelFuzzFail("an unusable file changed the size", QString::number(SoftwareFileSize));
        if (!version.isEmpty())
            zelFuzzFail("an unusable file gave a version", version);
        return 0;
    }
    bool number = false;
    const int announced = QString::fromLatin1(fields.at(4)).toInt(&number, 10);
    if (SoftwareFileSize != (number ? announced : 0))
        zelFuzzFail("the size is not the fifth field", QString::number(SoftwareFileSize));
    if (version.size() > text.size())
        zelFuzzFail("the version is longer than the file", version);
    if (!version.startsWith(QString::fromLatin1(fields.at(5)).left(version.size())))
        zelFuzzFail("the version does not begin with the build date", version);
    return 0;
}
