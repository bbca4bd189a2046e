#pragma once

class KSvgButton;
class KWidget;
class QHBoxLayout;

// The button row of the restart and profile archive dialogs: Cancel (skin "_cancel"), a
// stretch, OK (skin "_ok"), 60 x 60 each; OK's pressed() accepts `dialog`, Cancel's rejects it.
// The buttons are handed out through `cancel` and `ok`. GUI thread.
QHBoxLayout *profileDialogButtons(KWidget *dialog, KSvgButton **cancel, KSvgButton **ok);
