// Sending from the page: the disk image flashed to the main board block by block in the page's
// own loop, the extra boards' configuration restarted, and the XML check of the editor.
#include "ktabplcbuilder.h"

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/cplccompilerbase.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <screen/kmessagebox.h>
#include <screen/kwidget.h>

#include <QDebug>
#include <QPlainTextEdit>

static int firmwareThousandths(const ZelCNC &cnc)
{
    return iround(cnc.boardFirmwareVersion * 1000.0);
}

void KTabPlcBuilder::sendPLC()
{
    ZelCNC *cnc = core();
    if (!m_romImageBuilt) {
        openBox(QStringLiteral("\n") +
                    tr("PLC disk image not found. Please press BUILD-ALL button and check if "
                       "there is no compilation errors."),
                1);
        return;
    }
    if (PLC_Compiler && PLC_Compiler->functionCounter() != 0)
        m_functionCall = true;
    if (m_functionCall && (!cnc || firmwareThousandths(*cnc) < CallFirmware)) {
        openBox(QStringLiteral("\n") +
                    tr("PLC function call instructions are supported in firmware ver. 15.037 "
                       "and higher. Please update the firmware to use PLC builder"),
                1);
        return;
    }
    openBox(QStringLiteral("\n") + tr("PLC disk image reflashing process...") +
                QStringLiteral("\n"),
            4);
    startFlash();
}

void KTabPlcBuilder::startFlash()
{
    ZelCNC *cnc = core();
    // A run of the page's own that is going on gives way: the new one starts at block 0.
    m_burnTimer.stop();
    m_burnEndTimer.stop();
    if (m_flash == Flash::Sending && cnc && cnc->romFlashDriver() == ZelCNC::RomFlashDriver::Page)
        cnc->endRomFlash();
    m_flash = Flash::Waiting;
    if (m_pageBox && m_pageBox->popup())
        m_pageBox->popup()->tag = ProgressBoxTag;
    burnRomFS();
}

void KTabPlcBuilder::stopFlash(const QString &message)
{
    m_burnTimer.stop();
    m_burnEndTimer.stop();
    m_flash = Flash::Idle;
    if (m_pageBox) {
        KMessageBox *box = m_pageBox;
        m_pageBox = nullptr;
        box->reject();
    }
    if (!message.isEmpty())
        kmessage(message, 1);
}

void KTabPlcBuilder::burnRomFS()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    if (m_flash == Flash::Idle)
        m_flash = Flash::Waiting;
    if (m_flash == Flash::Sending && cnc->romFlashDriver() != ZelCNC::RomFlashDriver::Page) {
        // The configuration push took the flash over and sends the whole image itself.
        stopFlash(tr("PLC disk image reflashing stopped: the controller configuration flashes "
                     "the image"));
        return;
    }
    // The push runs while the board is not configured: the loop waits for its end.
    if (cnc->notConfigured()) {
        m_burnTimer.start(NotConfiguredMs);
        return;
    }
    if (m_flash == Flash::Waiting) {
        if (!cnc->beginRomFlash(ZelCNC::RomFlashDriver::Page)) {
            stopFlash(QString());
            return;
        }
        m_flash = Flash::Sending;
    }
    if (m_pageBox && m_pageBox->isVisible())
        m_pageBox->incProgress();
    if (cnc->burnRomFS() != 0) {
        m_burnTimer.start(firmwareThousandths(*cnc) > FastFirmware ? FastBlockMs : SlowBlockMs);
        return;
    }
    m_burnEndTimer.start(EndMarkerMs);
}

void KTabPlcBuilder::burnRomFS_End()
{
    ZelCNC *cnc = core();
    if (m_flash != Flash::Sending || !cnc) {
        stopFlash(QString());
        return;
    }
    if (cnc->romFlashDriver() != ZelCNC::RomFlashDriver::Page) {
        stopFlash(tr("PLC disk image reflashing stopped: the controller configuration flashes "
                     "the image"));
        return;
    }
    cnc->burnRomFS_End();
    cnc->endRomFlash();
    stopFlash(QString());
}

void KTabPlcBuilder::sendDevPLC()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    // Every extra board starts its configuration again, which flashes its image when changed.
    for (int i = 0; i < cnc->multidevCount(); ++i) {
        if (MarkerDevice *unit = cnc->multidev(i))
            unit->DeviceUpEvent();
    }
}

void KTabPlcBuilder::xmlValidate()
{
    ZelCNC *cnc = core();
    if (!cnc || !editor)
        return;
    QStringList errors;
    const bool valid = cnc->validateXml(editor->toPlainText(), errors);
    qDebug() << ":xmlValidate():" << (valid ? "true" : "false") << errors;
    clearMessages();
    if (valid) {
        appendMessage(tr("XML validator: No Error found."));
        return;
    }
    appendMessage(tr("XML validator: Error found in the XML structure."));
    for (const QString &line : qAsConst(errors))
        appendMessage(line);
}
