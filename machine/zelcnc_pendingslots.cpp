// Operator commands of the screen buttons whose work comes with its own capability: each
// writes a debug line and records its name until that capability replaces it.
#include <machine/zelcnc.h>

#include <QDebug>

#define ZEL_PENDING_SLOT(slot)                                                                     \
    void ZelCNC::slot()                                                                            \
    {                                                                                              \
        qDebug() << "ZelCNC::" #slot ": not available yet";                                        \
        pendingSlotCalls << QStringLiteral(#slot);                                                 \
    }

// Application, editor, file-dialog, view, page and tool-view slots of the screens.
ZEL_PENDING_SLOT(closeApp)
ZEL_PENDING_SLOT(closeAppConfirmed)
ZEL_PENDING_SLOT(appMinimize)
ZEL_PENDING_SLOT(logClear)
ZEL_PENDING_SLOT(editorArrowUp)
ZEL_PENDING_SLOT(editorArrowDown)
ZEL_PENDING_SLOT(editorLineEdit)
ZEL_PENDING_SLOT(editorLineInsert)
ZEL_PENDING_SLOT(editorLineRemove)
ZEL_PENDING_SLOT(editorFontInc)
ZEL_PENDING_SLOT(editorFontDec)
ZEL_PENDING_SLOT(editorNumbersToggle)
ZEL_PENDING_SLOT(editorSave)
ZEL_PENDING_SLOT(editorNew)
ZEL_PENDING_SLOT(editorSelectionBegin)
ZEL_PENDING_SLOT(editorSelectionEnd)
ZEL_PENDING_SLOT(editorSelectionRemove)
ZEL_PENDING_SLOT(editorSelectionInsert)
ZEL_PENDING_SLOT(saveAs)
ZEL_PENDING_SLOT(openFile)
ZEL_PENDING_SLOT(openFileConvert)
ZEL_PENDING_SLOT(openDxfFile)
ZEL_PENDING_SLOT(openProjectFile)
ZEL_PENDING_SLOT(openCad3d)
ZEL_PENDING_SLOT(openImageFile)
ZEL_PENDING_SLOT(openSearchNCPosition)
ZEL_PENDING_SLOT(openRowAndColumn)
ZEL_PENDING_SLOT(openFlipDialog)
ZEL_PENDING_SLOT(showSimpleEdit)
ZEL_PENDING_SLOT(showSimple2Edit)
ZEL_PENDING_SLOT(viewZoomIn)
ZEL_PENDING_SLOT(viewZoomOut)
ZEL_PENDING_SLOT(view3Dxy)
ZEL_PENDING_SLOT(view3Dxz)
ZEL_PENDING_SLOT(view3Dyz)
ZEL_PENDING_SLOT(view3Diso)
ZEL_PENDING_SLOT(modeShowRuler)
ZEL_PENDING_SLOT(modeShowDimension)
ZEL_PENDING_SLOT(modeShowWorkArea)
ZEL_PENDING_SLOT(showCentringView)
ZEL_PENDING_SLOT(showRotationView)
ZEL_PENDING_SLOT(showSawCuttingView)
ZEL_PENDING_SLOT(toggleCentringView)
ZEL_PENDING_SLOT(toggleRotationView)
ZEL_PENDING_SLOT(toggleSawCuttingView)
ZEL_PENDING_SLOT(slotShowDiagnose)
ZEL_PENDING_SLOT(slotShowCfg)
ZEL_PENDING_SLOT(slotShowEdit)
ZEL_PENDING_SLOT(slotShowLib)
ZEL_PENDING_SLOT(slotShowTools)
ZEL_PENDING_SLOT(slotShowLog)
ZEL_PENDING_SLOT(slotShowReport)
ZEL_PENDING_SLOT(slotShowSupport)
ZEL_PENDING_SLOT(slotShowWork)
ZEL_PENDING_SLOT(measureToolLength)
ZEL_PENDING_SLOT(measureSurface)
ZEL_PENDING_SLOT(testButton0Pressed)
ZEL_PENDING_SLOT(testButton1Pressed)
ZEL_PENDING_SLOT(testButton2Pressed)

// Torch height, cutting modes, manual cuts, the laser marker test and cut charts of the process
// control.
ZEL_PENDING_SLOT(thcArcVoltageInc)
ZEL_PENDING_SLOT(thcArcVoltageDec)
ZEL_PENDING_SLOT(thcJogSpeedInc)
ZEL_PENDING_SLOT(thcJogSpeedDec)
ZEL_PENDING_SLOT(thcJogPos)
ZEL_PENDING_SLOT(thcJogNeg)
ZEL_PENDING_SLOT(thcJogStop)
ZEL_PENDING_SLOT(devThcJogPos)
ZEL_PENDING_SLOT(devThcJogNeg)
ZEL_PENDING_SLOT(devThcJogStop)
ZEL_PENDING_SLOT(modeCuttingIgnore)
ZEL_PENDING_SLOT(modeCuttingToggle)
ZEL_PENDING_SLOT(manualCut0)
ZEL_PENDING_SLOT(manualCut1)
ZEL_PENDING_SLOT(manualCut2)
ZEL_PENDING_SLOT(manualCut3)
ZEL_PENDING_SLOT(laserMarkingTest)
ZEL_PENDING_SLOT(cutchartSave)
ZEL_PENDING_SLOT(cutchartLoad)
ZEL_PENDING_SLOT(cutchartDelete)
ZEL_PENDING_SLOT(jsonCutchartSave)
ZEL_PENDING_SLOT(jsonCutchartSaveCurrent)

// The height map and the Z path of the measurement.
ZEL_PENDING_SLOT(generateZMap)
ZEL_PENDING_SLOT(applyZMap)
ZEL_PENDING_SLOT(generateZPath)
ZEL_PENDING_SLOT(applyZPath)
ZEL_PENDING_SLOT(autoZPath)

// The configuration wizards of the settings pages.
ZEL_PENDING_SLOT(runAdvancedConfig)
ZEL_PENDING_SLOT(runBasicConfig)

// The update questions of the updates.
ZEL_PENDING_SLOT(askUpdateKFirmware)
ZEL_PENDING_SLOT(askUpdateSoftware)
ZEL_PENDING_SLOT(askUpdateDivider)
ZEL_PENDING_SLOT(askUpdateSoftwareOffline)
ZEL_PENDING_SLOT(askUpdateProfile)
ZEL_PENDING_SLOT(askGUIDimensionToggle)
ZEL_PENDING_SLOT(askUpdateBoardName)
ZEL_PENDING_SLOT(radioBoxSelected)

QString ZelCNC::getCutchartGauge(double thickness)
{
    qDebug() << "ZelCNC::getCutchartGauge: not available yet" << thickness;
    pendingSlotCalls << QStringLiteral("getCutchartGauge %1").arg(thickness);
    return QString();
}
