/*
 * Defines the one options record that the header declares extern.
 */
#include <machine/dxf_config_t.h>

dxf_config_t dxf_config;
