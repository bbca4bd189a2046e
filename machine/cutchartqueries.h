#pragma once

#include <QSqlDatabase>

// The cut chart database's process-wide connection: the named SQLite connection
// "db_cutcharts", which the cut chart store (process/) assigns when it is made and resets
// when it goes. The record and the core object's list loader use it. GUI thread.
extern QSqlDatabase kdb;
