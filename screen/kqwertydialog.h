#pragma once

#include <screen/kwidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class KSvgButton;
class QButtonGroup;
class QLineEdit;
class SLabel;

// The MDI lines that ran, oldest first; the keyboard dialog's Up and Down browse it.
extern QStringList MDIhistory;

// KQwertyDialog: the modal on-screen keyboard popup: a message line, an input line and key
// rows by form: 0 the full keyboard (digits, letters, signs, backspace, clear, space, cursor
// keys, close and OK), 1 the numeric pad ("C" deletes), 2 the input line alone for a physical
// keyboard. An initial text is shown selected, so that the first key replaces it. Accepting
// (OK released, or Return and Enter while `enterAccepts`) emits acceptedFirst(), textChanged()
// with the input line's text and accepted(); closing (close released, Escape) emits closed()
// and rejected(). Without `enterAccepts`, Return and Enter run the typed line through the core
// object's directRunTyped and keep the dialog open. On the core object's modal stack while it
// lives; the core object deletes it once it ended (the base deletes a rejected one without a
// core object). The keys never take the focus. Owns its widgets. GUI thread.
class KQwertyDialog : public KWidget
{
    Q_OBJECT

public:
    enum Form { FullKeyboard = 0, NumericPad = 1, InputLine = 2 };
    // The space bar's id in the key group.
    static constexpr int SpaceId = 100;

    // `text` null: an empty input line. The trailing flag has no effect.
    KQwertyDialog(QWidget *parent, const QString *text, int form, bool);

    // The keyboard dialog open now (the last one opened), null when none. A field pressed
    // while one is open opens no second one over it: one value is typed at a time.
    static KQwertyDialog *openDialog();
    // The open dialog brought to the front and given the keys, for a press that it takes;
    // false when none is open.
    static bool takePress();

    int form() const { return m_form; }
    QLineEdit *inputLine() const { return m_input; }
    QString text() const;
    // The key rows of a form, row 1 first; none for the input line alone.
    static QStringList keyRows(int form);
    // The picture name of a key's character, and a key button given it: with its pressed
    // picture ("-active") too where that exists, built in (`resourceTest`) or on disk.
    static QString keyImage(QChar c);
    static void setKeyPicture(KSvgButton *button, const QString &image, bool resourceTest);
    // The message line's text, shown when not empty (60 px high); nothing in form 2.
    void setMessage(const QString &message);
    QString message() const;
    // Replaces the input line with the entry of MDIhistory `step` away from the last one
    // recalled, wrapping at both ends; nothing while the history is empty.
    void getHistory(int step);

    // The buttons, for the screens' tests: key i (null past the keys) and the special ones
    // (null where the form has none); the three row indents of the full keyboard.
    KSvgButton *keyButton(int i) const
    {
        return i >= 0 && i < m_keyButtons.size() ? m_keyButtons[i] : nullptr;
    }
    int keyCount() const { return m_keyButtons.size(); }
    KSvgButton *backspaceButton() const { return m_backspace; }
    KSvgButton *clearButton() const { return m_clear; }
    KSvgButton *okButton() const { return m_ok; }
    KSvgButton *closeButton() const { return m_close; }
    KSvgButton *leftButton() const { return m_left; }
    KSvgButton *rightButton() const { return m_right; }
    KSvgButton *spaceButton() const { return m_space; }
    KSvgButton *indent(int row) const;
    bool replacePending() const { return m_replacePending; }
    bool fullFormNext() const { return m_fullNext; }

    bool enterAccepts = true;

signals:
    void textChanged(QString line);

public slots:
    // The input line's text run as one G-code line and the line emptied; nothing when empty.
    void enterPressed();
    // The full form (850 or 350 x 440, keys shown) and the compact one (350 x 80, keys hidden)
    // in turn, placed on the anchor's centre, 3 px further per open popup.
    void showKeys();
    void slotSpace();
    void slotClear();
    void slotBackspace();
    void slotLeft();
    void slotRight();
    // Key position n types its character ("C" of the numeric pad deletes), 100 a space; any
    // other number only goes to the debug log.
    void buttonPressed(int n);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeHandler() override;

private:
    KSvgButton *makeButton(const QString &image, bool resourceTest, int width, int height);
    QList<KSvgButton *> specialButtons() const;
    void focusInput();

    QLineEdit *m_input = nullptr;
    int m_form = 0;
    bool m_replacePending = false;
    QPointer<QWidget> m_anchor;
    int m_historyIndex = 0;
    KSvgButton *m_indents[3] = {nullptr, nullptr, nullptr};
    QString m_keys;
    SLabel *m_message = nullptr;
    QList<KSvgButton *> m_keyButtons;
    QButtonGroup *m_keyGroup = nullptr;
    KSvgButton *m_backspace = nullptr;
    KSvgButton *m_clear = nullptr;
    KSvgButton *m_ok = nullptr;
    KSvgButton *m_close = nullptr;
    KSvgButton *m_left = nullptr;
    KSvgButton *m_right = nullptr;
    KSvgButton *m_space = nullptr;
    QStringList m_rows;
    bool m_fullNext = true;
};
