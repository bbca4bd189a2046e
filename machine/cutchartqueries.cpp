#include <machine/cutchartqueries.h>

QSqlDatabase kdb;
