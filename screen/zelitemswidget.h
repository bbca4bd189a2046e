#pragma once

#include <screen/flexitem.h>
#include <screen/nwidget.h>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

class KComboBox;
class KDisplayBase;
class KListBox;
class KSvgButton;
class KXmlItem;
class QBoxLayout;
class QLabel;
class QSvgRenderer;
class KeyLights;
class QTimer;

// ZelItemsWidget: a panel of the operator screens, filled from the screen items that name it.
// Every panel is on the global list `zelwidgets` from its construction to its destruction, in
// creation order. A panel with a name fills itself 100 ms after it is made. Owned by its
// parent widget; owns its background renderer. GUI thread.
class ZelItemsWidget : public NWidget
{
    Q_OBJECT

public:
    // A panel of that name (none: no fill).
    explicit ZelItemsWidget(QWidget *parent = nullptr, const QString &name = QString());
    // A panel from the attributes of a layout element: `wf` containing "window" makes it a
    // top-level window titled `caption`; `id`, `hide-list`, `chain-list`, `autohide` ("1"),
    // `background` (a picture name), `skin` (winning over `background`), `name` (else
    // `widget-name`), `exclusive` ("yes", then `bgroup`), `orientation`, `spacing` (empty: 2;
    // not a number: the style's), `bcolor` (else `bgColor`) with `bgAlpha`, `basewidth` and
    // `baseheight` in C notation (else `width` and `height`), which for `type` "zelitems"
    // `width` and `height` replace. Attributes that do not parse keep their defaults. Fills
    // itself 100 ms later, with or without a name.
    ZelItemsWidget(QWidget *parent, QXmlStreamAttributes &attributes);
    // A panel from a configuration item, reading the same attributes but the window ones;
    // null gives a vertical panel of spacing 2 without a screen item.
    ZelItemsWidget(QWidget *parent, KXmlItem *item);
    ~ZelItemsWidget() override;

    // A quick-popup panel of the screen container: hidden, named, taking `layout`; `wa` (width,
    // height and placement separated by ";") gives its base and fixed size and its placement,
    // "position" with the x and y of parts 4 and 5 its position; `skin`, when not empty, its
    // background skin.
    static ZelItemsWidget *makeQuickPopup(QWidget *parent, QBoxLayout *layout, const QString &name,
                                          const QString &wa, const QString &skin);

    // Re-initialises the panel's own state: no keyboard focus, no auto-hide, identifier -1,
    // no configuration item, indicator, background or box layout reference, not exclusive,
    // base size 1024 x 768. Widgets and layouts already made stay where they are; a background
    // renderer stays owned by the panel.
    void init();

    // Visibility (zelitemswidget_panels.cpp). The first panel of that name, null when none;
    // the first panel with that identifier, null for 0 or less.
    static ZelItemsWidget *findByID(int number);
    // The value displays (KDisplay) among the flex children refreshed.
    void refreshView();
    // The attribute of the panel's configuration item; "NULL" without one.
    QString attribute(const QString &attributeName) const;
    // The hide list replaced by the names of `list` separated by ";", empty ones kept.
    void setExclusiveList(const QString &list);
    // A colour code as the panel's solid background; an empty one changes nothing.
    void setBgColor(const QString &colour);
    // A page of a NarcutTab becomes its current page, and the work screen returns to it after
    // a job file is opened (backNarDialog `number`); nothing for any other panel.
    void showTab(int number);
    // Restarted by testAutoHide; its timeout hides the panel.
    QTimer *autoHideTimer() { return m_autoHideTimer; }

    // The view named by a layout `widget` element or a "zelitems" item, made with this panel
    // as its parent (zelitemswidget_views.cpp): "statusbar" and "zelprobing" here; "cvview",
    // "cameraview", "rotationview", "centringview" and "pendant" (taken off the modal stack to
    // live embedded) by their makers in ZelViewFactories, null without one or, for the
    // camera, without a capture device; "zelitems" a nested panel of the attributes with
    // `item` as its configuration item, `SHWOP` as addToRunStateLists reads it, `hidden` ("1"
    // or "yes"), `width` and `height` above 0 as its minimum size and `bgColor` as its solid
    // background. Null for any other name, logged.
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes, KXmlItem *item);
    // The background picture of skin `skin`: the first of the built-in and the working
    // folder's "art/buttons-no-theme/" pictures of the themed name (HMITheme before it) and
    // the built-in one of the plain name, else the working folder's of the plain name. An
    // empty name or a missing picture leaves the panel without one.
    void setBgSkin(const QString &skin);

    // The flex layer (zelitemswidget_flex.cpp): children at absolute places and sizes given in
    // design units (baseWidth x baseHeight), scaled to the panel's current size with rounding
    // halves away from zero whenever the layer is laid out.
    // Places a control built from `item` by its `position` ("x;y"), `width` (else
    // `displayWidth`) and `height` (decimal or "max") and `hidden` ("1" or "yes"); false,
    // with a debug line for a malformed value, when the caller should use the box layout.
    virtual bool putFlexWidget(QWidget *widget, KXmlItem *item);
    // Places a child in design units; a child placed before keeps its record with the new
    // values. False only for a null widget.
    virtual bool putFlexWidget(QWidget *widget, int x, int y, int width, int height, bool hidden);
    // Removes the widget's first record (the widget stays as it is); false when it has none.
    bool removeFlexWidget(QWidget *widget);
    // The design values of the widget's first record; false, outputs untouched, without one.
    bool getFlexData(QWidget *widget, int &x, int &y, int &width, int &height);
    // The panel's records in placement order; a row container answers with its owner's.
    virtual QList<FlexItem> &flexList();
    // Runs showFlex when it times out; the show and resize handlers start it for an empty
    // layer.
    QTimer *flexTimer() { return m_flexTimer; }
    // The single-shot timer of the fill 100 ms after construction; null for a panel made by
    // name without one.
    QTimer *fillTimer() { return m_fillTimer; }
    // The lights of the panel's keys; null until a key to light is bound.
    KeyLights *keyLights() const { return m_keyLights; }

    // Content builders (zelitemswidget_builders.cpp). Each makes its widget as a child of the
    // panel from the item; placing it is the caller's, unless said otherwise.
    // Fixed height and width, font size, weight, italic and family, and colours of the item.
    void parseWidgetAttributes(QWidget *widget, KXmlItem *item);
    // A KomboBox ("combobox", the MDI line box for the item "mdi-nc-line") or an input line
    // ("inputline", added to `layout` with stretch 1); null for other types.
    QWidget *addCombobox(QBoxLayout *layout, KXmlItem *item);
    // The material list of a "listmaterial" item; null for other types or without its view.
    QWidget *addListMaterial(QBoxLayout *layout, KXmlItem *item);
    // A KTeachListBox for the item "teach-list", else a KListBox.
    KListBox *addListbox(QBoxLayout *layout, KXmlItem *item);
    // A label of the item's message; null without one.
    QLabel *addLabel(KXmlItem *item);
    // One toggle switch per part of the item's `action`, sized, labelled and bound to its
    // action, in the panel's box layout or its flex layer. `layout` is not used.
    void addToggleSwitch(QBoxLayout *layout, KXmlItem *item);
    // The skin of a push button: "" and "empty" leave it; the item's `skinbase` folder when
    // set.
    void setButtonSkin(KSvgButton *button, const QString &skin, KXmlItem *item);
    // A non-null widget into the panel's box layout with `stretch`.
    void addWidget(QWidget *widget, int stretch);
    // Binds a button to `action` (zelitemswidget_actions.cpp): its signals connected by name
    // to the slots of the action's keyword, its default image, auto-repeat and skin; `image`
    // is the builder's picture, changed here only in this copy. False when the action is
    // unknown or refused: the caller deletes the button. `layout` is the panel's box layout,
    // null for a flexible one.
    bool parseAction(KSvgButton *button, KXmlItem *item, QString action, QString image,
                     QBoxLayout *layout);
    // The buttons of an item (zelitemswidget_buttons.cpp), one per action, each bound by
    // parseAction and deleted when refused. A group (`group`, a "button-group" item) splits
    // `action` and `image` at ";" and puts a box (vertical for `orientation` "vertical",
    // centred, else horizontal) into `layout`: a stretch, the caption label, the buttons, a
    // stretch. A single button takes the whole `action` and `image`; without a `position` its
    // caption and buttons go into such a box of spacing 0, or, without a caption, straight
    // into `layout`. Buttons with a `position` go to the flex layer and are offered to the
    // design mode; the others get the fixed size of `width` x `height` (one side alone: a
    // square; none: 16 x 16) and stretch 1. The i-th button takes the i-th picture, else the
    // first. An "xbutton" becomes the item's display with the display-name binding; a
    // "button" with a `hotkey` is kept in the item's `Widget`; "pbutton" and "button-group"
    // items build skinned buttons as a "button" does.
    void addButtonsGroup(QBoxLayout *layout, KXmlItem *item, bool group);
    // Binds `display` (null for a control without one) to what the item's `name` names
    // (zelitemswidget_displaynames.cpp): a board variable ("display-cnc-variable"), a G-variable
    // ("display-cnc-gvariable"), a PLC variable ("display-plc-var") or a device variable
    // ("display-zeldev-var:" device/variable, "/x2" for 32 bits), polled by a poller on the
    // core object's list with the period of `autoupdate`; or, for another "display-" name,
    // the value of the item of that name, copied once. Gives the item its display identifier.
    // Names that do not convert are logged and bind nothing. Nothing without a core object.
    void parseDisplayName(KDisplayBase *display, KXmlItem *item);
    // A widget of an item with `SHWOP` (a decimal): -1 joins the screens' list of widgets
    // shown only while a job runs and is hidden now, 1 the list of widgets hidden while a job
    // runs; other values and text change nothing.
    static void addToRunStateLists(QWidget *widget, const QString &shwop);
    // The class builders: the widget with the attributes of parseWidgetAttributes; views that
    // later folders register with ZelViewFactories give null while none is registered.
    KComboBox *addKombobox(QBoxLayout *layout, KXmlItem *item);
    QWidget *addTorchview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addMapZdataview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addMapZView(QBoxLayout *layout, KXmlItem *item);
    QWidget *addToolsview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addTool1View(QBoxLayout *layout, KXmlItem *item);
    QWidget *addTimeView(QBoxLayout *layout, KXmlItem *item);
    QWidget *addVarsview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addOffsetsview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addLaserSettingsview(QBoxLayout *layout, KXmlItem *item);
    QWidget *addLaserRampview(QBoxLayout *layout, KXmlItem *item);

    static QList<ZelItemsWidget *> zelwidgets;
    // Restarts the main window's resize timer (ResizeTimer) with `ms`; every flex placement
    // calls it, placed or not. The application installs it; null calls nothing.
    static void (*restartResizeTimer)(int ms);

    QString name;
    // The layout of the panel's own widgets and its orientation (1 horizontal, 2 vertical).
    QBoxLayout *boxLayout = nullptr;
    int orientation = 2;
    KDisplayBase *indicatorButton = nullptr;
    QStringList hideList;
    QStringList chainList;
    bool exclusive = false;
    QString bgroup;
    // `id`, -1 when missing or not a number.
    int id = -1;
    bool autohide = false;
    // The configuration item the panel was built from; null for the others.
    KXmlItem *item = nullptr;
    QString bgColor;
    // The background skin; null without one.
    QSvgRenderer *bgRenderer = nullptr;
    // The design size of the flexible layout, in pixels.
    int baseWidth = 1024;
    int baseHeight = 768;
    // Where a quick popup opens: "top", "bottom", "left", "right", the four corners or
    // "position" at popupPosition; the kept `wa` text.
    QString placement = QStringLiteral("top");
    QPoint popupPosition;
    QString wa;
    // The sampling period of a scope panel, in ms.
    int sampling = 0;
    // The file chooser fill last placed here: 0 "dnc-open", 1 "dxf-open", 2 "dxf2-open",
    // 3 "cad3d-open", 4 "row-n-column"; -1 for none.
    int ParentOf = -1;

signals:
    void visibilityChanged(bool visible);

public slots:
    // Shown with its indicator at 1, the hide list hidden and the chain list shown.
    void showX();
    // The chain list hidden and the indicator at 0; the panel hidden when it is visible.
    void hideX();
    // Hidden when visible; else shown, with the others of its exclusive group and its hide
    // list hidden. The chain list stays as it is.
    void toggleShow();
    // Restarts the 1500 ms countdown of an auto-hiding panel; nothing for the others.
    void testAutoHide();
    void autoHide();
    // Builds the panel's widgets, in list order, from the core object's items whose
    // `widget-name`, else `where`, is the panel's name (zelitemswidget_fill.cpp). A second
    // call adds them again.
    virtual void fill();
    // Lays out the whole flex layer for the panel's current size.
    void showFlex();
    // The box layout's hint, grown to the room the flex layer's children take in design units
    // (those of the whole width or height aside), so that a layout that sizes the panel by its
    // hint gives it that room.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The attribute vocabulary; the window attributes and the debug lines of a layout
    // element when `layoutElement` is set, else those of a configuration item.
    void setUp(const QXmlStreamAttributes &attributes, bool layoutElement);
    // The `background` picture: the built-in one, else the one in the working folder.
    void setBackground(const QString &picture, bool layoutElement);
    // The colour code as a solid background of `alphaText`'s alpha when that is a number.
    void applyBgColor(const QString &colour, const QString &alphaText);
    void scheduleFill();
    void initFlex();
    void initAutoHide();
    // The panels found by name from the ";"-separated list of the configuration item's
    // attribute, in list order; none without an item.
    QList<ZelItemsWidget *> itemPanels(const QString &attributeName) const;
    // At once for a layer with records, else when the flex timer runs out.
    void layOutFlex();
    // The view that a later folder registers under `name`, with the widget attributes.
    QWidget *registeredView(const QString &name, KXmlItem *item);
    // flex-or-box: the flex layer, else the box layout with stretch 0. True when the flex
    // layer took it.
    bool place(QWidget *widget, KXmlItem *item);
    // When a value display of the item is offered to the design mode: never, only when the
    // flex layer took it, or always, before it is placed.
    enum DesignCheck { NoCheck, CheckWhenPlaced, CheckAlways };
    // A KDisplay of the item, placed flex-or-box and bound to what its name names.
    void addItemDisplay(KXmlItem *item, DesignCheck check);
    // A row of a display between its two spin buttons (`action` and `image` split at ";"),
    // bound and placed flex-or-box.
    void addSpinRow(KXmlItem *item);
    // A row of a display with its numpad button bound to the whole `action` and `image`.
    void addNumpadRow(KXmlItem *item);
    // How fill places a view of the work screen: in the flex layer only, registered for the
    // design mode always, only when the flex layer took it, or never.
    enum ViewPlacement { FlexOnly, FlexOnlyCheck, PlacedCheck };
    // Places a view made by a factory (nothing for null), with the item's widget attributes
    // first when `attributes` is set.
    void placeView(QWidget *view, KXmlItem *item, ViewPlacement placement, bool attributes = false);
    // A panel nested from a "zelitems" item; null when it would bear the name of this panel
    // or of one around it.
    QWidget *nestedPanel(KXmlItem *item);
    // The panel name a layout element gives: `name`, else `widget-name`.
    static QString panelName(const QXmlStreamAttributes &attributes);
    // The panel's current size over its design size.
    double scaleX() const;
    double scaleY() const;

    QList<FlexItem> m_flexList;
    QTimer *m_flexTimer = nullptr;
    QTimer *m_fillTimer = nullptr;
    QTimer *m_autoHideTimer = nullptr;
    // Lights the panel's keys whose action names a state while it holds.
    KeyLights *m_keyLights = nullptr;
};

// The first panel of ZelItemsWidget::zelwidgets named `name` (exact), null when none.
ZelItemsWidget *findZelWidgetByName(const QString &name);
