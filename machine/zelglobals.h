#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class ZelServer;

// Process-wide state of the screens and the shell that the core object resets when it is made.
// The screen and application folders read and write it on the GUI thread; nothing in machine/
// dereferences the widget pointers.

// Skin family of the buttons and the theme folder of their pictures.
extern QString ButtonSkinBase;
extern QString HMITheme;
// Screen-edit mode, the open item editor and the pendant panel.
extern bool is_xml_editable;
// The screens reload their style sheet when they are shown again.
extern bool IsReloadStyle;
extern QWidget *EditXmlPopup;
extern QWidget *PendantWidget;
// Warnings of the skinned widgets' picture lookup.
extern int res_debug;
// The operator popups by number.
constexpr int PopupMBoxSlots = 64;
extern QWidget *PopupMBox[PopupMBoxSlots];
extern qint64 SoftwareFileSize;
extern int GrabImageCounter;
// The TCP command server; the profile loader makes it.
extern ZelServer *zelServer;
// Lines of ssh output and ssh errors waiting to be shown in the QX15 firmware page's log area,
// which takes them out in order; nothing in the program adds to them yet.
extern QStringList SshOut;
extern QStringList SshErrors;
