#pragma once

#include <screen/zeltabwidget.h>

#include <QXmlStreamAttributes>

class KSvgButton;
class KXmlItem;

// CentringWizard: the centring view of the work screen, a tab widget with one page
// (CentringTabRoundHole) per probing operation in two rows of square tab buttons above the
// pages. Made with the screen's button width from a profile item (with the play button, which
// runs the page shown) or from a layout element's attributes (without it). The pages are its
// children. GUI thread.
class CentringWizard : public ZelTabWidget
{
    Q_OBJECT

public:
    // The largest button size an item's "bsize" may ask for.
    static constexpr int MaxButtonSize = 240;

    // "bgColor", "bsize" (above 0, at most 240) and "hidden" ("1" or "yes") of the item.
    CentringWizard(QWidget *parent, int buttonWidth, KXmlItem *item);
    // "bgColor" of the element; no play button.
    CentringWizard(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes);

    // The 21 pages, one tab each, in the order of their kinds.
    void initCentring(int size);

    int buttonSize() const { return m_size; }
    KSvgButton *playButton() const { return m_play; }

public slots:
    // Runs the page shown; nothing when none is.
    void play();

protected:
    // Half the height for the bar (180 above 361 pixels), the rest for the pages.
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColour(const QString &code);

    int m_size = 0;
    KSvgButton *m_play = nullptr;
};
