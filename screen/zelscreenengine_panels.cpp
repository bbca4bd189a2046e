/*
 * Shows, hides, moves and sizes the panels, popups and dialogs that key actions and the core ask
 * for by name or number. Panels are looked up in the list that ZelItemsWidget keeps, quick popups
 * in the container's own list, so a name is searched in one of the two. The homing, pendant and
 * configuration dialogs are made by name through ZelViewFactories, and a name without a maker is
 * logged. The configuration dialogs block until they are closed; the others return at once.
 * Widgets that may be closing themselves are deleted later, not on the spot.
 */
#include <screen/zelscreenengine.h>

#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/cncviewbase.h>
#include <screen/kbutton.h>
#include <screen/kpopupmessage.h>
#include <screen/kwidget.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>
#include <screen/zelviewfactories.h>

#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QUrl>

// Before a panel of this name is shown, hidden or toggled, the container's tools view is removed.
static const QString ToolsView = QStringLiteral("toolsview");

void ZelScreenEngine::removeToolsView()
{
    if (m_container)
        m_container->removeToolsView();
}

// A control that is not a KButton, or a null one, ignores the key.
void ZelScreenEngine::keyAction(QWidget *control, QKeyEvent *event)
{
    if (auto *button = qobject_cast<KButton *>(control))
        button->action(event);
}

// Changes are relative to the present size and stop at zero: a width of 30 with dw -50 becomes 0.
// A changed side is fixed from then on, so a layout can no longer stretch it, while a delta of 0
// leaves that side free.
void ZelScreenEngine::resizeControl(QWidget *control, int dw, int dh)
{
    if (!control)
        return;
    if (dw != 0)
        control->setFixedWidth(qMax(0, control->width() + dw));
    if (dh != 0)
        control->setFixedHeight(qMax(0, control->height() + dh));
}

void ZelScreenEngine::moveControl(QWidget *control, int dx, int dy)
{
    if (control)
        control->move(control->x() + dx, control->y() + dy);
}

void ZelScreenEngine::showPanel(int id)
{
    if (ZelItemsWidget *panel = ZelItemsWidget::findByID(id))
        panel->showX();
}

void ZelScreenEngine::hidePanel(int id)
{
    if (ZelItemsWidget *panel = ZelItemsWidget::findByID(id))
        panel->hideX();
}

// Takes names separated by ";" and shows every panel that bears one of them, not just the first.
// The log line appears only when none of the names matched, so one unknown name among known ones
// passes silently.
void ZelScreenEngine::showZelWidget(const QString &names)
{
    bool shown = false;
    // Without ";" the whole text is the one name; a trailing ";" adds the empty name.
    const QStringList parts = names.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        // showX may make or remove panels through the lists: walk a copy, and once a panel
        // was shown, look each one up before reading it.
        const QList<ZelItemsWidget *> panels = ZelItemsWidget::zelwidgets;
        bool mayHaveChanged = false;
        for (ZelItemsWidget *panel : panels) {
            if (mayHaveChanged && !ZelItemsWidget::zelwidgets.contains(panel))
                continue;
            if (panel->name != part)
                continue;
            if (part == ToolsView)
                removeToolsView();
            panel->showX();
            shown = true;
            mayHaveChanged = true;
        }
    }
    if (!shown)
        qDebug() << "(show)zelwidget is not found:" << names;
}

// Hides the one panel that the lookup by name gives, through plain hide(), where hidePanel() goes
// through hideX().
void ZelScreenEngine::hideZelWidget(const QString &name)
{
    if (name == ToolsView)
        removeToolsView();
    if (ZelItemsWidget *panel = findZelWidgetByName(name))
        panel->hide();
}

void ZelScreenEngine::toggleZelWidget(const QString &name)
{
    if (name == ToolsView)
        removeToolsView();
    if (ZelItemsWidget *panel = findZelWidgetByName(name))
        panel->toggleShow();
    else
        qDebug() << "(toggle)zelwidget is not found:" << name;
}

// Shows the first popup of the name where it stands and leaves the others open; togglePopup() also
// places it and hides the rest.
void ZelScreenEngine::showPopup(const QString &name)
{
    if (!m_container)
        return;
    const QList<ZelItemsWidget *> popups = m_container->quickPopups();
    for (ZelItemsWidget *popup : popups) {
        qDebug() << "cncview->PopupList[i]->Name()==name" << popup->name << name;
        if (popup->name == name) {
            popup->show();
            return;
        }
    }
}

// A visible popup is just hidden. Otherwise the other quick popups are hidden and this one is
// placed against the calling button, so the caller widget is required.
void ZelScreenEngine::togglePopup(const QString &name, QWidget *caller)
{
    if (!caller) {
        qDebug() << "ZelScreenEngine::togglePopup(): no calling widget for" << name;
        return;
    }
    if (!m_container)
        return;
    // The button's place in the container: its position and those of its ancestors summed up
    // to the container, or to the top-level widget when the container is not an ancestor.
    QWidget *end = m_container->containerWidget();
    QPoint b;
    // For a button at (10, 5) in a frame at (290, 200) the sum is (300, 205).
    for (QWidget *w = caller; w && w != end && !w->isWindow(); w = w->parentWidget())
        b += w->pos();
    const int bw = caller->width();
    const int bh = caller->height();

    const QList<ZelItemsWidget *> popups = m_container->quickPopups();
    ZelItemsWidget *popup = nullptr;
    for (ZelItemsWidget *candidate : popups) {
        if (candidate->name == name) {
            popup = candidate;
            break;
        }
    }
    if (!popup)
        return;
    if (popup->isVisible()) {
        popup->hide();
        popup->clearFocus();
        return;
    }
    for (ZelItemsWidget *other : popups) {
        if (other != popup)
            other->hide();
    }
    const int pw = popup->width();
    const int ph = popup->height();
    const QString &placement = popup->placement;
    // Above the button with left edges aligned, which also serves an empty or unknown placement.
    // With the button at (300, 205), 50 by 30, and a popup of 200 by 100, this gives (300, 105)
    // and "bottom" gives (300, 235). "top-left" gives x = 300 + 50 - 200 = 150, so both right
    // edges meet at 350. "position" ignores the button.
    QPoint at(b.x(), b.y() - ph);
    if (placement == QLatin1String("bottom") || placement == QLatin1String("bottom-right"))
        at = QPoint(b.x(), b.y() + bh);
    else if (placement == QLatin1String("left"))
        at = QPoint(b.x() - pw, b.y());
    else if (placement == QLatin1String("right"))
        at = QPoint(b.x() + bw, b.y());
    else if (placement == QLatin1String("top-left"))
        at = QPoint(b.x() + bw - pw, b.y() - ph);
    else if (placement == QLatin1String("bottom-left"))
        at = QPoint(b.x() + bw - pw, b.y() + bh);
    else if (placement == QLatin1String("position"))
        at = popup->popupPosition;
    popup->move(at);
    popup->show();
}

// The popup is made at its first showing and kept in its slot. A number outside the slots, or a
// core that is absent or not ready, shows nothing.
void ZelScreenEngine::showPopupMessage(int n)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || cnc->notReady || n < 0 || n >= PopupMBoxSlots)
        return;
    if (!PopupMBox[n]) {
        // Number 3 reads its settings from the item "cnc-popup-message-3".
        KXmlItem *item = cnc->getItem(QStringLiteral("cnc-popup-message-") + QString::number(n));
        PopupMBox[n] = new KPopupMessage(n, item, m_work ? m_work->pageWidget() : nullptr);
    }
    PopupMBox[n]->setVisible(true);
}

void ZelScreenEngine::hidePopupMessage(int n)
{
    if (n < 0 || n >= PopupMBoxSlots || !PopupMBox[n])
        return;
    // The popup's own button or tick may be what ends it: it goes once control returns.
    PopupMBox[n]->hide();
    PopupMBox[n]->deleteLater();
}

// Each slot is emptied before its popup is deleted, so code run by the destructor finds no dying
// popup there. Deletion is immediate here, unlike in hidePopupMessage(), so this must not be
// called from a popup's own handler.
void ZelScreenEngine::deletePopupMessages()
{
    for (QWidget *&popup : PopupMBox) {
        QWidget *gone = popup;
        popup = nullptr;
        delete gone;
    }
}

void ZelScreenEngine::deleteModalPopup(KWidget *popup)
{
    delete popup;
}

const char *const ZelScreenEngine::ForcedHomingDialogName = "ForcedHomingDialog";

void ZelScreenEngine::showForcedHomingDialog(KXmlItem *item)
{
    QXmlStreamAttributes none;
    QWidget *dialog = ZelViewFactories::make(QLatin1String(ForcedHomingDialogName),
                                             m_work ? m_work->pageWidget() : nullptr, none, item);
    if (!dialog) {
        qDebug() << "ZelScreenEngine::showForcedHomingDialog(): no dialog maker";
        return;
    }
    // Nobody keeps a pointer to this dialog; it frees itself when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

const char *const ZelScreenEngine::PendantDialogName = "KPendantWidget";

// The pendant is returned without being shown; showPendant() does that. The result is null when no
// maker exists for the name.
QWidget *ZelScreenEngine::makePendant(KXmlItem *view)
{
    QXmlStreamAttributes none;
    QWidget *parent = m_container ? m_container->containerWidget() : nullptr;
    QWidget *pendant = ZelViewFactories::make(QLatin1String(PendantDialogName), parent, none, view);
    if (!pendant)
        qDebug() << "ZelScreenEngine::makePendant(): no pendant maker";
    return pendant;
}

// The popup kept centred and given the focus; `show` it too.
static void presentPendantPopup(QWidget *pendant, bool show)
{
    if (!pendant)
        return;
    auto *popup = qobject_cast<KWidget *>(pendant);
    if (popup)
        popup->setCentring(true);
    // Focus set on a hidden widget takes effect once it is shown, so this can come before show().
    // A pendant that is no KWidget is focused and shown but not centred.
    pendant->setFocus(Qt::OtherFocusReason);
    if (popup)
        popup->move2center();
    if (show)
        pendant->show();
}

void ZelScreenEngine::showPendant(QWidget *pendant)
{
    presentPendantPopup(pendant, true);
}

void ZelScreenEngine::centrePendant(QWidget *pendant)
{
    presentPendantPopup(pendant, false);
}

bool ZelScreenEngine::pendantVisible(QWidget *pendant) const
{
    return pendant && pendant->isVisible();
}

void ZelScreenEngine::changePendantWheel(QWidget *pendant, int wheel)
{
    // The slot is called by its name, which spares this code the pendant's class. The compiler
    // does not check the name: if the slot is renamed, the call fails at run time with a warning.
    if (pendant)
        QMetaObject::invokeMethod(pendant, "changeWheel", Q_ARG(int, wheel));
}

void ZelScreenEngine::changePendantMul(QWidget *pendant, int index)
{
    if (pendant)
        QMetaObject::invokeMethod(pendant, "changeMul", Q_ARG(int, index));
}

void ZelScreenEngine::closePendant(QWidget *pendant)
{
    if (!pendant)
        return;
    auto *popup = qobject_cast<KWidget *>(pendant);
    // Taken off the core's modal popups while the pointer is still valid, before the pendant is
    // hidden and deleted.
    if (popup && zelCore())
        zelCore()->takeModal(popup);
    pendant->hide();
    // Its own close button is still delivering the press that closed it.
    pendant->deleteLater();
}

// These names must match the ones the dialog makers are registered under.
const char *const ZelScreenEngine::AdvancedConfigDialogName = "K2Settings";
const char *const ZelScreenEngine::BasicConfigDialogName = "K1Settings";

bool ZelScreenEngine::runAdvancedConfig(bool workScreenSize)
{
    return runConfigDialog(AdvancedConfigDialogName, workScreenSize);
}

bool ZelScreenEngine::runBasicConfig(bool workScreenSize)
{
    return runConfigDialog(BasicConfigDialogName, workScreenSize);
}

// False means that no dialog could be made. True is also the answer when a configuration dialog is
// already open and the request is dropped.
bool ZelScreenEngine::runConfigDialog(const char *name, bool workScreenSize)
{
    // exec() turns the event loop: a second request (a key, a board action) would stack a
    // second window over the first.
    if (m_configDialogOpen)
        return true;
    QXmlStreamAttributes none;
    QWidget *made = ZelViewFactories::make(QLatin1String(name), nullptr, none, nullptr);
    // The dialog may be destroyed while exec() runs the event loop; the guarded pointer then turns
    // null and the delete at the end does nothing.
    QPointer<QDialog> dialog = qobject_cast<QDialog *>(made);
    if (!dialog) {
        // The maker may have returned a widget that is no QDialog; it has no parent, so it is
        // deleted here.
        delete made;
        qDebug() << "ZelScreenEngine::runConfigDialog(): no dialog maker for" << name;
        return false;
    }
    QWidget *work = m_work ? m_work->pageWidget() : nullptr;
    if (workScreenSize && work)
        dialog->setFixedSize(work->size());
    m_configDialogOpen = true;
    dialog->exec();
    m_configDialogOpen = false;
    delete dialog.data();
    return true;
}

// The text may be incomplete, such as a bare host name; fromUserInput() adds the scheme. A failure
// is only logged, so the caller does not learn of it.
void ZelScreenEngine::openLink(const QString &link)
{
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(link)))
        qDebug() << "ZelScreenEngine::openLink(): no handler opened" << link;
}
