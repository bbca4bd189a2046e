#pragma once

#include <core/zelxpoint.h>
#include <screen/workviewbase.h>

#include <QWidget>
#include <cstdint>

class QLabel;

// WorkView: an operate page of the screen container: the work page, the diagnose page and each
// quick-tab page. So far it takes the layout the screens build on it and of its views makes
// only the 2D view in its ruler frame ("ncview"), which shows the jobs the core object loads;
// appendView gives null for the others, and it has no title label. GUI thread.
class WorkView : public QWidget, public WorkViewBase
{
    Q_OBJECT

public:
    explicit WorkView(QWidget *parent = nullptr);

    QWidget *pageWidget() override { return this; }
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) override;
    void setCentralName(const QString &name) override;
    // The popup message list on the page; nothing yet.
    void appendMessagesView();
    // The label that shows the window title; null: none.
    QLabel *titleLabel() const { return nullptr; }

public slots:
    void slotProgramStopped();
    void positionChanged(ZelXPoint p, uint32_t code, int work);
};
