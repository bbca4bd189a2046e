#pragma once

#include <screen/kruler.h>
#include <screen/ncviewbase.h>

#include <QWidget>

// A toolpath view that emits the three view signals when the test says, and keeps the rulers
// it was handed and whether it was set up for the work screen.
class FakeToolpathView : public QWidget, public NCViewBase
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setRulers(KRuler *h, KRuler *v) override
    {
        horizontal = h;
        vertical = v;
    }
    void initWorkview() override { ++workviewSetUps; }

    KRuler *horizontal = nullptr;
    KRuler *vertical = nullptr;
    int workviewSetUps = 0;

signals:
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);
};

// Registers the fake as the toolpath view's maker for its scope.
class ScopedToolpathViews
{
public:
    ScopedToolpathViews()
    {
        NCViewBase::setFactory([](QWidget *parent, const QString &name) {
            auto *view = new FakeToolpathView(parent);
            view->setObjectName(name);
            return view;
        });
    }
    ~ScopedToolpathViews() { NCViewBase::setFactory(nullptr); }
    ScopedToolpathViews(const ScopedToolpathViews &) = delete;
    ScopedToolpathViews &operator=(const ScopedToolpathViews &) = delete;
};
