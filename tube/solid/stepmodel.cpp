/*
 * Defines the imported tube's two globals; the shape starts out null.
 */
#include <tube/solid/stepmodel.h>

TopoDS_Shape STEPShape;
step_section_t StepSection;
