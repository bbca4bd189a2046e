#pragma once

#include <screen/kwidget.h>

#include <QTimer>

class KSvgButton;
class KXmlItem;
class QHBoxLayout;
class QKeyEvent;
class SLabel;

// ForcedHomingDialog: the popup of 400 x 300 pixels that asks the operator to home the machine
// before work. It shows the message of its profile item ("forced-homing-dialog"), a large
// homing button that runs the item's homing action (by default "M800") as a direct run with
// the limit switches and the working area ignored, and small cancel and OK (skip) buttons, as
// the item's "buttons" and "skip" say. A registered modal popup, re-centred on its parent;
// the screen engine makes it on the work screen, to be deleted when it closes. Keeps the item,
// never owns it. GUI thread.
class ForcedHomingDialog : public KWidget
{
    Q_OBJECT

public:
    // How long a started run of a dialog in homing mode stays open before it accepts, ms.
    static constexpr int HomingAcceptMs = 2000;

    ForcedHomingDialog(QWidget *parent, KXmlItem *item);

    // Whether "buttons" names "homing": the homing button sits in the bottom row and a
    // started run closes the dialog as accepted.
    bool homingMode() const { return m_homingMode; }
    // The message label (null when the message is empty) and the buttons.
    SLabel *messageLabel() const { return m_messageLabel; }
    KSvgButton *homingButton() const { return m_homingButton; }
    KSvgButton *cancelButton() const { return m_cancelButton; }
    KSvgButton *okButton() const { return m_okButton; }
    // The single shot that accepts the dialog after a started run in homing mode.
    QTimer *acceptTimer() { return &m_acceptTimer; }

public slots:
    // Runs the homing action: the limits ignored, then the direct run. A run that does not
    // start has the limits restored at once (unless an earlier homing run still holds them)
    // and tells the operator; the core object restores them when a started run ends.
    void doit();
    // Hides the dialog and takes it off the modal stack, as the base does, and deletes it once
    // control returns to the event loop.
    void accept() override;

protected:
    // Escape rejects; Enter or Return accepts while the OK button shows, else runs the action
    // and swaps the homing button for the OK button. Every key a shown dialog gets is taken.
    void keyPressEvent(QKeyEvent *event) override;

private:
    KXmlItem *m_item = nullptr;
    bool m_homingMode = false;
    SLabel *m_messageLabel = nullptr;
    KSvgButton *m_homingButton = nullptr;
    KSvgButton *m_cancelButton = nullptr;
    KSvgButton *m_okButton = nullptr;
    QTimer m_acceptTimer;
};
