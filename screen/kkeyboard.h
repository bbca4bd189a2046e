#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KSvgButton;
class QButtonGroup;

// KKeyboard: the full keyboard embedded in the G-code editor screen, typing into the editor's
// current line (set by the editor, owned by it). Its insert, delete, OK and cancel buttons call
// the parent's slotIns(), slotDel(), eventEnter() and eventCancel() where the parent has them.
// Attached to a line whose text is selected, the first key replaces that text. Every edit does
// nothing without a visible line. Owns its buttons. GUI thread.
class KKeyboard : public QWidget
{
    Q_OBJECT

public:
    explicit KKeyboard(QWidget *parent);

    QLineEdit *input() const { return m_input; }
    bool replacePending() const { return m_replacePending; }
    QString keys() const { return m_keys; }
    // Key position i (null past the keys), and the special buttons.
    KSvgButton *keyButton(int i) const
    {
        return i >= 0 && i < m_keyButtons.size() ? m_keyButtons[i] : nullptr;
    }
    KSvgButton *indentButton(int row) const; // rows 2 to 4
    KSvgButton *backspaceButton() const { return m_backspace; }
    KSvgButton *clearButton() const { return m_clear; }
    KSvgButton *okButton() const { return m_ok; }
    KSvgButton *cancelButton() const { return m_cancel; }
    KSvgButton *insertButton() const { return m_insert; }
    KSvgButton *deleteButton() const { return m_delete; }
    KSvgButton *leftButton() const { return m_left; }
    KSvgButton *rightButton() const { return m_right; }
    KSvgButton *spaceButton() const { return m_space; }

    static constexpr int SpaceId = 100;

signals:
    // For the owners; the keyboard itself never emits it.
    void textChanged(QString line);

public slots:
    void clearText();
    QString getText() const;
    // The line to type into; null detaches. Its selected text is replaced by the next key.
    void setInput(QLineEdit *input);
    void showKeys();
    void slotSpace();
    void slotClear();
    void slotBackspace();
    void slotLeft();
    void slotRight();
    void buttonPressed(int n);
    void enterPressed() {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KSvgButton *makeButton(const QString &image, int width, int height);
    // The input when it is attached and visible, else null.
    QLineEdit *editable() const;
    void connectToParent(KSvgButton *button, const char *signal, const char *slot);

    QPointer<QLineEdit> m_input;
    bool m_replacePending = false;
    KSvgButton *m_indents[3] = {nullptr, nullptr, nullptr};
    QString m_keys;
    QList<KSvgButton *> m_keyButtons;
    QButtonGroup *m_keyGroup = nullptr;
    KSvgButton *m_backspace = nullptr;
    KSvgButton *m_clear = nullptr;
    KSvgButton *m_ok = nullptr;
    KSvgButton *m_cancel = nullptr;
    KSvgButton *m_insert = nullptr;
    KSvgButton *m_delete = nullptr;
    KSvgButton *m_left = nullptr;
    KSvgButton *m_right = nullptr;
    KSvgButton *m_space = nullptr;
    QString m_rows[4];
};
