#pragma once

#include <screen/kwidget.h>

#include <QPointer>
#include <QString>

class KSvgButton;
class KXmlItem;
class QAbstractButton;
class QButtonGroup;

// KVirtualKeypad: the on-screen G-code keypad of letters and digits ("GXD789", "MYT456",
// "SZP123", "FAL.0-") with backspace, space, enter and the four arrows, in a grid of four rows.
// A key press sends one key click (press and release, no modifiers) to the target widget its
// owner chose; without a target the keys do nothing. An item's "keypad-widget" attribute
// "x;y;width;height" fixes its size and place. Owned by its parent widget; the item and the
// target belong to others. GUI thread only.
class KVirtualKeypad : public KWidget
{
    Q_OBJECT

public:
    // `keySize`: width and height of every key in pixels until the first resize. `kind` is
    // kept for the owner.
    KVirtualKeypad(QWidget *parent, KXmlItem *item, int kind, int keySize);

    // The widget that receives the key clicks; null: none.
    void setEventSlot(QWidget *target);
    QWidget *eventSlot() const { return m_target; }
    // The key of character position `n` in the rows (0 to 23), null past the end.
    QAbstractButton *key(int n) const;
    KSvgButton *backspaceButton() const { return m_backspace; }
    KSvgButton *enterButton() const { return m_enter; }
    KSvgButton *spaceButton() const { return m_space; }
    KSvgButton *leftButton() const { return m_left; }
    KSvgButton *rightButton() const { return m_right; }
    KSvgButton *upButton() const { return m_up; }
    KSvgButton *downButton() const { return m_down; }

    // The characters of the keys, row by row.
    static const QString Keys;
    static constexpr int Margin = 5;

signals:
    void returnPressed();
    void escapePressed();

public slots:
    void slotHide() { hide(); }
    void slotSpace();
    void slotClear();
    void slotBackspace();
    void slotLeft();
    void slotRight();
    void slotEnter();
    void slotUp();
    void slotDown();
    // Sends the character of key `n`; other numbers do nothing.
    void buttonPressed(int n);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KSvgButton *makeButton(const QString &image, int keySize);
    // One key click of `key` with `text` to the target; nothing without one.
    void sendKeyClick(int key, const QString &text);

    KSvgButton *m_backspace = nullptr;
    KSvgButton *m_enter = nullptr;
    KSvgButton *m_space = nullptr;
    KSvgButton *m_left = nullptr;
    KSvgButton *m_right = nullptr;
    KSvgButton *m_up = nullptr;
    KSvgButton *m_down = nullptr;
    KXmlItem *m_item = nullptr;
    int m_kind = 0;
    QPointer<QWidget> m_target;
    QButtonGroup *m_keys = nullptr;
    QList<KSvgButton *> m_keyButtons;
};
