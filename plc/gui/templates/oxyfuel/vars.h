// vars.h "Oxy Fuel: Default Variables definition": the outputs of an oxy-fuel torch and the
// times of its start (timer steps).
#define OXY_OUTPUT_IGNITION 1
#define OXY_OUTPUT_PREHEAT 2
#define OXY_OUTPUT_CUTTING 3
#define OXY_IGNITION_STEPS 20
#define OXY_PREHEAT_STEPS 500
