#pragma once

#include <screen/nwidget.h>

class QLabel;

// InfoWidget: the profile and system information page of the configuration screen: the
// program version and build, the profile folder. The texts are read when the page is built.
// GUI thread.
class InfoWidget : public NWidget
{
    Q_OBJECT

public:
    explicit InfoWidget(QWidget *parent);

    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};
