/*
 * Defines the one logging category behind the tube code's debug lines.
 */
#include <tube/model/tubelogging.h>

Q_LOGGING_CATEGORY(lcTube, "zel.tube")
