/*
 * Gives the core object its way to the registered pages and to message, progress and MDI keyboard
 * boxes. The page setters keep each pointer here and mirror it on the core object, and later calls
 * such as updateWorkView or rotateNC are passed to the kept page, doing nothing when there is
 * none. Boxes are created on demand, stored on the core object where it exists, then shown without
 * waiting, so answers come back through the callbacks connected to their signals. The progress
 * calls share m_progressBox, which must be cleared before a box is rejected, because the cancel
 * handler compares itself with it.
 */
#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/klabel.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kqwertydialog.h>
#include <screen/kwidget.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QApplication>
#include <QLineEdit>

void ZelScreenEngine::setWorkView(WorkViewBase *page)
{
    {
        // The inner block ends the lock before the core object is looked up, so it is held for the
        // pointer change alone. workView() does not lock, so a reader on another thread has to
        // hold workViewLock() itself.
        QMutexLocker locker(&m_workLock);
        m_work = page;
    }
    // A null page is passed on too, so removing the page here also clears the core object's
    // pointer.
    if (ZelCNC *cnc = zelCore())
        cnc->workview = page;
}

void ZelScreenEngine::setDiagnoseView(WorkViewBase *page)
{
    m_diagnose = page;
    if (ZelCNC *cnc = zelCore())
        cnc->diagview = page;
}

void ZelScreenEngine::setEditor(NCEditorBase *page)
{
    m_editor = page;
    if (ZelCNC *cnc = zelCore())
        cnc->nceditor = page;
}

void ZelScreenEngine::setContainer(CNCViewBase *container)
{
    m_container = container;
    if (ZelCNC *cnc = zelCore())
        cnc->cncview = container;
}

int ZelScreenEngine::windowWidth() const
{
    return m_container ? m_container->containerSize().width() : 0;
}

int ZelScreenEngine::windowHeight() const
{
    return m_container ? m_container->containerSize().height() : 0;
}

void ZelScreenEngine::rotateNC()
{
    if (m_container)
        m_container->rotateNC();
}

void ZelScreenEngine::clearPanelList()
{
    ZelItemsWidget::zelwidgets.clear();
}

void ZelScreenEngine::deleteModalPopupLater(KWidget *popup)
{
    // Deferred deletion lets a popup's own signal or event handler request this and still return
    // into a living object.
    if (popup)
        popup->deleteLater();
}

void ZelScreenEngine::showRunWidgets(bool running)
{
    // A destroyed widget leaves a null QPointer, which equals a default-constructed one, so these
    // two calls drop the dead entries.
    idleOnlyWidgets.removeAll(QPointer<QWidget>());
    runOnlyWidgets.removeAll(QPointer<QWidget>());
    // The null check inside the loop still matters: setVisible runs event handlers, and one of
    // them may destroy a widget further down the list.
    for (const QPointer<QWidget> &widget : qAsConst(idleOnlyWidgets))
        if (widget)
            widget->setVisible(!running);
    for (const QPointer<QWidget> &widget : qAsConst(runOnlyWidgets))
        if (widget)
            widget->setVisible(running);
}

void ZelScreenEngine::clearDisplayList()
{
    KDisplayList.clear();
}

QString ZelScreenEngine::mdiComboText() const
{
    return m_mdiCombo ? m_mdiCombo->currentText() : QString();
}

QStringList ZelScreenEngine::mdiComboEntries() const
{
    QStringList entries;
    // The box is tested in the loop condition, so without one the loop never starts and the list
    // comes back empty.
    for (int i = 0; m_mdiCombo && i < m_mdiCombo->count(); ++i)
        entries << m_mdiCombo->itemText(i);
    return entries;
}

void ZelScreenEngine::mdiComboSelectLast()
{
    // An empty box gives index -1, which in Qt means no current entry.
    if (m_mdiCombo)
        m_mdiCombo->setCurrentIndex(m_mdiCombo->count() - 1);
}

void ZelScreenEngine::appendMdiHistory(const QString &line)
{
    // A line goes to one place only: lines kept in m_mdiHistory before a box is registered are not
    // moved into it afterwards.
    if (!m_mdiCombo) {
        m_mdiHistory.append(line);
        return;
    }
    m_mdiCombo->addItem(line);
    m_mdiCombo->setCurrentIndex(m_mdiCombo->count() - 1);
}

void ZelScreenEngine::updateWorkView()
{
    if (m_work)
        m_work->updateView();
}

void ZelScreenEngine::editThis(const QString &name)
{
    // Only the first matching label is edited, so a second one with the same name is never
    // reached. Labels without an item are skipped.
    for (KLabel *label : KDisplayList) {
        KXmlItem *item = label->item;
        if (item && item->attribute(QStringLiteral("name")) == name &&
            item->attribute(QStringLiteral("type")) == QLatin1String("kdisplay")) {
            label->editThis();
            return;
        }
    }
}

void ZelScreenEngine::showMessageBox(const QString &text, int style)
{
    auto *box = new KMessageBox(&text, style, false);
    if (ZelCNC *cnc = zelCore())
        cnc->messageBox = box;
    box->show();
}

namespace
{
// A confirmation box fixed at width x height (both above 0), its acceptedFirst() running
// `accepted`, made the core object's box and shown.
void showBoundConfirmationBox(KMessageBox *box, int width, int height,
                              const std::function<void()> &accepted)
{
    // Both sizes must be positive: 400 x 0 leaves the box at its own size.
    if (width > 0 && height > 0)
        box->setFixedSize(width, height);
    // The box is also the context object, so the connection ends with it and the callback cannot
    // run after its destruction.
    if (accepted)
        QObject::connect(box, &KMessageBox::acceptedFirst, box, accepted);
    if (ZelCNC *cnc = zelCore())
        cnc->messageBox = box;
    box->show();
}

ZelScreenEngine::OfflineUpdateBoxMaker &offlineUpdateBoxMaker()
{
    // Built on first use and returned by reference, so the setter replaces the very object that
    // showOfflineUpdateBox calls.
    static ZelScreenEngine::OfflineUpdateBoxMaker maker;
    return maker;
}
} // namespace

void ZelScreenEngine::askConfirmation(const QString &text, int style, int width, int height,
                                      std::function<void()> accepted)
{
    showBoundConfirmationBox(new KMessageBox(&text, style, false), width, height, accepted);
}

void ZelScreenEngine::showAnswerBox(const QString &text, int style,
                                    std::function<void()> accepted,
                                    std::function<void()> rejected)
{
    auto *box = new KMessageBox(&text, style, false);
    // This binds accepted, whereas the confirmation boxes bind acceptedFirst. The rejected signal
    // carries the popup, which the lambda drops.
    if (accepted)
        QObject::connect(box, &KMessageBox::accepted, box, accepted);
    if (rejected)
        QObject::connect(box, &KMessageBox::rejected, box, [rejected](KWidget *) { rejected(); });
    if (ZelCNC *cnc = zelCore())
        cnc->messageBox = box;
    box->show();
}

void ZelScreenEngine::setOfflineUpdateBoxMaker(OfflineUpdateBoxMaker maker)
{
    offlineUpdateBoxMaker() = std::move(maker);
}

void ZelScreenEngine::showOfflineUpdateBox(const QString &text, int width, int height,
                                           std::function<void()> accepted)
{
    // Without a maker, `accepted` is not run either; the same holds when the maker returns null.
    if (!offlineUpdateBoxMaker())
        return;
    if (KMessageBox *box = offlineUpdateBoxMaker()(text))
        showBoundConfirmationBox(box, width, height, accepted);
}

bool ZelScreenEngine::messageBoxOpen() const
{
    // Each content keeps its own current box, so all five are asked; a box that exists but is
    // hidden does not count as open.
    for (const KMessageBoxContent *content :
         {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk,
          &KMessageBox::Content_Edit_CancelOk, &KMessageBox::Content_NoButtons,
          &KMessageBox::Content_Progress})
        if (content->currentBox && content->currentBox->isVisible())
            return true;
    return false;
}

void ZelScreenEngine::openProgressBox(const QString &text)
{
    // A new box takes the popup over from an open one, which deletes itself.
    m_progressBox = new KMessageBox(&text, 4, false);
    if (ZelCNC *cnc = zelCore())
        cnc->progressBox = m_progressBox;
    m_progressBox->show();
}

void ZelScreenEngine::openCancellableProgressBox(const QString &text,
                                                 std::function<void()> cancelled)
{
    openProgressBox(text);
    KMessageBox *box = m_progressBox;
    box->setCancelKey(true);
    // closeProgressBox() rejects a box it no longer holds: only the operator's Cancel runs this.
    QObject::connect(box, &KMessageBox::rejected, box, [this, box, cancelled](KWidget *) {
        // Also stops a replaced box: if box A gives way to box B, A's rejection finds B in the
        // member and leaves both B and the callback alone.
        if (m_progressBox != box)
            return;
        // Cleared before the callback, which may therefore open a new progress box without having
        // it overwritten here.
        m_progressBox = nullptr;
        if (cancelled)
            cancelled();
    });
}

void ZelScreenEngine::incProgress()
{
    if (m_progressBox)
        m_progressBox->incProgress();
}

void ZelScreenEngine::closeProgressBox()
{
    KMessageBox *box = m_progressBox;
    // Must come before reject(): with the member still set, the handler of a cancellable box would
    // take this close for the operator's Cancel.
    m_progressBox = nullptr;
    if (box)
        box->reject();
}

bool ZelScreenEngine::progressBoxShowing() const
{
    return m_progressBox && m_progressBox->isVisible();
}

void ZelScreenEngine::setProgressBoxText(const QString &text)
{
    if (m_progressBox)
        m_progressBox->setMessage(text);
}

bool ZelScreenEngine::keyboardOpen() const
{
    return KQwertyDialog::openDialog() != nullptr;
}

void ZelScreenEngine::openMdiKeyboard(const MdiKeyboardRequest &request,
                                      std::function<void(const QString &)>)
{
    const QString empty;
    auto *dialog = new KQwertyDialog(QApplication::activeWindow(), &empty, request.mode, false);
    // Zero or a negative value leaves that dimension to the dialog; height and width are
    // independent here.
    if (request.height > 0)
        dialog->setFixedHeight(request.height);
    if (request.width > 0)
        dialog->setFixedWidth(request.width);
    // Closing on Enter accepts the dialog, whose line the core object runs as an MDI entry;
    // otherwise Enter runs the line at once and the dialog stays.
    dialog->enterAccepts = request.closeOnEnter;
    dialog->mdiMark = 1;
    // The entry says what it takes while it is empty, also after each line it ran.
    dialog->inputLine()->setPlaceholderText(
        QCoreApplication::translate("ZelScreenEngine", "MDI: a G-code line, Return runs it"));
    dialog->setCentring(request.center);
    // Centring wins: a request with both center and move set ignores x and y, and one with neither
    // leaves the position to the dialog.
    if (request.center) {
        dialog->move2center();
    } else if (request.move) {
        dialog->fixedX = request.x;
        dialog->fixedY = request.y;
        dialog->move(request.x, request.y);
    }
    dialog->show();
}
