/*
 * Runs an on-screen keyboard around one input line, as a full keyboard, a numeric pad or the line
 * alone. keyRows() gives the characters; the constructor joins them into m_keys and makes a button
 * for each, whose group id is its index there, so buttonPressed() can turn the id back into a
 * character. Screen buttons and real keys edit the same QLineEdit and share m_replacePending,
 * which lets the first screen key replace a preset text. closeHandler() sends the text out when
 * the dialog's result is 1.
 */
#include <screen/hmistyle.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <machine/zelcnc.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

// A global, so the history outlives a single dialog and is shared by all of them; the methods here
// only read it.
QStringList MDIhistory;

// Punctuation gets a spelled-out name, since a character such as '/' would change the path of the
// picture. Other characters are appended as they are: 'Q' gives alphabet/alphabet-Q.
QString KQwertyDialog::keyImage(QChar c)
{
    switch (c.unicode()) {
    case '-':
        return QStringLiteral("alphabet/extra/alphabet-minus");
    case '+':
        return QStringLiteral("alphabet/extra/alphabet-plus");
    case '/':
        return QStringLiteral("alphabet/extra/alphabet-slash");
    case '\\':
        return QStringLiteral("alphabet/extra/alphabet-backslash");
    case '.':
        return QStringLiteral("alphabet/extra/alphabet-dot");
    case ',':
        return QStringLiteral("alphabet/extra/alphabet-comma");
    case ';':
        return QStringLiteral("alphabet/extra/alphabet-semicolon");
    case ']':
        return QStringLiteral("alphabet/extra/alphabet-right-bracket");
    case '[':
        return QStringLiteral("alphabet/extra/alphabet-left-bracket");
    case ' ':
        return QStringLiteral("alphabet/extra/alphabet-space");
    case '#':
        return QStringLiteral("alphabet/extra/alphabet-number-sign");
    case '*':
        return QStringLiteral("alphabet/extra/alphabet-asterisk");
    default:
        return QStringLiteral("alphabet/alphabet-") + c;
    }
}

namespace
{

// Where a button finds the picture of an image name: built in, or on disk below the working
// folder.
QString builtInPicture(const QString &name)
{
    return QStringLiteral(":/art/buttons-no-theme/") + name + QStringLiteral(".svg");
}

QString diskPicture(const QString &name)
{
    return QStringLiteral("art/buttons-no-theme/") + name + QStringLiteral(".svg");
}

} // namespace

// `text` may be null: the line then starts empty with no replacement set up. The parent is also
// kept as the anchor on which showKeys() centres the dialog.
KQwertyDialog::KQwertyDialog(QWidget *parent, const QString *text, int form, bool)
    : KWidget(parent, true), m_form(form), m_anchor(parent)
{
    setStyleSheet(HMIStyle);
    frame = false;
    setCentring(true);
    enterAccepts = true;

    QPalette fill = palette();
    fill.setBrush(QPalette::All, QPalette::Window, QColor(240, 240, 220, 255));
    setPalette(fill);
    setAutoFillBackground(true);

    m_rows = keyRows(form);
    if (form == FullKeyboard)
        setMinimumSize(850, 80);
    else if (form == NumericPad)
        setMinimumSize(350, 80);
    else
        setMinimumSize(350, 300);
    // The position in this joined string is the button's id: on the numeric pad "789C456+123-0."
    // puts 'C' at 3 and '.' at 13.
    m_keys = m_rows.join(QString());
    const int key = form == NumericPad ? 70 : 60;

    setFocusPolicy(Qt::NoFocus);
    m_keyGroup = new QButtonGroup(this);
    for (int i = 0; i < m_keys.size(); ++i) {
        KSvgButton *b = makeButton(keyImage(m_keys.at(i)), true, key, key);
        m_keyGroup->addButton(b, i);
        m_keyButtons << b;
    }

    auto *column = new QVBoxLayout(this);
    // The input-line form gets no message label, which is why setMessage() and message() test the
    // pointer.
    if (form != InputLine) {
        column->addStretch(1);
        m_message = new SLabel(this);
        m_message->setWordWrap(true);
        m_message->setAlignment(Qt::AlignCenter);
        column->addWidget(m_message, 1);
        m_message->hide();
    }

    m_input = new QLineEdit(this);
    QFont font(QStringLiteral("Titillium Web"), 18, 75, false);
    m_input->setFont(font);
    m_input->setFixedHeight(40);
    m_input->setFocus();
    // The preset text is selected for the eye and marked for replacement, so the first screen key
    // clears it before writing.
    if (text) {
        m_input->setText(*text);
        m_input->selectAll();
        m_replacePending = true;
    }
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(m_input, 1);
    column->addLayout(inputRow, 0);
    column->addSpacing(20);
    column->setSpacing(0);

    // The input-line form has no keys and skips this whole block, OK and close buttons included;
    // keyPressEvent() serves it with Enter and Escape.
    if (!m_keys.isEmpty()) {
        const bool full = form == FullKeyboard;
        const bool pad = form == NumericPad;
        QHBoxLayout *rows[5];
        for (QHBoxLayout *&row : rows) {
            row = new QHBoxLayout;
            row->setSpacing(0);
            if (pad)
                row->addStretch();
        }
        // k runs on across the rows, so they must be filled in the order of m_rows for each button
        // to land in its own place.
        int k = 0;
        auto addKeys = [&](QHBoxLayout *row, int r) {
            for (int i = 0; i < m_rows.at(r).size(); ++i)
                row->addWidget(m_keyButtons.at(k++));
        };
        // An indent is a disabled button that only takes up room. It is made without a parent; the
        // dialog becomes its parent when the row's layout joins the column. The width given here
        // lasts until resizeEvent() sets one for each row.
        auto addIndent = [&](QHBoxLayout *row, int r) {
            m_indents[r] = new KSvgButton(nullptr, nullptr);
            m_indents[r]->setFocusPolicy(Qt::NoFocus);
            m_indents[r]->setEnabled(false);
            m_indents[r]->setFixedSize(key / 2, key);
            row->addWidget(m_indents[r]);
        };

        addKeys(rows[0], 0);
        if (full) {
            m_backspace =
                makeButton(QStringLiteral("alphabet/extra/alphabet-backspace"), true, key, key);
            rows[0]->addWidget(m_backspace);
            addIndent(rows[1], 0);
        }
        addKeys(rows[1], 1);
        if (full) {
            m_clear =
                makeButton(QStringLiteral("alphabet/extra/alphabet-clear"), true, key * 3 / 2, key);
            rows[1]->addWidget(m_clear, 1);
            addIndent(rows[2], 1);
        }
        addKeys(rows[2], 2);
        m_close = makeButton(QStringLiteral("alphabet/extra/alphabet-close"), false, key, key);
        m_ok = makeButton(QStringLiteral("alphabet/extra/alphabet-ok"), false, key, key);
        if (full) {
            addIndent(rows[3], 2);
            addKeys(rows[3], 3);
            m_space = makeButton(QStringLiteral("alphabet/extra/alphabet-space"), true, key, key);
            // makeButton() fixed the width; lifting that lets the stretch factor widen the space
            // bar until resizeEvent() sizes it.
            m_space->setMinimumWidth(key);
            m_space->setMaximumWidth(QWIDGETSIZE_MAX);
            // SpaceId must not be an index into m_keys that some key already uses, since both
            // share this button group.
            m_keyGroup->addButton(m_space, SpaceId);
            m_left = makeButton(QStringLiteral("alphabet/extra/alphabet-left"), true, key, key);
            m_right = makeButton(QStringLiteral("alphabet/extra/alphabet-right"), true, key, key);
            rows[4]->addWidget(m_close);
            rows[4]->addWidget(m_space, 1);
            rows[4]->addWidget(m_left);
            rows[4]->addWidget(m_right);
            rows[4]->addWidget(m_ok);
        } else if (pad) {
            rows[3]->addWidget(m_close);
            addKeys(rows[3], 3);
            rows[3]->addWidget(m_ok);
        } else {
            addKeys(rows[3], 3);
        }
        for (int r = 0; r < 5; ++r) {
            // The rows of the full keyboard start at the left edge, so that each indent
            // shifts its row against the one above.
            if ((pad && r < 4) || (full))
                rows[r]->addStretch();
            column->addLayout(rows[r], 1);
        }
        connect(m_keyGroup, &QButtonGroup::idPressed, this, &KQwertyDialog::buttonPressed);
        if (m_backspace)
            connect(m_backspace, &QAbstractButton::pressed, this, &KQwertyDialog::slotBackspace);
        if (m_clear)
            connect(m_clear, &QAbstractButton::pressed, this, &KQwertyDialog::slotClear);
        if (m_left)
            connect(m_left, &QAbstractButton::pressed, this, &KQwertyDialog::slotLeft);
        if (m_right)
            connect(m_right, &QAbstractButton::pressed, this, &KQwertyDialog::slotRight);
        // Keys act on the press, but these two wait for the release, so the mouse button is
        // already up when the dialog goes.
        connect(m_close, &QAbstractButton::released, this, &KQwertyDialog::reject);
        connect(m_ok, &QAbstractButton::released, this, &KQwertyDialog::accept);
        column->addStretch();
    }

    // showKeys() flips this flag, so setting it here makes the first call open the full size; a
    // second call would shrink the dialog to the line.
    m_fullNext = true;
    showKeys();
    setFocusPolicy(Qt::StrongFocus);
    activateWindow();
}

// The button starts hidden because showKeys() decides what is visible. It refuses the focus, as a
// press would otherwise take the cursor out of the input line.
KSvgButton *KQwertyDialog::makeButton(const QString &image, bool resourceTest, int width,
                                      int height)
{
    auto *b = new KSvgButton(this, nullptr);
    b->hide();
    setKeyPicture(b, image, resourceTest);
    b->setFixedSize(width, height);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A pressed picture is set only if its file exists, named like the image with "-active" added.
// `resourceTest` looks for it among the built-in resources, otherwise on disk relative to the
// working folder.
void KQwertyDialog::setKeyPicture(KSvgButton *button, const QString &image, bool resourceTest)
{
    const QString active = image + QStringLiteral("-active");
    const bool pressedPicture = resourceTest ? QFileInfo::exists(builtInPicture(active))
                                             : QFileInfo::exists(diskPicture(active));
    if (pressedPicture)
        button->setImages(image, active);
    else
        button->setImage(image);
}

// A form with keys must give four rows, since the constructor reads rows 0 to 3. Changing a
// character here changes its button, its picture and what it types together.
QStringList KQwertyDialog::keyRows(int form)
{
    switch (form) {
    case FullKeyboard:
        return {QStringLiteral("1234567890-+\\"), QStringLiteral("QWERTYUIOP[]"),
                QStringLiteral("ASDFGHJKL;#*"), QStringLiteral("ZXCVBNM,./")};
    case NumericPad:
        return {QStringLiteral("789C"), QStringLiteral("456+"), QStringLiteral("123-"),
                QStringLiteral("0.")};
    default:
        return {};
    }
}

KSvgButton *KQwertyDialog::indent(int row) const
{
    return row >= 0 && row < 3 ? m_indents[row] : nullptr;
}

// Buttons the form lacks are left out: the numeric pad gives only OK and close.
QList<KSvgButton *> KQwertyDialog::specialButtons() const
{
    QList<KSvgButton *> found;
    for (KSvgButton *b : {m_backspace, m_clear, m_ok, m_close, m_left, m_right, m_space})
        if (b)
            found << b;
    return found;
}

KQwertyDialog *KQwertyDialog::openDialog()
{
    // An accepted dialog stays on the stack, hidden, until the core object deletes it.
    if (ZelCNC *cnc = zelCore()) {
        // Searched from the top, so the newest dialog without a result is found. When there is a
        // core object its stack alone decides, and the widget list below is not consulted.
        for (int i = cnc->modalPopups.size() - 1; i >= 0; --i)
            if (auto *dialog = qobject_cast<KQwertyDialog *>(cnc->modalPopups.at(i)))
                if (dialog->result() == 0)
                    return dialog;
        return nullptr;
    }
    // Without a core object no stack lists it: the shown one counts.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *dialog = qobject_cast<KQwertyDialog *>(w))
            if (dialog->isVisible() && dialog->result() == 0)
                return dialog;
    return nullptr;
}

// True means an open dialog was brought forward and given the focus, so the caller need not open
// another.
bool KQwertyDialog::takePress()
{
    KQwertyDialog *dialog = openDialog();
    if (!dialog)
        return false;
    dialog->raise();
    dialog->activateWindow();
    dialog->focusInput();
    return true;
}

QString KQwertyDialog::text() const
{
    return m_input->text();
}

void KQwertyDialog::setMessage(const QString &message)
{
    if (!m_message)
        return;
    m_message->setText(message);
    if (message.isEmpty()) {
        m_message->hide();
    } else {
        if (m_message->isMinimized())
            m_message->showNormal();
        m_message->show();
    }
    m_message->setFixedHeight(60);
}

QString KQwertyDialog::message() const
{
    return m_message ? m_message->text() : QString();
}

void KQwertyDialog::showKeys()
{
    QPoint centre;
    if (m_anchor) {
        centre = m_anchor->pos() + QPoint(m_anchor->width() / 2, m_anchor->height() / 2);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        centre = QPoint(screen->geometry().width() / 2, screen->geometry().height() / 2);
    }
    ZelCNC *cnc = zelCore();
    // Each popup on the stack moves the dialog 3 pixels right and down, so that stacked ones do
    // not cover each other exactly.
    const int shift = 3 * (cnc ? int(cnc->modalPopups.size()) : 0);
    const bool full = m_fullNext;
    m_fullNext = !full;
    if (full) {
        // With the centre at 960, 540 and one popup on the stack, the full keyboard goes to x 960
        // - 425 + 3 = 538 and y 540 - 220 + 3 = 323.
        const int w = m_form == NumericPad ? 350 : 850;
        setFixedSize(w, 440);
        move(centre.x() - w / 2 + shift, centre.y() - 220 + shift);
    } else {
        setFixedSize(350, 80);
        move(centre + QPoint(shift, shift));
    }
    QList<KSvgButton *> buttons = m_keyButtons;
    buttons << specialButtons();
    for (KSvgButton *b : buttons)
        b->setVisible(full);
}

// Sizes the keys from the width alone, as squares. The full keyboard at 850 pixels gives keys of
// 850 / 14 - 2 = 58, indents of 30, 45 and 66, a clear key of 87 and a space bar of 580. The pad
// at 350 gives keys of 85. The indents grow from row to row, which staggers the letters.
void KQwertyDialog::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int c = m_form == NumericPad ? 3 : 14;
    const int d = m_form == NumericPad ? w / 4 - 2 : w / 14 - 2;
    const int indents[3] = {w / (2 * c), 3 * w / (4 * c), 11 * w / (10 * c)};
    for (int r = 0; r < 3; ++r)
        if (m_indents[r])
            m_indents[r]->setFixedSize(indents[r], d);
    for (KSvgButton *b : m_keyButtons)
        b->setFixedSize(d, d);
    for (KSvgButton *b : {m_backspace, m_ok, m_close, m_left, m_right})
        if (b)
            b->setFixedSize(d, d);
    if (m_clear)
        m_clear->setFixedSize(6 * d / 4, d);
    if (m_space)
        m_space->setFixedSize(10 * d, d);
    KWidget::resizeEvent(event);
}

void KQwertyDialog::focusInput()
{
    m_input->setFocus(Qt::OtherFocusReason);
}

void KQwertyDialog::slotLeft()
{
    // Moving without marking also drops any selection.
    m_input->cursorBackward(false);
    focusInput();
}

void KQwertyDialog::slotRight()
{
    m_input->cursorForward(false);
    focusInput();
}

void KQwertyDialog::slotClear()
{
    m_input->clear();
    m_replacePending = false;
    focusInput();
}

void KQwertyDialog::slotBackspace()
{
    // While the preset text is still pending, one backspace removes all of it; after that each
    // press takes one character or the selection.
    if (m_replacePending)
        m_input->clear();
    else
        m_input->backspace();
    m_replacePending = false;
    focusInput();
}

void KQwertyDialog::slotSpace()
{
    m_input->insert(QStringLiteral(" "));
    focusInput();
}

// Whatever is to be replaced goes first, then the character is written. On the pad, 'C' empties a
// pending "125" but otherwise shortens it to "12" when the cursor is at the end.
void KQwertyDialog::buttonPressed(int n)
{
    const bool isKey = n >= 0 && n < m_keys.size();
    if (!isKey && n != SpaceId) {
        qDebug() << "KQwertyDialog::buttonPressed: Unknown button number:" << n;
        return;
    }
    const bool wasPending = m_replacePending;
    bool deleted = false;
    if (m_replacePending) {
        m_input->clear();
    } else if (m_input->hasSelectedText()) {
        m_input->del();
        deleted = true;
    }
    // The space bar is tested before m_keys.at(n), which needs a valid index.
    if (n == SpaceId) {
        m_input->insert(QStringLiteral(" "));
    } else if (m_form == NumericPad && m_keys.at(n) == QLatin1Char('C')) {
        // As backspace: a replaced or deleted selection is all it removes.
        if (!wasPending && !deleted)
            m_input->backspace();
    } else {
        m_input->insert(QString(m_keys.at(n)));
    }
    m_replacePending = false;
    focusInput();
}

void KQwertyDialog::keyPressEvent(QKeyEvent *event)
{
    // An accepted dialog can stay on the modal stack while hidden; it must neither edit its text
    // nor be accepted again.
    if (isHidden()) {
        event->ignore();
        return;
    }
    // A real key ends the pending state, yet a text still selected is overwritten all the same,
    // because QLineEdit::insert() replaces the selection.
    m_replacePending = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = event->key();
        switch (key) {
        case Qt::Key_Escape:
            reject();
            break;
        case Qt::Key_Backspace:
        // Delete works like Backspace here and removes the character before the cursor.
        case Qt::Key_Delete:
            m_input->backspace();
            focusInput();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With enterAccepts off, Enter runs the line and the dialog stays open for the next
            // one.
            if (enterAccepts)
                accept();
            else
                enterPressed();
            break;
        case Qt::Key_Up:
            getHistory(-1);
            break;
        case Qt::Key_Down:
            getHistory(+1);
            break;
        default:
            // Codes from Escape's on (Tab, Home, function keys) have no character.
            if (key > 0 && key < Qt::Key_Escape && key <= 0xFFFF) {
                // The character comes from the key code, not the event's text, so letters are
                // upper case with or without Shift: Qt::Key_G gives 'G'.
                m_input->insert(QString(QChar(key)));
                focusInput();
            }
            break;
        }
    }
    // Keys without a use here are accepted too, so a visible dialog lets none through to its
    // parent.
    event->accept();
}

void KQwertyDialog::enterPressed()
{
    // The text is copied before the line is cleared. Without a core object the line is still
    // emptied, but nothing runs.
    const QString line = m_input->text();
    if (line.isEmpty())
        return;
    m_input->clear();
    // A typed line, as the accepting road and the command server run it: its assignments
    // take effect.
    if (ZelCNC *cnc = zelCore()) {
        QStringList lines{line};
        cnc->directRunTyped(&lines);
    }
}

void KQwertyDialog::getHistory(int step)
{
    if (MDIhistory.isEmpty())
        return;
    // Wraps at both ends: with three entries, a step on from 2 gives 0 and a step back from 0
    // gives 2. The check against the current size also catches an index left from a longer list.
    int index = m_historyIndex + step;
    if (index >= MDIhistory.size())
        index = 0;
    else if (index < 0)
        index = MDIhistory.size() - 1;
    m_historyIndex = index;
    m_input->setText(MDIhistory.at(index));
}

// Any result other than 1 emits nothing, so listeners to textChanged() do not hear of a cancelled
// edit.
void KQwertyDialog::closeHandler()
{
    if (result() == 1)
        emit textChanged(m_input->text());
}
