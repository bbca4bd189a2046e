// vars.h "Mill: Default Variables definition": the G-variables that mirror the spindle and
// the coolant for the screens (7370 spindle 0 off, 1 clockwise, 2 counter-clockwise; 7371 the
// speed; 7372 flood; 7373 mist), the wait after each of them, the spindle's DAC scale and the
// lift of an end of program.
#define GVAR_SPINDLE_STATE 7370
#define GVAR_SPINDLE_SPEED 7371
#define GVAR_FLOOD_STATE 7372
#define GVAR_MIST_STATE 7373
#define GVAR_LIFT_HEIGHT 7020
#define STATE_WAIT_STEPS 30
#define SPINDLE_DAC_FULL 4095
#define SPINDLE_RPM_MAX 24000
