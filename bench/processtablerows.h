#pragma once

#include <machine/cutchartqueries.h>

#include <QSqlQuery>
#include <QVariant>

// Gives processes 1 to `processes` a row each in the six process tables beside
// TableCutProcess (the same values for all), on the open connection `kdb`; false at the first
// failed statement.
inline bool insertProcessTableRows(int processes)
{
    const char *const statements[] = {
        "INSERT INTO CutCharts VALUES(?,'2540','2000','1800','1.7','0.5','0.05','0.2',"
        "'50','3.2','4.5','5.6','128',130,'10','20','80')",
        "INSERT INTO TableConsumables VALUES(?,'220001','220002','220003','220004',"
        "'220005','220006','220007','220008','220009','220010','220011','220012',"
        "'220013','220014')",
        "INSERT INTO PlasmaGasesAuto VALUES(?,'20','21','22','23')",
        "INSERT INTO PlasmaGasesManual VALUES(?,'30','31','32','33')",
        "INSERT INTO OxyfuelGasesAuto VALUES(?,'1.0','2.0','1','2','3','4','5','6','7',"
        "'8','9','10','11','12')",
        "INSERT INTO OxyfuelGasesManual VALUES(?,'3.0','4.0','1','2','3','4','5')"};
    QSqlQuery q(kdb);
    for (const char *statement : statements) {
        if (!q.prepare(QLatin1String(statement)))
            return false;
        for (int id = 1; id <= processes; ++id) {
            q.addBindValue(id);
            if (!q.exec())
                return false;
        }
    }
    return true;
}
