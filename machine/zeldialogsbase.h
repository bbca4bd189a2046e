#pragma once

#include <functional>

class KWidget;
class KXmlItem;
class QString;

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
    // The screen panel with numeric identifier `id`, shown with its linked panels or hidden;
    // nothing when there is none.
    virtual void showPanel(int id) = 0;
    virtual void hidePanel(int id) = 0;
    // A named panel ("teach-mode-widget").
    virtual void showZelWidget(const QString &name) = 0;
    virtual void hideZelWidget(const QString &name) = 0;
    // Shows the named panel when it is hidden, else hides it.
    virtual void toggleZelWidget(const QString &name) { (void)name; }
    // The forced-homing dialog with the buttons its item allows.
    virtual void showForcedHomingDialog(KXmlItem *item) = 0;
    // At the core object's end: deletes every operator popup and empties its slot; deletes one
    // popup the core object took off its modal stack; empties the global panel list (the
    // panels belong to the screens).
    virtual void deletePopupMessages() {}
    virtual void deleteModalPopup(KWidget *popup) { (void)popup; }
    virtual void clearPanelList() {}
    // A message box of `style` and fixed size asking to confirm `text`; `accepted` runs when
    // the operator accepts it, nothing on cancel. Screens without such a box show nothing.
    virtual void askConfirmation(const QString &text, int style, int width, int height,
                                 std::function<void()> accepted)
    {
        (void)text;
        (void)style;
        (void)width;
        (void)height;
        (void)accepted;
    }
    // The buttons the screen engine registered for the work status: the idle widgets shown
    // only while no run is open, the run widgets only while one is. Told once per change.
    virtual void showRunWidgets(bool running) { (void)running; }
    // Whether the work screen exists; its job progress widget ("ncprogress") hidden at the
    // end of a run.
    virtual bool hasWorkScreen() const { return false; }
    virtual void hideJobProgress() {}
};
