#pragma once

#include <screen/kbutton.h>
#include <screen/kbuttonhandler.h>

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVector>

class KQwertyDialog;
class KSvgPixmapCache;

// KSvgButton: the skinned push button of the operator screens. It draws one of three cached
// pictures (normal, hovered, pressed), each a skin with an image over it, found by name in the
// built-in resources or the art folders on disk under the theme folder (HMITheme) and the
// default skin (ButtonSkinBase), with fixed fallbacks; an optional title is drawn over the
// picture. It reads its look from its profile item, repeats while held when the item asks,
// and can emit delayedPressed() after a press held long enough. The action behaviour comes
// from KButtonHandler and from the handler slots, which the screen engine connects to the
// button's signals and which act on `target` through the core object. Owns its three
// pictures; never the keypad it opens (the keypad deletes itself); owned by its parent widget.
// GUI thread.
class KSvgButton : public KButton, public KButtonHandler
{
    Q_OBJECT

public:
    // A button of `size` x `size` pixels at least (none, with a warning, when `size` <= 0),
    // a font of 8 pixels and the image `skin` on the default skin.
    KSvgButton(QWidget *parent, const QString &skin, int size, KXmlItem *item = nullptr);
    // The image `image` on the skin folder `skin`, at least `size` x `size` pixels.
    KSvgButton(QWidget *parent, const QString &image, const QString &skin, int size,
               KXmlItem *item = nullptr);
    // The form the screen engine uses: everything from the item; touch events accepted.
    KSvgButton(QWidget *parent, KXmlItem *item);
    ~KSvgButton() override;

    // Reads size, auto-repeat, pictures and title from the item; nothing without an item.
    void init();
    // A lit key shows its pressed look while it is not pressed: the state its action names
    // holds (the panel's key lights set it).
    void setLit(bool lit);
    bool isLit() const { return m_lit; }
    // "title;family;style words;pixel size", the parts after the first optional; a non-empty
    // `skin` then becomes the skin folder of all three pictures (setSkinOnly2).
    void setButtonText(QString text, QString skin = QString());
    // delayedPressed() follows a press held for `ms` milliseconds.
    void setDelayPressEvent(int ms);
    int delayPressEvent() const { return m_pressDelay; }

    // Skins and images (ksvgbutton_skin.cpp). N is an image name, a trailing "##" giving the
    // pressed state its own picture N + "-pressed"; S a skin folder or flat skin name.
    // Image and skin themed, for screen items.
    void setSkinX(const QString &image, QString skin);
    // Image themed as a folder on the skin folder `skin`; nothing on a titled button.
    void setSkin(const QString &image, const QString &skin);
    // A skin given as a literal is a skin name, not the image-only flag it would convert to.
    void setSkin(const QString &image, const char *skin) { setSkin(image, QString(skin)); }
    // With `imageOnly` exactly setImage; otherwise the image on the default skin, nothing on a
    // titled button.
    void setSkin(const QString &image, bool imageOnly = false);
    // Flat skin files of the default skin folder, no image.
    void setSkinOnly(const QString &skin);
    // A skin folder, no image, no theme; the image layers stay.
    void setSkinOnly2(const QString &skin);
    // One picture for all three states.
    void setImage(const QString &image);
    // Separate pictures for the normal and the pressed state.
    void setImages(QString normal, QString pressed);
    // The image or skin name last applied.
    QString getSkin() const;
    QSize sizeHint() const override;
    // The preferred image size fitted into the widget, at the top, centred across.
    QRect buttonRect() const;

    void updateView() override;

    // The pictures of the three states and the delayed-press timer, for the screens' tests.
    const KSvgPixmapCache *normalPicture() const { return m_normal; }
    const KSvgPixmapCache *hoveredPicture() const { return m_hovered; }
    const KSvgPixmapCache *pressedPicture() const { return m_pressed; }
    const QTimer &delayTimer() const { return m_delayTimer; }
    bool hasTitle() const { return m_hasTitle; }
    // A picture's name as a key shows it in place of the picture: the last part of the name
    // without "##" and file ending, "-" and "_" as spaces ("saw/saw-close" is "saw close");
    // none for "empty", the plain button.
    static QString pictureCaption(QString name);
    // A key without its picture drawn into `area`: with `face`, a plain face of the widget's
    // palette and a frame (darker while `down`); then `caption`, bold, centred.
    static void drawPlainKey(QPainter &painter, const QRect &area, bool face, bool down,
                             const QString &caption);
    QString title() const { return m_title; }
    QRect titleRect() const { return m_titleRect; }
    // The keypad this button opened and has not forgotten (null when none), and the device
    // and variable number an accepted device or board variable goes to.
    KQwertyDialog *openKeypad() const;
    int keypadDevice() const { return m_keypadDevice; }
    int variableNumber() const { return m_variableNumber; }
    // The item named by the item's `attached` attribute, once found.
    KXmlItem *attachedItem() const { return m_attached; }

    // Action binding (ksvgbutton_parseaction.cpp, the editor to toggle names in
    // ksvgbutton_parseaction_editor.cpp): connects this button's press signals for the action
    // text to a slot of the core object, of the button, of a named panel or of a new hot
    // dispatcher of `item`, by the first name that matches (case-sensitive). True when the
    // action was recognised, also where it binds nothing. Connections are only ever added, so a
    // second call binds the same slots again. `item` and the core object must exist.
    bool parseAction(QString action, KXmlItem *item);
    // The names after the toggle keys; an unknown action is reported and gives false.
    bool parseActionVariables(QString action, KXmlItem *item);
    // One binding as parseAction made it: signal and slot names without arguments.
    struct ActionBinding {
        QByteArray signal;
        QObject *receiver;
        QByteArray slot;
    };
    // Every later binding is appended to `record` (null stops recording), for the tests.
    void recordActionBindings(QVector<ActionBinding> *record) { m_bindingRecord = record; }

signals:
    void delayedPressed();

public slots:
    void pressHandler();
    void delayPressHandler();
    // A hotkey: emits pressed(), also while the button is disabled; the event is not read.
    void action(QKeyEvent *e) override;

    // Action handlers (ksvgbutton_handlers.cpp), each on `target`; the item, G-variable and
    // variable handlers do nothing when it is empty, and a target that does not read changes
    // nothing. Items: one step up or down, or a toggle (a missing item is created with 0
    // instead), the new value copied to the attached item.
    void incHandler();
    void decHandler();
    void toggleHandler();
    // G-variable n: toggle, 1, 0, one step of its item ("cnc-gvariable-" + n) or 1 up or down,
    // "n/step" added, "n/value" or "n=value" set, and the switch through the `data` values.
    void gvarToggleHandler();
    void gvarSetHandler();
    void gvarClearHandler();
    void gvarIncHandler();
    void gvarDecHandler();
    void gvarChangeHandler();
    void gvarVSetHandler();
    void gvarSwitchHandler();
    // The target item through the `data` values.
    void itemSwitchHandler();
    // Board variable "n=value" or "n/value": 0 to 255, 256 to 271 by the mask offset, 208 the
    // jog step size, 209 the jog step from the floating step.
    void cncVarHandler();
    // "cnc-vm-variable-i/value": variable i (0 to 15) of the board's PLC through the mailbox.
    void vmVarHandler();
    // Device variables: "device/address/value" written, "device/address" one up or down.
    void zeldevHandler();
    void zeldevIncHandler();
    void zeldevDecHandler();
    // "destination;source": the source item's value into the destination item, applied.
    void loadItem();
    // "toggle-item:" + name: the named item toggled between 0 and 1.
    void toggleItem();
    // "load-file:" + path, "load-macro:" + macro of the profile, "3dview-custom:x:y:z".
    void actionHandler();
    // The numeric keypad for a new value of a G-variable, board or device variable, an item,
    // a text action or a tool length; `handler` applies the accepted line.
    void numpadHandler();
    void handler();
    // The numeric keypad for a new value of the item named by `target`.
    void numpadHandlerNamedVar();
    void handlerNamedVar();
    // The item named by `target` set to the handler value (switchState).
    void handlerSetVariable();
    // Quick popups, panels and user screens by name, and the in-place edit of a value label.
    void showPopup();
    void togglePopup();
    void showZelWidget();
    void hideZelWidget();
    void toggleZelWidget();
    void showUser();
    void toggleUser();
    void editThis();
    // The open keypad closed without a value: forgotten.
    void qwertyRejected();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    // The size hint when both sides are positive; unset (-1, -1) after every load.
    QSize m_preferredSize{-1, -1};

    // The skins of the three states, for buttons that paint a face of their own over them.
    KSvgPixmapCache *normalSkin() const { return m_normal; }
    KSvgPixmapCache *hoveredSkin() const { return m_hovered; }
    KSvgPixmapCache *pressedSkin() const { return m_pressed; }
    void measureTitle();
    void drawTitle(QPainter &painter, bool translucent);
    // What a button without a title shows when its picture is missing: its text, else the
    // last part of the picture's name (`pictureName`, or the stored skin name when empty)
    // with "-" and "_" as spaces, drawn over the state's skin or a plain face.
    QString keyText(const QString &pictureName = QString()) const;
    void drawKeyText(QPainter &painter, KSvgPixmapCache *state, bool down,
                     const QString &pictureName = QString());

private:
    // `signal` of this button to `slot` of `receiver`, both named without arguments; an
    // automatic connection.
    void bindAction(const char *signal, QObject *receiver, const char *slot);
    // The editor, file, view, panel and machine names: false when `action` is none of them,
    // else `result` is parseAction's result.
    bool parseEditorAction(const QString &action, KXmlItem *item, bool &result);
    QVector<ActionBinding> *m_bindingRecord = nullptr;
    void makePictures();
    void setMinimumSquare(int size);
    // The image-on-skin states: the normal and pressed image on the skin folder's
    // "normal.svg", "pressed.svg" and "hovered.svg".
    void loadStates(const QString &normal, const QString &pressed, const QString &skinFolder);
    // The three pictures on the one-name load (skin layer): `normal`, `pressed`, `hovered`.
    void loadSkinLayers(const QString &normal, const QString &pressed, const QString &hovered);
    // Handlers (ksvgbutton_handlers.cpp): the item step of inc and dec, the copy to the
    // attached item, and the keypad opened on `text` with `prompt`, accepted into `accepted`.
    void stepItem(double steps);
    void copyToAttached(double value);
    void openNumpad(const QString &text, const QString &prompt, void (KSvgButton::*accepted)());

    int m_pressDelay = 0;
    QTimer m_delayTimer;
    KSvgPixmapCache *m_normal = nullptr;
    KSvgPixmapCache *m_hovered = nullptr;
    KSvgPixmapCache *m_pressed = nullptr;
    QString m_skinName;
    bool m_hasTitle = false;
    bool m_lit = false;
    QString m_title;
    QRect m_titleRect;
    // Null once the keypad is forgotten or has deleted itself.
    QPointer<KQwertyDialog> m_keypad;
    // Whether an accepted line goes to a board or device variable, and which one.
    bool m_keypadWritesVariable = false;
    int m_keypadDevice = 2;
    int m_variableNumber = 0;
    KXmlItem *m_attached = nullptr;
};
