#pragma once

#include <nc/shape_variable_t.h>
#include <screen/nwidget.h>

#include <QList>

class KSvgButton;
class KXmlConfig;
class KXmlItem;
class KXmlSettingsView;
class QHBoxLayout;
class QVBoxLayout;

// KSettings: the generic parameter editor of one configuration document, known by its widget
// number (LibraryWidget for the shape library). With an item view it shows the document's
// items in a KXmlSettingsView, editable, and has no tree. Below it one row of skinned buttons:
// "_cancel" (back to the work screen), "lock/lock", "_open", "_save" (save), "_ok" (hidden at
// first), a stretch and, with the item view, "lib-run"; subclasses connect "_open", "_ok" and
// "lib-run". The main layout holds the view and the button row; a subclass may insert its own
// widgets before them. The document is the caller's: the editor only shows and edits it. GUI
// thread.
class KSettings : public NWidget
{
    Q_OBJECT

public:
    // The widget numbers of the editors of the PLC hardware document, the main variables
    // document and the shape library's document.
    static constexpr int PlcHardwareWidget = 25;
    static constexpr int VariablesWidget = 26;
    static constexpr int LibraryWidget = 27;

    // `flag` is kept for the subclasses; `itemView` not 0 gives the item view.
    KSettings(QWidget *parent, int id, int flag, int itemView);
    ~KSettings() override;

    // `document` made the editor's document and, with the item view, every "value" item of it
    // (depth-first, in document order) appended to the view's entries, emptied first when
    // `clear`, then the entries shown; null appends nothing.
    void fillXConfig(KXmlConfig *document, bool clear);
    // With the item view: one entry appended for `item`, its message the caption. Shown by the
    // next showItems().
    void addItem(KXmlItem *item);
    KXmlConfig *document() const { return m_document; }
    int widgetId() const { return m_id; }
    int flag() const { return m_flag; }

    QVBoxLayout *mainLayout = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    KXmlSettingsView *itemView = nullptr;
    KSvgButton *cancelButton = nullptr;
    KSvgButton *lockButton = nullptr;
    KSvgButton *openButton = nullptr;
    KSvgButton *saveButton = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *runButton = nullptr;

public slots:
    // The shape library's editor (widget number 27) with a document has the core object's
    // library document written by the disk writer: its own document, made the library document
    // again first (another panel may have loaded one since), in one hold of the document lock.
    void save();
    // The Up and Down keys: the tree's current item moved; nothing without a tree.
    virtual void selectUp() {}
    virtual void selectDown() {}
    // The item view's values changed: the shape library's editor hands the view's variable
    // list on (updateLibVariables); the two profile documents' editors have nothing to do.
    void updateValuesX();

signals:
    // One item changed through the edit dialog: its "number" attribute and its new value.
    void updateLibVariable(int number, double value);
    // An item changed in the item view: {number, value} of every shown item whose "number"
    // attribute is an integer, in entry order. The list (the view's) lives until the next
    // change.
    void updateLibVariables(QList<shape_variable_t> *list);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_id;
    int m_flag;
    KXmlConfig *m_document = nullptr;
};
