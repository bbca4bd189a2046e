#pragma once

#include <screen/nwidget.h>

#include <QList>
#include <QSize>
#include <QString>

class QBoxLayout;
class ZelTabBar;

// ZelTabWidget: pages stacked in one box layout with a ZelTabBar that shows exactly one of
// them at a time. The bar side decides where the bar sits (see addTabBar). The background
// comes from the interface style sheet, else from the colour codes "##b-widget" or
// "##b-main". The pages are child widgets; the widget keeps only their list. GUI thread.
class ZelTabWidget : public NWidget
{
    Q_OBJECT

public:
    // A bar on `side` with `count` inner layouts; `stretch` puts a stretch before the buttons
    // of each inner layout.
    ZelTabWidget(QWidget *parent, int side, int count, bool stretch);
    ~ZelTabWidget() override;

    // A new bar in place of the old one (whose buttons go with it), before every page: side 0
    // above the pages, 2 left of them, 3 right of them, 4 left and hidden, 5 and 6 above them
    // in bar style 1; 1 and any other side below them.
    void addTabBar(int side, int count);
    // A tab button named `name` in bar layout `index` (the first beyond the bar's layouts) and
    // the page in the layout: the first page becomes current with its button checked, later
    // ones hidden. A null page is ignored.
    void addTab(QWidget *page, const QString &name, bool flag, int index);
    // Tab button `index` fixed to `size`; with an index outside the buttons, every button.
    void setIconSize(const QSize &size, int index);
    // 0 bar above, 1 below (buttons in rows), 2 left, 3 right (buttons in columns); any other
    // value changes nothing.
    void setTabPosition(int position);
    // Does nothing: the pages stay.
    void clearTabs();

    ZelTabBar *tabBar() const { return m_bar; }
    QBoxLayout *mainLayout() const { return m_layout; }
    const QList<QWidget *> &tabPages() const { return m_pages; }
    int barSide() const { return m_side; }
    int layoutCount() const { return m_count; }
    bool stretch() const { return m_stretch; }

public slots:
    // Only logs.
    void selectionChanged(int i);
    // Does nothing.
    void init();

protected:
    // `colour`, else the colour of the code "##b-widget", else of "##b-main", as the brush of
    // the background role, filled automatically; returns the colour taken (none: no change).
    QString applyBackground(QString colour);

private:
    QBoxLayout *m_layout = nullptr;
    ZelTabBar *m_bar = nullptr;
    QList<QWidget *> m_pages;
    int m_side = 1;
    int m_count = 1;
    bool m_stretch = false;
};
