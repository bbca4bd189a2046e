#pragma once

#include <core/archivedprofile_t.h>
#include <machine/profilearcchoice_t.h>

#include <QString>
#include <QStringList>
#include <functional>

class KWidget;
class KXmlItem;
class QWidget;

// How the core object asks for the on-screen keyboard of MDI lines (KQwertyDialog).
struct MdiKeyboardRequest {
    // The keyboard's layout mode (0 or 2), passed on as it is.
    int mode = 0;
    // Fixed size in pixels; 0: the keyboard's own.
    int width = 0;
    int height = 0;
    bool closeOnEnter = false;
    bool center = false;
    // Moved to (x, y) on the screen when set.
    bool move = false;
    int x = 0;
    int y = 0;
};

// ZelDialogsBase: the popups, message boxes, dialogs and panels the core object opens;
// installed with setZelGuiNeighbours. GUI thread.
class ZelDialogsBase
{
public:
    virtual ~ZelDialogsBase() = default;
    // Operator popup n (0 to 63).
    virtual void showPopupMessage(int n) = 0;
    virtual void hidePopupMessage(int n) = 0;
    // A modal message box of `style`.
    virtual void showMessageBox(const QString &text, int style) = 0;
    // The progress box of the configuration push.
    virtual void openProgressBox(const QString &text) = 0;
    virtual void incProgress() = 0;
    virtual void closeProgressBox() = 0;
    // Whether that progress box exists and is shown; its text replaced while it exists (the
    // support page's reflash reports there). Screens without the box: false, nothing.
    virtual bool progressBoxShowing() const { return false; }
    virtual void setProgressBoxText(const QString &text) { (void)text; }
    // The progress box with a Cancel key: `cancelled` runs when the operator presses it (or
    // Escape), and the box closes; closeProgressBox() closes it without running it. Screens
    // without the key show the plain box.
    virtual void openCancellableProgressBox(const QString &text, std::function<void()> cancelled)
    {
        (void)cancelled;
        openProgressBox(text);
    }
    // The screen panel with numeric identifier `id`, shown with its linked panels or hidden;
    // nothing when there is none.
    virtual void showPanel(int id) = 0;
    virtual void hidePanel(int id) = 0;
    // A named panel ("teach-mode-widget").
    virtual void showZelWidget(const QString &name) = 0;
    virtual void hideZelWidget(const QString &name) = 0;
    // Shows the named panel when it is hidden, else hides it.
    virtual void toggleZelWidget(const QString &name) { (void)name; }
    // The quick popup of that name: shown as it is; toggled beside the calling widget (never
    // null). Screens without quick popups show nothing.
    virtual void showPopup(const QString &name) { (void)name; }
    virtual void togglePopup(const QString &name, QWidget *caller)
    {
        (void)name;
        (void)caller;
    }
    // The user screen (an empty name) or the named user screen shown, or toggled with the work
    // screen. Screens without user screens show nothing.
    virtual void showUser(const QString &name) { (void)name; }
    virtual void toggleUser(const QString &name) { (void)name; }
    // The forced-homing dialog with the buttons its item allows.
    virtual void showForcedHomingDialog(KXmlItem *item) = 0;
    // A screen item's web link (any text a person would type as an address) opened with the
    // desktop's handler of its kind. Screens that cannot open one do nothing.
    virtual void openLink(const QString &link) { (void)link; }
    // At the core object's end: deletes every operator popup and empties its slot; deletes one
    // popup the core object took off its modal stack; empties the global panel list (the
    // panels belong to the screens).
    virtual void deletePopupMessages() {}
    virtual void deleteModalPopup(KWidget *popup) { (void)popup; }
    // A popup that ended (accepted or rejected) deleted once control returns to the event loop.
    virtual void deleteModalPopupLater(KWidget *popup) { (void)popup; }
    virtual void clearPanelList() {}
    // The screen container's tools page taken off its tab bar.
    virtual void removeToolsView() {}
    // A message box of `style` (of a fixed size when both are above 0) asking to confirm `text`;
    // `accepted` runs when the operator accepts it, nothing on cancel. Screens without such a
    // box show nothing.
    virtual void askConfirmation(const QString &text, int style, int width, int height,
                                 std::function<void()> accepted)
    {
        (void)text;
        (void)style;
        (void)width;
        (void)height;
        (void)accepted;
    }
    // The offline update's notice: a box of `text` at width x height whose only button is
    // Cancel, so that the operator can only close it; `accepted` is bound to its OK, which
    // the box never offers. Screens without such a box show nothing.
    virtual void showOfflineUpdateBox(const QString &text, int width, int height,
                                      std::function<void()> accepted)
    {
        (void)text;
        (void)width;
        (void)height;
        (void)accepted;
    }
    // A message box of `style` (0 Cancel/OK, 1 OK) with `text`: `accepted` runs when the
    // operator accepts it, `rejected` (when given) when it is rejected. Screens without such a
    // box show nothing.
    virtual void showAnswerBox(const QString &text, int style, std::function<void()> accepted,
                               std::function<void()> rejected)
    {
        (void)text;
        (void)style;
        (void)accepted;
        (void)rejected;
    }
    // Whether a message box (KMessageBox) is among the open popups.
    virtual bool messageBoxOpen() const { return false; }
    // The buttons the screen engine registered for the work status: the idle widgets shown
    // only while no run is open, the run widgets only while one is. Told once per change.
    virtual void showRunWidgets(bool running) { (void)running; }
    // Whether the work screen exists; its job progress widget ("ncprogress") hidden at the
    // end of a run.
    virtual bool hasWorkScreen() const { return false; }
    virtual void hideJobProgress() {}
    // The debug view: one line appended.
    virtual void appendDebug(const QString &text) { (void)text; }
    // The screen's MDI combo box, when it has one: its current text, its entries in order,
    // and the selection of its last entry.
    virtual bool hasMdiComboBox() const { return false; }
    virtual QString mdiComboText() const { return QString(); }
    virtual QStringList mdiComboEntries() const { return QStringList(); }
    virtual void mdiComboSelectLast() {}
    // The earlier MDI lines, oldest first, of a screen without the combo box.
    virtual QStringList mdiHistory() const { return QStringList(); }
    // `line` becomes the newest MDI line: the combo box's last entry, made its current text,
    // or the history's last line without the combo box.
    virtual void appendMdiHistory(const QString &line) { (void)line; }
    // Whether an on-screen keyboard is among the open popups; one opened on the active window
    // with an empty line, as `request` says; `enter` runs with the typed line on its Enter
    // (the screen engine's keyboard runs the line through directRun itself).
    virtual bool keyboardOpen() const { return false; }
    virtual void openMdiKeyboard(const MdiKeyboardRequest &request,
                                 std::function<void(const QString &)> enter)
    {
        (void)request;
        (void)enter;
    }
    // The ends of the modal stack: a popup's MDI mark (-1 unmarked); whether it is a keyboard
    // dialog (its class name holds "KQwertyDialog") and the text of its input line; the radio
    // box and the progress box hidden, rejected and forgotten when `popup` is their popup.
    virtual int mdiMarkOf(KWidget *popup) const
    {
        (void)popup;
        return -1;
    }
    virtual bool isKeyboardDialog(KWidget *popup) const
    {
        (void)popup;
        return false;
    }
    virtual QString keyboardDialogText(KWidget *popup) const
    {
        (void)popup;
        return QString();
    }
    virtual void endBoxesOf(KWidget *popup) { (void)popup; }
    // The program-wide MDIhistory that the keyboard dialog browses: whether it holds `line`;
    // `line` appended.
    virtual bool MDIhistoryHolds(const QString &line) const
    {
        (void)line;
        return false;
    }
    virtual void appendMDIhistory(const QString &line) { (void)line; }
    // Whether a popup of the class KQwertyDialog itself is on the modal stack; the number pad
    // (its numeric form) opened on the active window with `message` over it (none when empty),
    // its accepted text handed to `typed`.
    virtual bool keypadOpen() const { return false; }
    virtual void openNumpad(const QString &message, std::function<void(const QString &)> typed)
    {
        (void)message;
        (void)typed;
    }
    // The radio box of `item` (an open one deleted first) with `message`, the sizes that are
    // above 0 and a non-empty font family; its acceptedFirst() runs `accepted`. Kept as the
    // core object's radio box.
    virtual void openRadioBox(KXmlItem *item, const QString &message, int fontSize,
                              int radioSize, const QString &fontFamily,
                              std::function<void()> accepted)
    {
        (void)item;
        (void)message;
        (void)fontSize;
        (void)radioSize;
        (void)fontFamily;
        (void)accepted;
    }
    // The floating on-screen keyboard, made hidden with the screen container as its parent;
    // null without screens.
    virtual QWidget *makeVKeyboard() { return nullptr; }
    // The work view's input box: opened with `text` (false without a work view); accepted:
    // false when the box is gone, else its text (nothing more for an empty one) taken, the box
    // forgotten and the text put into the MDI line box at count - 1 and made current.
    virtual bool showWorkInputBox(const QString &text)
    {
        (void)text;
        return false;
    }
    virtual bool acceptWorkInputBox() { return false; }
    // The folder dialog (DirViewDialog) in `mode` on the active window: made on first use with
    // its extra widget hidden, restored when minimised, its tree reloaded, its acceptedFirst()
    // and closed() connected to `accepted` and `closed` alone, and shown. While it is open:
    // its chosen path, the text of its current tree item and its name field; closed and
    // deleted with closeFolderDialog.
    virtual void showFolderDialog(int mode, std::function<void()> accepted,
                                  std::function<void()> closed)
    {
        (void)mode;
        (void)accepted;
        (void)closed;
    }
    virtual QString folderDialogPath() const { return QString(); }
    virtual QString folderDialogTreeItem() const { return QString(); }
    virtual QString folderDialogName() const { return QString(); }
    virtual void closeFolderDialog() {}
    // The on-screen pendant (KPendantWidget): made with the screen container as its parent and
    // `view` (the item "cnc-interface-pendant-view", or null) as its view kind; null when the
    // screens have none. Shown: kept centred when resized, given the focus (other reason) and
    // shown; centred on the screen (KWidget::move2center); whether it is visible; the wheel it
    // shows; closed: taken off the open popups, hidden and deleted.
    virtual QWidget *makePendant(KXmlItem *view)
    {
        (void)view;
        return nullptr;
    }
    virtual void showPendant(QWidget *pendant) { (void)pendant; }
    virtual void centrePendant(QWidget *pendant) { (void)pendant; }
    virtual bool pendantVisible(QWidget *pendant) const
    {
        (void)pendant;
        return false;
    }
    virtual void changePendantWheel(QWidget *pendant, int wheel)
    {
        (void)pendant;
        (void)wheel;
    }
    // Selects the on-screen pendant's step multiplier button 0 to 3.
    virtual void changePendantMul(QWidget *pendant, int index)
    {
        (void)pendant;
        (void)index;
    }
    virtual void closePendant(QWidget *pendant) { (void)pendant; }
    // Makes the advanced settings window (at the work screen's size when asked), runs it
    // modally and deletes it; false when there is no settings window.
    virtual bool runAdvancedConfig(bool workScreenSize)
    {
        (void)workScreenSize;
        return false;
    }
    // The same for the basic settings dialog.
    virtual bool runBasicConfig(bool workScreenSize)
    {
        (void)workScreenSize;
        return false;
    }
    // The work screen's answer whether its pendant dialog is hidden (asked only while
    // hasWorkScreen()).
    virtual bool pendantWidgetHidden() const { return true; }

    // The keys of the key actions. The editing action (555 cursor to 0, 556 100 characters
    // forward selecting, 557 one back, 558 one forward, 602 delete, 603 backspace) applied to
    // the focus widget when its class is QLineEdit itself; false when no widget has the focus,
    // it is of another class or the action is none of these.
    virtual bool editFocusedLineEdit(int action)
    {
        (void)action;
        return false;
    }
    // A key press (`released`: release) of `key`, no modifiers, no text, posted to `popup`.
    virtual void postKeyToPopup(KWidget *popup, int key, bool released)
    {
        (void)popup;
        (void)key;
        (void)released;
    }
    // A key press (release) of `key`, no modifiers, no text, posted to the focus widget, else
    // the active window; nothing without either.
    virtual void postKeyToFocus(int key, bool released)
    {
        (void)key;
        (void)released;
    }
    // A key click (press and release) of `key` carrying `text`, sent at once to the focus
    // widget, else the active window; nothing without either.
    virtual void clickKeyOnFocus(int key, const QString &text)
    {
        (void)key;
        (void)text;
    }
    // The profile dialogs over the active window, each shown and given the focus, its
    // acceptedFirst() running `accepted`: the restart dialog (KRestartBox, which keeps the
    // entered name as kglobal.pendingProfile), the archive's save dialog (KProfileArcSave) and
    // its load dialog (KProfileArcLoad). Null when the screens have none. While one is open:
    // the save dialog's name, comment and date, and the load dialog's choice.
    virtual KWidget *openRestartBox(std::function<void()> accepted)
    {
        (void)accepted;
        return nullptr;
    }
    virtual KWidget *openProfileArcSave(std::function<void()> accepted)
    {
        (void)accepted;
        return nullptr;
    }
    virtual KWidget *openProfileArcLoad(std::function<void()> accepted)
    {
        (void)accepted;
        return nullptr;
    }
    virtual archived_profile_t profileArcSaveEntry(KWidget *popup) const
    {
        (void)popup;
        return archived_profile_t();
    }
    virtual profile_arc_choice_t profileArcLoadChoice(KWidget *popup) const
    {
        (void)popup;
        return profile_arc_choice_t();
    }
    // The message box that shows the shared content of `style` (0 Cancel/OK, 1 OK), when
    // there is one, accepted (`accept`) or rejected; a box whose OK is hidden is not accepted.
    virtual void answerMessageBox(int style, bool accept)
    {
        (void)style;
        (void)accept;
    }
};
