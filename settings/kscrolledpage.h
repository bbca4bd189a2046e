#pragma once

#include <screen/nwidget.h>

class QScrollArea;

// KScrolledPage: a settings page whose content is a styled inner page in a scroll area that
// fills the page (resizable contents, no keyboard focus): every resize fixes the area's size to
// the page's. GUI thread.
class KScrolledPage : public NWidget
{
    Q_OBJECT

public:
    explicit KScrolledPage(QWidget *parent = nullptr);

    QScrollArea *scrollArea = nullptr;
    // The content; the page's widgets go on it.
    NWidget *page = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
