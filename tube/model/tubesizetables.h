#pragma once

#include <QString>

// The tube CAD screen's size tables read from their comma-separated sources (UTF-8, one header
// line): the square and rectangular tubes into g_aisc_tubes, the W shapes of the AISC shapes
// table into g_aisc_w_shapes. Rows of another length or shape are skipped and unreadable
// numbers read as 0. A source that cannot be opened leaves its table as it is (debug line
// "ERROR::AISC resource not found", and an operator message of level 1 naming the file) and
// gives false. The program's own tables are ":/firmware/tube_sizes.csv" and
// ":/firmware/aisc_v15.csv" (resources/tools/make-size-tables.py). GUI thread.
bool loadTubeSizes(const QString &path);
bool loadAiscWShapes(const QString &path);
