/*
 * Holds the shared style sheet text, empty until it is assigned.
 */
#include <screen/hmistyle.h>

QString HMIStyle;
