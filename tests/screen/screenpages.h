#pragma once

#include <machine/zelguineighbours.h>
#include <screen/cncviewbase.h>
#include <screen/nceditorbase.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>

#include <QBoxLayout>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

// Pages that record what the screen layouts ask of them. Their views are plain widgets named
// after the view, for the names in `known`; any other name gives none.
class RecordingPage : public WorkViewBase, public NCEditorBase
{
public:
    QWidget *pageWidget() override { return &page; }
    QWidget *appendView(const QString &name, QXmlStreamAttributes &) override
    {
        asked << name;
        if (!known.contains(name))
            return nullptr;
        auto *view = new QWidget(&page);
        view->setObjectName(name);
        return view;
    }
    void setCentralName(const QString &name) override { central = name; }
    void setVScroll(QScrollBar *bar) override { vscroll = bar; }

    QWidget page;
    QStringList known{"ncview", "nclist", "msglist", "zelitems", "logview"};
    QStringList asked;
    QString central;
    QScrollBar *vscroll = nullptr;
};

// A screen container whose quick tabs are recording pages and whose quick popups are the
// panels of ZelItemsWidget::makeQuickPopup.
class RecordingContainer : public CNCViewBase
{
public:
    void addQuickTab(QBoxLayout *layout, const QString &name, const QString &image,
                     bool separator) override
    {
        pages.emplace_back(new RecordingPage);
        pages.back()->page.setLayout(layout);
        tabs.append({layout, pages.back().get(), name, quickTabIcon(image), separator});
    }
    ZelItemsWidget *addQuickPopup(QBoxLayout *layout, const QString &name, const QString &wa,
                                  const QString &skin) override
    {
        popups.append(ZelItemsWidget::makeQuickPopup(&widget, layout, name, wa, skin));
        return popups.last();
    }
    QList<QuickTabItem_t> quickTabs() const override { return tabs; }
    QList<ZelItemsWidget *> quickPopups() const override { return popups; }
    QSize containerSize() const override { return size; }
    QWidget *containerWidget() override { return &widget; }
    void removeToolsView() override { ++toolsRemoved; }
    int toolsRemoved = 0;

    QWidget widget;
    QSize size{1280, 800};
    std::vector<std::unique_ptr<RecordingPage>> pages;
    QList<QuickTabItem_t> tabs;
    QList<ZelItemsWidget *> popups;
};

// The screen engine installed as the core object's screens while it lives, with all pages
// registered unless asked otherwise.
class InstalledScreens
{
public:
    explicit InstalledScreens(bool withPages = true)
    {
        m_previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        if (withPages) {
            engine.setWorkView(&work);
            engine.setEditor(&editor);
            engine.setDiagnoseView(&diagnose);
            engine.setContainer(&container);
        }
    }
    ~InstalledScreens() { setZelGuiNeighbours(m_previous); }
    InstalledScreens(const InstalledScreens &) = delete;
    InstalledScreens &operator=(const InstalledScreens &) = delete;

    ZelScreenEngine engine;
    RecordingPage work;
    RecordingPage editor;
    RecordingPage diagnose;
    RecordingContainer container;

private:
    ZelGuiNeighbours m_previous;
};
