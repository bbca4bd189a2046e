#pragma once

// A part list that createPartList hands to its caller, destroyed with its parts at the end of
// the scope.
#include <cam/kimportpart.h>

#include <QVector>
#include <QtAlgorithms>

struct OwnedList {
    explicit OwnedList(QVector<KImportPart *> *l) : list(l) {}
    ~OwnedList()
    {
        if (list)
            qDeleteAll(*list);
        delete list;
    }
    OwnedList(const OwnedList &) = delete;
    OwnedList &operator=(const OwnedList &) = delete;
    QVector<KImportPart *> *operator->() const { return list; }
    QVector<KImportPart *> *list;
};
