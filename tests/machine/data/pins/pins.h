// Pin names of the hardware PLC.
#ifndef PINS_H
#define PINS_H

#define PIN_X 12
#define PIN_Y   0x05   // hexadecimal
#define PIN_Z 010
#define PIN_BAD twelve
  #define PIN_INDENTED 7
#define PIN_EXPR (3 + 4)
#define	OUTPUT_ENABLE_SERVO	10
#define PIN_X 99
//#define PIN_COMMENTED 5

#endif
