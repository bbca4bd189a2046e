/*
 * Defines the pendant's shared record and its display lines once.
 */
#include <motion/zel_xhc_t.h>

zel_xhc_t xhc;
QString XHCLines[4];
QString XHCLinesPrev[4];
