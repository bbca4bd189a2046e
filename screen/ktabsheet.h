#pragma once

#include <screen/zelitemswidget.h>

class QPainter;

// KTabSheet: a page of a KTabWidget (or a panel of its own for an item of type "ktabsheet"),
// a screen panel drawn with a white frame whose top line leaves a gap under its tab button,
// so that the selected tab looks open into its page. The item is not owned, except the one a
// tab widget makes for its page (adoptItem). GUI thread.
class KTabSheet : public ZelItemsWidget
{
    Q_OBJECT

public:
    KTabSheet(QWidget *parent, KXmlItem *item);
    ~KTabSheet() override;

    // The page keeps the item it was built from for its whole lifetime.
    void adoptItem(KXmlItem *item);

    // The x position and width of the tab button above the page; -1: no gap.
    int gapPos = -1;
    int gapWidth = -1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KXmlItem *m_ownItem = nullptr;
};

// The frame of a tab page of w x h pixels, white, 2 pixels wide: `inset` pixels short of each
// corner (0 for square corners) and open between gapPos + 1 and gapPos + gapWidth - 1 on the
// top line when gapPos >= 0 and gapWidth > 0. Nothing for a page without area.
void drawTabPageFrame(QPainter &painter, int w, int h, int gapPos, int gapWidth, int inset);
