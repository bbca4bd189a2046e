/*
 * Defines the process-wide variables declared in the header, each with the value it holds until
 * other code writes it.
 */
#include <machine/zelglobals.h>

QString ButtonSkinBase;
QString HMITheme;
bool is_xml_editable = false;
bool IsReloadStyle = false;
QWidget *EditXmlPopup = nullptr;
QWidget *PendantWidget = nullptr;
int res_debug = 0;
QWidget *PopupMBox[PopupMBoxSlots] = {};
qint64 SoftwareFileSize = 0;
int GrabImageCounter = 0;
ZelServer *zelServer = nullptr;
QStringList SshOut;
QStringList SshErrors;
