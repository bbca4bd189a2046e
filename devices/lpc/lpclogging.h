#pragma once

#include <QLoggingCategory>

// The flasher's protocol details and its step-by-step trace, switchable on their own
// (QT_LOGGING_RULES="zel.devices.lpc.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcLpc)
