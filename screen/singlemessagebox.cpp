/*
 * Fills the caller's slot with a new box and empties it on either end signal.
 */
#include <screen/singlemessagebox.h>

#include <screen/kmessagebox.h>

KMessageBox *openSingleMessageBox(QPointer<KMessageBox> &slot, QObject *owner,
                                  const QString &text, int style)
{
    if (slot)
        return nullptr;
    auto *box = new KMessageBox(&text, style, false);
    slot = box;
    // The handlers keep the slot's address, so the slot must live as long as `owner`, whose
    // destruction drops the connections.
    QPointer<KMessageBox> *held = &slot;
    const auto ended = [held, box] {
        if (*held == box)
            *held = nullptr;
    };
    QObject::connect(box, &KMessageBox::acceptedFirst, owner, ended);
    QObject::connect(box, &KMessageBox::closed, owner, ended);
    box->show();
    return box;
}
