#pragma once

#include <QLoggingCategory>

// The polyline engine's debug lines ("zel.cavc"). Its debug level is off unless the logging
// rules turn it on (QT_LOGGING_RULES="zel.cavc.debug=true"): a half circle, which writes a line
// on every sweep test, is legal and frequent in CAM runs.
Q_DECLARE_LOGGING_CATEGORY(lcCavc)
