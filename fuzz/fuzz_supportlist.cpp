// Fuzz target: the support server's list file. The input is the file's bytes, parsed into its
// archive entries. The parser must keep inside the text: no entry without a line ending in
// ".prf", and no identifier or date longer than its 16 characters.
#include "fuzzsupport.h"

#include <core/supportprofilelist.h>

static constexpr size_t MaxSupportListInputBytes = 1 << 20;

ZEL_FUZZ_TARGET(supportlist)(const uint8_t *data, size_t size)
{
    if (size > MaxSupportListInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray input = zelFuzzBytes(data, size);
    const QList<profile_name_t> entries = SupportProfileList::parse(input);
    if (entries.size() > input.count(".prf"))
        zelFuzzFail("more entries than archive names");
    for (const profile_name_t &entry : entries) {
        if (entry.uid.size() > 16 || entry.date.size() > 16)
            zelFuzzFail("an identifier or date longer than its field", entry.name);
    }
    return 0;
}
