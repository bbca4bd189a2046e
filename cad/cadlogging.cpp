/*
 * Defines the single category object that the header's declaration of lcCad refers to.
 */
#include <cad/cadlogging.h>

Q_LOGGING_CATEGORY(lcCad, "zel.cad")
