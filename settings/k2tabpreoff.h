#pragma once

#include <screen/nwidget.h>

class QLineEdit;
class QScrollArea;
class SLabel;

// K2TabPreoff: a page of one field, "THC time pre-off,s", for a host that wants to show it. It
// loads and stores nothing: the pre-off times in force are those of the torch height control
// page. The settings window does not list it. GUI thread.
class K2TabPreoff : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabPreoff(QWidget *parent = nullptr);
    ~K2TabPreoff() override;

    void init() {}
    void accept() override {}

    QLineEdit *time = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;
    QList<SLabel *> captions;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
