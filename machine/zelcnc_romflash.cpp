// The PLC image's flash runs: who sends the blocks of "eeprom.rom" (the push, the rebuild's loop,
// the PLC builder page), and the rebuild-and-flash loop of buildHardPLCShadow on its single
// shots.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/cplccompilerbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>

static const int NotConfiguredMs = 1000;
static const int FastBlockMs = 10;
static const int SlowBlockMs = 50;
static const int EndMarkerMs = 50;
// Boards whose firmware is above 17.100 (major × 1000 + minor) take a block every 10 ms.
static const int FastFirmware = 17100;

static QString takenOverText()
{
    return ZelCNC::tr("PLC disk image reflashing stopped: the controller configuration flashes "
                      "the image");
}

bool ZelCNC::beginRomFlash(RomFlashDriver driver)
{
    if (driver == RomFlashDriver::None)
        return false;
    // The push cannot be refused: the board needs its image. A loop can.
    if (driver != RomFlashDriver::Push && m_romFlashDriver != RomFlashDriver::None) {
        kmessage(tr("PLC disk image reflashing already running"), 1);
        return false;
    }
    // Every run starts at block 0: what an earlier run left half-read is closed, and the next
    // block step opens the image afresh at the first sector.
    m_romFile.close();
    m_romFlashDriver = driver;
    return true;
}

void ZelCNC::endRomFlash()
{
    m_romFlashDriver = RomFlashDriver::None;
}

void ZelCNC::buildHardPLCShadow()
{
    qDebug() << "ZelCNC::buildAll()" << static_cast<const void *>(PLC_Compiler);
    if (m_romFlashLoop != RomFlashLoop::Idle || m_romFlashDriver == RomFlashDriver::Shadow ||
        m_romFlashDriver == RomFlashDriver::Page) {
        kmessage(tr("PLC disk image reflashing already running"), 1);
        return;
    }
    // A failed build leaves the old image on disk: flashing it would pass it off as the new one.
    if (!PLCBuilder || !PLCBuilder->buildHardPLCShadow()) {
        kmessage(tr("PLC build failed: the PLC disk image was not flashed"), 1);
        return;
    }
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(QStringLiteral("\n") + tr("PLC disk image reflashing process...") +
                                 QStringLiteral("\n"));
        m_romProgressBoxOpen = true;
        // The dialogs show one progress box: a push's box open now is replaced by this one.
        m_progressBoxOpen = false;
    }
    m_romFlashLoop = RomFlashLoop::Waiting;
    handlerRomFS();
}

void ZelCNC::stopRomFlashLoop(const QString &message)
{
    m_romFlashTimer.stop();
    m_romFlashEndTimer.stop();
    m_romFlashLoop = RomFlashLoop::Idle;
    if (m_romProgressBoxOpen) {
        m_romProgressBoxOpen = false;
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->closeProgressBox();
    }
    if (!message.isEmpty())
        kmessage(message, 1);
}

void ZelCNC::handlerRomFS()
{
    if (m_romFlashLoop == RomFlashLoop::Idle)
        return;
    if (m_romFlashLoop == RomFlashLoop::Sending && m_romFlashDriver != RomFlashDriver::Shadow) {
        // The push took the flash over and sends the whole image itself.
        stopRomFlashLoop(takenOverText());
        return;
    }
    // The push runs while the board is not configured: the loop waits for its end.
    if (notConfigured()) {
        m_romFlashTimer.start(NotConfiguredMs);
        return;
    }
    if (m_romFlashLoop == RomFlashLoop::Waiting) {
        if (!beginRomFlash(RomFlashDriver::Shadow)) {
            stopRomFlashLoop(QString());
            return;
        }
        m_romFlashLoop = RomFlashLoop::Sending;
    }
    if (m_romProgressBoxOpen) {
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->incProgress();
    }
    if (burnRomFS() > 0) {
        m_romFlashTimer.start(iround(firmwareVersion() * 1000) > FastFirmware ? FastBlockMs
                                                                              : SlowBlockMs);
        return;
    }
    m_romFlashEndTimer.start(EndMarkerMs);
}

void ZelCNC::handlerRomFS_End()
{
    if (m_romFlashLoop != RomFlashLoop::Sending)
        return;
    if (m_romFlashDriver != RomFlashDriver::Shadow) {
        stopRomFlashLoop(takenOverText());
        return;
    }
    burnRomFS_End();
    endRomFlash();
    stopRomFlashLoop(QString());
}
