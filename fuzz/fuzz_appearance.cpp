// Fuzz target: the appearance items of a toolpath view. The input is up to 512 bytes of lines,
// each a sub-field of a "cnc-interface-3d-" item, a tab and its text value. Each is read into
// an appearance record by interface_3d_data_t::setField; it may change only the places of its
// own sub-field (a colour only with exactly four parts), a sub-field it does not know changes
// nothing, and reading the same line again gives the same record.
#include "fuzzsupport.h"

#include <machine/interface_3d_data_t.h>

#include <QStringList>
#include <cstring>

namespace
{

struct Places {
    const char *subField;
    int first;
    int count;
    bool colour;
};

const Places Known[] = {
    {"color-background", 0, 4, true},       {"color-g123", 8, 4, true},
    {"color-dimension", 12, 4, true},       {"color-current-pointer", 16, 4, true},
    {"color-program-pointer", 20, 4, true}, {"width-dimension-line", 24, 1, false},
    {"width-line-g0", 25, 1, false},        {"width-line-g123", 26, 1, false},
    {"dimension-font-size", 27, 1, false}};

// Whether place i of the two records holds the same bytes.
bool samePlace(const interface_3d_data_t &a, const interface_3d_data_t &b, int i)
{
    return std::memcmp(reinterpret_cast<const char *>(&a) + 4 * i,
                       reinterpret_cast<const char *>(&b) + 4 * i, 4) == 0;
}

} // namespace

ZEL_FUZZ_TARGET(appearance)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 512;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    interface_3d_data_t record;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        const QString subField = tab < 0 ? line : line.left(tab);
        const QString value = tab < 0 ? QString() : line.mid(tab + 1);
        const interface_3d_data_t before = record;
        const bool known = record.setField(subField, value);
        const Places *own = nullptr;
        for (const Places &p : Known)
            if (subField == QLatin1String(p.subField))
                own = &p;
        if (known != (own != nullptr))
            zelFuzzFail("a sub-field was taken or refused against the table", line);
        const bool fourParts = value.split(QLatin1Char(';')).size() == 4;
        for (int i = 0; i < 31; ++i) {
            const bool mine = own && i >= own->first && i < own->first + own->count &&
                              (!own->colour || fourParts);
            if (!mine && !samePlace(before, record, i))
                zelFuzzFail("a place of another sub-field changed", line);
        }
        interface_3d_data_t again = before;
        again.setField(subField, value);
        if (std::memcmp(&again, &record, sizeof record) != 0)
            zelFuzzFail("the same line read twice differs", line);
    }
    return 0;
}
