#pragma once

#include <screen/nwidget.h>

class KMixList;

// K2TabConfigManager: a page holding the configuration file list (KMixList) as its only
// content, as wide as the page less 20 pixels. Nothing to read or save of its own. GUI thread.
class K2TabConfigManager : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabConfigManager(QWidget *parent = nullptr);

    void init() {}
    void accept() override {}

    KMixList *list = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
