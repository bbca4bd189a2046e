// Fuzz target: the key panel page's exchange file. Any bytes go through the reader; the rows
// it gives go through the writer and the reader again, and that second round trip must be
// stable: every written line reads back, the rows come back unchanged and write the same
// bytes.
#include "fuzzsupport.h"

#include <settings/keyexchangefile.h>

ZEL_FUZZ_TARGET(keyexchange)(const uint8_t *data, size_t size)
{
    // Exchange files hold a few hundred lines; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QList<keypanel_row_t> first = KeyExchangeFile::read(zelFuzzBytes(data, size));
    const QByteArray written = KeyExchangeFile::write(first);
    if (written.count('\n') != first.size())
        zelFuzzFail("not one line a row", QString::fromUtf8(written));
    const QList<keypanel_row_t> second = KeyExchangeFile::read(written);
    if (second.size() != first.size())
        zelFuzzFail("a written line that does not read back", QString::fromUtf8(written));
    const QByteArray again = KeyExchangeFile::write(second);
    if (again != written)
        zelFuzzFail("rows read back write other bytes", QString::fromUtf8(again));
    if (KeyExchangeFile::read(again) != second)
        zelFuzzFail("rows that change on a second round trip", QString::fromUtf8(again));
    return 0;
}
