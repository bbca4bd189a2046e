#pragma once

#include <screen/kwidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class KSvgButton;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class SLabel;

// KQwertyWidget: an on-screen keyboard placed inside another window or floating over the
// screens, not a modal popup. Kind 0 is the full keyboard with its own input line, kind 1 the
// numeric pad with one, kind 2 the floating full keyboard without one: its keys reach the
// application's focus widget (letters and the space bar also the active window) as key clicks,
// and it carries buttons that move it to the corners of its parent and one that hides it.
// With an input line every edit of the keys is repeated on the mirror line that the owner may
// set; shown, the line's text is selected so that the first key replaces it. It reports only
// returnPressed() and escapePressed(); the owner connects the OK button (or removes it). Owns
// its buttons, labels and input line, not the mirror line. The keys never take the focus.
// GUI thread.
class KQwertyWidget : public KWidget
{
    Q_OBJECT

public:
    enum Kind { FullKeyboard = 0, NumericPad = 1, Floating = 2 };

    // `text` (kinds 0 and 1) becomes the input line's text; null leaves it empty.
    KQwertyWidget(QWidget *parent, const QString *text, int kind, int keySize);

    int kind() const { return m_kind; }
    QLineEdit *inputLine() const { return m_input; }
    // Every key edit of the input line is repeated here; set by the owner.
    QPointer<QLineEdit> mirrorLine;
    // The message line's text: shown when not empty, hidden when empty.
    void setMessage(const QString &message);
    // The OK button deleted and forgotten.
    void removeOK();
    // Makes this the keyboard of a password entry, where the case of a letter counts: the
    // letter keys type lower case, as a physical keyboard does, and a case key at the left of
    // the bottom row switches them to capitals and back (its text shows the case they type).
    // Kinds 0 and 1 only; once.
    void enableCaseKey();
    // The case key; null until enableCaseKey.
    KSvgButton *caseButton() const { return m_case; }
    bool capitals() const { return m_capitals; }

    // The buttons, for the owner and the tests: key i (null past the keys) and the special
    // ones (null where the kind has none); corners 1 to 4 (top left, top right, bottom left,
    // bottom right).
    KSvgButton *keyButton(int i) const
    {
        return i >= 0 && i < m_keyButtons.size() ? m_keyButtons[i] : nullptr;
    }
    int keyCount() const { return m_keyButtons.size(); }
    QString keys() const { return m_keys; }
    KSvgButton *backspaceButton() const { return m_backspace; }
    KSvgButton *clearButton() const { return m_clear; }
    KSvgButton *okButton() const { return m_ok; }
    KSvgButton *spaceButton() const { return m_space; }
    KSvgButton *leftButton() const { return m_left; }
    KSvgButton *rightButton() const { return m_right; }
    KSvgButton *cornerButton(int corner) const;
    KSvgButton *hideButton() const { return m_hide; }
    SLabel *messageLine() const { return m_message; }
    SLabel *spareLabel() const { return m_spare; }
    bool replacePending() const { return m_replacePending; }
    static constexpr int Margin = 5;

signals:
    void returnPressed();
    void escapePressed();

public slots:
    // Moves to (10, 10), the top right, bottom left and bottom right corner of the parent, 10
    // px in from its edges (the last three nothing without a parent); hides the widget.
    void slotMove1();
    void slotMove2();
    void slotMove3();
    void slotMove4();
    void slotHide();
    void inputSelectionChanged() {}
    // The editing keys: on the input line and the mirror line, or, in kind 2, as a key click
    // (Space, Delete, Backspace, Left, Right) to the focus widget, nothing without one.
    void slotSpace();
    void slotClear();
    void slotBackspace();
    void slotLeft();
    void slotRight();
    // Key position n types its character ("C" of the numeric pad deletes); any other number
    // only goes to the debug log.
    void buttonPressed(int n);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    KSvgButton *makeKey(const QString &image, int width, int height);
    KSvgButton *makeSkinned(const char *skin, int size);
    // One key click of `key` with `text`; the focus widget, or the active window as well
    // where `toWindow`, receives it; false with neither.
    bool sendKeyClick(int key, const QString &text, bool toWindow);
    void focusInput();
    // An editing key: `edit` applied to the input line (emptied first when `clearFirst` and
    // replace pending) and the mirror line, the input line refocused where `refocus`; in kind
    // 2 a key click of `key` and `text` to the focus widget instead.
    void editKey(int key, const QString &text, bool clearFirst, bool refocus,
                 const std::function<void(QLineEdit *)> &edit);

    QLineEdit *m_input = nullptr;
    KSvgButton *m_backspace = nullptr;
    KSvgButton *m_clear = nullptr;
    KSvgButton *m_ok = nullptr;
    KSvgButton *m_space = nullptr;
    KSvgButton *m_left = nullptr;
    KSvgButton *m_right = nullptr;
    bool m_replacePending = false;
    int m_kind = 0;
    QString m_keys;
    SLabel *m_message = nullptr;
    SLabel *m_spare = nullptr;
    QList<KSvgButton *> m_keyButtons;
    QButtonGroup *m_keyGroup = nullptr;
    KSvgButton *m_corners[4] = {nullptr, nullptr, nullptr, nullptr};
    KSvgButton *m_hide = nullptr;
    QStringList m_rows;
    QHBoxLayout *m_row4 = nullptr;
    int m_keySize = 0;
    KSvgButton *m_case = nullptr;
    // Letters type as capitals (always, unless enableCaseKey made this a password keyboard).
    bool m_capitals = true;
    // The character each key position sends in kind 2: the full rows, then a space.
    QList<QChar> m_keyCharacters;
};
