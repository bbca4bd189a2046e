#pragma once

#include <screen/nwidget.h>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

// SWidget: the base of the scrollable settings pages. The page fills itself with a scroll area
// (resizable contents, no keyboard focus) holding a styled inner page, whose vertical layout
// holds the page's grid layout with a stretch below it. A page builds its controls on its first
// show and sets `built` (clear at construction); the settings window calls `init` after the
// build and `accept` when it applies its pages. GUI thread.
class SWidget : public NWidget
{
    Q_OBJECT

public:
    explicit SWidget(QWidget *parent = nullptr);

    // Fills the page's controls from the settings.
    virtual void init() {}
    // Writes the page's controls to the settings.
    void accept() override {}

    QScrollArea *scrollArea = nullptr;
    // The inner page in the scroll area; the page's widgets go on it.
    NWidget *page = nullptr;
    QVBoxLayout *pageLayout = nullptr;
    // The page's grid, above the stretch of pageLayout.
    QGridLayout *grid = nullptr;
};
