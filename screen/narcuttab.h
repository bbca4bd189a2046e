#pragma once

#include <screen/zeltabwidget.h>

#include <QList>

class KXmlItem;
class NarcutWidget;

// NarcutTab: the tab widget of the OEM machine line, for a screen item of type
// "narcut-tech". Its pages are NarcutWidget panels named "narcut-tech-" + the tab text in
// lower case, tab i in bar row i; they keep their configured base sizes and are laid out by
// the box layout. The pages are child widgets; `pages` does not own them; the item is not
// owned. GUI thread.
class NarcutTab : public ZelTabWidget
{
    Q_OBJECT

public:
    NarcutTab(QWidget *parent, KXmlItem *item);
    ~NarcutTab() override;

    // Makes `page` current through the tab bar; after that the work screen returns to itself,
    // not to a panel, once a job file is opened (backNarDialog -1).
    virtual void setCurrentWidget(QWidget *page);

    QList<NarcutWidget *> pages;
    KXmlItem *item = nullptr;

public slots:
    // Page i sits under the tab button at `pos`, `width` pixels wide; no repaint.
    void gap4tab(int i, int pos, int width);
};
