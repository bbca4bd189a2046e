#pragma once

#include <screen/nwidget.h>
#include <screen/zeltab_item_t.h>

#include <QBoxLayout>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class KSvgButton;
class KSvgToggleSwitch;
class QButtonGroup;

// ZelTabBar: the bar of a ZelTabWidget, one toggle-switch button per page in one or more inner
// box layouts (rows or columns) that an outer layout holds side by side, with optional save,
// play and menu buttons. Pressing a button makes its page current; a resize reports where
// every button sits (gap4tab), so that a page can leave its frame open under its button. The
// buttons are children of the bar; the pages are not owned. GUI thread.
class ZelTabBar : public NWidget
{
    Q_OBJECT

public:
    // `count` inner layouts running in `direction` (at least one is made), held by an outer
    // layout across them; with `stretch`, each inner layout starts with a stretch, so that its
    // buttons stand at its far end.
    ZelTabBar(QWidget *parent, QBoxLayout::Direction direction, int count, bool stretch,
              int fontSize = 0);
    ~ZelTabBar() override;

    // A button named `name` for `page` in inner layout `index` (the first when there is no
    // such layout): a text switch with `flag`, else an image switch of that name. The first
    // page becomes the current one. A null page is ignored.
    void addTab(const QString &name, QWidget *page, bool flag, int index);
    // Makes `page` current: the other pages hidden, tabChanged with its index, its button
    // checked, the page shown and focused (the top of the core object's modal stack, else a
    // shown pendant view, keeps the focus). A page without a button only hides the others.
    virtual void setCurrentWidget(QWidget *page);
    // Takes the button of `page` off the bar (the page stays); later buttons keep ids equal to
    // their tab indices.
    void removeTab(QWidget *page);
    // A stretch in every inner layout: before its trailing stretch with the stretch flag, else
    // at its end.
    void addStretch();
    // The save ("save-cfg") and menu ("menu") buttons of the core object's tab icon size and
    // the play button ("probing/play-centring") of twice that size. A widget sits in one
    // layout only, so the save and menu buttons end in the last inner layout, the play button
    // in the first.
    KSvgButton *addSaveButton();
    KSvgButton *addPlayButton();
    KSvgButton *addOperateButton();
    // 1: inner layouts left to right stacked top to bottom; otherwise inner layouts top to
    // bottom side by side from left to right.
    void setOrientation(int o);
    // Style 1: the buttons show their texts in the tab look; the inner layouts stand side by
    // side in the middle of the bar.
    void setBarStyle(int style);
    // The text of button `index`, shown in the tab look; an index outside the buttons changes
    // nothing.
    void setBarText(int index, const QString &text);
    // Button `index` fixed to `size`; with an index outside the buttons, every button.
    void setIconSize(const QSize &size, int index);
    // Stored; above 0 it becomes the pixel size of the bar's font.
    void setFontSize(int n);
    // Frame, background and selected background of every button; the corner radius and the
    // frame width only when both are above 0.
    void updateTabColors(const QColor &border, const QColor &background, const QColor &selected,
                         int radius, int borderWidth);

    int count() const { return m_tabs.size(); }
    KSvgToggleSwitch *button(int index) const;
    QWidget *page(int index) const;
    int indexOf(QWidget *page) const;
    QWidget *currentWidget() const { return m_current; }
    QSize iconSize() const { return m_iconSize; }
    int fontSize() const { return m_fontSize; }
    int barStyle() const { return m_barStyle; }
    const QList<QBoxLayout *> &innerLayouts() const { return m_inner; }
    QBoxLayout *outerLayout() const { return m_outer; }
    KSvgButton *playButton() const { return m_play; }
    KSvgButton *saveButton() const { return m_save; }
    KSvgButton *menuButton() const { return m_menu; }

    // With it set, every resize makes the buttons square: the bar's short side shared by the
    // inner layouts or twice its long side shared by the tabs, whichever is smaller.
    bool autoSize = false;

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
    // Without the stretch flag, a stretch at the end of every inner layout (the extra buttons
    // then stand at the far end).
    void stretchBeforeExtras();
    void fitButtons();

    QList<QBoxLayout *> m_inner;
    QBoxLayout *m_outer = nullptr;
    QList<zeltab_item_t> m_tabs;
    QButtonGroup *m_group = nullptr;
    QPointer<QWidget> m_current;
    KSvgButton *m_play = nullptr;
    KSvgButton *m_save = nullptr;
    KSvgButton *m_menu = nullptr;
    QSize m_iconSize{-1, -1};
    int m_count = 0;
    int m_fontSize = 0;
    int m_barStyle = 0;
    bool m_stretch = false;
};
