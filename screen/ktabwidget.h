#pragma once

#include <screen/zeltabwidget.h>

#include <vector>

class KTabSheet;
class KXmlItem;
class QFont;
class QSvgRenderer;

// KTabWidget: the tab widget of a screen item of type "ktab". Every tab text of the item makes
// one page, a KTabSheet named after the item ("name" + "-t" + index) that the screen engine
// fills with the items placed on it. The selected tab can be mirrored into a G-variable
// ("action-tab"). A widget of class "lasersettings" also shows exactly as many of the pierce
// stage panels "laser-pierce1" to "laser-pierce3" as the laser preset's pierce type asks for,
// following it on a 200 ms timer while shown. The pages are child widgets; `pages` does not
// own them; the item is not owned. GUI thread.
class KTabWidget : public ZelTabWidget
{
    Q_OBJECT

public:
    // Without an item only the defaults apply and the widget has no pages.
    KTabWidget(QWidget *parent, KXmlItem *item);
    ~KTabWidget() override;

    // Makes `page` current through the tab bar.
    virtual void setCurrentWidget(QWidget *page);
    // The stage panels shown and hidden by name for pierce type t (0 to 3; others change
    // nothing).
    void setPierceStages(int t);

    QSvgRenderer *backgroundRenderer = nullptr;
    int fontPixelSize = 0;
    std::vector<KTabSheet *> pages;
    KXmlItem *item = nullptr;
    // The height of the tab row, in pixels; the pages start below it.
    int tabHeight = 20;
    int pageWidth = 100;
    int pageHeight = 100;
    // 100 for the class "lasersettings".
    int laserSettings = 0;
    int pierceTimerId = -1;
    int lastPierceType = -1;

public slots:
    // Page i sits under the tab button at `pos`, `width` pixels wide; no repaint.
    void gap4tab(int i, int pos, int width);
    void tabChanged(int n);

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placePages();
    // The pierce type of the laser preset, truncated; false without the item.
    bool pierceType(int &t) const;
    // The number after "cnc-gvariable-" in "action-tab"; false when there is none.
    bool tabVariable(int &n) const;
};

// Weight 75 when `style` contains "bold", else 50, and italic when it contains "italic", for
// a style that is set; `family` when it is set.
void applyTabFontStyle(QFont &font, const QString &style, const QString &family);
// The attribute `first` of the item, or `second` when `first` is not set.
QString firstSetAttribute(const KXmlItem *item, const char *first, const char *second);
