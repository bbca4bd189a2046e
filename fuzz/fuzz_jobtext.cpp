// Fuzz target: a job file as the job text editor reads it and writes an unedited text back.
// The bytes are decoded with the editor's codec choice and encoded again: a file without a
// zero byte must come back byte for byte, one with a zero byte is shown up to it (its save is
// refused). The write through the temporary file must then leave exactly those bytes.
#include "fuzzsupport.h"

#include <screen/ksimpleedit.h>
#include <support/testfiles.h>

#include <QFile>

ZEL_FUZZ_TARGET(jobtext)(const uint8_t *data, size_t size)
{
    // Job files are large, but the codec decides on every byte alike: a few pages show it.
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    const KSimpleEdit::JobText text = KSimpleEdit::decodeJobText(bytes);
    const int zero = bytes.indexOf('\0');
    if (text.zeroByte != (zero >= 0))
        zelFuzzFail("zero byte not noted", QString::number(zero));
    const QByteArray shown = zero >= 0 ? bytes.left(zero) : bytes;
    const QByteArray back = KSimpleEdit::encodeJobText(text.text, text.codec);
    if (back != shown)
        zelFuzzFail("text does not encode back to the bytes read", QString::number(back.size()));
    if (text.zeroByte)
        return 0;
    const QString path = zelFuzzFolder() + QStringLiteral("/job.nc");
    if (!writeTestFile(path, QByteArray("M30\n")))
        zelFuzzFail("cannot write the job file", path);
    if (!KSimpleEdit::writeJobFile(path, back))
        zelFuzzFail("cannot save the job file", path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
        zelFuzzFail("the saved job differs from the bytes read", path);
    return 0;
}
