#pragma once

#include <QWidget>

// K4TWidget: a plain settings page that reads its settings again every time it is shown, so
// that edits not saved are dropped when the operator comes back. Subclasses fill their widgets
// in init(). GUI thread.
class K4TWidget : public QWidget
{
    Q_OBJECT

public:
    explicit K4TWidget(QWidget *parent = nullptr);

    // Reads the page's settings into its widgets; nothing in the base.
    virtual void init() {}

protected:
    void showEvent(QShowEvent *event) override;
};
