#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class QFont;

// NCMessage: an overlay message of the 2D view: its text, the view's message font (not owned),
// its id and when it was raised.
struct NCMessage {
    QString text;
    QFont *font = nullptr;
    int id = 0;
    QTime time;
    QDate date;

    bool operator==(const NCMessage &o) const
    {
        return text == o.text && font == o.font && id == o.id && time == o.time && date == o.date;
    }
};
