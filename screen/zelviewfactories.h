#pragma once

#include <QString>
#include <QXmlStreamAttributes>
#include <functional>

class KXmlItem;
class QWidget;

// ZelViewFactories: the views that the screen panels place but later folders build ("cvview",
// "cameraview", "rotationview", "centringview", "pendant") and the popups they open
// ("SearchPositionDialog", the file dialogs "FileOpenDialog" and "DirViewDialog" of
// DirViewDialogBase). Each folder registers the maker of its view by name at start; a
// panel asks here and gets null for a view nobody registered. GUI thread.
class ZelViewFactories
{
public:
    // Makes the view with `parent` from a layout element's attributes and an optional item.
    using Factory =
        std::function<QWidget *(QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *item)>;

    // Registers (or, with an empty factory, removes) the maker of `name`.
    static void setFactory(const QString &name, Factory factory);
    static bool has(const QString &name);
    // The view made by the maker of `name`; null without one.
    static QWidget *make(const QString &name, QWidget *parent, QXmlStreamAttributes &attributes,
                         KXmlItem *item);
};
