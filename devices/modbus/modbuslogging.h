#pragma once

#include <QLoggingCategory>

// The Modbus engine's debug lines ("zel.modbus"): on by default like the rest of the developer
// log, in their own format; QT_LOGGING_RULES="zel.modbus.debug=false" turns them off before they
// are formatted.
Q_DECLARE_LOGGING_CATEGORY(lcModbus)
