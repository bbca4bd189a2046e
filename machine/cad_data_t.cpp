/*
 * Defines the CAD editor's settings record, starting from the struct's defaults.
 */
#include <machine/cad_data_t.h>

cad_data_t CADdata;
