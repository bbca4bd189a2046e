/*
 * Gives profile-built buttons their tooltip, their screen-edit gestures and a dependable release.
 * In edit mode a right press opens the shared editor popup and starts a drag, which the move
 * handler passes on as steps relative to the last position. Hiding and destruction both go through
 * releaseHeld(), so a button that is already up emits nothing more.
 */
#include <screen/kbutton.h>
#include <screen/keditxmlitem.h>
#include <screen/screenshared.h>
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>

// The pointer's global position in whole pixels, halves away from zero.
static QPoint globalPixels(const QMouseEvent *e)
{
    return QPoint(iround(e->screenPos().x()), iround(e->screenPos().y()));
}

KButton::KButton(QWidget *parent, KXmlItem *item) : QAbstractButton(parent), KDisplayBase(item)
{
    if (!item)
        return;
    // The plain tooltip is the precondition: without it the localized attribute is not looked up.
    // When both exist, the localized text wins.
    const QString tooltip = item->attribute(QStringLiteral("tooltip"));
    if (tooltip.isEmpty())
        return;
    QString text = tooltip;
    if (const ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc)) {
        const QString local = item->attribute(QStringLiteral("tooltip_") + core->language_name);
        if (!local.isEmpty())
            text = local;
    }
    setToolTip(text);
}

KButton::~KButton()
{
    releaseHeld();
}

void KButton::addAutoRepeat()
{
    setAutoRepeat(true);
    if (const ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc)) {
        setAutoRepeatDelay(core->autorepeat_delay);
        setAutoRepeatInterval(core->autorepeat_interval);
    } else {
        setAutoRepeatDelay(300);
        setAutoRepeatInterval(100);
    }
}

void KButton::action(QKeyEvent *e)
{
    qDebug() << "KButton::action(QKeyEvent * e)" << (e ? int(e->type()) : 0);
}

void KButton::releaseHeld()
{
    if (!isDown())
        return;
    // setDown() emits no signal, hence the explicit released(). The button goes up first, so a
    // slot that hides it in response re-enters here and finds nothing to release.
    setDown(false);
    emit released();
}

void KButton::mousePressEvent(QMouseEvent *e)
{
    if (auto *panel = qobject_cast<ZelItemsWidget *>(parentWidget()))
        panel->testAutoHide();
    KXmlItem *own = buttonItem();
    if (own && is_xml_editable && e->button() == Qt::RightButton) {
        if (!EditXmlPopup)
            EditXmlPopup = new KEditXmlItem(nullptr, this, own);
        // Qualified because QAbstractButton has a signal of the same name. Positions are global,
        // so they do not shift when the button itself moves under the pointer.
        KDisplayBase::pressed = true;
        const QPoint at = globalPixels(e);
        lastX = at.x();
        lastY = at.y();
        if (KEditXmlItem *editor = itemEditor())
            editor->fillItem(this, own, 2);
        EditXmlPopup->show();
        e->accept();
        return;
    }
    // With the editor open, a press that did not open it just closes it. The base class never sees
    // that press, so the button's normal action does not start.
    if (own && EditXmlPopup) {
        delete EditXmlPopup;
        EditXmlPopup = nullptr;
        e->accept();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void KButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!KDisplayBase::pressed) {
        QAbstractButton::mouseMoveEvent(e);
        return;
    }
    const QPoint at = globalPixels(e);
    if (KEditXmlItem *editor = itemEditor())
        editor->movePosXY(at.x() - lastX, at.y() - lastY);
    lastX = at.x();
    lastY = at.y();
    e->accept();
}

void KButton::mouseReleaseEvent(QMouseEvent *e)
{
    KDisplayBase::pressed = false;
    QAbstractButton::mouseReleaseEvent(e);
}

void KButton::hideEvent(QHideEvent *e)
{
    releaseHeld();
    QAbstractButton::hideEvent(e);
}

void KButton::changeEvent(QEvent *e)
{
    QAbstractButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        releaseHeld();
}
