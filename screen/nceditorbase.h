#pragma once

#include <QString>
#include <QXmlStreamAttributes>

class KXmlItem;
class NCViewBase;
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
    // The editor's own 2D program view; null without one.
    virtual NCViewBase *editorNCView() { return nullptr; }
    // The name of the file it edits.
    virtual QString editedFileName() const { return QString(); }
    // The line operations: the current line up or down, its line editor (1 insert, 2 edit),
    // the line removed after asking, the font size by a step, the line numbers shown or
    // hidden.
    virtual void arrowUp() {}
    virtual void arrowDown() {}
    virtual void editLine(int mode) { (void)mode; }
    virtual void tryRemoveLine() {}
    virtual void fontSizeChange(int step) { (void)step; }
    virtual void numbersToggle() {}
    // The file: saved, a new one, opened, saved under a new name.
    virtual void saveFile() {}
    virtual void newFile() {}
    virtual void slotFileOpen() {}
    virtual void slotFileSave() {}
    // The selection: its begin and end set, removed, inserted.
    virtual void selectionBegin() {}
    virtual void selectionEnd() {}
    virtual void selectionRemove() {}
    virtual void selectionInsert() {}
};
