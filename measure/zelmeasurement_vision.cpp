// The camera event of a measuring run and the sequence after it: the job corrected over the
// measured markers, loaded as "<job>.vision" and started again.
#include "zelmeasurement.h"

#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelcnc.h>
#include <measure/camerareportwidget.h>
#include <measure/capture/cvcapture.h>
#include <measure/engine/zelcameradata.h>
#include <nc/zeljob.h>
#include <screen/workviewbase.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace zelmeasurement_detail
{

constexpr int VisionStartMs = 300;
constexpr int VisionStepMs = 200;
constexpr int VisionPlayMs = 300;

} // namespace zelmeasurement_detail

void ZelMeasurement::startCameraEvent()
{
    if (!m_cnc)
        return;
    cameraMeasure = true;
    travelX = 0.0;
    travelY = 0.0;
    if (ZelCameraData *data = cameraData())
        data->clearData();
    const camera_settings_t &settings = m_cnc->camera_settings;
    for (const std::unique_ptr<CVCapture> &c : m_controllers)
        c->setROI(settings.frame_width, settings.frame_height);
}

void ZelMeasurement::finishCameraEvent()
{
    if (!m_cnc)
        return;
    cameraMeasure = false;
    visionStep = 0;
    QTimer::singleShot(zelmeasurement_detail::VisionStartMs, &m_steps,
                       [this] { goVisionHandler(); });
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(QStringLiteral("Vision system progress...\n"));
        m_visionOpen = true;
    }
}

void ZelMeasurement::incVisionProgress()
{
    if (!m_visionOpen)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->incProgress();
}

void ZelMeasurement::closeVision()
{
    if (m_visionOpen)
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->closeProgressBox();
    m_visionOpen = false;
    visionStep = 0;
}

void ZelMeasurement::nextVisionStep(int ms)
{
    ++visionStep;
    QTimer::singleShot(ms, &m_steps, [this] { goVisionHandler(); });
}

void ZelMeasurement::goVisionHandler()
{
    if (!m_cnc)
        return;
    qDebug() << "void ZelCNC::goVisionHandler()" << visionStep;
    using namespace zelmeasurement_detail;
    switch (visionStep) {
    case 0:
        m_cnc->stopProgram(VisionRestartReason);
        incVisionProgress();
        nextVisionStep(VisionStepMs);
        break;
    case 1: {
        // Only a job that was corrected goes on: a ".vision" of an earlier run, or an emptied
        // one, must not be loaded and started.
        const bool written = KJob && KJob->applyDistortionCorrection();
        if (!written) {
            kmessage(QCoreApplication::translate(
                         "ZelCNC", "Vision: the job was not corrected; nothing is started."),
                     1);
            closeVision();
            return;
        }
        incVisionProgress();
        nextVisionStep(VisionStepMs);
        break;
    }
    case 2:
        if (KJob) {
            m_cnc->loadFileNow(KJob->fileName + QStringLiteral(".vision"));
            KJob->writeKnife();
        }
        incVisionProgress();
        nextVisionStep(VisionStepMs);
        break;
    case 3:
        incVisionProgress();
        m_cnc->resetProgramState(false);
        QTimer::singleShot(VisionPlayMs, m_cnc, &ZelCNC::playerPlay);
        closeVision();
        break;
    default:
        closeVision();
        break;
    }
}

void ZelMeasurement::openCameraReport()
{
    if (!m_cnc)
        return;
    for (const KWidget *popup : qAsConst(m_cnc->modalPopups))
        if (popup && popup->inherits("CameraReportWidget"))
            return;
    QWidget *parent = m_cnc->workview ? dynamic_cast<QWidget *>(m_cnc->workview) : nullptr;
    cameraReport = new CameraReportWidget(parent);
    cameraReport->show();
}

void ZelMeasurement::applyDistortionCorrection() {}
