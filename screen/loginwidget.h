#pragma once

#include <screen/kqwertywidget.h>

// LoginWidget: the login panel of the settings, a full on-screen keyboard whose input line is
// a password field. Enter or its unlock button checks the text, taken as typed, against the
// core object's stored form: passwordAccepted() when the lock is open then, the error text
// until the input changes otherwise. The input line is emptied at every check, so no entered
// text stays. Not a modal popup. GUI thread.
class LoginWidget : public KQwertyWidget
{
    Q_OBJECT

public:
    explicit LoginWidget(QWidget *parent = nullptr);

    // The prompt and the error, in the spare label above the caption.
    SLabel *messageLabel() const { return spareLabel(); }
    static QString promptText() { return tr("Please enter password to have access to settings."); }
    static QString errorText() { return tr("Password is wrong, Sorry."); }

signals:
    void passwordAccepted();

public slots:
    void checkPassword();
    // The prompt again, in the normal look (weight 50, black on no fill).
    void clearError();
};
