#pragma once

#include <screen/nwidget.h>

#include <QList>
#include <QSize>
#include <QString>

class QBoxLayout;
class ZelTabBar;

// ZelTabWidget: pages stacked in one box layout with a ZelTabBar that shows one of them at a
// time. Positions 5 and 6 put a bar of style 1 above the pages; any other position puts the
// bar below them. The background comes from the interface style sheet, else from the colour
// codes "##b-widget" or "##b-main". The pages are child widgets; the widget keeps only their
// list. GUI thread.
class ZelTabWidget : public NWidget
{
    Q_OBJECT

public:
    // `rows` rows of tab buttons; `stretch` puts a stretch before the buttons of each row.
    ZelTabWidget(QWidget *parent, int position, int rows, bool stretch);

    // A tab button with `text` in bar row `row` (row 0 beyond the bar's rows) and the page in
    // the layout: the first page becomes current with its button checked, later ones hidden.
    // A null page is ignored.
    void addTab(QWidget *page, const QString &text, bool flag, int row);
    // Tab button `index` fixed to `size`; with an index outside the buttons, every button.
    void setIconSize(const QSize &size, int index);

    ZelTabBar *tabBar() const { return m_bar; }
    QBoxLayout *mainLayout() const { return m_layout; }
    const QList<QWidget *> &tabPages() const { return m_pages; }

protected:
    // `colour`, else the colour of the code "##b-widget", else of "##b-main", as the brush of
    // the background role, filled automatically; returns the colour taken (none: no change).
    QString applyBackground(QString colour);

private:
    QBoxLayout *m_layout = nullptr;
    ZelTabBar *m_bar = nullptr;
    QList<QWidget *> m_pages;
};
