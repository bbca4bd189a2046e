#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/screenshared.h>
#include <screen/slabel.h>

#include <machine/zelcnc.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

constexpr int LockButtonSize = 80;

} // namespace

LockWidget::LockWidget(QWidget *parent) : KWidget(parent, false)
{
    m_choices = new QButtonGroup(this);
    m_choices->setExclusive(true);
    m_lockChoice = new QRadioButton(tr("Lock settings"), this);
    m_changeChoice = new QRadioButton(tr("Change password, then Lock settings"), this);
    m_choices->addButton(m_lockChoice, 0);
    m_choices->addButton(m_changeChoice, 1);
    m_lockChoice->setChecked(true);

    m_lockButton = new KSvgButton(this, QStringLiteral("lock/lock"), LockButtonSize);
    m_lockButton->setFixedSize(LockButtonSize, LockButtonSize);

    const QString captions[3] = {tr("Current password:"), tr("Enter New password:"),
                                 tr("Retype New password:")};
    auto *form = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new SLabel(captions[i], this);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines[i] = new QLineEdit(this);
        m_lines[i]->setEchoMode(QLineEdit::Password);
        form->addWidget(m_labels[i], i, 0);
        form->addWidget(m_lines[i], i, 1);
    }

    m_message = new SLabel(this);
    m_message->hide();

    m_keyboard = new KQwertyWidget(this, nullptr, KQwertyWidget::FullKeyboard, KeySize);
    m_keyboard->inputLine()->hide();
    // The same keys as the login panel's, so that a password set here can be typed there.
    m_keyboard->enableCaseKey();

    auto *choices = new QVBoxLayout;
    choices->addWidget(m_lockChoice);
    choices->addWidget(m_changeChoice);
    auto *top = new QHBoxLayout;
    top->addWidget(m_lockButton);
    top->addLayout(choices);
    top->addLayout(form, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_message, 0, Qt::AlignRight);
    column->addWidget(m_keyboard);

    connect(m_choices, &QButtonGroup::idClicked, this, &LockWidget::refreshRadio);
    connect(qApp, &QApplication::focusChanged, this, &LockWidget::focusChanged);
    if (KSvgButton *ok = m_keyboard->okButton())
        connect(ok, &QAbstractButton::released, this, &LockWidget::goNext);
    connect(m_keyboard, &KQwertyWidget::returnPressed, this, &LockWidget::goNext);
    connect(m_lockButton, &QAbstractButton::released, this, &LockWidget::lock);
    refreshRadio();
}

void LockWidget::setLook(QLabel *label, int weight, const QColor &text, const QColor &ground,
                         bool filled)
{
    QFont f = label->font();
    f.setWeight(weight);
    label->setFont(f);
    // Every colour group: the look holds on an inactive window as well.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, ground);
    label->setPalette(p);
    label->setAutoFillBackground(filled);
}

void LockWidget::setErrorLook(QLabel *label)
{
    setLook(label, 75, Qt::white, Qt::red, true);
}

void LockWidget::setNormalLook(QLabel *label) const
{
    setLook(label, 50, palette().color(QPalette::WindowText), palette().color(QPalette::Window),
            false);
}

void LockWidget::emptyLines()
{
    for (QLineEdit *line : m_lines)
        line->clear();
    // The keyboard's own line repeats what it typed; it keeps nothing either.
    m_keyboard->inputLine()->clear();
}

void LockWidget::refreshRadio()
{
    const bool change = m_changeChoice->isChecked();
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->setVisible(change);
        m_lines[i]->setVisible(change);
    }
    m_keyboard->setVisible(change);
    if (!change) {
        m_message->hide();
        return;
    }
    emptyLines();
    m_lines[0]->setFocus();
}

void LockWidget::focusChanged(QWidget *, QWidget *next)
{
    for (QLineEdit *line : m_lines) {
        if (next == line) {
            m_keyboard->mirrorLine = line;
            m_keyboard->inputLine()->clear();
        }
    }
    if (next == m_lines[1])
        return;
    m_message->hide();
    for (SLabel *label : m_labels)
        setNormalLook(label);
}

void LockWidget::showError(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

void LockWidget::goNext()
{
    for (SLabel *label : m_labels)
        setNormalLook(label);
    QWidget *focus = QApplication::focusWidget();
    if (focus == m_lines[0]) {
        m_lines[1]->setFocus();
        return;
    }
    if (focus == m_lines[1]) {
        m_lines[2]->setFocus();
        return;
    }
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->verifyPassword(m_lines[0]->text())) {
        m_lines[0]->setFocus();
        m_lines[0]->clear();
        setErrorLook(m_labels[0]);
        showError(tr("Current password is wrong."));
        return;
    }
    if (m_lines[1]->text() == m_lines[2]->text()) {
        m_message->setText(tr("New password saved."));
        m_message->hide();
        cnc->passwordSave(m_lines[1]->text());
        m_lockChoice->setChecked(true);
        emptyLines();
        refreshRadio();
        emit locked();
        return;
    }
    m_lines[1]->setFocus();
    m_lines[1]->clear();
    m_lines[2]->clear();
    setErrorLook(m_labels[1]);
    setErrorLook(m_labels[2]);
    showError(tr("New passwords do not match."));
}

void LockWidget::lock()
{
    if (!m_lockChoice->isChecked())
        return;
    if (ZelCNC *cnc = zelCore())
        cnc->setPasswordAccepted(false);
    hide();
    emit locked();
}

void LockWidget::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::KeyPress &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        goNext();
    event->accept();
}
