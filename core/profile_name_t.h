#pragma once

#include <QString>

// One archive the support server lists: the profile it holds, when it was stored
// ("yyyy-MMdd-hhmmss") and the controller it came from (16 lower-case hexadecimal digits, or
// sixteen "-" for default contents any machine may load).
struct profile_name_t {
    QString name;
    QString date;
    QString uid;
};
