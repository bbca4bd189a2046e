#pragma once

#include <screen/kwidget.h>

#include <QPointer>
#include <QString>

class KXmlItem;
class QAbstractButton;
class QButtonGroup;

// KVirtualKeypad: the on-screen G-code keypad of letters and digits ("GXD789", "MYT456",
// "SZP123", "FAL.0-"), keys of a fixed size in four rows. A key press sends the key's character
// as one key click (press and release) to the target widget its owner chose; without a target
// the keys do nothing. Owned by its parent widget; the item and the target belong to others.
// GUI thread only.
class KVirtualKeypad : public KWidget
{
    Q_OBJECT

public:
    // `keySize`: width and height of every key in pixels. `kind` is kept for the owner.
    KVirtualKeypad(QWidget *parent, KXmlItem *item, int kind, int keySize);

    // The widget that receives the key clicks; null: none.
    void setEventSlot(QWidget *target);
    QWidget *eventSlot() const { return m_target; }
    // The key of character position `n` in the rows (0 to 23), null past the end.
    QAbstractButton *key(int n) const;

    // The characters of the keys, row by row.
    static const QString Keys;

public slots:
    // Sends the character of key `n`; other numbers do nothing.
    void buttonPressed(int n);

private:
    KXmlItem *m_item = nullptr;
    int m_kind = 0;
    QPointer<QWidget> m_target;
    QButtonGroup *m_keys = nullptr;
};
