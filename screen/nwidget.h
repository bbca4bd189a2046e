#pragma once

#include <QWidget>

// NWidget: the styled plain widget that settings pages, tab pages and panels derive from. It
// applies the interface style sheet (HMIStyle) when made, takes no keyboard focus, and paints
// its style-sheet background, which a plain QWidget subclass would leave out. GUI thread.
class NWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NWidget(QWidget *parent = nullptr);

    // Whether the subclass has built its content; a page builds it in its first show event.
    bool built = false;

    // A settings page writes its controls back to the settings here; the settings tab's Save
    // calls it on the page shown. Nothing in the base.
    virtual void accept() {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
