#include "record_length_t.h"

QVector<record_length_t> RecordLength;
