/*
 * Sets a check box from a number and sorts its key presses into three outcomes: toggled, ignored
 * so that the parent gets them, or accepted with nothing done. The base class handler is not
 * called, so no key acts through it.
 */
#include <unreferenced/gui/checkbox.h>

#include <QKeyEvent>

CheckBox::CheckBox(QWidget *parent, double value) : QCheckBox(parent)
{
    setChecked(value > 0.5);
}

CheckBox::~CheckBox() = default;

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    // This test comes before the key is looked at, so a "+" that needs Shift on the keyboard is
    // passed on and does not toggle.
    if (!isVisible()
        || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
    const int key = event->key();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Left:
    case Qt::Key_Right:
        setChecked(!isChecked());
        event->accept();
        return;
    case Qt::Key_A:
    case Qt::Key_G:
    case Qt::Key_S:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Shift:
        event->ignore();
        return;
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        event->ignore();
        return;
    }
    // Taken without effect, so the base's Space does not toggle the box either.
    event->accept();
}
