#pragma once

#include <machine/xhc_core_state_t.h>
#include <motion/zel_xhc_t.h>

#include <QtGlobal>

// The wireless pendant's display images, built on the pendant thread from the record `xhc` and
// the core state the GUI thread published (xhc_core_state_t). Pure functions: the caller hands
// in the record and a copy of the state.

// Bytes of a display image (the reports carry 7 of them each) and of one feature report.
constexpr int XhcImageBytes = 63;
constexpr int XhcReportBytes = 8;

// The coordinate encoding: integer part (low 16 bits) and fraction in 1/10000 with bit 15 the
// sign, each little-endian; rounds `value` to three decimals first. Returns 4.
int xhc_encode_float(double value, quint8 *out);
// The value rounded, its low 16 bits little-endian. Returns 2.
int xhc_encode_s16(double value, quint8 *out);

// The WHB04L coordinate image (63 bytes).
void xhc_display_whb04l(const zel_xhc_t &record, quint8 *buffer);
// The PHB04B four-line image (63 bytes). Writes the machine status into XHCLines unless the
// stand-alone menu keeps them, compares them with XHCLinesPrev (all under XHCMutex) and counts
// `refresh_count`; true when the image is to be sent.
bool xhc_display_phb04b(zel_xhc_t &record, const xhc_core_state_t &state, quint8 *buffer);
// The PHB02 LED report (8 bytes, the report id first).
void xhc_display_phb02(const xhc_core_state_t &state, quint8 *buffer);
// The four display lines of the machine status.
void xhc_status_lines(const xhc_core_state_t &state, QString lines[4]);
