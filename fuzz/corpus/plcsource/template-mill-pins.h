// pins.h "Mill: Default Pins definition": the inputs and outputs of a mill wired with relays.
// The PLC builder keeps the probe, homing and servo-enable lines up to date from the machine
// configuration; the others follow this wiring.
#define INPUT_PROBE 4
#define INPUT_HOME_X 0
#define INPUT_HOME_Y 1
#define INPUT_HOME_Z 2
#define INPUT_HOME_A 3
#define INPUT_HOME_B 5
#define INPUT_HOME_C 6
#define INPUT_ESTOP 7
#define OUTPUT_ENABLE_SERVO 0
#define OUTPUT_SPINDLE_CW 1
#define OUTPUT_SPINDLE_CCW 2
#define OUTPUT_MIST 3
#define OUTPUT_FLOOD 4
