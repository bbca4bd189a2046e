/*
 * Defines the shared screen-parameter record, which starts with the struct's default values.
 */
#include <machine/interface_state_t.h>

interface_state_t gp;
