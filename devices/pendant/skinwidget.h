#pragma once

#include <screen/nwidget.h>

// SkinWidget: the scrolled content of the wireless pendant settings page. It paints nothing
// itself, so the page's skin behind it shows through. Owned by its scroll area. GUI thread.
class SkinWidget : public NWidget
{
    Q_OBJECT

public:
    explicit SkinWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
