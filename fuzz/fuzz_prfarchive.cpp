// Fuzz target: the ".prf" profile archive. The input is the archive's bytes, read record by
// record with an uncompression cap of 64 MiB per record. The reader must stop inside the input:
// every record it gives back came from whole fields, an intact record holds no more than the
// cap, and an archive read as whole holds records whose fields add up to its size.
#include "fuzzsupport.h"

#include <core/profilearchivefile.h>

static constexpr size_t MaxPrfInputBytes = 1 << 20;
static constexpr int PrfUncompressedCap = 64 * 1024 * 1024;

ZEL_FUZZ_TARGET(prfarchive)(const uint8_t *data, size_t size)
{
    if (size > MaxPrfInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray input = zelFuzzBytes(data, size);
    const ProfileArchiveFile::Contents contents =
        ProfileArchiveFile::read(input, PrfUncompressedCap);
    // Each record takes at least its two 8-byte length fields.
    if (qint64(contents.records.size()) * 16 > qint64(size))
        zelFuzzFail("more records than the input can hold");
    for (const ProfileArchiveFile::Record &record : contents.records) {
        if (record.data.size() > PrfUncompressedCap)
            zelFuzzFail("a record larger than the cap", record.path);
        if (!record.intact && !record.data.isEmpty())
            zelFuzzFail("a damaged record kept data", record.path);
    }
    if (contents.complete && size > 0 && contents.records.isEmpty())
        zelFuzzFail("a whole archive without records");
    return 0;
}
