#pragma once

#include <nc/shape_variable_t.h>
#include <screen/nwidget.h>

#include <QList>
#include <QPointer>

class KSettingsEdit;
class KSvgButton;
class KXmlConfig;
class KXmlItem;
class KXmlSettingsView;
class LockWidget;
class LoginWidget;
class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// KSettings: the generic parameter editor of one profile document, known by its widget number:
// the PLC configuration document (25), the main variables document (26) or the shape library's
// document (27, which may be absent). In the tree form (no item view) the document's groups and
// parameters are rows of caption, a spacer and the printed value, the item's running number in
// the hidden column 3; activating a value row opens the value popup (KSettingsEdit) on it, and
// every accepted value is applied to the running machine at once (readCfgValue, or
// readCfgTextValue for a "textradiobutton"); only "_save" has the document written. With the
// item view the document's "value" items are listed in a KXmlSettingsView. With `flag` set the
// rows are shown only while the settings lock is open (the login form otherwise, the lock form
// after "lock/lock"). The left column holds the tree or view and the bottom row "_cancel"
// (back to the work screen), "lock/lock", "_open", "_save", "_ok", a stretch and, with the item
// view, "lib-run"; the tree form has "arrow-up", "_edit", "arrow-down" and "lib-run" in a right
// column; "_ok", "_open" and "lib-run" start hidden, for subclasses. The document is the core
// object's: the editor only shows and edits it. GUI thread.
class KSettings : public NWidget
{
    Q_OBJECT

public:
    // The widget numbers of the editors of the PLC hardware document, the main variables
    // document and the shape library's document.
    static constexpr int PlcHardwareWidget = 25;
    static constexpr int VariablesWidget = 26;
    static constexpr int LibraryWidget = 27;

    // `flag` not 0: behind the settings lock; `itemView` not 0 gives the item view.
    KSettings(QWidget *parent, int id, int flag, int itemView);
    ~KSettings() override;

    // `document` made the editor's document and its rows (or, with the item view, its "value"
    // items, depth-first in document order) added, the rows or entries emptied first when
    // `clear`; null adds nothing.
    void fillXConfig(KXmlConfig *document, bool clear);
    // With the item view: one entry appended for `item`, its message the caption. Shown by the
    // next showItems().
    void addItem(KXmlItem *item);
    // Column 2 of `row` gets the item's value text: the label of a "text" list, the number with
    // 6 significant digits and the unit, or the option of a radio or list item; nothing for a
    // kind with no text or a label out of range.
    void printValue(QTreeWidgetItem *row, KXmlItem *item);
    KXmlConfig *document() const { return m_document; }
    int widgetId() const { return m_id; }
    int flag() const { return m_flag; }
    KSettingsEdit *popup() const;
    QTreeWidgetItem *currentRow() const { return m_currentRow; }
    int currentNumber() const { return m_currentNumber; }

    QTreeWidget *tree = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    QVBoxLayout *rightColumn = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    KXmlSettingsView *itemView = nullptr;
    LoginWidget *loginForm = nullptr;
    LockWidget *lockForm = nullptr;
    KSvgButton *upButton = nullptr;
    KSvgButton *downButton = nullptr;
    KSvgButton *editButton = nullptr;
    KSvgButton *cancelButton = nullptr;
    KSvgButton *lockButton = nullptr;
    KSvgButton *openButton = nullptr;
    KSvgButton *saveButton = nullptr;
    KSvgButton *okButton = nullptr;
    KSvgButton *runButton = nullptr;

public slots:
    void showLock();
    void showTree();
    void selectCurrent();
    // A group row opens or closes; a value row opens the value popup on its item (nothing
    // while the lock is closed); with a popup open, that popup is only raised.
    void itemActivated(QTreeWidgetItem *row, int column);
    // The popup's value accepted: applied to the running machine and printed in its row.
    void updateValue();
    void updateValuesX();
    void editDialogClosed();
    // A refill after a change made elsewhere; the text is not used.
    void updateValues(QString text);
    // Fills from the document of the editor's number, not emptying first.
    void fillTree();
    // The document flagged for the disk writer, and what it owns sent to the board.
    void save();
    // The Up and Down keys: the tree's current row moved one up or down, no wrap.
    virtual void selectUp();
    virtual void selectDown();
    void editPressed();
    void escPressed();
    // The current row's item one step up or down, then applied as an accepted value.
    void inc();
    void dec();

signals:
    // One item changed through the edit dialog: its "number" attribute and its new value.
    void updateLibVariable(int number, double value);
    // An item changed in the item view: {number, value} of every shown item whose "number"
    // attribute is an integer, in entry order. The list (the view's) lives until the next
    // change.
    void updateLibVariables(QList<shape_variable_t> *list);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void lockDisplay();
    bool lockClosed() const;
    void addToTree(KXmlItem *element, QTreeWidgetItem *parentRow);
    void addToList(KXmlItem *element);
    QTreeWidgetItem *rowOrTop(int x, int y);
    void step(bool up);

    int m_id;
    int m_flag;
    KXmlConfig *m_document = nullptr;
    QPointer<KSettingsEdit> m_popup;
    QTreeWidgetItem *m_currentRow = nullptr;
    int m_currentNumber = -1;
};
