#pragma once

#include <core/kinematicsmodel.h>

// The kinematics of heads and tables with rotary axes, installed by the application at start
// (setKinematicsModel): the tool-tip length of a move through the head's rotation (CRotation),
// the feeds that the core object's getFeedSpeedNR picks by the axes configuration, and the five-
// axis linear metric "L5" (rotary travel counted in degrees beside the linear travel). Keeps no
// state; called on the GUI, interpreter and checker threads at once, it writes only the record
// it is given. The out parameter k of the feeds is a factor for the caller, always 1 here. A
// record's programmed feed converts as the record's own (ZelCNCBase::convertCmdSpeed): a feed
// per revolution, which the parser keeps per minute, is per minute on a per-second profile too.
class KHeadKinematics : public KinematicsModel
{
public:
    // The distance the tool tip travels, each end turned by its own rotary angles. A move whose
    // tip travels less than a twentieth of the eight-axis distance (x to v, rotary axes as they
    // stand: a move that mostly turns the head), or a record already marked so, is planned on
    // that distance and marked (`QCmdRec::rtcp` = 1). 0 for no record.
    double getLineLengthXYZBC(QCmdRec *rec) const override;
    // A three-axis line or arc: the programmed feed (or the feed variable 7605, the dry-run speed,
    // the arc slow-down), lowered so that no axis of x to v exceeds its maximum speed.
    double getFeedSpeed_XYZ(ZelCNCBase &core, QCmdRec *rec, double &k) const override;
    // A line with two rotary axes: the programmed feed; a marked record runs at the maximum
    // speed of x.
    double getFeedSpeed_XYZBC(ZelCNCBase &core, QCmdRec *rec, double &k) const override;
    // A 3D plasma line (a head tilting about X and Y at the RTCP shoulder length): the feed of
    // the linear axis that moves furthest with the tip, scaled so no axis exceeds its maximum.
    double getFeedSpeed_3DPlasma(ZelCNCBase &core, QCmdRec *rec, double &k) const override;

    // The L5 length: sqrt of the linear travels squared plus the rotary travels in degrees
    // squared. 0 for no record.
    double getLineLengthL5(QCmdRec *rec) const;
    // The L5 feed: the programmed feed when it converts above 0.001, else the default feed.
    double getFeedSpeed_L5(ZelCNCBase &core, QCmdRec *rec, double &k) const;
    // The corner between two consecutive records in the L5 metric, radians 0 to pi: the angle
    // between their direction vectors (x, y, z and a, b, c in degrees); pi where it cannot be
    // computed (a missing record or a direction of no length). `flags` is not read.
    double lookAheadAngleL5(QCmdRec *rec, QCmdRec *next, int flags) const;
};
