#pragma once

class QCmdRec;
class ZelCNCBase;

// The multi-axis kinematics that the feeds and lengths of records read: the tool-tip length of
// a line on a head with two rotary axes and the feed models that the core object's
// getFeedSpeedNR chooses by the axes configuration. The application installs the head
// kinematics (KHeadKinematics, measure/engine) at start (setKinematicsModel); until then the
// default stands: the x-y-z length, and for every feed model the feed computed over the axes
// themselves (ZelCNCBase::getFeedSpeedAxes). The head rotation itself is CRotation's. Models
// keep no state of their own and are called on the GUI, interpreter and checker threads at once.
class KinematicsModel
{
public:
    virtual ~KinematicsModel();

    // Tool-tip path length of a line, machine units.
    virtual double getLineLengthXYZBC(QCmdRec *rec) const;
    // Feed models of the axes configurations 0 (XYZ), 2, 3 and 5 to 9 (XYZ with two rotary
    // axes) and 4 (3D plasma); ratio as ZelCNCBase::getFeedSpeedNR gives it. Each fills the
    // record's `axisTravel`.
    virtual double getFeedSpeed_XYZ(ZelCNCBase &core, QCmdRec *rec, double &ratio) const;
    virtual double getFeedSpeed_XYZBC(ZelCNCBase &core, QCmdRec *rec, double &ratio) const;
    virtual double getFeedSpeed_3DPlasma(ZelCNCBase &core, QCmdRec *rec, double &ratio) const;
};

// The installed model (the default one when none is installed).
const KinematicsModel &kinematicsModel();
// Installs `model` (not owned; it must outlive its use); null brings the default back.
void setKinematicsModel(const KinematicsModel *model);

// Tool-tip path length of a line by the installed model; 0 for no record.
double getLineLengthXYZBC(QCmdRec *rec);
