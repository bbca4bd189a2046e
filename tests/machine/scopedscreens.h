#pragma once

#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

template <class Screens>
struct ScopedScreensMember {
    ZelScreensBase *installed() { return &screens; }
    Screens screens;
};

template <>
struct ScopedScreensMember<void> {
    ZelScreensBase *installed() { return nullptr; }
};

// The GUI neighbours a test installs for its lifetime, with HOME in a temporary folder (the
// core object keeps its files under it); the previous neighbours and HOME come back after.
// `Screens` void: no screens neighbour.
template <class Dialogs, class Views, class Screens = void>
struct ScopedScreens : ScopedScreensMember<Screens> {
    ScopedScreens() : home(qgetenv("HOME"))
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        previous = setZelGuiNeighbours({nullptr, &dialogs, &views, this->installed()});
    }
    ~ScopedScreens()
    {
        setZelGuiNeighbours(previous);
        qputenv("HOME", home);
    }
    ScopedScreens(const ScopedScreens &) = delete;
    ScopedScreens &operator=(const ScopedScreens &) = delete;

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QByteArray home;
    Views views;
    Dialogs dialogs;
    ZelGuiNeighbours previous;
};
