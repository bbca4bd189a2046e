#pragma once

#include <QLoggingCategory>

// The CAM engine's debug lines ("zel.cam"): on by default like the rest of the developer log;
// QT_LOGGING_RULES="zel.cam.debug=false" turns them off.
Q_DECLARE_LOGGING_CATEGORY(lcCam)
