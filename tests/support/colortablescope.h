#pragma once

#include <screen/kvisualisationcolor.h>

#include <QtGlobal>

// Gives the toolpath colour table back its start state when a test ends: the entries a test
// (or a page it made) put into Colors are deleted, and the start colours are loaded again from
// whatever core object is current then. Declare it before the core object or rig, so the
// table is emptied after them and nothing is left for the leak checker at exit.
class ColorTableScope
{
public:
    ColorTableScope() = default;
    ~ColorTableScope()
    {
        qDeleteAll(Colors);
        Colors.clear();
        loadVisualisationColors();
    }
    ColorTableScope(const ColorTableScope &) = delete;
    ColorTableScope &operator=(const ColorTableScope &) = delete;
};
