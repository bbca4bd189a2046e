// vars.h "Plasma: Default Variables definition": the inputs and outputs of a plasma cutter and
// the times of its start (timer steps).
#define PLASMA_OUTPUT_TORCH 1
#define PLASMA_INPUT_ARC_OK 8
#define PLASMA_WAIT_ARC_STEPS 3000
#define PLASMA_PIERCE_STEPS 50
