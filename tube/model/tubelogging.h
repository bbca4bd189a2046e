#pragma once

#include <QLoggingCategory>

// The tube model's debug lines ("zel.tube"): on by default like the rest of the developer log;
// QT_LOGGING_RULES="zel.tube.debug=false" turns them off.
Q_DECLARE_LOGGING_CATEGORY(lcTube)
