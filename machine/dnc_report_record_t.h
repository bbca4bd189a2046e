#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// dnc_report_record_t: the statistics of one job file within a day: its first and latest start
// and what its runs added up. Times in milliseconds, lengths in position units × 0.001.
struct dnc_report_record_t {
    QString name;
    QDateTime firstStart;
    QDateTime lastStart;
    qint32 runTime = 0;
    qint32 cutTime = 0;
    qint32 pierces = 0;
    float cutLength = 0;
    float totalLength = 0;
};

Q_DECLARE_METATYPE(dnc_report_record_t *)
