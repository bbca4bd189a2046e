#pragma once

#include <QWidget>

class KSvgButton;
class KomboBox;

// MDIView: the frame of the manual data input line: a combo box of command lines above two
// auto-repeating arrow buttons, which step its current entry up and down. GUI thread.
class MDIView : public QWidget
{
    Q_OBJECT

public:
    explicit MDIView(QWidget *parent);

    KomboBox *combo = nullptr;
    KSvgButton *upButton = nullptr;
    KSvgButton *downButton = nullptr;

public slots:
    // The entry before or after the current one becomes current; nothing at either end.
    void previousEntry();
    void nextEntry();
};
