#pragma once

#include <screen/nwidget.h>

class KSettings;

// K2TabBasicConfig: a page holding the parameter editor of the main variables document, in its
// tree form, over the whole page. Nothing to read or save of its own: the editor saves what it
// changes. GUI thread.
class K2TabBasicConfig : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabBasicConfig(QWidget *parent = nullptr);

    KSettings *editor() const { return m_editor; }

private:
    KSettings *m_editor = nullptr;
};
