#pragma once

#include <QTabWidget>

class K2TabMultiDevice;
class K2TabMultidevInputs;
class K2TabMultidevPidCfg;
class K2TabMultidevTest;

// K2Tab2Multidev: the settings window's "Multi-Device" group: a tab widget of the devices page,
// the inputs page, the test page and the PID configuration page, made on its first show in that
// order. accept (only while the group is shown) hands the save to each page, and each page
// stores itself only while it is the tab on view. GUI thread.
class K2Tab2Multidev : public QTabWidget
{
    Q_OBJECT

public:
    explicit K2Tab2Multidev(QWidget *parent = nullptr);

    K2TabMultiDevice *devices = nullptr;
    K2TabMultidevInputs *inputs = nullptr;
    K2TabMultidevTest *test = nullptr;
    K2TabMultidevPidCfg *pidConfig = nullptr;

public slots:
    void init() {}
    void accept();

protected:
    void showEvent(QShowEvent *event) override;
};
