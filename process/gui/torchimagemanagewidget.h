#pragma once

#include <screen/nwidget.h>

// TorchImageManageWidget: an empty styled widget with nothing of its own. GUI thread.
class TorchImageManageWidget : public NWidget
{
    Q_OBJECT

public:
    explicit TorchImageManageWidget(QWidget *parent = nullptr);
};
