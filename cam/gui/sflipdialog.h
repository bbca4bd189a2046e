#pragma once

#include <screen/kwidget.h>

class KSvgButton;

// SFlipDialog: the modal flip dialog of the work screen, with the accept and cancel buttons
// (acceptedFirst(), closed()); the core object deletes it once it ended. It flips nothing so
// far. GUI thread.
class SFlipDialog : public KWidget
{
    Q_OBJECT

public:
    explicit SFlipDialog(QWidget *parent);

    KSvgButton *acceptButton = nullptr;
    KSvgButton *cancelButton = nullptr;
};
