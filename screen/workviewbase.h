#pragma once

#include <QString>
#include <QXmlStreamAttributes>

class QWidget;

// WorkViewBase: an operate screen as the screen layouts build it: the operate screen, the
// diagnose page and every quick-tab page. The screen container's work screen implements it.
// GUI thread.
class WorkViewBase
{
public:
    virtual ~WorkViewBase() = default;
    // The page widget that takes the top-level layout.
    virtual QWidget *pageWidget() = 0;
    // Creates the view named by a layout `widget` element; null for a name it does not know.
    virtual QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) = 0;
    // The name of the panels that showCentral shows.
    virtual void setCentralName(const QString &name) = 0;
    virtual void updateView() {}
};
