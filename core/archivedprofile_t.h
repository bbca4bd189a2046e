#pragma once

#include <QDate>
#include <QString>

// One entry of the profile archive's Profiles table: its id (-1 before it is stored), the
// profile name and comment the operator gave, and the date chosen for it, kept in the table as
// the text "yyyy-MM-dd".
struct archived_profile_t {
    int id = -1;
    QString name;
    QString comment;
    QDate date;
};
