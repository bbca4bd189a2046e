#pragma once

#include <core/kdisplaybase.h>

#include <QAbstractButton>

class KXmlItem;
class QKeyEvent;

// KButton: the base of the push buttons that the screen engine builds from profile items. A
// QAbstractButton that is also a value display bound to its item (KDisplayBase::item, not
// owned, may be null). It takes its tooltip from the item and, in screen-edit mode
// (is_xml_editable), turns a right press into opening the screen-item editor (EditXmlPopup)
// and a drag into moving the item. A button that is down and is hidden, disabled or destroyed
// emits released(), so that what a press started (a jog) stops even when no release reaches
// it. Painting is left to the subclasses. Owned by its parent widget. GUI thread.
class KButton : public QAbstractButton, public KDisplayBase
{
    Q_OBJECT

public:
    KButton(QWidget *parent, KXmlItem *item);
    ~KButton() override;

    // The profile item of the button.
    KXmlItem *buttonItem() const { return KDisplayBase::item; }
    // Repeats pressed()/released() while held, at the core object's auto-repeat delay and
    // interval (300 and 100 ms without a core object).
    void addAutoRepeat();

public slots:
    // The entry through which a hotkey triggers the button; here it only writes a debug line.
    virtual void action(QKeyEvent *e);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void changeEvent(QEvent *e) override;

    // A button that is down goes up and emits released(), once; nothing when it is up. The
    // destructor of the most derived button calls it first, while its slots still exist.
    void releaseHeld();
};
