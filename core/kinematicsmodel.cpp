/*
 * Holds the default kinematics and the process-wide pointer to an installed model. Callers go
 * through kinematicsModel(), which falls back to the default while the pointer is null.
 */
#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <atomic>
#include <cmath>

static std::atomic<const KinematicsModel *> s_installedModel{nullptr};

KinematicsModel::~KinematicsModel() = default;

double KinematicsModel::getLineLengthXYZBC(QCmdRec *rec) const
{
    // Rotary axes are left out: a move of 3, 4 and 0 gives 5, whatever they turn.
    const double dx = rec->end.x - rec->start.x;
    const double dy = rec->end.y - rec->start.y;
    const double dz = rec->end.z - rec->start.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double KinematicsModel::getFeedSpeed_XYZ(ZelCNCBase &core, QCmdRec *rec, double &ratio) const
{
    return core.getFeedSpeedAxes(rec, ratio);
}

double KinematicsModel::getFeedSpeed_XYZBC(ZelCNCBase &core, QCmdRec *rec, double &ratio) const
{
    return core.getFeedSpeedAxes(rec, ratio);
}

double KinematicsModel::getFeedSpeed_3DPlasma(ZelCNCBase &core, QCmdRec *rec, double &ratio) const
{
    return core.getFeedSpeedAxes(rec, ratio);
}

const KinematicsModel &kinematicsModel()
{
    static const KinematicsModel defaultModel;
    const KinematicsModel *model = s_installedModel.load(std::memory_order_acquire);
    return model ? *model : defaultModel;
}

void setKinematicsModel(const KinematicsModel *model)
{
    // Release here pairs with the acquire in kinematicsModel(): a thread that sees the pointer
    // also sees the model fully built.
    s_installedModel.store(model, std::memory_order_release);
}

double getLineLengthXYZBC(QCmdRec *rec)
{
    return rec ? kinematicsModel().getLineLengthXYZBC(rec) : 0.0;
}
