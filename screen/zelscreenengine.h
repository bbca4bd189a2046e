#pragma once

#include <machine/zeldialogsbase.h>
#include <machine/zelscreensbase.h>
#include <machine/zelviewsbase.h>

#include <QComboBox>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class CNCViewBase;
class KMessageBox;
class KWidget;
class ModelWidgetBase;
class NCEditorBase;
class QBoxLayout;
class WorkViewBase;

// ZelScreenEngine: the screens as the core object reaches them: the popups, boxes and panels,
// the views, and the screen layouts that build the pages. The application makes one and
// installs it with setZelGuiNeighbours at start; the pages register themselves with it (a
// registration also stores the page on the core object, when there is one). It keeps the
// pages, never owns them, and holds the stack of open box layouts while a layout file is
// parsed. GUI thread.
class ZelScreenEngine : public ZelDialogsBase, public ZelViewsBase, public ZelScreensBase
{
public:
    ZelScreenEngine() = default;
    ZelScreenEngine(const ZelScreenEngine &) = delete;
    ZelScreenEngine &operator=(const ZelScreenEngine &) = delete;

    // The pages; null removes one. The work page is set under workViewLock(), which
    // isModelRendering takes too: the soft-limit checker asks it from its own thread.
    void setWorkView(WorkViewBase *page);
    void setDiagnoseView(WorkViewBase *page);
    void setEditor(NCEditorBase *page);
    void setContainer(CNCViewBase *container);
    WorkViewBase *workView() const { return m_work; }
    // Held while the work page or its 3D view is replaced, so that a reader on another
    // thread finds either the old view alive or the new one.
    QMutex &workViewLock() const { return m_workLock; }
    WorkViewBase *diagnoseView() const { return m_diagnose; }
    NCEditorBase *editor() const { return m_editor; }
    CNCViewBase *container() const { return m_container; }

    // ZelScreensBase (zelscreenengine_layout.cpp).
    bool parseScreenLayout(QXmlStreamReader &reader, bool included, KXmlConfig *document) override;
    int windowWidth() const override;
    int windowHeight() const override;
    // A hot key of a bound control: a skinned button's or toggle switch's own key action
    // (KButton::action); other widgets do nothing. The screen design control resized (a fixed
    // size, never below 0) or moved (zelscreenengine_panels.cpp).
    void keyAction(QWidget *control, QKeyEvent *event) override;
    void resizeControl(QWidget *control, int dw, int dh) override;
    void moveControl(QWidget *control, int dx, int dy) override;
    // Passed to the container; nothing without one.
    void rotateNC() override;

    // ZelDialogsBase: nothing is shown yet.
    // Popup message n (zelscreenengine_panels.cpp): built in its empty slot from the item
    // "cnc-popup-message-" n on the work screen's page and shown; nothing while the core object
    // is not ready or for a number outside the table. Ended: hidden and deleted later (the core
    // object empties the slot).
    void showPopupMessage(int n) override;
    void hidePopupMessage(int n) override;
    // Every popup message deleted and its slot emptied; one popup deleted now.
    void deletePopupMessages() override;
    void deleteModalPopup(KWidget *popup) override;
    // Message boxes (KMessageBox): one of `style` shown with `text`; a confirmation of
    // `style` and fixed size whose acceptedFirst() runs `accepted`; whether one is shown; the
    // progress box (style 4), one at a time, stepped and closed (rejected, so it deletes
    // itself).
    void showMessageBox(const QString &text, int style) override;
    void askConfirmation(const QString &text, int style, int width, int height,
                         std::function<void()> accepted) override;
    void showAnswerBox(const QString &text, int style, std::function<void()> accepted,
                       std::function<void()> rejected) override;
    bool messageBoxOpen() const override;
    // The offline update's notice, made by the maker the application installed (the devices'
    // KMessageBoxOfflineUpdate), fixed at width x height, its acceptedFirst() bound to
    // `accepted`, and shown; nothing without a maker. An empty function removes the maker.
    using OfflineUpdateBoxMaker = std::function<KMessageBox *(const QString &text)>;
    static void setOfflineUpdateBoxMaker(OfflineUpdateBoxMaker maker);
    void showOfflineUpdateBox(const QString &text, int width, int height,
                              std::function<void()> accepted) override;
    // The keys of the key actions (zelscreenengine_keys.cpp).
    bool editFocusedLineEdit(int action) override;
    void postKeyToPopup(KWidget *popup, int key, bool released) override;
    void postKeyToFocus(int key, bool released) override;
    void clickKeyOnFocus(int key, const QString &text) override;
    void answerMessageBox(int style, bool accept) override;
    void openProgressBox(const QString &text) override;
    void openCancellableProgressBox(const QString &text,
                                    std::function<void()> cancelled) override;
    void incProgress() override;
    void closeProgressBox() override;
    bool progressBoxShowing() const override;
    void setProgressBoxText(const QString &text) override;
    // Panels (zelscreenengine_panels.cpp): by identifier, shown with showX or hidden with
    // hideX; by name, every panel of the name (or of each ";" part) shown with showX, the first
    // hidden or toggled; the tools view's tab removed first for "toolsview".
    void showPanel(int id) override;
    void hidePanel(int id) override;
    void showZelWidget(const QString &names) override;
    void hideZelWidget(const QString &name) override;
    void toggleZelWidget(const QString &name) override;
    // Quick popups of the container: shown as they are, or toggled beside the calling widget
    // by their placement, the others hidden first.
    void showPopup(const QString &name) override;
    void togglePopup(const QString &name, QWidget *caller) override;
    // The container's tools tab removed; nothing without a container.
    void removeToolsView() override;
    // The forced-homing dialog, made by the maker registered under ForcedHomingDialogName with
    // the work screen's page as parent (none without a work screen) and `item` as its
    // configuration, deleted when it closes, and shown; nothing while no maker is registered
    // (zelscreenengine_panels.cpp).
    static const char *const ForcedHomingDialogName;
    void showForcedHomingDialog(KXmlItem *item) override;
    // The on-screen pendant popup, made by the maker registered under PendantDialogName with
    // the screen container as parent and `view` as its item (null while no maker is
    // registered); shown centred and kept centred with the focus; closed: off the modal stack,
    // hidden and deleted once the event that closed it is done (its own close button's press)
    // (zelscreenengine_panels.cpp).
    static const char *const PendantDialogName;
    QWidget *makePendant(KXmlItem *view) override;
    void showPendant(QWidget *pendant) override;
    void centrePendant(QWidget *pendant) override;
    bool pendantVisible(QWidget *pendant) const override;
    void changePendantWheel(QWidget *pendant, int wheel) override;
    void changePendantMul(QWidget *pendant, int index) override;
    void closePendant(QWidget *pendant) override;
    // The settings dialogs, made without parent by the makers registered under
    // AdvancedConfigDialogName and BasicConfigDialogName, fixed to the work screen's size when
    // asked and there is one, run modally and deleted; false when no maker made a dialog.
    // While one runs, a further request opens nothing (zelscreenengine_panels.cpp).
    static const char *const AdvancedConfigDialogName;
    static const char *const BasicConfigDialogName;
    bool runAdvancedConfig(bool workScreenSize) override;
    bool runBasicConfig(bool workScreenSize) override;
    void openLink(const QString &link) override;
    // The work screen is the registered operate screen; its job progress widget, when it has
    // one, hidden (zelscreenengine_views.cpp).
    bool hasWorkScreen() const override { return m_work; }
    void hideJobProgress() override;
    void clearPanelList() override;
    // The popup deleted on the event loop's next turn.
    void deleteModalPopupLater(KWidget *popup) override;
    // The buttons that parseAction registered for the work status ("SHWOP" 1 and -1): a
    // run hides the idle-only ones and shows the run-only ones, its end the opposite. A
    // destroyed button drops out.
    void showRunWidgets(bool running) override;
    QList<QPointer<QWidget>> idleOnlyWidgets;
    QList<QPointer<QWidget>> runOnlyWidgets;
    // The MDI command line box, a panel's "mdi-nc-line" combo box (null: none); kept until
    // it is destroyed.
    void setMdiComboBox(QComboBox *box) { m_mdiCombo = box; }
    QComboBox *mdiComboBox() const { return m_mdiCombo; }
    bool hasMdiComboBox() const override { return m_mdiCombo; }
    QString mdiComboText() const override;
    QStringList mdiComboEntries() const override;
    void mdiComboSelectLast() override;
    // Without the combo box, the MDI lines appended here, oldest first.
    QStringList mdiHistory() const override { return m_mdiHistory; }
    void appendMdiHistory(const QString &line) override;
    // A keyboard dialog (KQwertyDialog) on the core object's modal stack (without a core
    // object: a shown one); the MDI keyboard is one on the active window with an empty line,
    // marked as an MDI entry: the core object runs its line when it is accepted, and its own
    // Enter runs the line at once while it does not close on Enter.
    bool keyboardOpen() const override;
    void openMdiKeyboard(const MdiKeyboardRequest &request,
                         std::function<void(const QString &)> enter) override;
    // The ends of the modal stack, the number pad, the radio box, the floating keyboard and
    // the work view's input box (zelscreenengine_entry.cpp).
    int mdiMarkOf(KWidget *popup) const override;
    bool isKeyboardDialog(KWidget *popup) const override;
    QString keyboardDialogText(KWidget *popup) const override;
    void endBoxesOf(KWidget *popup) override;
    bool MDIhistoryHolds(const QString &line) const override;
    void appendMDIhistory(const QString &line) override;
    bool keypadOpen() const override;
    void openNumpad(const QString &message, std::function<void(const QString &)> typed) override;
    void openRadioBox(KXmlItem *item, const QString &message, int fontSize, int radioSize,
                      const QString &fontFamily, std::function<void()> accepted) override;
    QWidget *makeVKeyboard() override;
    bool showWorkInputBox(const QString &text) override;
    bool acceptWorkInputBox() override;
    // The folder dialog, made through DirViewDialogBase::makeDirViewDialog on the active
    // window and kept while it lives (zelscreenengine_entry.cpp).
    void showFolderDialog(int mode, std::function<void()> accepted,
                          std::function<void()> closed) override;
    QString folderDialogPath() const override;
    QString folderDialogTreeItem() const override;
    QString folderDialogName() const override;
    void closeFolderDialog() override;
    QWidget *folderDialog() const { return m_folderDialog; }
    // The profile dialogs, made through KProfileDialogBase::make on the active window
    // (zelscreenengine_entry.cpp).
    KWidget *openRestartBox(std::function<void()> accepted) override;
    KWidget *openProfileArcSave(std::function<void()> accepted) override;
    KWidget *openProfileArcLoad(std::function<void()> accepted) override;
    archived_profile_t profileArcSaveEntry(KWidget *popup) const override;
    profile_arc_choice_t profileArcLoadChoice(KWidget *popup) const override;

    // ZelViewsBase: no views are bound yet.
    void updateDisplay(KXmlItem *) override {}
    // The forwarded operations of the core object's slots on the pages and views (the editor
    // current or the work view current as the container's current page says), the overlay
    // messages, the lathe form and the program point of the 3D view, the override cursor, the
    // editor's title, the user screens and the container's position (zelscreenengine_slots.cpp).
    void viewCommand(ZelViewCommand command) override;
    void fitToView() override;
    void SetViewISO(double a, double b, double c) override;
    void appendSmessage(int number, const QString &text) override;
    void removeSmessage(int number) override;
    bool hasModelView() const override;
    bool isModelRendering() const override;
    void render3d() override;
    void setLatheVisualisation(bool on) override;
    void setCursorHidden(bool hidden) override;
    bool editorShown(QString *fileName) const override;
    void showUser(const QString &name) override;
    void toggleUser(const QString &name) override;
    int windowPosX() const override;
    int windowPosY() const override;
    // The search-position dialog, kept while it exists; the last text editor popup opened.
    QPointer<KWidget> searchPositionDialog;
    QPointer<KWidget> lastSimpleEdit;
    // Reads the chuck model of the tube views through the loader the application installed;
    // nothing without one.
    void loadSTEPChuck(const QString &name) override;
    // The chuck model's reader (the tube solid engine's), installed by the application at
    // start; an empty function removes it. GUI thread.
    using StepChuckLoader = std::function<void(const QString &name)>;
    static void setSTEPChuckLoader(StepChuckLoader loader);
    // The value labels of KDisplayList.
    void clearDisplayList() override;
    void editThis(const QString &name) override;
    // WorkViewBase::updateView of the operate screen, when one is registered.
    void updateWorkView() override;
    // The run display, the first rapid, the cut line numbers, the work offsets and marker n,
    // passed to the registered work screen (zelscreenengine_slots.cpp).
    void resetRunDisplay() override;
    void fixFirstRapid() override;
    void updateCutLineNumber(int numNC, int srcLine) override;
    void WorkOffsetChanged() override;
    void moveMarker(int n, const ZelXPoint &p) override;
    void setViewWorkOffset(double x, double y) override;
    // The job and its phantom, passed to the registered work screen.
    void changeProgram(const QString &name, QVector<QCmdRec *> *records) override;
    void changeProgramL(ZelJob *job, bool keepPhantom) override;
    void clearPhantome() override;
    void loadPhantome(QVector<QCmdRec *> *records) override;
    // The work screen's view of the core object's factory, with the factory's size and show
    // rules (zelscreenengine_views.cpp).
    QWidget *makeView(const QString &factory, QWidget *parent, KXmlItem *item, int number) override;

private:
    bool runConfigDialog(const char *name, bool workScreenSize);
    KWidget *openProfileDialog(const char *name, std::function<void()> accepted);
    bool editorCurrent() const;
    bool workCurrent() const;
    ModelWidgetBase *modelView() const;
    void zoom(double factor, bool in);
    struct Parse;
    void startLayout(Parse &parse);
    void endLayout(Parse &parse);
    void placeView(Parse &parse);
    void placeStretch(Parse &parse);
    // Whether the views and stretches of the current layout go anywhere: not inside a
    // top-level layout that no page took.
    bool placing(const Parse &parse) const;
    // One log line and one operator message for each chosen name that no layout of the parse
    // had.
    void reportMissingLayouts(const Parse &parse);

    WorkViewBase *m_work = nullptr;
    mutable QMutex m_workLock;
    WorkViewBase *m_diagnose = nullptr;
    NCEditorBase *m_editor = nullptr;
    CNCViewBase *m_container = nullptr;
    // Set while a settings dialog runs.
    bool m_configDialogOpen = false;
    // The open box layouts of the parse, the last the current one. Not owned: each top-level
    // layout belongs to its page, each nested one to its enclosing layout.
    QList<QBoxLayout *> m_layouts;
    QStringList m_mdiHistory;
    QPointer<QComboBox> m_mdiCombo;
    QPointer<KMessageBox> m_progressBox;
    QPointer<QWidget> m_folderDialog;
    // The folder dialog's signals to the callbacks of its last showFolderDialog.
    QList<QMetaObject::Connection> m_folderDialogLinks;
};
