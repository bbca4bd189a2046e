/*
 * Defines the category behind lcLpc, whose name the logging rules match.
 */
#include <devices/lpc/lpclogging.h>

Q_LOGGING_CATEGORY(lcLpc, "zel.devices.lpc")
