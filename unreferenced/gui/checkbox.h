#pragma once

#include <QCheckBox>

class QKeyEvent;

// CheckBox: a check box the keys drive: "+", "-", Left and Right toggle it; the digits, A, G,
// S and the navigation and editing keys (Escape, Tab, Backtab, Backspace, Return, Enter,
// Delete, Up, Down, Shift) go on to the parent; every other key, Space among them, is taken
// without effect. A hidden box, and any key with Shift, Control or Alt held, passes the key on.
// Owned by its parent widget; nothing in the program builds one. GUI thread.
class CheckBox : public QCheckBox
{
public:
    // Checked when `value` is above 0.5.
    CheckBox(QWidget *parent, double value);
    ~CheckBox() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
