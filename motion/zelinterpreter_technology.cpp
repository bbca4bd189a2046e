/*
 * Turns a technology record into a controller node made of a short text name and one number, and
 * sends it through sendLine. encodeTechnology first drops the cutting codes when the run does not
 * cut, then handles cut-off codes on machine types 2 to 4, and leaves the rest to a switch that
 * picks the name. Laser machines get extra commands: before the node without a die board, after it
 * with one. Some codes send nothing, and others go only to the laser functions.
 */
#include <motion/zelinterpreter.h>

#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <nc/kprgstate.h>

#include <QByteArray>
#include <QDebug>
#include <QString>
#include <algorithm>
#include <cmath>

// False without a controller object as well, so encodeTechnology then drops the cutting codes.
bool ZelInterpreter::runCuts()
{
    return zelcnc && !zelcnc->simulationRun() && zelcnc->playerMode() != 2;
}

bool ZelInterpreter::dieBoardLaser()
{
    return zelcnc && zelcnc->laserCutting() && zelcnc->laserDieBoard() != 0;
}

static bool inList(const QVector<int> &list, int code)
{
    return list.contains(code);
}

static QByteArray mName(int k)
{
    // M codes are stored with an offset of 2000, so 2003 becomes "M03".
    return QString::asprintf("M%02d", k - 2000).toLatin1();
}

// The spindle output of a speed: the override applies, the lathe gear by the record's M41.
static int spindleValue(const QCmdRec *record, double speed)
{
    // The override is a percentage: 50 turns a speed of 1000 into 500 before the conversion.
    // zelcnc is used unchecked here, so callers test it first.
    const double override = zelcnc->getFVariable(7073) / 100.0;
    return zelcnc->convertSpindleSpeed(override * speed, record->state.m41State);
}

void ZelInterpreter::encodeTechnology(QCmdRec *record, int &nodeNumber)
{
    cmdNodeTech_t node{};
    fillHeader(node.header, record, nodeNumber, NodeTech);
    const int k = iround(record->techCode);
    // nodeFlags carries the code's numeric value; several cases below replace it with another
    // number.
    node.header.nodeFlags = quint32(iround(record->techValue));
    node.techCode = quint16(k);
    const QVector<int> onList = zelcnc ? zelcnc->cuttingOnMList() : QVector<int>();
    const QVector<int> offList = zelcnc ? zelcnc->cuttingOffCodes() : QVector<int>();
    const bool cuts = runCuts();
    const int playMode = zelcnc ? zelcnc->playerMode() : 0;
    if (!cuts) {
        // Codes that are not about cutting still pass, so other commands are sent in a run without
        // cuts.
        if (inList(onList, k) || k == 2015 || k == 2051 || inList(offList, k) || k == 7 || k == 8)
            return;
    } else if ((k == 7 || k == 8) && playMode != 0 && playMode != 4) {
        return;
    }
    const bool laserMCode = k == 2003 || k == 2005 || k == 2071 || k == 2074;
    // Without a die board the laser command precedes the M code's own node. With one,
    // dieBoardSequence follows it instead.
    if (zelcnc && zelcnc->laserCutting() && zelcnc->laserDieBoard() == 0 && laserMCode)
        sendLaserCommand(record, nodeNumber);

    const double preOff = zelcnc ? zelcnc->thcTimePreOff() : 0.0;
    const auto sendPreOff = [&]() {
        // A copy keeps the header already filled in. The value is set again because the cut-off
        // branch may have put param2 into the node.
        cmdNodeTech_t m14 = node;
        m14.header.nodeFlags = quint32(iround(record->techValue));
        m14.techCode = 2014;
        m14.setText("M14");
        sendLine(&m14, int(sizeof m14));
    };
    const auto dieBoardSequence = [&](const char *line) {
        qDebug() << line;
        // nodeNumber is the caller's counter, so the laser commands get a new number and the
        // caller continues from it.
        ++nodeNumber;
        sendLaserMCommand(record, nodeNumber);
        sendLaserCommand(record, nodeNumber);
    };
    const int type = zelcnc ? zelcnc->machineType() : 0;
    // This branch returns at its end, so a cut-off code never reaches the switch and is not sent
    // twice.
    if ((type == 2 || type == 3 || type == 4) && inList(offList, k)) {
        // Codes above 2000 are named as M codes, others with a C: 2005 gives "M05" and 8 gives
        // "C08".
        node.setText(k > 2000 ? mName(k) : QString::asprintf("C%02d", k).toLatin1());
        if (record->param2 != 0) {
            qDebug() << "ADD==PARAMETER==TO==CUTTING";
            node.header.nodeFlags = quint32(qint32(record->param2));
        }
        sendLine(&node, int(sizeof node));
        // M14 follows only when this is not node 0 and the pre-off time is above 0.1.
        if (nodeNumber > 0 && preOff > 0.1)
            sendPreOff();
        if (dieBoardLaser() && (k == 2071 || k == 2003))
            dieBoardSequence("4CORE::M74 (4)");
        return;
    }

    QByteArray name;
    bool mCode = false;
    switch (k) {
    case 7:
        name = "C07";
        break;
    case 8:
        // Sent here rather than after the switch because the M14 node, when needed, must come
        // second.
        node.setText("C08");
        sendLine(&node, int(sizeof node));
        if (preOff > 0.1)
            sendPreOff();
        return;
    case 9:
        name = "M45";
        break;
    case 10:
        name = "M46";
        break;
    case 40:
    case 41:
    case 42:
        // These codes send no node and, unlike unknown ones, raise no warning.
        return;
    case 71:
        name = "G04";
        break;
    case 84:
        name = "IHC";
        break;
    case 97:
        name = "SPN";
        if (zelcnc)
            node.header.nodeFlags = quint32(spindleValue(record, record->techValue));
        break;
    case 131:
    case 132:
    case 133:
    case 134:
    case 135:
    case 136:
    case 137:
    case 138:
    case 139:
        if (dieBoardLaser()) {
            qDebug() << "NEWLY==ADDED==G131//DieBoard";
            // The record itself is changed, so sendLaserCommand below sees 131 too, whichever of
            // the nine codes came in.
            record->techCode = 131;
            sendLaserMCommand(record, nodeNumber);
        }
        sendLaserCommand(record, nodeNumber);
        return;
    case 2000:
        name = "M00";
        break;
    case 2001:
        name = "M01";
        if (zelcnc)
            node.header.nodeFlags = quint32(zelcnc->getIVariable(7150));
        break;
    case 2002:
        name = "M02";
        break;
    case 2003: {
        name = "M03";
        double s = record->techValue;
        // In constant surface speed mode on machine type 1 the value is a cutting speed, and the
        // turning speed follows from X. With 100 and x at 50 after any doubling, 100 * 1000 / (pi
        // * 50) is about 637. As x shrinks the result grows, so spindleLimit caps it.
        if (zelcnc && zelcnc->machineType() == 1 && record->state.cssMode) {
            double x = std::fabs(record->start.get(0));
            if (zelcnc->latheXDiameter())
                x *= 2.0;
            if (x > 0.0)
                s = std::min(record->state.spindleLimit, record->techValue * 1000.0 / (M_PI * x));
        }
        if (zelcnc)
            node.header.nodeFlags = quint32(spindleValue(record, s));
        qDebug() << "M03/Spindle" << s << node.header.nodeFlags;
        mCode = true;
        break;
    }
    case 2004:
        name = "M04";
        if (zelcnc)
            node.header.nodeFlags =
                quint32(zelcnc->convertSpindleSpeed(record->techValue, record->state.m41State));
        mCode = true;
        break;
    case 2030:
        name = "M30";
        break;
    default:
        if ((k >= 2005 && k <= 2009) || k == 2019 || k == 2020 || k == 2021 || k == 2023 ||
            k == 2024 || (k >= 2031 && k <= 2097) || inList(onList, k) || inList(offList, k)) {
            name = mName(k);
            mCode = true;
        } else if (k >= 2101 && k <= 3999) {
            // Three-digit M codes need no padding: 2101 becomes "M101".
            name = QString::asprintf("M%d", k - 2000).toLatin1();
        } else {
            qWarning() << "prepare_4core():: Unknown tech code=" << k
                       << " in line:" << record->srcLine << "(Unsupported)";
            // An unknown code is skipped with a warning and the program goes on.
            return;
        }
        break;
    }
    if (k == 2088 || k == 2089)
        relativeRapidCount = -1000000;
    node.setText(name);
    sendLine(&node, int(sizeof node));
    if (mCode && dieBoardLaser() && laserMCode)
        dieBoardSequence("4CORE::M74 (4)");
}
