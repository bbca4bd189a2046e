#pragma once

#include <machine/ccutprocessdata.h>

#include <QString>

// What several files of the process library share. The library compiles in unity batches, so a
// name two of its files need has its one home here.

// A cut chart record, and a pointer to one of its text fields (a column of the chart's table).
using R = CCutprocessData;
using Field = QString CCutprocessData::*;
