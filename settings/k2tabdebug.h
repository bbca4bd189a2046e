#pragma once

#include <settings/kscrolledpage.h>

class KScreenMessages;
class QCheckBox;
class QLineEdit;

// K2TabDebug: the settings page "Debug": the switch and the file name of the message log
// (the item "cnc-debug-cfg", attributes "enabled" and "filename"), mirrored in the core
// object's debug_log_enabled and debug_log_file. Built and filled on the first show. accept
// (only while shown) stores both and switches the log at once; a name that would leave the
// folder "zelCNC" of the home folder is refused with a message and changes nothing, and a log
// file that cannot be opened is told to the operator once, at the save. GUI thread.
class K2TabDebug : public KScrolledPage
{
    Q_OBJECT

public:
    explicit K2TabDebug(QWidget *parent = nullptr);

    // Reads the item into the core object, then shows its switch and file name.
    void init();
    void accept() override;

    // Null until the first show.
    QCheckBox *enabled = nullptr;
    QLineEdit *fileName = nullptr;
    // The errors told while the page shows.
    KScreenMessages *messages = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
