/*
 * A line edit that turns colour code names into palette brushes and stops the Tab key before Qt
 * can move the focus with it.
 */
#include <tube/klineedit.h>

#include <core/gui/czelcolorcode.h>
#include <tube/model/tubelogging.h>

#include <QKeyEvent>
#include <QPalette>

KLineEdit::KLineEdit(QWidget *parent, KXmlItem *item_) : QLineEdit(parent), item(item_)
{
    setFocusPolicy(Qt::ClickFocus);
}

void KLineEdit::setRoleColor(QPalette::ColorRole role, const QString &code)
{
    const QString color = getCodeColor(code);
    if (color.isEmpty())
        return;
    QPalette pal = palette();
    // Disabled fields and fields of an inactive window keep the colours too.
    pal.setBrush(QPalette::All, role, QBrush(QColor(color), Qt::SolidPattern));
    // palette() returned a copy, so the new brush takes effect only through this call.
    setPalette(pal);
}

void KLineEdit::setFCodeColor(QString code)
{
    setRoleColor(foregroundRole(), code);
}

void KLineEdit::setBCodeColor(QString code)
{
    setRoleColor(backgroundRole(), code);
    setAutoFillBackground(true);
}

void KLineEdit::setValue(double value)
{
    // Going through setText() emits textChanged but not textEdited.
    setText(QString::number(value, 'g', 4));
}

void KLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (isHidden() || event->key() == Qt::Key_Tab) {
        // Ignored, the event goes on to the parent.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool KLineEdit::event(QEvent *event)
{
    // QWidget::event() would use Tab for a focus change before keyPressEvent() ran, so it is
    // stopped here. Shift+Tab arrives as Key_Backtab and passes.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        qCDebug(lcTube) << "Tab pressed caught in event()";
        return true;
    }
    return QLineEdit::event(event);
}
