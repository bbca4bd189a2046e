#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kwidget.h>

#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/messagelabel.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>

void KMessageBoxContent::clear()
{
    if (popup)
        popup->removeEventFilter(this);
    popup = nullptr;
    okButton = nullptr;
    cancelButton = nullptr;
    label = nullptr;
    lineEdit = nullptr;
    progress = nullptr;
    browser = nullptr;
    currentBox = nullptr;
}

bool KMessageBoxContent::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the events of the popup's own destruction pass here too, and reading
    // the guarded pointer would then cast an object that is no longer a popup.
    if (event->type() != QEvent::KeyPress || watched != popup)
        return QObject::eventFilter(watched, event);
    // The box decides whether the key is handled; an unhandled one goes on to the popup's
    // parent, never to the popup's own accept or reject.
    auto *key = static_cast<QKeyEvent *>(event);
    if (currentBox)
        currentBox->keyPressEvent(key);
    else
        key->ignore();
    return true;
}
