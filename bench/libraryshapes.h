#pragma once

// The shape library of a benchmark: a temporary working directory with the folder lib/plates,
// the only (enabled) entry of LibFolders, optionally holding `count` shapes "shape000" ...
// (a picture, a variable file of #100 and a program of two lines). The working directory and
// LibFolders are given back afterwards.
#include <machine/k2libsettings_item_t.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

struct LibraryShapes {
    explicit LibraryShapes(int count = 0)
    {
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("lib/plates"));
        qDeleteAll(LibFolders);
        LibFolders.clear();
        auto *record = new k2libsettings_item_t;
        record->enabled = true;
        record->path = QStringLiteral("lib/plates");
        LibFolders.append(record);
        const QByteArray picture = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                   "height=\"10\"><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>\n";
        for (int i = 0; i < count; ++i) {
            const QString base = QStringLiteral("lib/plates/shape%1").arg(i, 3, 10, QChar('0'));
            write(base + QStringLiteral(".svg"), picture);
            write(base + QStringLiteral(".xml"), "<shape><value number=\"100\">1</value></shape>\n");
            write(base + QStringLiteral(".lbf"), "G0 X0 Y0\nG1 X#100\n");
        }
    }
    ~LibraryShapes()
    {
        qDeleteAll(LibFolders);
        LibFolders.clear();
        QDir::setCurrent(previous);
    }
    LibraryShapes(const LibraryShapes &) = delete;
    LibraryShapes &operator=(const LibraryShapes &) = delete;

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir dir;
    QString previous;
};
