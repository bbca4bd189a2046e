/*
 * Builds the byte images for the pendant displays: numbers for the WHB04L, four text lines for the
 * PHB04B, a short report for the PHB02. The two encoders write low byte first and return the bytes
 * written, by which the numeric image advances its pointer. Only the text image keeps state
 * between calls: it compares the shared lines under XHCMutex and returns false, leaving the buffer
 * alone, when nothing is due.
 */
#include <devices/pendant/xhcdisplay.h>

#include <machine/print2lcd.h>
#include <machine/zelxhcbase.h>

#include <QFileInfo>
#include <QMutexLocker>
#include <cmath>
#include <cstring>

// Halves away from zero, as the pendant's own firmware rounds.
static double roundedAway(double v) { return std::round(v); }

// Whole part and ten-thousandths as two 16-bit numbers, the sign in the top bit of the second,
// which is free because the fraction stays below 10000. -12.345 gives 12 and 3450 with 0x8000 set:
// bytes 0C 00 7A 8D.
int xhc_encode_float(double value, quint8 *out)
{
    const float held = float(roundedAway(value * 1000.0) / 1000.0);
    // A value that is no number, or too large for 64 bits in ten-thousandths, must not reach an
    // integer conversion: it shows as 0.
    const double scaled = roundedAway(std::fabs(double(held)) * 10000.0);
    const bool shown = std::isfinite(scaled) && scaled < 1.8e19;
    // -0.0004 rounds to minus zero, whose sign bit is set; the comparison with 0 keeps it from
    // showing a minus.
    const bool negative = shown && std::signbit(held) && held != 0.0f;
    const quint64 a = shown ? quint64(scaled) : 0;
    // Keeps the low 16 bits: 65536 shows as 0.
    const quint16 whole = quint16(a / 10000);
    quint16 fraction = quint16(a % 10000);
    if (negative)
        fraction |= 0x8000;
    out[0] = quint8(whole & 0xFF);
    out[1] = quint8(whole >> 8);
    out[2] = quint8(fraction & 0xFF);
    out[3] = quint8(fraction >> 8);
    return 4;
}

// Wraps rather than clamps: -1 gives FF FF, and 70000 gives 4464, bytes 70 11.
int xhc_encode_s16(double value, quint8 *out)
{
    const double r = roundedAway(value);
    // Out-of-range doubles must not reach an integer conversion; keep the low 16 bits of what
    // fits in 64 bits.
    const qint64 n = std::isfinite(r) && std::fabs(r) < 9.0e18 ? qint64(r) : 0;
    const quint16 low = quint16(quint64(n) & 0xFFFF);
    out[0] = quint8(low & 0xFF);
    out[1] = quint8(low >> 8);
    return 2;
}

// A multiplier not listed, 0 included, gives 0x00.
static quint8 stepCode(int mul)
{
    switch (mul) {
    case 1:
        return 0x01;
    case 10:
        return 0x03;
    case 100:
        return 0x08;
    case 1000:
        return 0x0A;
    default:
        return 0x00;
    }
}

// Three header bytes, six positions of 4 bytes, four values of 2 and the step code at offset 35.
// The fields are loaded one by one, so an image may mix two updates of the record.
void xhc_display_whb04l(const zel_xhc_t &record, quint8 *buffer)
{
    std::memset(buffer, 0, XhcImageBytes);
    buffer[0] = 0xFE;
    buffer[1] = 0xFD;
    buffer[2] = 0x0C;
    // With this axis code the first position of each group shows entry 3 instead of entry 0.
    const bool a = record.axis_code.load() == 0x18;
    quint8 *p = buffer + 3;
    p += xhc_encode_float(record.work_pos[a ? 3 : 0].load(), p);
    p += xhc_encode_float(record.work_pos[1].load(), p);
    p += xhc_encode_float(record.work_pos[2].load(), p);
    p += xhc_encode_float(record.machine_pos[a ? 3 : 0].load(), p);
    p += xhc_encode_float(record.machine_pos[1].load(), p);
    p += xhc_encode_float(record.machine_pos[2].load(), p);
    p += xhc_encode_s16(record.feed_override.load(), p);
    p += xhc_encode_s16(record.spindle_override.load(), p);
    p += xhc_encode_s16(record.feed.load(), p);
    p += xhc_encode_s16(record.spindle_speed.load(), p);
    *p = stepCode(record.step_mul.load());
}

void xhc_status_lines(const xhc_core_state_t &state, QString lines[4])
{
    // The blank keeps the text in its column when the star is absent.
    lines[0] = QLatin1String(state.jog_shift ? "*" : " ") + print2lcd("S:", state.spindle_speed);
    lines[1] = print2lcd("X", state.position[0]) + print2lcd("Y", state.position[1]);
    lines[2] = print2lcd("Z", state.position[2]) + print2lcd("A", state.position[3]);
    lines[3] = QFileInfo(state.job_file).fileName();
}

// Pads with spaces and cuts at `width`; a character above 255 becomes 0.
static void putLine(const QString &line, int width, quint8 *out)
{
    for (int i = 0; i < width; ++i) {
        if (i >= line.size())
            out[i] = 0x20;
        else {
            const ushort unit = line.at(i).unicode();
            out[i] = unit < 256 ? quint8(unit) : 0x00;
        }
    }
}

bool xhc_display_phb04b(zel_xhc_t &record, const xhc_core_state_t &state, quint8 *buffer)
{
    QString status[4];
    // Formatted before the lock is taken. While a menu is active the shared lines are left as they
    // are and shown.
    if (!state.menu_active)
        xhc_status_lines(state, status);
    QString lines[4];
    bool changed = false;
    {
        QMutexLocker lock(&XHCMutex);
        for (int i = 0; i < 4; ++i) {
            if (!state.menu_active)
                XHCLines[i] = status[i];
            // The loop runs through all four lines even after a difference, since each needs its
            // previous text updated and its copy taken for use after the unlock.
            if (XHCLines[i] != XHCLinesPrev[i]) {
                XHCLinesPrev[i] = XHCLines[i];
                changed = true;
            }
            lines[i] = XHCLines[i];
        }
    }
    // An unchanged screen is still sent on every 19th call: from 0 the count lets 18 calls pass.
    if (!changed && record.refresh_count.load() + 1 <= 18) {
        record.refresh_count.fetch_add(1);
        return false;
    }
    record.refresh_count.store(0);
    std::memset(buffer, 0, XhcImageBytes);
    buffer[0] = 0xFE;
    buffer[1] = 0xFD;
    buffer[2] = 0x09;
    // The first line holds 11 characters, the others 16; the image fills 62 bytes.
    putLine(lines[0], 11, buffer + 3);
    putLine(lines[1], 16, buffer + 14);
    putLine(lines[2], 16, buffer + 30);
    putLine(lines[3], 16, buffer + 46);
    return true;
}

// The tolerance absorbs binary rounding of steps such as 0.1 (index 2). An unlisted step, say
// 0.02, gives 7.
static int jogStepIndex(double step)
{
    static const double Steps[] = {0.01, 0.05, 0.1, 0.5, 1.0, 5.0, 10.0};
    for (int i = 0; i < 7; ++i) {
        if (std::fabs(step - Steps[i]) <= 1e-6)
            return i;
    }
    return 7;
}

void xhc_display_phb02(const xhc_core_state_t &state, quint8 *buffer)
{
    // The index takes the low three bits, so 0x10 can be added freely: step 0.5 with
    // cutting_ignore at 1 gives 0x13.
    quint16 leds = quint16(jogStepIndex(state.jog_step));
    if (state.cutting_ignore > 0.5)
        leds |= 0x10;
    const quint8 report[XhcReportBytes] = {0x06, 0xFE, 0xFD, 0x0C, quint8(leds & 0xFF),
                                          quint8(leds >> 8), 0x20, 0x20};
    std::memcpy(buffer, report, XhcReportBytes);
}
