/*
 * Builds an on-screen keypad and turns presses of its buttons into key events for one target
 * widget. The character keys go through a button group to buttonPressed, the other keys to slots
 * of their own, and both ways end in sendKeyClick. Without a target, which setEventSlot sets, a
 * press does nothing. Key presses the keypad itself receives are passed on the same way, and a
 * resize rescales the buttons.
 */
#include <screen/hmistyle.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeypad.h>

#include <core/kxmlitem.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>

// The string is also the layout, six characters to a row: GXD789, MYT456, SZP123, FAL.0-. A
// character's index is its button's id in the group, so reordering the string moves keys and ids
// together.
const QString KVirtualKeypad::Keys = QStringLiteral("GXD789MYT456SZP123FAL.0-");

static const int KeysPerRow = 6;

KVirtualKeypad::KVirtualKeypad(QWidget *parent, KXmlItem *item, int kind, int keySize)
    : KWidget(parent), m_item(item), m_kind(kind), m_keys(new QButtonGroup(this))
{
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::TabFocus);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < Keys.size(); ++i) {
        // The keyboard dialog's pictures: the signs' lie in "alphabet/extra".
        KSvgButton *button = makeButton(KQwertyDialog::keyImage(Keys[i]), keySize);
        m_keys->addButton(button, i);
        m_keyButtons.append(button);
        // Index 8, the T, lands in row 1, column 2.
        grid->addWidget(button, i / KeysPerRow, i % KeysPerRow, Qt::AlignCenter);
    }
    m_backspace = makeButton(QStringLiteral("alphabet/extra/alphabet-backspace"), keySize);
    m_enter = makeButton(QStringLiteral("alphabet/enter"), keySize);
    m_enter->setFixedSize(2 * keySize, keySize);
    m_space = makeButton(QStringLiteral("alphabet/extra/alphabet-space"), keySize);
    m_up = makeButton(QStringLiteral("arrow-up"), keySize);
    m_left = makeButton(QStringLiteral("arrow-left"), keySize);
    m_down = makeButton(QStringLiteral("arrow-down"), keySize);
    m_right = makeButton(QStringLiteral("arrow-right"), keySize);
    // These keys stand to the right of the six character columns, in columns 6 to 9, with Enter
    // spanning the last two. resizeEvent relies on this grid of 4 rows and 10 columns.
    grid->addWidget(m_backspace, 0, 6, Qt::AlignCenter);
    grid->addWidget(m_enter, 0, 8, 1, 2, Qt::AlignCenter);
    grid->addWidget(m_space, 2, 6, Qt::AlignCenter);
    grid->addWidget(m_up, 2, 8, Qt::AlignCenter);
    grid->addWidget(m_left, 3, 7, Qt::AlignCenter);
    grid->addWidget(m_down, 3, 8, Qt::AlignCenter);
    grid->addWidget(m_right, 3, 9, Qt::AlignCenter);
    // These keys act as soon as the button goes down, while the character keys wait for a complete
    // click (idClicked).
    connect(m_backspace, &QAbstractButton::pressed, this, &KVirtualKeypad::slotBackspace);
    connect(m_space, &QAbstractButton::pressed, this, &KVirtualKeypad::slotSpace);
    connect(m_up, &QAbstractButton::pressed, this, &KVirtualKeypad::slotUp);
    connect(m_enter, &QAbstractButton::pressed, this, &KVirtualKeypad::slotEnter);
    connect(m_left, &QAbstractButton::pressed, this, &KVirtualKeypad::slotLeft);
    connect(m_down, &QAbstractButton::pressed, this, &KVirtualKeypad::slotDown);
    connect(m_right, &QAbstractButton::pressed, this, &KVirtualKeypad::slotRight);
    connect(m_keys, &QButtonGroup::idClicked, this, &KVirtualKeypad::buttonPressed);

    if (m_item) {
        const QStringList parts = m_item->attribute(QStringLiteral("keypad-widget"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "10;20;500;200" puts the keypad at (10, 20) with a fixed size of 500 x 200. Empty parts
        // were dropped by the split, and a single part that is not a number discards the whole
        // placement.
        if (parts.size() == 4) {
            bool all = true;
            int values[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                values[i] = parts[i].trimmed().toInt(&ok);
                all = all && ok;
            }
            qWarning() << "Item->attribute(keypad-widget);" << parts << all;
            if (all) {
                setFixedSize(values[2], values[3]);
                move(values[0], values[1]);
            }
        }
    }
    // A child created under a parent that is already visible stays hidden until it is shown.
    show();
}

KSvgButton *KVirtualKeypad::makeButton(const QString &image, int keySize)
{
    auto *button = new KSvgButton(this, image, keySize);
    button->setFixedSize(keySize, keySize);
    // Pressing a button must not take the keyboard focus away from the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void KVirtualKeypad::setEventSlot(QWidget *target)
{
    m_target = target;
}

QAbstractButton *KVirtualKeypad::key(int n) const
{
    // Null for an id outside 0 to 23; Enter, Space, Backspace and the arrows are not in the group.
    return m_keys->button(n);
}

void KVirtualKeypad::sendKeyClick(int key, const QString &text)
{
    if (!m_target)
        return;
    // The events can live on the stack because sendEvent delivers them before it returns and does
    // not take ownership.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_target, &press);
    // The press may have ended the target.
    if (!m_target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_target, &release);
}

void KVirtualKeypad::buttonPressed(int n)
{
    if (n < 0 || n >= Keys.size())
        return;
    // The key codes of upper-case letters, digits, "." and "-" are their character codes.
    const QChar c = Keys[n];
    // G goes out as key 0x47 with the text "G".
    sendKeyClick(c.unicode(), QString(c));
}

void KVirtualKeypad::slotSpace()
{
    sendKeyClick(Qt::Key_Space, QStringLiteral(" "));
}

void KVirtualKeypad::slotClear()
{
    sendKeyClick(Qt::Key_Delete, QString());
}

void KVirtualKeypad::slotBackspace()
{
    sendKeyClick(Qt::Key_Backspace, QString());
}

void KVirtualKeypad::slotLeft()
{
    sendKeyClick(Qt::Key_Left, QString());
}

void KVirtualKeypad::slotRight()
{
    sendKeyClick(Qt::Key_Right, QString());
}

void KVirtualKeypad::slotEnter()
{
    // Qt tells Key_Enter, the numeric keypad's key, from Key_Return, so the target has to react to
    // this code.
    sendKeyClick(Qt::Key_Enter, QString());
}

void KVirtualKeypad::slotUp()
{
    sendKeyClick(Qt::Key_Up, QString());
}

void KVirtualKeypad::slotDown()
{
    sendKeyClick(Qt::Key_Down, QString());
}

void KVirtualKeypad::keyPressEvent(QKeyEvent *event)
{
    if (isHidden())
        return;
    // Keys of a character code go on as that character; keys without one (the cursor and
    // function keys, whose codes lie past the character range) are dropped.
    const int code = event->key();
    if (event->type() == QEvent::KeyPress && code > 0 && code < 0x01000000) {
        // The event's own text is preferred because it carries the case: an unshifted A has code
        // 0x41 but the text "a".
        const QString text = event->text().isEmpty() ? QString(QChar(code)) : event->text();
        sendKeyClick(code, text);
    }
    // Accepted even when the key was dropped, so that it does not travel on to the parent widget.
    event->accept();
}

void KVirtualKeypad::resizeEvent(QResizeEvent *event)
{
    // The largest square key that fits 4 rows and 10 columns. If 500 x 160 pixels remain inside
    // the margins, that is min(160 / 4, 500 / 10) = 40.
    const int a = qMin((height() - 2 * Margin) / 4, (width() - 2 * Margin) / 10);
    // A keypad too small for its margins gives zero or less; the buttons then keep their sizes.
    if (a > 0) {
        for (KSvgButton *button : m_keyButtons)
            button->setFixedSize(a, a);
        for (KSvgButton *button : {m_backspace, m_space, m_left, m_right, m_up, m_down})
            button->setFixedSize(a, a);
        m_enter->setFixedSize(2 * a, a);
    }
    KWidget::resizeEvent(event);
}
