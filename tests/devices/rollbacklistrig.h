#pragma once

#include <devices/rollbacklist.h>
#include <support/testfiles.h>

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

// A temporary working directory whose "bin" holds the files the test writes, put back at the
// end, and a rollback list on a parent of its own.
struct RollbackListRig {
    QTemporaryDir tmp;
    QString savedWorkingDir = QDir::currentPath();
    QWidget parent;
    RollbackList *list = nullptr;

    RollbackListRig()
    {
        QDir(tmp.path()).mkpath(QStringLiteral("bin"));
        QDir::setCurrent(tmp.path());
        parent.resize(185, 100);
        list = new RollbackList(&parent, nullptr);
        list->resize(185, 100);
    }
    ~RollbackListRig() { QDir::setCurrent(savedWorkingDir); }

    QString bin(const QString &name) const { return tmp.filePath(QStringLiteral("bin/") + name); }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        return writeTestFile(bin(name), bytes);
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int row = 0; row < list->backupList->count(); ++row)
            texts << list->backupList->item(row)->text();
        return texts;
    }
};
