/*
 * Defines the CAD settings record, starting from the struct's default values.
 */
#include <machine/cad_settings_t.h>

cad_settings_t CADdata;
