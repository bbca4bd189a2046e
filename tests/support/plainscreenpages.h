#pragma once

#include <screen/cncviewbase.h>
#include <screen/nceditorbase.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>

#include <QBoxLayout>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <vector>

// Pages for the screen layouts whose every view is a plain widget, for the fuzz targets and
// the benchmarks. reset() drops the page widget with all that was built on it.
class PlainScreenPage : public WorkViewBase, public NCEditorBase
{
public:
    QWidget *pageWidget() override { return widget.get(); }
    QWidget *appendView(const QString &name, QXmlStreamAttributes &) override
    {
        return name.isEmpty() ? nullptr : new QWidget(widget.get());
    }
    void setCentralName(const QString &) override {}
    void setVScroll(QScrollBar *bar) override { vscroll = bar; }
    void reset()
    {
        vscroll = nullptr;
        widget.reset(new QWidget);
    }

    std::unique_ptr<QWidget> widget{new QWidget};
    QScrollBar *vscroll = nullptr;
};

// A screen container with plain quick-tab pages and the quick-popup panels of
// ZelItemsWidget::makeQuickPopup.
class PlainScreenContainer : public CNCViewBase
{
public:
    void addQuickTab(QBoxLayout *layout, const QString &name, const QString &image,
                     bool separator) override
    {
        pages.emplace_back(new PlainScreenPage);
        pages.back()->widget->setLayout(layout);
        tabs.append({layout, pages.back().get(), name, quickTabIcon(image), separator});
    }
    ZelItemsWidget *addQuickPopup(QBoxLayout *layout, const QString &name, const QString &wa,
                                  const QString &skin) override
    {
        popups.append(ZelItemsWidget::makeQuickPopup(widget.get(), layout, name, wa, skin));
        return popups.last();
    }
    QList<QuickTabItem_t> quickTabs() const override { return tabs; }
    QList<ZelItemsWidget *> quickPopups() const override { return popups; }
    QSize containerSize() const override { return widget->size(); }
    void reset()
    {
        tabs.clear();
        popups.clear();
        pages.clear();
        widget.reset(new QWidget);
    }

    std::unique_ptr<QWidget> widget{new QWidget};
    std::vector<std::unique_ptr<PlainScreenPage>> pages;
    QList<QuickTabItem_t> tabs;
    QList<ZelItemsWidget *> popups;
};
