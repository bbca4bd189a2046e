/*
 * Lays out the rows of an on-screen keyboard and turns presses into edits of its own input line
 * or, when it has none, into key clicks for the widget that holds the focus. Character keys reach
 * buttonPressed() through the button group by their position, while the editing keys go through
 * slots that share editKey(). A null m_input marks the floating kind, and the edit paths branch on
 * that test. Showing the widget selects the text and sets m_replacePending, which buttonPressed()
 * and editKey() use up. Physical keys arrive in keyPressEvent(), which calls the same editing
 * slots but inserts characters itself.
 */
#include <screen/hmistyle.h>
#include <screen/kqwertydialog.h>
#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

// The character keys are created first as one flat list and then dealt out to the rows, so the
// order of m_rows, m_keys and m_keyButtons has to stay the same. `text` is read during
// construction and its content copied into the line, so the pointer need not outlive the call.
KQwertyWidget::KQwertyWidget(QWidget *parent, const QString *text, int kind, int keySize)
    : KWidget(parent, false), m_kind(kind)
{
    setStyleSheet(HMIStyle);
    // Filled for each kind, but read in buttonPressed() when there is no input line. The floating
    // kind uses the full rows for its buttons too, so a button's id is also the index of its
    // character here.
    const QStringList fullRows = KQwertyDialog::keyRows(KQwertyDialog::FullKeyboard);
    for (QChar c : fullRows.join(QString()))
        m_keyCharacters << c;
    m_keyCharacters << QLatin1Char(' ');

    const bool pad = kind == NumericPad;
    const bool floating = kind == Floating;
    m_rows = pad ? KQwertyDialog::keyRows(KQwertyDialog::NumericPad) : fullRows;
    m_keys = m_rows.join(QString());
    setFocusPolicy(Qt::TabFocus);

    m_keyGroup = new QButtonGroup(this);
    // The id given to the group is the key's index in m_keys; buttonPressed() looks the character
    // up by it.
    for (int i = 0; i < m_keys.size(); ++i) {
        KSvgButton *b = makeKey(KQwertyDialog::keyImage(m_keys.at(i)), keySize, keySize);
        m_keyGroup->addButton(b, i);
        m_keyButtons << b;
    }

    // The margins are spacings of the outer layout, one on each side. resizeEvent() subtracts 2 *
    // Margin for them before it divides the width among the keys.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(Margin);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(column, 1);
    outer->addSpacing(Margin);

    const auto newRow = [] {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        return row;
    };
    if (floating) {
        QHBoxLayout *top = newRow();
        m_corners[0] = makeSkinned("arrow-up-left", keySize);
        m_hide = makeSkinned("_cancel", keySize);
        m_corners[1] = makeSkinned("arrow-up-right", keySize);
        top->addWidget(m_corners[0]);
        top->addStretch();
        top->addWidget(m_hide);
        top->addStretch();
        top->addWidget(m_corners[1]);
        column->addLayout(top);
        column->addStretch();
        connect(m_corners[0], &QAbstractButton::pressed, this, &KQwertyWidget::slotMove1);
        connect(m_corners[1], &QAbstractButton::pressed, this, &KQwertyWidget::slotMove2);
        connect(m_hide, &QAbstractButton::pressed, this, &KQwertyWidget::slotHide);
    } else {
        // A hidden widget takes no room in a layout, so the two labels cost no height until they
        // are shown. Once visible, the spare label takes the free height through its stretch of 1.
        m_spare = new SLabel(this);
        m_spare->hide();
        column->addWidget(m_spare, 1);
        m_message = new SLabel(this);
        m_message->hide();
        column->addWidget(m_message);
        m_input = new QLineEdit(this);
        m_input->setFont(QFont(QStringLiteral("Arial"), 14, 75, false));
        // This policy stops focus by click or Tab, but setFocus() called from code still works,
        // and focusInput() and showEvent() depend on that.
        m_input->setFocusPolicy(Qt::NoFocus);
        connect(m_input, &QLineEdit::selectionChanged, this,
                &KQwertyWidget::inputSelectionChanged);
        if (text)
            m_input->setText(*text);
        column->addWidget(m_input);
    }

    // `next` runs on across the rows, each row taking its buttons where the one before stopped.
    // QStringList::value() gives an empty string for a row that does not exist, which then adds no
    // keys.
    int next = 0;
    const auto addKeys = [this, &next](QHBoxLayout *row, const QString &keys) {
        for (int i = 0; i < keys.size(); ++i)
            row->addWidget(m_keyButtons.at(next++));
    };
    QHBoxLayout *row1 = newRow();
    addKeys(row1, m_rows.value(0));
    // Connected to the press and not the release, so a character appears as soon as the key goes
    // down.
    connect(m_keyGroup, QOverload<int>::of(&QButtonGroup::buttonPressed), this,
            &KQwertyWidget::buttonPressed);
    if (!pad) {
        m_backspace = makeKey(QStringLiteral("alphabet/extra/alphabet-backspace"), keySize,
                              keySize);
        row1->addWidget(m_backspace, 1);
        connect(m_backspace, &QAbstractButton::pressed, this, &KQwertyWidget::slotBackspace);
    }
    row1->addStretch();
    column->addLayout(row1, 0);

    QHBoxLayout *row2 = newRow();
    if (!pad)
        row2->addSpacing(keySize / 2);
    addKeys(row2, m_rows.value(1));
    row2->addStretch();
    if (!pad) {
        // A quarter wider than a character key: a keySize of 40 gives 50. resizeEvent() keeps this
        // proportion.
        m_clear = makeKey(QStringLiteral("alphabet/extra/alphabet-clear"), keySize * 5 / 4,
                          keySize);
        row2->addWidget(m_clear);
        connect(m_clear, &QAbstractButton::pressed, this, &KQwertyWidget::slotClear);
    }
    column->addLayout(row2, 0);

    QHBoxLayout *row3 = newRow();
    if (kind == FullKeyboard)
        row3->addSpacing(int(keySize * 0.75));
    addKeys(row3, m_rows.value(2));
    row3->addStretch();
    column->addLayout(row3, 0);

    QHBoxLayout *row4 = newRow();
    // Kept for enableCaseKey(), which removes item 0 of this row. The indent added below must
    // therefore remain the first item.
    m_row4 = row4;
    m_keySize = keySize;
    row4->addSpacing(pad ? keySize : int(keySize * 1.1));
    addKeys(row4, m_rows.value(3));
    row4->addStretch();
    column->addLayout(row4, 0);

    if (floating) {
        column->addStretch();
        QHBoxLayout *bottom = newRow();
        m_corners[2] = makeSkinned("arrow-down-left", keySize);
        m_corners[3] = makeSkinned("arrow-down-right", keySize);
        m_space = makeKey(QStringLiteral("alphabet/extra/alphabet-space"), keySize, keySize);
        // makeKey() fixed the width by setting minimum and maximum alike. Both are set again here
        // so that the bar is at least ten keys wide and may grow, while its height stays fixed.
        m_space->setMinimumWidth(10 * keySize);
        m_space->setMaximumWidth(QWIDGETSIZE_MAX);
        m_left = makeSkinned("arrow-left", keySize);
        m_right = makeSkinned("arrow-right", keySize);
        bottom->addWidget(m_corners[2]);
        bottom->addStretch();
        bottom->addWidget(m_space);
        bottom->addStretch();
        bottom->addWidget(m_left);
        bottom->addWidget(m_right);
        bottom->addWidget(m_corners[3]);
        column->addLayout(bottom);
        connect(m_corners[2], &QAbstractButton::pressed, this, &KQwertyWidget::slotMove3);
        connect(m_corners[3], &QAbstractButton::pressed, this, &KQwertyWidget::slotMove4);
        connect(m_space, &QAbstractButton::pressed, this, &KQwertyWidget::slotSpace);
        connect(m_left, &QAbstractButton::pressed, this, &KQwertyWidget::slotLeft);
        connect(m_right, &QAbstractButton::pressed, this, &KQwertyWidget::slotRight);
    } else {
        m_ok = makeSkinned("_ok", keySize);
        row4->addWidget(m_ok);
    }
    column->addSpacing(Margin);
    // Comes last because showing can deliver showEvent() at once when the parent is already
    // visible, and that handler needs m_input with its text in place.
    show();
    if (m_input)
        m_input->setFocus();
}

KSvgButton *KQwertyWidget::makeKey(const QString &image, int width, int height)
{
    auto *b = new KSvgButton(this, nullptr);
    KQwertyDialog::setKeyPicture(b, image, true);
    b->setFixedSize(width, height);
    // If a key took the focus on a press, QApplication::focusWidget() in sendKeyClick() would
    // return the key itself instead of the field being typed into.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

KSvgButton *KQwertyWidget::makeSkinned(const char *skin, int size)
{
    auto *b = new KSvgButton(this, nullptr);
    b->setSkin(QString::fromLatin1(skin));
    b->setFixedSize(size, size);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

KSvgButton *KQwertyWidget::cornerButton(int corner) const
{
    return corner >= 1 && corner <= 4 ? m_corners[corner - 1] : nullptr;
}

void KQwertyWidget::setMessage(const QString &message)
{
    // The floating kind has no message line.
    if (!m_message)
        return;
    m_message->setText(message);
    if (message.isEmpty()) {
        m_message->hide();
        return;
    }
    if (m_message->isMinimized())
        m_message->showNormal();
    m_message->show();
}

void KQwertyWidget::removeOK()
{
    // Deleting a child widget also takes it out of its parent and layout. The pointer is cleared
    // so that resizeEvent() skips it, okButton() returns null and a second call does nothing.
    delete m_ok;
    m_ok = nullptr;
}

void KQwertyWidget::enableCaseKey()
{
    // A second call must stop here: item 0 of the row would then be the case key, no longer the
    // indent. takeAt() hands the item over to the caller, which is why it is deleted.
    if (m_case || !m_input || !m_row4)
        return;
    // The case key takes the place of the bottom row's indent.
    delete m_row4->takeAt(0);
    m_case = new KSvgButton(this, nullptr);
    m_case->setFixedSize(int(m_keySize * 1.1), m_keySize);
    m_case->setFocusPolicy(Qt::NoFocus);
    m_row4->insertWidget(0, m_case);
    m_capitals = false;
    m_case->setText(QStringLiteral("abc"));
    connect(m_case, &QAbstractButton::pressed, this, [this] {
        m_capitals = !m_capitals;
        m_case->setText(m_capitals ? QStringLiteral("ABC") : QStringLiteral("abc"));
        focusInput();
    });
}

void KQwertyWidget::slotMove1()
{
    move(10, 10);
}

void KQwertyWidget::slotMove2()
{
    // In a parent 1280 px wide, a keyboard 900 px wide goes to x = 1280 - 900 - 10 = 370, leaving
    // 10 px at its right.
    if (QWidget *p = parentWidget())
        move(p->width() - width() - 10, 10);
}

void KQwertyWidget::slotMove3()
{
    if (QWidget *p = parentWidget())
        move(10, p->height() - height() - 10);
}

void KQwertyWidget::slotMove4()
{
    if (QWidget *p = parentWidget())
        move(p->width() - width() - 10, p->height() - height() - 10);
}

void KQwertyWidget::slotHide()
{
    hide();
}

bool KQwertyWidget::sendKeyClick(int key, const QString &text, bool toWindow)
{
    QWidget *receiver = QApplication::focusWidget();
    if (!receiver && toWindow)
        receiver = QApplication::activeWindow();
    if (!receiver)
        return false;
    // sendEvent() delivers synchronously and does not take ownership, so both events can live on
    // the stack, and the press has been handled before the release is sent.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &release);
    return true;
}

void KQwertyWidget::focusInput()
{
    if (m_input && m_input->isVisible())
        m_input->setFocus();
}

// Callers describe one action twice: `edit` performs it on a line edit, `key` and `text` express
// it as a click for the floating kind.
void KQwertyWidget::editKey(int key, const QString &text, bool clearFirst, bool refocus,
                            const std::function<void(QLineEdit *)> &edit)
{
    if (!m_input) {
        sendKeyClick(key, text, false);
    } else {
        // With "12.5" pending, Backspace empties the line here and the backspace() that follows
        // finds nothing to delete, so one press removes the whole old value.
        if (clearFirst && m_replacePending)
            m_input->clear();
        edit(m_input);
        // The mirror line belongs to the owner; its QPointer turns null when that line is
        // destroyed, and the edit is then skipped.
        if (mirrorLine)
            edit(mirrorLine);
        if (refocus)
            focusInput();
    }
    // Any editing key ends the pending state, so the next character is added to the text instead
    // of replacing it.
    m_replacePending = false;
}

void KQwertyWidget::slotSpace()
{
    editKey(Qt::Key_Space, QStringLiteral(" "), true, false,
            [](QLineEdit *line) { line->insert(QStringLiteral(" ")); });
}

void KQwertyWidget::slotClear()
{
    editKey(Qt::Key_Delete, QString(), false, true, [](QLineEdit *line) { line->clear(); });
}

void KQwertyWidget::slotBackspace()
{
    editKey(Qt::Key_Backspace, QString(), true, true, [](QLineEdit *line) { line->backspace(); });
}

void KQwertyWidget::slotLeft()
{
    // Moving the cursor drops the selection but keeps the text, which lets the user correct the
    // old value instead of typing it anew. slotRight() works the same way.
    editKey(Qt::Key_Left, QString(), false, true,
            [](QLineEdit *line) { line->cursorBackward(false, 1); });
}

void KQwertyWidget::slotRight()
{
    editKey(Qt::Key_Right, QString(), false, true,
            [](QLineEdit *line) { line->cursorForward(false, 1); });
}

void KQwertyWidget::buttonPressed(int n)
{
    if (!m_input) {
        if (n < 0 || n >= m_keyCharacters.size())
            return;
        // The key of a printable character is its upper-case code, as Qt Test assigns it.
        const QChar c = m_keyCharacters.at(n);
        sendKeyClick(c.toUpper().unicode(), QString(c), true);
        return;
    }
    if (m_replacePending)
        m_input->clear();
    m_replacePending = false;
    if (n >= 0 && n < m_keys.size()) {
        // toLower() leaves digits and signs as they are, so the case key matters for letters
        // alone.
        const QChar c = m_capitals ? m_keys.at(n) : m_keys.at(n).toLower();
        if (m_kind == NumericPad && c == QLatin1Char('C')) {
            m_input->backspace();
            if (mirrorLine)
                mirrorLine->backspace();
        } else {
            m_input->insert(QString(c));
            if (mirrorLine)
                mirrorLine->insert(QString(c));
        }
    } else {
        qDebug() << "KQwertyWidget::buttonPressed: Unknown button number:" << n;
    }
    focusInput();
}

// Key events come here when this widget has the focus, or when a focused child such as the input
// line ignores them and Qt passes them up.
void KQwertyWidget::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        // An ignored event goes on to the parent, so a hidden keyboard swallows nothing.
        event->ignore();
        return;
    }
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Escape:
            slotClear();
            emit escapePressed();
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            slotBackspace();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit returnPressed();
            break;
        case Qt::Key_Left:
            slotLeft();
            break;
        case Qt::Key_Right:
            slotRight();
            break;
        case Qt::Key_Up:
        // Up and Down have no effect, yet they are accepted below and so do not reach the parent.
        case Qt::Key_Down:
            break;
        default:
            // Keys without a character (function keys, Home, Tab) insert nothing and go on.
            if (event->key() >= Qt::Key_Escape) {
                event->ignore();
                return;
            }
            // The text of the event is what the keyboard typed ("a", or "A" with Shift); the
            // key code of a letter is always its capital. A key event without printable text
            // types the key's character.
            if (m_input) {
                const QString text = event->text();
                m_input->insert(text.size() == 1 && text.at(0).isPrint()
                                    ? text
                                    : QString(QChar(event->key())));
                m_input->setFocus();
            }
            break;
        }
    }
    event->accept();
}

void KQwertyWidget::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    // The full rows are sized for 14 keys, the pad for 4. At 710 px a full key is 700 / 14 - 1 =
    // 49 px and Clear 5 * 49 / 4 = 61 px; a pad 210 px wide gets keys of 50 px. The indents and
    // the remaining buttons keep the size from construction.
    const int d = m_kind == NumericPad ? (w - 2 * Margin) / 4 : (w - 2 * Margin) / 14 - 1;
    for (KSvgButton *b : qAsConst(m_keyButtons))
        b->setFixedSize(d, d);
    // Backspace is null on the pad, OK on the floating kind and after removeOK().
    for (KSvgButton *b : {m_backspace, m_ok})
        if (b)
            b->setFixedSize(d, d);
    if (m_clear)
        m_clear->setFixedSize(5 * d / 4, d);
    KWidget::resizeEvent(event);
}

void KQwertyWidget::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    if (!m_input)
        return;
    // The selection shows the user what will be replaced; the flag makes the on-screen keys clear
    // the line even if the selection has been lost by then.
    m_input->selectAll();
    m_replacePending = true;
    m_input->setFocus();
}

void KQwertyWidget::hideEvent(QHideEvent *event)
{
    KWidget::hideEvent(event);
}
