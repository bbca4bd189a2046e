#pragma once

// The tube job as the tube CAD screen writes it, for the tests: the part's print record filled
// from the tube settings and the part's sizes, the job's header, the part program of each
// placement written by the part itself with the running rotation and tilt carried along, and
// the footer. Every entry is one or more whole lines ending with CR LF; the job text is their
// concatenation.

#include <core/textformat.h>
#include <core/tubesettings.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/part3d_print_data_t.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

// The screen's job values into the part's print record; the offsets and the ramp stay.
inline void tubeCopyPrintData(KPart3d &part)
{
    part3d_print_data_t &d = part.printData;
    const cad3d_settings_t &s = cad3d_settings;
    d.tubeType = part.tubeType;
    d.process = 0;
    d.cutSpeed = s.cutspeed;
    d.cornerSpeed = s.corner_speed;
    d.liftHeight = s.lift_height;
    d.sizeA = part.effectiveWidth();
    d.sizeB = part.effectiveHeight();
    d.diameter = part.effectiveDiameter();
    d.diagonal = part.tubeType == 0 ? d.diameter : std::sqrt(d.sizeA * d.sizeA + d.sizeB * d.sizeB);
    d.halfLeadSize = s.lead_size / 2.0;
    d.leadSize = s.lead_size;
    d.cutHeight = s.cutheight;
    d.cutHeight2 = s.cutheight;
    d.cornerRadius = part.effectiveCornerRadius();
    d.thickness = part.effectiveThickness();
    d.halfWebThickness = part.effectiveHalfWebThickness();
    d.flangeThickness = part.effectiveFlangeThickness();
    d.filletRadius = part.effectiveFilletRadius();
    d.pierceHeight = s.pierce_height;
    d.pierceTime = s.pierce_time;
    d.extraCut = s.extra_cut;
    d.probingOffset = s.probing_offset;
    d.creepFactor = s.extra_cut_creep_speed / 100.0;
    d.webAngle = s.h_web_angle;
    d.webRampUp = s.h_web_ramp_up;
}

// The job's header for the part whose record is filled: name, modes, the tube's controller
// variables, the lift and the user's lines.
inline QStringList tubeJobHeader(const KPart3d &part, const QString &name, bool inch,
                                 const QStringList &user = QStringList())
{
    const part3d_print_data_t &d = part.printData;
    const QString end = QStringLiteral("\r\n");
    QStringList lines;
    lines << QStringLiteral("(") + name + QStringLiteral(")") + end
          << QStringLiteral("G90 G91.1 G40 G17") + end
          << (inch ? QStringLiteral("G20") : QStringLiteral("G21")) + end
          << QStringLiteral("G10L80 P7449 Q%1 (Set Tube Type)").arg(part.tubeType + 100) + end
          << tubeControllerLine(7450, d.diameter, "Set Tube Diameter")
          << QStringLiteral("G10L80 P7453 Q0 (Y-Tube Disable)") + end
          << tubeControllerLine(8080, d.diameter, "Diameter")
          << tubeControllerLine(8081, d.sizeA, "Profile SizeA")
          << tubeControllerLine(8082, d.sizeB, "Profile SizeB")
          << tubeControllerLine(8083, d.diagonal, "Profile Diagonal AB")
          << tubeControllerLine(8086, d.cutHeight, "Set PLC Cut Height")
          << tubeControllerLine(8087, d.pierceHeight, "Set PLC Pierce Height");
    QString lift = printCoordinateS(QStringLiteral("(Lift)G90 G0 Z"), d.diameter / 2.0 + d.liftHeight);
    if (cad3d_settings.tube_pipe_orientation == 1)
        lift += QStringLiteral(" B0");
    else if (cad3d_settings.tube_pipe_orientation == 2)
        lift += QStringLiteral(" A0");
    lines << lift + end << QStringLiteral("M212 (  )") + end;
    for (const QString &line : user)
        lines << line + end;
    return lines;
}

inline QStringList tubeJobFooter(const QStringList &user = QStringList())
{
    QStringList lines;
    for (const QString &line : user)
        lines << line + QStringLiteral("\r\n");
    lines << QStringLiteral("M30(End Program)\r\n");
    return lines;
}

// The whole job of `part` at the placements `xs` along the stock (a single part: 0 for chuck 1,
// -maxX for chuck 2), the running rotation and tilt starting at 0.
inline QString tubeJobText(KPart3d &part, const QVector<double> &xs = {})
{
    tubeCopyPrintData(part);
    QStringList lines = tubeJobHeader(part, QStringLiteral("Tube-test"), false);
    double a = 0.0;
    double b = 0.0;
    QVector<double> places = xs;
    if (places.isEmpty())
        places << (cad3d_settings.tube_chuck_position == 2 ? -part.maxX : 0.0);
    for (double x : qAsConst(places)) {
        tubeCopyPrintData(part);
        part.generateGCode(lines, a, b, x);
    }
    lines << tubeJobFooter();
    return lines.join(QString());
}

// A job text split into its lines, without their CR LF.
inline QStringList tubeJobLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
