/*
 * Defines the one `kglobal` record, with its default values.
 */
#include <core/kglobal.h>

kglobal_t kglobal;
