/*
 * Builds an on-screen keyboard and types into a line edit handed over by setInput. A character key
 * reaches buttonPressed through the button group, whose id is the index into m_keys; clearing,
 * backspace and the arrows have slots of their own, while insert, delete, ok and cancel go to the
 * parent if it has the slots. The slots share m_replacePending, which setInput sets when the line
 * has selected text, so that the next key starts the entry afresh. Pressing a key gives the focus
 * back to the line.
 */
#include <screen/kkeyboard.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

KKeyboard::KKeyboard(QWidget *parent) : QWidget(parent)
{
    m_rows[0] = QStringLiteral("1234567890-+\\");
    m_rows[1] = QStringLiteral("QWERTYUIOP[]");
    m_rows[2] = QStringLiteral("ASDFGHJKL;#*");
    m_rows[3] = QStringLiteral("ZXCVBNM,./");
    // The order here fixes the ids: the first row has 13 characters, so "Q" is id 13. The layout
    // loop below walks the buttons in the same order.
    m_keys = m_rows[0] + m_rows[1] + m_rows[2] + m_rows[3];
    setMinimumSize(850, 80);
    // The keyboard and its buttons refuse focus, so a tap does not take it from the line being
    // edited.
    setFocusPolicy(Qt::NoFocus);

    m_keyGroup = new QButtonGroup(this);
    for (int i = 0; i < m_keys.size(); ++i) {
        KSvgButton *button = makeButton(KQwertyDialog::keyImage(m_keys[i]), 60, 60);
        m_keyGroup->addButton(button, i);
        m_keyButtons.append(button);
    }
    for (KSvgButton *&indent : m_indents)
        indent = makeButton(QString(), 60, 60);

    auto *layout = new QVBoxLayout(this);
    // The key rows set no spacing of their own and inherit this 0, which resizeEvent relies on
    // when it divides the width by keys alone.
    layout->setSpacing(0);
    layout->addLayout(new QHBoxLayout, 0);
    int key = 0;
    QHBoxLayout *rows[5];
    for (int r = 0; r < 5; ++r) {
        rows[r] = new QHBoxLayout;
        // The three middle rows begin with a blank button that staggers the keys. The fifth row
        // has no characters; its buttons are added further down.
        if (r >= 1 && r <= 3)
            rows[r]->addWidget(m_indents[r - 1]);
        if (r < 4)
            for (int i = 0; i < m_rows[r].size(); ++i)
                rows[r]->addWidget(m_keyButtons[key++]);
    }
    m_backspace = makeButton(QStringLiteral("alphabet/extra/alphabet-backspace"), 60, 60);
    rows[0]->addWidget(m_backspace);
    connect(m_backspace, &QAbstractButton::pressed, this, &KKeyboard::slotBackspace);
    m_clear = makeButton(QStringLiteral("alphabet/extra/alphabet-clear"), 75, 60);
    rows[1]->addWidget(m_clear, 1);
    connect(m_clear, &QAbstractButton::pressed, this, &KKeyboard::slotClear);

    m_cancel = makeButton(QStringLiteral("_cancel"), 60, 60);
    m_insert = makeButton(QStringLiteral("alphabet/insert"), 60, 60);
    m_space = makeButton(QString(), 60, 60);
    m_space->setSkinOnly(QStringLiteral("10x1"));
    m_space->setMinimumWidth(60);
    // SpaceId must differ from the character ids 0 to 46, or buttonPressed would type a space for
    // one of them.
    m_keyGroup->addButton(m_space, SpaceId);
    m_delete = makeButton(QStringLiteral("alphabet/delete"), 60, 60);
    m_left = makeButton(QStringLiteral("arrow-left"), 60, 60);
    m_right = makeButton(QStringLiteral("arrow-right"), 60, 60);
    m_ok = makeButton(QStringLiteral("_ok"), 60, 60);
    rows[4]->addWidget(m_cancel);
    rows[4]->addWidget(m_insert);
    rows[4]->addWidget(m_space, 1);
    rows[4]->addWidget(m_delete);
    rows[4]->addWidget(m_left);
    rows[4]->addWidget(m_right);
    rows[4]->addWidget(m_ok);
    connect(m_left, &QAbstractButton::pressed, this, &KKeyboard::slotLeft);
    connect(m_right, &QAbstractButton::pressed, this, &KKeyboard::slotRight);
    connectToParent(m_insert, SIGNAL(pressed()), SLOT(slotIns()));
    connectToParent(m_delete, SIGNAL(pressed()), SLOT(slotDel()));
    connectToParent(m_ok, SIGNAL(released()), SLOT(eventEnter()));
    connectToParent(m_cancel, SIGNAL(released()), SLOT(eventCancel()));
    for (QHBoxLayout *row : rows) {
        row->addStretch();
        layout->addLayout(row, 1);
    }
    layout->addStretch();
    connect(m_keyGroup, &QButtonGroup::idPressed, this, &KKeyboard::buttonPressed);
    showKeys();
}

void KKeyboard::connectToParent(KSvgButton *button, const char *signal, const char *slot)
{
    // Only to a slot the parent has: the editor screen has them all, another parent none.
    QWidget *owner = parentWidget();
    // SLOT() puts a code digit before the signature; slot + 1 skips it for the lookup. Without
    // this test, connecting to a missing slot would fail with a warning at run time.
    if (!owner ||
        owner->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1)) < 0)
        return;
    connect(button, signal, owner, slot);
}

KSvgButton *KKeyboard::makeButton(const QString &image, int width, int height)
{
    auto *button = new KSvgButton(this, image, qMin(width, height));
    button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until showKeys, which the constructor calls after the layout is complete.
    button->hide();
    return button;
}

KSvgButton *KKeyboard::indentButton(int row) const
{
    // Rows count from 1 here: row 2 is the "Q" row and gives m_indents[0].
    return row >= 2 && row <= 4 ? m_indents[row - 2] : nullptr;
}

QLineEdit *KKeyboard::editable() const
{
    // Null without a line or while it is not visible, so the key slots do nothing then.
    return m_input && m_input->isVisible() ? m_input.data() : nullptr;
}

void KKeyboard::clearText()
{
    if (m_input)
        m_input->clear();
}

QString KKeyboard::getText() const
{
    return m_input ? m_input->text() : QString();
}

void KKeyboard::setInput(QLineEdit *input)
{
    m_input = input;
    // Remembered at this point because the selection may be gone by the time a key is pressed.
    m_replacePending = input && input->hasSelectedText();
}

void KKeyboard::showKeys()
{
    for (KSvgButton *button : m_keyButtons)
        button->show();
    for (KSvgButton *button : m_indents)
        button->show();
    for (KSvgButton *button : {m_backspace, m_clear, m_ok, m_cancel, m_insert, m_delete, m_left,
                               m_right, m_space})
        button->show();
}

void KKeyboard::buttonPressed(int n)
{
    QLineEdit *line = editable();
    if (!line)
        return;
    if ((n >= 0 && n < m_keys.size()) || n == SpaceId) {
        qDebug() << "input->hasSelectedText())" << line->hasSelectedText()
                 << line->selectedText();
        // Drops the whole text, even if only part was selected: with "12.5" pending, pressing 7
        // leaves "7".
        if (m_replacePending)
            line->clear();
        line->insert(n == SpaceId ? QStringLiteral(" ") : QString(m_keys[n]));
    } else {
        qDebug() << "KKeyboard::buttonPressed: Unknown button number:" << n;
    }
    m_replacePending = false;
    line->setFocus();
}

void KKeyboard::slotLeft()
{
    if (QLineEdit *line = editable()) {
        line->cursorBackward(false);
        // Moving the cursor means the text is to be edited, so the next key inserts instead of
        // replacing.
        m_replacePending = false;
        line->setFocus();
    }
}

void KKeyboard::slotRight()
{
    if (QLineEdit *line = editable()) {
        line->cursorForward(false);
        line->setFocus();
    }
}

void KKeyboard::slotClear()
{
    if (QLineEdit *line = editable()) {
        line->clear();
        m_replacePending = false;
        line->setFocus();
    }
}

void KKeyboard::slotBackspace()
{
    if (QLineEdit *line = editable()) {
        // While a replacement is pending, one press empties the line; after that it removes one
        // character at a time.
        if (m_replacePending)
            line->clear();
        else
            line->backspace();
        m_replacePending = false;
        line->setFocus();
    }
}

void KKeyboard::slotSpace()
{
    if (QLineEdit *line = editable()) {
        line->insert(QStringLiteral(" "));
        line->setFocus();
    }
}

void KKeyboard::keyPressEvent(QKeyEvent *event)
{
    if (isHidden())
        return;
    // A physical key cancels the replacement before it is handled, so typing follows QLineEdit's
    // own rule and replaces just the selected part.
    m_replacePending = false;
    qDebug() << "KKeyboard::keyPressEvent()" << event->key();
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            slotBackspace();
            break;
        default:
            // Keys without text, such as Shift, insert nothing.
            if (!event->text().isEmpty() && m_input)
                m_input->insert(event->text());
            break;
        }
    }
    // Accepted even for the keys ignored above, so Escape or Return does not travel on to the
    // parent from here.
    event->accept();
}

void KKeyboard::resizeEvent(QResizeEvent *event)
{
    // The widest rows are 14 key sides long: 13 characters and backspace in the first, half a key,
    // 12 characters and the clear key of one and a half in the second, six buttons and a space of
    // eight in the last. At a width of 850 the side is 60, the indents are 30, 45 and 66, and the
    // space is 480; from 980 on the side stays at 70.
    const int s = qMin(70, width() / 14);
    const int indents[3] = {s / 2, s * 3 / 4, s * 11 / 10};
    for (int i = 0; i < 3; ++i)
        m_indents[i]->setFixedSize(indents[i], s);
    for (KSvgButton *button : m_keyButtons)
        button->setFixedSize(s, s);
    for (KSvgButton *button : {m_backspace, m_ok, m_cancel, m_insert, m_delete, m_left, m_right})
        button->setFixedSize(s, s);
    m_clear->setFixedSize(s * 3 / 2, s);
    m_space->setFixedSize(8 * s, s);
    QWidget::resizeEvent(event);
}
