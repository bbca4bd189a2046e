/*
 * Defines the logging category that the CAM code's qCDebug lines use.
 */
#include <cam/camlogging.h>

Q_LOGGING_CATEGORY(lcCam, "zel.cam")
