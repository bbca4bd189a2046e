#pragma once

#include <screen/kwidget.h>

class FlipWidget;
class KSvgButton;

// SFlipDialog: the modal flip dialog of the work screen: a flip and rotate panel above the
// accept and cancel buttons (acceptedFirst(), closed()); it grows to hold the panel's keys
// once they are built. The core object deletes it once it ended. Owns the panel. GUI thread.
class SFlipDialog : public KWidget
{
    Q_OBJECT

public:
    explicit SFlipDialog(QWidget *parent);

    FlipWidget *flipWidget = nullptr;
    KSvgButton *acceptButton = nullptr;
    KSvgButton *cancelButton = nullptr;
};
