/*
 * Defines the lcModbus category that qCDebug tests before formatting a message.
 */
#include <devices/modbus/modbuslogging.h>

Q_LOGGING_CATEGORY(lcModbus, "zel.modbus")
