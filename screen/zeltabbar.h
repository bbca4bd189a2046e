#pragma once

#include <screen/nwidget.h>

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class KSvgToggleSwitch;
class QBoxLayout;
class QButtonGroup;

// ZelTabBar: the bar of a ZelTabWidget, one toggle-switch button per page in one or more rows
// (each row a box layout of its own). Pressing a button makes its page current; a resize
// reports where every button sits (gap4tab), so that a page can leave the frame open under its
// button. The buttons are children of the bar; the pages are not owned. GUI thread.
class ZelTabBar : public NWidget
{
    Q_OBJECT

public:
    // `rows` rows of buttons laid out from left to right, stacked from top to bottom; with
    // `stretch`, each row starts with a stretch, so that its buttons stand at its right end.
    ZelTabBar(QWidget *parent, int rows, bool stretch, int fontSize = 0);

    // A button with `text` for `page` in row `row` (row 0 when there is no such row). The
    // first page becomes the current one.
    void addTab(const QString &text, QWidget *page, bool flag, int row);
    // Makes `page` current: the other pages hidden, tabChanged with its index, its button
    // checked, the page shown and focused (the top of the core object's modal stack keeps the
    // focus). A page without a button only hides the others.
    virtual void setCurrentWidget(QWidget *page);
    // Style 1: the buttons show their texts in the tab look; the rows stand side by side in
    // the middle of the bar.
    void setBarStyle(int style);
    // The text of button `index`; an index outside the buttons changes nothing.
    void setBarText(int index, const QString &text);
    // Button `index` fixed to `size`; with an index outside the buttons, every button.
    void setIconSize(const QSize &size, int index);
    // Stored; above 0 it becomes the pixel size of the bar's font.
    void setFontSize(int size);
    // Frame, background and selected background of every button; the corner radius and the
    // frame width only when both are above 0.
    void updateTabColors(const QColor &border, const QColor &background, const QColor &selected,
                         int radius, int borderWidth);

    int count() const { return m_buttons.size(); }
    KSvgToggleSwitch *button(int index) const { return m_buttons.value(index); }
    QWidget *page(int index) const { return m_pages.value(index); }
    int indexOf(QWidget *page) const { return m_pages.indexOf(page); }
    QWidget *currentWidget() const { return m_current; }
    QSize iconSize() const { return m_iconSize; }
    int fontSize() const { return m_fontSize; }

signals:
    // Tab n became current.
    void tabChanged(int n);
    // Button i sits at x `pos` of the bar and is `width` pixels wide.
    void gap4tab(int i, int pos, int width);

public slots:
    void buttonClicked(int n);

protected:
    // The bar has no picture of its own.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showText(KSvgToggleSwitch *button);

    QList<QBoxLayout *> m_rows;
    QBoxLayout *m_outer = nullptr;
    QButtonGroup *m_group = nullptr;
    QList<KSvgToggleSwitch *> m_buttons;
    QList<QWidget *> m_pages;
    QWidget *m_current = nullptr;
    QSize m_iconSize{-1, -1};
    int m_fontSize = 0;
    int m_barStyle = 0;
    bool m_stretch = false;
};
