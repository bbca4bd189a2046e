#include <tube/cad3d.h>

#include <cam/plasmajob.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubeworkzero.h>
#include <tube/view3d.h>
#include <tube/widget3d.h>

#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace
{

const QString LineEnd = QStringLiteral("\r\n");

// The pieces of a ';'-separated header or footer setting, one line each.
void appendUserLines(QStringList &lines, const QString &setting)
{
    const QStringList pieces = setting.simplified().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        lines << piece + LineEnd;
}

// A header line "G10L80 P<n> Q<value> (<label>)".
QString controllerLine(int variable, const QString &value, const char *label)
{
    return QStringLiteral("G10L80 P%1 Q%2 (%3)").arg(variable).arg(value, QLatin1String(label)) +
           LineEnd;
}

// A job refused before anything is set or written: logged and told to the operator.
void refuseJob(const QString &why)
{
    qCWarning(lcTube).noquote() << "CAD3D::generateTubePlasma: no job generated:" << why;
    kmessage(QStringLiteral("No tube job generated: %1").arg(why), 1);
}

// The tube values the settings application reads back when the profile loads: the settings'
// orientation and chuck side, and the tube type the core object holds at this moment.
void writeTubeItem(ZelCNC *cnc)
{
    if (!cnc)
        return;
    KXmlItem *item = cnc->addItem(QStringLiteral("cnc-cad3d-cad-settings2"), 0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("tube-pipe-orientation"),
                       cad3d_settings.tube_pipe_orientation);
    item->setAttribute(QStringLiteral("tube-chuck-position"), cad3d_settings.tube_chuck_position);
    item->setAttribute(QStringLiteral("tube-type"), int(cnc->tubeTypeCode));
}

void setCoreTubeValues(ZelCNC *cnc, const KPart3d &part)
{
    if (!cnc)
        return;
    cnc->tubeRotationAxis = cad3d_settings.tube_pipe_orientation;
    cnc->tubeChuckPosition = cad3d_settings.tube_chuck_position;
    cnc->tubeTypeCode = part.tubeType + 100;
}

// The values both the model update and the job take.
void commonPrintValues(CAD3D::PrintValues &v, const KPart3d &part, const cad3d_settings_t &s)
{
    v.profile_type = part.tubeType;
    v.process = 0;
    v.cut_speed = s.cutspeed;
    v.corner_speed = s.corner_speed;
    v.lift_height = s.lift_height;
    v.size_a = part.effectiveWidth();
    v.size_b = part.effectiveHeight();
    v.corner_speed_2 = s.corner_speed;
    v.creep_ratio = s.extra_cut_creep_speed / 100.0;
    v.diameter = part.effectiveDiameter();
    v.cut_height = s.cutheight;
    v.corner_radius = part.effectiveCornerRadius();
    v.cut_height_2 = s.cutheight;
    v.lead_size = s.lead_size;
    v.half_lead_size = s.lead_size * 0.5;
    v.thickness = part.effectiveThickness();
}

// A nested copy's debug line with the chuck on side 2.
void logCopy(int copy, double offset, const KPart3d &part)
{
    qCDebug(lcTube) << copy << "LEFT==Xoffset:" << offset << "PART:: min==max" << part.minX
                    << part.maxX;
}

// The job's sizes: a round tube's diameter stands for its size and for both its sides.
double jobTubeSize(const CAD3D::PrintValues &v)
{
    return v.profile_type == 0 ? v.diameter : v.outer_size;
}

double jobSideA(const CAD3D::PrintValues &v)
{
    return v.profile_type == 0 ? v.diameter : v.size_a;
}

double jobSideB(const CAD3D::PrintValues &v)
{
    return v.profile_type == 0 ? v.diameter : v.size_b;
}

} // namespace

void CAD3D::configPrintValues(PrintValues &v, const KPart3d &part, const cad3d_settings_t &s)
{
    commonPrintValues(v, part, s);
    v.extra_cut = s.extra_cut;
    v.probing_offset = s.probing_offset;
    v.web_angle = s.h_web_angle;
    v.web_ramp_up = s.h_web_ramp_up;
}

void CAD3D::jobPrintValues(PrintValues &v, const KPart3d &part, const cad3d_settings_t &s)
{
    commonPrintValues(v, part, s);
    // The section's outer size: the lift above the tube's axis and the controller's diagonal.
    // The oval tube and the T beam take their diagonal too: the size of an earlier job left in
    // place would lift the torch by another tube's size.
    if (part.tubeType == 0)
        v.outer_size = v.diameter;
    else if (part.tubeType >= 1 && part.tubeType <= 7)
        v.outer_size = std::sqrt(sqr(v.size_a) + sqr(v.size_b));
    else
        qCDebug(lcTube) << "ERROR::Unknown_Tube_Type, Cannot set AB size::" << part.tubeType;
    v.pierce_height = s.pierce_height;
    v.pierce_time = s.pierce_time;
    v.half_web = part.effectiveHalfWebThickness();
    v.flange = part.effectiveFlangeThickness();
    v.k1_distance = part.effectiveFilletRadius();
}

void CAD3D::copyPrintData(KPart3d *part)
{
    copyPrintData(part, print);
}

void CAD3D::copyPrintData(KPart3d *part, const PrintValues &v)
{
    part3d_print_data_t &d = part->printData;
    d.tubeType = v.profile_type;
    d.process = v.process;
    d.cutSpeed = v.cut_speed;
    d.cornerSpeed = v.corner_speed;
    d.liftHeight = v.lift_height;
    d.sizeA = v.size_a;
    d.sizeB = v.size_b;
    d.diagonal = v.outer_size;
    d.pierceHeight = v.pierce_height;
    d.pierceTime = v.pierce_time;
    d.cornerSpeed = v.corner_speed_2;
    d.extraCut = v.extra_cut;
    d.probingOffset = v.probing_offset;
    d.creepFactor = v.creep_ratio;
    d.webAngle = v.web_angle;
    d.webRampUp = v.web_ramp_up;
    d.halfWebThickness = v.half_web;
    d.flangeThickness = v.flange;
    d.filletRadius = v.k1_distance;
    d.diameter = v.diameter;
    d.cutHeight = v.cut_height;
    d.cornerRadius = v.corner_radius;
    d.cutHeight2 = v.cut_height_2;
    d.leadSize = v.lead_size;
    d.halfLeadSize = v.half_lead_size;
    d.thickness = v.thickness;
}

void CAD3D::copyPrintData(KPart3d *part, const cad3d_settings_t &s)
{
    PrintValues v;
    configPrintValues(v, *part, s);
    jobPrintValues(v, *part, s);
    copyPrintData(part, v);
}

void CAD3D::generateConfig()
{
    ZelCNC *cnc = zelCore();
    writeTubeItem(cnc);
    KPart3d *part = widget3d ? widget3d->getTubePart() : nullptr;
    if (!part)
        return;
    const cad3d_settings_t &s = cad3d_settings;
    setCoreTubeValues(cnc, *part);
    configPrintValues(print, *part, s);

    double tubeSize = 0.0;
    if (part->tubeType == 0)
        tubeSize = print.diameter;
    else if (part->tubeType == 1)
        tubeSize = std::max(print.size_a, print.size_b);
    if (zelcnc) {
        zelcnc->setGVariable(7449, part->tubeType + 100);
        zelcnc->setGVariable(7450, tubeSize);
        zelcnc->setGVariable(7453, 0);
        zelcnc->setVariable(8080, 1000.0 * tubeSize);
        zelcnc->setVariable(8086, 1000.0 * print.cut_height);
    }

    Kontour3d *left = part->leftEnd();
    Kontour3d *right = part->rightEnd();
    left->updateXtrema();
    right->updateXtrema();
    const double start = std::min(left->minX, right->minX);
    const double end = std::max(left->maxX, right->maxX);
    if (s.tube_chuck_position == 1)
        part->printData.xOffset = start;
    else if (s.tube_chuck_position == 2)
        part->printData.xOffset = end;
    part->setBevel();

    if (View3d && (s.tube_pipe_orientation == 1 || s.tube_pipe_orientation == 2)) {
        View3d->tubeOffset = ZelXPoint();
        if (s.tube_chuck_position == 2) {
            if (s.tube_pipe_orientation == 1)
                View3d->tubeOffset.x = -end;
            else
                View3d->tubeOffset.y = -end;
        }
    }
}

QStringList CAD3D::jobHeader(const PrintValues &v, const QString &path, bool inch,
                             const QString &user)
{
    const double tubeSize = jobTubeSize(v);
    QStringList lines;
    lines << QStringLiteral("(") + path + QStringLiteral(")") + LineEnd
          << QStringLiteral("G90 G91.1 G40 G17") + LineEnd
          << (inch ? QStringLiteral("G20") : QStringLiteral("G21")) + LineEnd
          << controllerLine(7449, QString::number(v.profile_type + 100), "Set Tube Type")
          << controllerLine(7450, QString::number(tubeSize, 'f', 3), "Set Tube Diameter")
          << QStringLiteral("G10L80 P7453 Q0 (Y-Tube Disable)") + LineEnd
          << controllerLine(8080, QString::number(iround(1000.0 * tubeSize)), "Diameter")
          << controllerLine(8081, QString::number(iround(1000.0 * jobSideA(v))),
                            "Profile SizeA")
          << controllerLine(8082, QString::number(iround(1000.0 * jobSideB(v))),
                            "Profile SizeB")
          << controllerLine(8083, QString::number(iround(1000.0 * v.outer_size)),
                            "Profile Diagonal AB")
          << controllerLine(8086, QString::number(iround(1000.0 * v.cut_height)),
                            "Set PLC Cut Height")
          << controllerLine(8087, QString::number(iround(1000.0 * v.pierce_height)),
                            "Set PLC Pierce Height");
    QString lift =
        printCoordinateS(QStringLiteral("(Lift)G90 G0 Z"), v.outer_size / 2.0 + v.lift_height);
    // The job writer refuses any other orientation before it comes here.
    lift +=
        cad3d_settings.tube_pipe_orientation == 2 ? QStringLiteral(" A0") : QStringLiteral(" B0");
    lines << lift + LineEnd << QStringLiteral("M212 (  )") + LineEnd;
    // Every contour sets Z on the tube's surface with G92, which moves the active system's Z
    // offset; the job keeps the operator's zero here, puts it back after each such contour
    // and in the footer.
    lines << TubeWorkZero::keepLine();
    appendUserLines(lines, user);
    return lines;
}

QStringList CAD3D::jobFooter(const QString &user)
{
    QStringList lines;
    // The next job starts from the operator's Z zero, not from the last contour's surface.
    lines << TubeWorkZero::restoreLine();
    appendUserLines(lines, user);
    lines << QStringLiteral("M30(End Program)") + LineEnd;
    return lines;
}

void CAD3D::loadCAD3DProject()
{
    jsonSaveSettings();
    generateTubePlasma();
}

QString CAD3D::generateTubePlasma()
{
    ZelCNC *cnc = zelCore();
    if (!widget3d || !cnc)
        return QString();
    const cad3d_settings_t &s = cad3d_settings;
    nesting = widget3d->nestingMode;
    const bool nested = nesting && !NestingList.isEmpty();
    KPart3d *part = nested ? NestingList.first().part : widget3d->getTubePart();
    if (!part)
        return QString();
    if (tube_build) {
        refuseJob(QStringLiteral("the tube is still being built."));
        return QString();
    }
    // A model that failed to read or build is no tube: there is nothing to cut, and the
    // contours of an earlier tube must not be cut in its place.
    const QString noTube = widget3d->tubeModel().noTubeReason();
    if (!nested && !noTube.isEmpty()) {
        refuseJob(noTube + QLatin1Char('.'));
        return QString();
    }
    const int along = s.tube_pipe_orientation;
    if (along != 1 && along != 2) {
        refuseJob(QStringLiteral("the tube orientation %1 is neither 1 (along X) nor 2 (along Y).")
                      .arg(along));
        return QString();
    }
    if (along == 2 && part->tubeType != 0) {
        refuseJob(QStringLiteral("only a round tube can be cut lying along Y (orientation 2)."));
        return QString();
    }
    // The rapids between cuts run at the lift above the tube's surface: without one the torch
    // would travel over the tube touching it.
    if (!(s.lift_height > 0.0)) {
        refuseJob(QStringLiteral("the lift height is %1, so every rapid would run at the tube's "
                                 "surface; set a lift height above 0 in the tube CAD settings.")
                      .arg(s.lift_height));
        return QString();
    }
    // What would write no part program is refused before anything is set or sent.
    if (part->tubeType <= 1 &&
        (part->leftEnd()->segments.isEmpty() || part->rightEnd()->segments.isEmpty())) {
        qCWarning(lcTube) << "Part==Left or Part==Right is Empty, no job generated";
        return QString();
    }
    const int chuck = s.tube_chuck_position;
    if (nested && (chuck == 1 || chuck == 2)) {
        bool placed = false;
        for (const cad3d_nesting_item_t &entry : qAsConst(NestingList))
            placed = placed || (entry.part && !entry.offsets.isEmpty());
        if (!placed) {
            qCWarning(lcTube) << "The nesting places no copy, no job generated";
            return QString();
        }
    } else if (nested) {
        qCWarning(lcTube) << "The chuck position" << chuck
                          << "places no nested copy, no job generated";
        return QString();
    }

    setCoreTubeValues(cnc, *part);
    writeTubeItem(cnc);
    jobPrintValues(print, *part, s);

    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const QString path = PlasmaJob::folderPath(cnc->xml_cfg.lib_folder, cnc->jobFolders()) +
                         QStringLiteral("Tube-") + now.toString(QStringLiteral("yyyy-MMdd-hhmm")) +
                         QStringLiteral(".nc");

    job_lines = jobHeader(print, path, cnc->inchDisplay() != 0, cnc->dxf_header);
    const double tubeSize = jobTubeSize(print);
    cnc->setGVariable(7449, print.profile_type + 100);
    cnc->setGVariable(7450, tubeSize);
    cnc->setGVariable(7453, 0);
    cnc->setVariable(8080, 1000.0 * tubeSize);
    cnc->setVariable(8081, 1000.0 * jobSideA(print));
    cnc->setVariable(8082, 1000.0 * jobSideB(print));
    cnc->setVariable(8083, 1000.0 * print.outer_size);
    cnc->setVariable(8086, 1000.0 * print.cut_height);
    cnc->setVariable(8087, 1000.0 * print.pierce_height);

    if (View3d)
        View3d->setTubeOffset();

    // The running rotation and tilt, carried from one part program to the next.
    double stateA = 0.0;
    double stateB = 0.0;
    if (nested && chuck == 1) {
        for (cad3d_nesting_item_t &entry : NestingList) {
            if (!entry.part)
                continue;
            copyPrintData(entry.part);
            for (double offset : qAsConst(entry.offsets))
                entry.part->generateGCode(job_lines, stateA, stateB, offset - entry.part->minX);
        }
    } else if (nested) {
        int copy = 0;
        for (int i = NestingList.size() - 1; i >= 0; --i) {
            KPart3d *copied = NestingList.at(i).part;
            if (!copied)
                continue;
            copyPrintData(copied);
            const QVector<double> &offsets = NestingList.at(i).offsets;
            for (int k = offsets.size() - 1; k >= 0; --k) {
                const double offset = offsets.at(k) - copied->maxX;
                logCopy(++copy, offset, *copied);
                copied->generateGCode(job_lines, stateA, stateB, offset);
            }
        }
    } else {
        copyPrintData(part);
        part->updateXtrema();
        part->generateGCode(job_lines, stateA, stateB, chuck == 1 ? 0.0 : -part->maxX);
    }
    job_lines << jobFooter(cnc->dxf_footer);

    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (const QString &line : qAsConst(job_lines))
        written = written && file.write(line.toLatin1()) >= 0;
    written = written && file.commit();
    job_lines.clear();
    if (!written) {
        qCWarning(lcTube).noquote() << "Error open for write file:" << path;
        kmessage(QStringLiteral("The tube job \"%1\" could not be written; the job loaded before "
                                "stays.")
                     .arg(path),
                 1);
        return QString();
    }
    // The part and the 3D view go with the screen: the values below are the screen's own.
    hide();

    cnc->sendExtVariable(10070, cnc->getIVariable(10070));
    const double a = jobSideA(print) / 2.0;
    const double b = jobSideB(print) / 2.0;
    cnc->setGVariable(10071, 1000.0 * a);
    cnc->sendExtVariable(10071, iround(1000.0 * a));
    cnc->setGVariable(10072, 1000.0 * b);
    cnc->sendExtVariable(10072, iround(1000.0 * b));
    cnc->loadFileNow(path);
    return path;
}
