// The core object's modal-stack ends and entry popups as the screens build them: the MDI
// entry's keyboard dialog, the number pad, the radio box, the floating keyboard and the work
// view's input box; the folder dialog; the profile dialogs.
#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/dirviewdialogbase.h>
#include <screen/kprofiledialogbase.h>
#include <screen/kqwertydialog.h>
#include <screen/kradiobox.h>
#include <screen/kvirtualkeyboard.h>
#include <screen/kwidget.h>
#include <screen/workviewbase.h>

#include <machine/zelcnc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QLineEdit>

// A null popup gives -1, so callers can pass whatever they found without checking it first.
int ZelScreenEngine::mdiMarkOf(KWidget *popup) const
{
    return popup ? popup->mdiMark : -1;
}

// Looks for the name inside the class name that the meta-object reports, so a class whose name
// merely contains KQwertyDialog counts too. keypadOpen() is stricter and takes the exact name
// alone.
bool ZelScreenEngine::isKeyboardDialog(KWidget *popup) const
{
    return popup &&
           QLatin1String(popup->metaObject()->className()).contains(QLatin1String("KQwertyDialog"));
}

// The result is empty both for a popup of another class and for a dialog with nothing typed; a
// caller that must tell the two apart asks isKeyboardDialog() first.
QString ZelScreenEngine::keyboardDialogText(KWidget *popup) const
{
    const auto *dialog = qobject_cast<KQwertyDialog *>(popup);
    return dialog ? dialog->text() : QString();
}

// Ends the core's radio and progress boxes that belong to this popup, and leaves a box of another
// popup open. Without a core object or a popup nothing happens.
void ZelScreenEngine::endBoxesOf(KWidget *popup)
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !popup)
        return;
    // The box is taken by reference so that the core's own pointer is cleared, not a copy. It is
    // cleared before hide() and reject(), because code run by those calls may look at the core
    // again and must not find a box that is already ending.
    const auto end = [popup](auto *&box) {
        if (!box || box->popup() != popup)
            return;
        auto *ended = box;
        box = nullptr;
        ended->hide();
        ended->reject();
    };
    end(cnc->radioBox);
    end(cnc->progressBox);
}

// Compares whole lines and minds the case: "G0 X1" is not found when the history holds "g0 x1".
bool ZelScreenEngine::MDIhistoryHolds(const QString &line) const
{
    return MDIhistory.contains(line);
}

// Adds the line at the end without looking for an equal one; a caller that wants no duplicates
// asks MDIhistoryHolds() first.
void ZelScreenEngine::appendMDIhistory(const QString &line)
{
    MDIhistory.append(line);
}

// Searches the core's modal popups, so a keypad that is not in that list does not count, and
// without a core object the answer is false.
bool ZelScreenEngine::keypadOpen() const
{
    if (ZelCNC *cnc = zelCore())
        for (KWidget *popup : qAsConst(cnc->modalPopups))
            if (qstrcmp(popup->metaObject()->className(), "KQwertyDialog") == 0)
                return true;
    return false;
}

// The callback gets the text at every change, not just once on confirmation. An empty callback is
// not connected, as calling an empty std::function throws. The dialog is also the connection's
// context, so the link ends when the dialog is destroyed.
void ZelScreenEngine::openNumpad(const QString &message, std::function<void(const QString &)> typed)
{
    auto *dialog =
        new KQwertyDialog(QApplication::activeWindow(), nullptr, KQwertyDialog::NumericPad, false);
    if (!message.isEmpty())
        dialog->setMessage(message);
    if (typed)
        QObject::connect(dialog, &KQwertyDialog::textChanged, dialog, typed);
    dialog->show();
}

// Keeps at most one radio box in the core: one still open is deleted outright, not rejected,
// before the new one is made. The core's pointer is cleared ahead of the delete so that it never
// points to a half-destroyed box. A size of zero or less, or an empty font family, leaves the
// box's own setting.
void ZelScreenEngine::openRadioBox(KXmlItem *item, const QString &message, int fontSize,
                                   int radioSize, const QString &fontFamily,
                                   std::function<void()> accepted)
{
    ZelCNC *cnc = zelCore();
    if (cnc && cnc->radioBox) {
        KRadioBox *open = cnc->radioBox;
        cnc->radioBox = nullptr;
        delete open;
    }
    auto *box = new KRadioBox(&message, 0, item);
    if (cnc)
        cnc->radioBox = box;
    if (accepted)
        QObject::connect(box, &KMessageBox::acceptedFirst, box, accepted);
    if (fontSize > 0)
        box->setFontSize(fontSize);
    if (radioSize > 0)
        box->setRadioSize(radioSize);
    if (!fontFamily.isEmpty())
        box->setFontFamily(fontFamily);
    box->show();
}

// The explicit hide() makes the keyboard stay hidden when its parent is shown later; the caller
// decides when it appears. Without a container it has no parent, and then the caller must delete
// it.
QWidget *ZelScreenEngine::makeVKeyboard()
{
    QWidget *parent = m_container ? m_container->containerWidget() : nullptr;
    auto *keyboard = new KVirtualKeyboard(parent);
    keyboard->hide();
    return keyboard;
}

bool ZelScreenEngine::showWorkInputBox(const QString &text)
{
    if (!m_work)
        return false;
    m_work->showInputBox(text);
    return true;
}

// The result tells whether an input box was there, not whether its text was taken: an empty line
// also gives true, and the box then stays open.
bool ZelScreenEngine::acceptWorkInputBox()
{
    QLineEdit *line = m_work ? m_work->inputBoxLine() : nullptr;
    if (!line)
        return false;
    // The text is copied before forgetInputBox(), after which the line edit must no longer be
    // used.
    const QString text = line->text();
    if (text.isEmpty())
        return true;
    m_work->forgetInputBox();
    if (m_mdiCombo) {
        // The new line goes in front of the last entry, which stays last: with 4 entries it is
        // inserted at 3 and the old last one moves to 4. An empty list takes it at 0.
        const int at = m_mdiCombo->count() > 0 ? m_mdiCombo->count() - 1 : 0;
        m_mdiCombo->insertItem(at, text);
        m_mdiCombo->setCurrentIndex(at);
    }
    return true;
}

// The dialog is made at the first call and reused until closeFolderDialog(), so `mode` has an
// effect only when a dialog is made. The callbacks belong to one call and replace those of the
// call before.
void ZelScreenEngine::showFolderDialog(int mode, std::function<void()> accepted,
                                       std::function<void()> closed)
{
    if (!m_folderDialog) {
        m_folderDialog =
            DirViewDialogBase::makeDirViewDialog(mode, QApplication::activeWindow(), true);
        DirViewDialogBase *form = DirViewDialogBase::of(m_folderDialog);
        if (!form) {
            qDebug() << "ZelScreenEngine::showFolderDialog(): no folder dialog";
            return;
        }
        if (QAbstractButton *copy = form->copyFileButton())
            copy->hide();
    }
    QWidget *dialog = m_folderDialog;
    if (dialog->isMinimized())
        dialog->showNormal();
    DirViewDialogBase *form = DirViewDialogBase::of(dialog);
    form->loadTreeStart();
    form->makeView(QString());
    // A reused dialog still carries the links of the last call; left in place, they would run the
    // earlier caller's callbacks too.
    for (const QMetaObject::Connection &link : qAsConst(m_folderDialogLinks))
        QObject::disconnect(link);
    m_folderDialogLinks.clear();
    auto *popup = qobject_cast<KWidget *>(dialog);
    m_folderDialogLinks << QObject::connect(popup, &KWidget::acceptedFirst, popup, [accepted] {
        if (accepted)
            accepted();
    });
    m_folderDialogLinks << QObject::connect(popup, &KWidget::closed, popup, [closed] {
        if (closed)
            closed();
    });
    dialog->show();
    dialog->raise();
}

// Like the two getters below, gives an empty string when no folder dialog form is found, so the
// path must be read before closeFolderDialog().
QString ZelScreenEngine::folderDialogPath() const
{
    const DirViewDialogBase *form = DirViewDialogBase::of(m_folderDialog);
    return form ? form->destinationFolder() : QString();
}

QString ZelScreenEngine::folderDialogTreeItem() const
{
    const DirViewDialogBase *form = DirViewDialogBase::of(m_folderDialog);
    return form ? form->currentPath() : QString();
}

QString ZelScreenEngine::folderDialogName() const
{
    const DirViewDialogBase *form = DirViewDialogBase::of(m_folderDialog);
    return form ? form->fileName() : QString();
}

// The links are cut before the cancel, so closing the dialog from here does not run the caller's
// `closed` callback.
void ZelScreenEngine::closeFolderDialog()
{
    for (const QMetaObject::Connection &link : qAsConst(m_folderDialogLinks))
        QObject::disconnect(link);
    m_folderDialogLinks.clear();
    // Through the dialog's own cancel: hidden now, deleted once control is back in the event
    // loop, so that a call from its acceptedFirst() slot is safe.
    if (auto *popup = qobject_cast<KWidget *>(m_folderDialog.data()))
        popup->eventCancel();
    m_folderDialog = nullptr;
}

// Shared by the three openers below, which differ in the dialog name alone. Gives null, with
// `accepted` never called, when no dialog is made for the name. The callback is wrapped so that an
// empty one can be passed.
KWidget *ZelScreenEngine::openProfileDialog(const char *name, std::function<void()> accepted)
{
    KWidget *popup = KProfileDialogBase::make(name, QApplication::activeWindow());
    if (!popup)
        return nullptr;
    QObject::connect(popup, &KWidget::acceptedFirst, popup, [accepted] {
        if (accepted)
            accepted();
    });
    popup->show();
    popup->raise();
    popup->setFocus(Qt::OtherFocusReason);
    return popup;
}

KWidget *ZelScreenEngine::openRestartBox(std::function<void()> accepted)
{
    return openProfileDialog(KProfileDialogBase::RestartBoxName, std::move(accepted));
}

KWidget *ZelScreenEngine::openProfileArcSave(std::function<void()> accepted)
{
    return openProfileDialog(KProfileDialogBase::ArcSaveName, std::move(accepted));
}

KWidget *ZelScreenEngine::openProfileArcLoad(std::function<void()> accepted)
{
    return openProfileDialog(KProfileDialogBase::ArcLoadName, std::move(accepted));
}

// A popup that is no profile dialog gives a default-constructed entry. The values come from the
// live dialog, so read them while it still exists, for example in the `accepted` callback.
archived_profile_t ZelScreenEngine::profileArcSaveEntry(KWidget *popup) const
{
    const KProfileDialogBase *dialog = KProfileDialogBase::of(popup);
    return dialog ? dialog->archiveEntry() : archived_profile_t();
}

profile_arc_choice_t ZelScreenEngine::profileArcLoadChoice(KWidget *popup) const
{
    const KProfileDialogBase *dialog = KProfileDialogBase::of(popup);
    return dialog ? dialog->archiveChoice() : profile_arc_choice_t();
}
