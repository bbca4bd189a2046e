#pragma once

#include <QDateTime>

// session_report_record_t: the statistics of one session, normally one calendar day. Times in
// milliseconds, lengths in position units × 0.001 (metres for millimetres).
struct session_report_record_t {
    QDateTime start;
    qint32 runTime = 0;
    qint32 cutTime = 0;
    qint32 pierces = 0;
    double cutLength = 0;
    double totalLength = 0;
};
