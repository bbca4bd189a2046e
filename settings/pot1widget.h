#pragma once

#include <screen/kframewidget.h>

#include <QString>

class KXmlItem;

// Pot1Widget: a framed card for one pot of the tool changer, made from a screen item. No screen
// item type makes it; the tool card (Tool1View) is what the screens place. It keeps its item
// (not owned), a pot number and three texts, and runs no refresh of its own: a timer a caller
// starts on it stops when it is hidden. Owned by its parent. GUI thread.
class Pot1Widget : public KFrameWidget
{
    Q_OBJECT

public:
    Pot1Widget(QWidget *parent, KXmlItem *item);
    ~Pot1Widget() override;

    // Builds nothing (it stands in for the panel's own re-initialisation).
    void init() {}

    KXmlItem *item() const { return m_item; }
    // -1 until a pot is given.
    int potNumber = -1;
    QString tip;
    QString material;
    QString toolId;
    // The id of a running timer, 0 for none.
    int timer = 0;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    KXmlItem *m_item;
};
