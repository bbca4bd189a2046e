#pragma once

#include <QString>
#include <QXmlStreamAttributes>

class KXmlItem;
class QScrollBar;
class QWidget;

// NCEditorBase: the NC program editor page as the screen layouts build it. The editor
// implements it. GUI thread.
class NCEditorBase
{
public:
    virtual ~NCEditorBase() = default;
    // The page widget that takes the top-level layout.
    virtual QWidget *pageWidget() = 0;
    // Creates the view named by a layout `widget` element; null for a name it does not know.
    virtual QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) = 0;
    // Attaches an outside vertical scroll bar to the editor's line list.
    virtual void setVScroll(QScrollBar *scrollBar) = 0;
    // The editor's own line list with `parent`, and its own program view from the item.
    virtual QWidget *appendNCListView(QWidget *parent)
    {
        (void)parent;
        return nullptr;
    }
    virtual QWidget *appendNCView(KXmlItem *item)
    {
        (void)item;
        return nullptr;
    }
};
