#include <screen/kvirtualkeypad.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

const QString KVirtualKeypad::Keys = QStringLiteral("GXD789MYT456SZP123FAL.0-");

static const int KeysPerRow = 6;

KVirtualKeypad::KVirtualKeypad(QWidget *parent, KXmlItem *item, int kind, int keySize)
    : KWidget(parent), m_item(item), m_kind(kind), m_keys(new QButtonGroup(this))
{
    setFocusPolicy(Qt::TabFocus);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < Keys.size(); ++i) {
        auto *button = new QPushButton(QString(Keys[i]), this);
        button->setFixedSize(keySize, keySize);
        button->setFocusPolicy(Qt::NoFocus);
        m_keys->addButton(button, i);
        grid->addWidget(button, i / KeysPerRow, i % KeysPerRow, Qt::AlignCenter);
    }
    connect(m_keys, &QButtonGroup::idClicked, this, &KVirtualKeypad::buttonPressed);
}

void KVirtualKeypad::setEventSlot(QWidget *target)
{
    m_target = target;
}

QAbstractButton *KVirtualKeypad::key(int n) const
{
    return m_keys->button(n);
}

void KVirtualKeypad::buttonPressed(int n)
{
    if (!m_target || n < 0 || n >= Keys.size())
        return;
    // The key codes of upper-case letters, digits, "." and "-" are their character codes.
    const QChar c = Keys[n];
    const int code = c.unicode();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
    QApplication::sendEvent(m_target, &press);
    if (!m_target)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
    QApplication::sendEvent(m_target, &release);
}
