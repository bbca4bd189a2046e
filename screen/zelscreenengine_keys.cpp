#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/zelscreenengine.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

// The keys that the key actions of the bindings hand to the focused line edit, the top modal
// popup, the focus widget and the shown message boxes.

bool ZelScreenEngine::editFocusedLineEdit(int action)
{
    QWidget *focus = QApplication::focusWidget();
    // Subclasses of QLineEdit (spin boxes' editors, keypad fields) keep their own keys.
    if (!focus || std::strcmp(focus->metaObject()->className(), "QLineEdit") != 0)
        return false;
    auto *edit = static_cast<QLineEdit *>(focus);
    switch (action) {
    case 555:
        edit->setCursorPosition(0);
        return true;
    case 556:
        edit->cursorForward(true, 100);
        return true;
    case 557:
        qDebug() << "LEFT" << action << focus << focus->metaObject()->className();
        edit->cursorBackward(false, 1);
        return true;
    case 558:
        edit->cursorForward(false, 1);
        return true;
    case 602:
        edit->del();
        return true;
    case 603:
        edit->backspace();
        return true;
    default:
        return false;
    }
}

void ZelScreenEngine::postKeyToPopup(KWidget *popup, int key, bool released)
{
    if (!popup)
        return;
    QCoreApplication::postEvent(popup,
                                new QKeyEvent(released ? QEvent::KeyRelease : QEvent::KeyPress, key,
                                              Qt::NoModifier, QString(), false, 1));
}

static QWidget *keyTarget()
{
    QWidget *target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

void ZelScreenEngine::postKeyToFocus(int key, bool released)
{
    if (QWidget *target = keyTarget())
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(released ? QEvent::KeyRelease : QEvent::KeyPress,
                                                  key, Qt::NoModifier, QString(), false, 1));
}

void ZelScreenEngine::clickKeyOnFocus(int key, const QString &text)
{
    QPointer<QWidget> target = keyTarget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(target, &press);
    // The press may close the widget.
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(target, &release);
}

void ZelScreenEngine::answerMessageBox(int style, bool accept)
{
    KMessageBoxContent &content =
        style == 0 ? KMessageBox::Content_CancelOk : KMessageBox::Content_Ok;
    if (style != 0 && style != 1)
        return;
    KMessageBox *box = content.currentBox;
    if (!box)
        return;
    // A box that hides its OK (the offline update's notice) can only be closed: the Enter
    // key must not confirm what the operator is not offered.
    if (accept && (!content.okButton || content.okButton->isHidden()))
        return;
    if (accept)
        box->accept();
    else
        box->reject();
}
