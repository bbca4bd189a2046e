#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <screen/screenshared.h>
#include <screen/slabel.h>

#include <machine/zelcnc.h>

#include <QLineEdit>

LoginWidget::LoginWidget(QWidget *parent)
    : KQwertyWidget(parent, nullptr, KQwertyWidget::FullKeyboard, KeySize)
{
    setFocusPolicy(Qt::StrongFocus);
    messageLabel()->setText(promptText());
    messageLabel()->show();
    setMessage(tr("Password:"));
    inputLine()->setEchoMode(QLineEdit::Password);
    // A password is taken as typed: the keys must type lower case as well as capitals.
    enableCaseKey();
    inputLine()->setFocus();
    okButton()->setSkin(QStringLiteral("lock/unlock"));
    connect(okButton(), &QAbstractButton::pressed, this, &LoginWidget::checkPassword);
    connect(this, &KQwertyWidget::returnPressed, this, &LoginWidget::checkPassword);
    connect(inputLine(), &QLineEdit::textChanged, this, &LoginWidget::clearError);
}

void LoginWidget::checkPassword()
{
    const QString entered = inputLine()->text();
    inputLine()->clear();
    ZelCNC *cnc = zelCore();
    if (cnc) {
        cnc->checkPassword(&entered);
        if (cnc->isPasswordAccepted()) {
            emit passwordAccepted();
            return;
        }
    }
    LockWidget::setErrorLook(messageLabel());
    messageLabel()->setText(errorText());
    messageLabel()->show();
}

void LoginWidget::clearError()
{
    SLabel *label = messageLabel();
    LockWidget::setLook(label, 50, Qt::black, Qt::transparent, false);
    label->setText(promptText());
}
