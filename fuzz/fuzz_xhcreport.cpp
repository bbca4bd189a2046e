// Fuzz target: the wireless pendant's input reports. The first byte picks the product id (one
// of the pendant models or another id of the vendor), the rest, 0 to 64 bytes, is one report,
// handed over in a buffer of exactly its size so that a read past the report is a sanitizer
// report. The decoder, the event queue and the three display builders then run on what it
// left in the record.
#include "fuzzsupport.h"

#include <devices/pendant/xhcdisplay.h>
#include <devices/pendant/xhcreport.h>
#include <machine/zelxhcbase.h>

#include <QMutexLocker>
#include <cstring>
#include <memory>
#include <vector>

static constexpr size_t MaxReportBytes = 64;
static const int Products[] = {0xEB70, 0xEB91, 0xEB92, 0xEB93, 0xEB66, 0xEB6F, 0x10CE};

ZEL_FUZZ_TARGET(xhcreport)(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MaxReportBytes + 1)
        return 0;
    zelFuzzStart();
    static auto record = std::make_unique<zel_xhc_t>();
    const int product = Products[data[0] % (sizeof Products / sizeof Products[0])];
    record->product_id.store(product);
    record->test_mode.store((data[0] & 0x80) != 0);
    std::vector<quint8> report(data + 1, data + size);
    const int before = record->wheel_count.load();
    const bool read = xhc_decode_report(product, report.empty() ? nullptr : report.data(),
                                        int(report.size()), *record);
    if (!read && record->wheel_count.load() != before)
        zelFuzzFail("a skipped report moved the wheel");
    const int mul = record->step_mul.load();
    if (mul != 0 && mul != 1 && mul != 10 && mul != 100 && mul != 1000)
        zelFuzzFail("a step multiplier the pendant has not", QString::number(mul));
    static QString last;
    if (read)
        xhc_publish_event(*record, last, QDateTime::fromMSecsSinceEpoch(0));
    {
        QMutexLocker lock(&XHCMutex);
        if (xhc_data.size() > 1)
            zelFuzzFail("one report queued more than one event");
        if (record->messages.size() > XhcMessagesKept)
            zelFuzzFail("the messages grew past their bound");
        qDeleteAll(xhc_data);
        xhc_data.clear();
    }
    // The display values from the report's bytes, as wild as a board could send them.
    double values[4] = {};
    for (size_t i = 0; i + 8 <= report.size() && i < 32; i += 8)
        std::memcpy(&values[i / 8], report.data() + i, 8);
    for (int i = 0; i < 4; ++i) {
        record->work_pos[i].store(values[i]);
        record->machine_pos[i].store(-values[3 - i]);
    }
    record->feed.store(values[0]);
    record->spindle_speed.store(values[1]);
    xhc_core_state_t state;
    state.spindle_speed = values[2];
    state.jog_step = values[3];
    state.cutting_ignore = values[0];
    state.position[0] = values[1];
    state.job_file = QString::fromLatin1(reinterpret_cast<const char *>(report.data()),
                                         int(report.size()));
    state.menu_active = (data[0] & 0x40) != 0;
    quint8 image[XhcImageBytes];
    xhc_display_whb04l(*record, image);
    if (image[0] != 0xFE || image[1] != 0xFD || image[2] != 0x0C)
        zelFuzzFail("a WHB04L image without its header");
    if (xhc_display_phb04b(*record, state, image) && image[2] != 0x09)
        zelFuzzFail("a PHB04B image without its header");
    quint8 leds[XhcReportBytes];
    xhc_display_phb02(state, leds);
    if (leds[0] != 0x06 || (leds[4] & 0xE8) != 0 || leds[5] != 0)
        zelFuzzFail("a PHB02 report with bits the pendant has not");
    return 0;
}
