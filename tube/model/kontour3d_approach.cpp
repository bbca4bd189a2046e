/*
 * Builds the G-code text that brings the torch from a rapid move at lift height onto a beam face
 * and starts the cut there, appended to the caller's list. Heights, times and offsets come from
 * printData, which has to be set first: without it the approach methods log and write nothing. The
 * edgeProbed flag ties the steps together: the move-in clears it, the edge probe sets it and the
 * cutting-on reads it, so they must run in that order. The extra-cut method runs that chain for a
 * beam end and hands back where the contour's cut starts.
 */
#include <tube/model/kontour3d.h>
#include <tube/model/tubemodelshared.h>

#include <cam/camcore.h>
#include <cam/ksequencepart.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/tubesettings.h>
#include <core/zelcncbase.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace
{



} // namespace

// The value travels as a whole number of thousandths, so 3.2 for variable 8086 is written "P8086
// Q3200".
QString tubeControllerLine(int variable, double value, const char *label)
{
    return QStringLiteral("G10L80 P%1 Q%2 (%3)\r\n")
        .arg(variable)
        .arg(iround(value * 1000.0))
        .arg(QLatin1String(label));
}

// Where the general notation takes an exponent ("1e+03") the plain decimals are written: the
// program parser reads no exponent in a G-code word.
QString tubeHeightWord(double value)
{
    QString text = QString::number(value, 'g', 3);
    // Zero, infinity and NaN leave here too, so the logarithm below gets a finite, non-zero
    // number.
    if (!text.contains(QLatin1Char('e')) || !std::isfinite(value))
        return text;
    const double rounded = text.toDouble();
    // The decimals follow from the power of ten of the rounded value, keeping three significant
    // digits: 1234 becomes 1230, exponent 3, no decimals; 0.0000123 has exponent -5 and gets 7
    // decimals.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    text = QString::number(rounded, 'f', exponent < 2 ? 2 - exponent : 0);
    truncateValue(text);
    return text;
}

void Kontour3d::printCuttingOn(QStringList &list, int process)
{
    // The P word appears only for process 0 after a probe; the other cases go to the free
    // function, whose leading :: is needed because the plain name would find this member.
    if (process == 0 && camCore().machineType() != 4 && edgeProbed != 0)
        list.append(QStringLiteral("M71 P%1").arg(edgeProbed) + LineEnd);
    else
        ::printCuttingOn(&list, process != 0);
}

void Kontour3d::printCuttingOff(QStringList &list, int process)
{
    ::printCuttingOff(&list, process != 0);
}

void Kontour3d::printCuttingOnProcess1(QStringList &list)
{
    ::printCuttingOnProcess1(&list);
}

void Kontour3d::printMoveIn(QStringList &list, double x, double y, double z, double a, double,
                            int type)
{
    const part3d_print_data_t *d = printData;
    if (!d) {
        qCDebug(lcTube) << "printMoveIn()::NO PRINT DATA";
        return;
    }
    // Cleared for the new approach, so that a probe of an earlier one can't add its P word to the
    // next cutting-on.
    edgeProbed = 0;
    // Half the diagonal is the reach of a corner from the centre, so the lift is kept while the
    // section turns: lift 20 and diagonal 100 give 70.
    const double e = d->liftHeight + d->diagonal / 2.0;
    const int orientation = cad3d_settings.tube_pipe_orientation;
    if (orientation == 1) {
        list.append(printCoordinateS(QStringLiteral("(ACH-BEAM==MOVE)G90 G0 X"), x) +
                    printCoordinateS(QStringLiteral("Y"), y) +
                    printCoordinateS(QStringLiteral("Z"), e) +
                    printCoordinateS(QStringLiteral("A"), inDegrees(a)) + QStringLiteral("B0") +
                    LineEnd);
    } else if (orientation == 2) {
        // With orientation 2 the tube lies along the machine's Y: the X and Y words trade places,
        // and the rotation goes out as B instead of A.
        list.append(printCoordinateS(QStringLiteral("(ACH-BEAM==MOVE)G90 G0 Y"), x) +
                    printCoordinateS(QStringLiteral("X"), y) +
                    printCoordinateS(QStringLiteral("Z"), e) + QStringLiteral("A0") +
                    printCoordinateS(QStringLiteral("B"), inDegrees(a)) + LineEnd);
    } else {
        list.append(LineEnd);
    }
    // z is a height on the torch path, so the cut height is taken off to give the material's
    // surface.
    list.append(tubeControllerLine(8085, z - d->cutHeight, "Z TOP MATERIAL"));
    list.append(tubeControllerLine(8086, d->cutHeight, "CUT HEIGHT"));
    list.append(tubeControllerLine(8087, d->pierceHeight, "PIERCE HEIGHT"));
    int edge = 0;
    if (type >= 1 && type <= 3) {
        list.append(tubeControllerLine(8088, d->pierceTime, "PIERCE TIME"));
        edge = type == 1 || (type == 2 && d->tubeType != 6) ? 1 : 0;
    } else {
        qCDebug(lcTube) << "::printLeadDirect()::UNLNOWN CUT TYPE::" << type;
    }
    list.append(QStringLiteral("G10L80 P8089 Q%1 (EDGE)").arg(edge) + LineEnd);
}

void Kontour3d::printLeadDirect(QStringList &list, double z0, double x, double y, double z,
                                double a, double b, int)
{
    const part3d_print_data_t *d = printData;
    if (!d) {
        qCDebug(lcTube) << "printLeadDirect()::NO PRINT DATA";
        return;
    }
    printCuttingOn(list, d->process);
    // One string serves both lines below, so the height declared by G92 and the height moved to
    // agree after rounding.
    const QString height = tubeHeightWord(z0);
    list.append(QStringLiteral("(ACH==SETZ)G92 Z %1").arg(height) + LineEnd);
    list.append(QStringLiteral("(ACH==MV Z)G90 G0 Z %1").arg(height) + LineEnd);
    const int orientation = cad3d_settings.tube_pipe_orientation;
    if (orientation == 1) {
        list.append(printCoordinateS(QStringLiteral("(in)G90 G1 X"), x) +
                    printCoordinateS(QStringLiteral("Y"), y) +
                    printCoordinateS(QStringLiteral("Z"), z) +
                    printCoordinateS(QStringLiteral("A"), inDegrees(a)) +
                    printCoordinateS(QStringLiteral("B"), inDegrees(b)) + LineEnd);
    } else if (orientation == 2) {
        list.append(printCoordinateS(QStringLiteral("(in)G90 G1 Y"), x) +
                    printCoordinateS(QStringLiteral("X"), y) +
                    printCoordinateS(QStringLiteral("Z"), z) +
                    printCoordinateS(QStringLiteral("A"), inDegrees(b)) +
                    printCoordinateS(QStringLiteral("B"), inDegrees(a)) + LineEnd);
    } else {
        list.append(LineEnd);
    }
}

void Kontour3d::printEdgeProbe(QStringList &list, double x, double y)
{
    // Other surfaces return before the flag is set, so their cutting-on stays without the P word.
    if (surface < 2 || surface > 4)
        return;
    const part3d_print_data_t *d = printData;
    if (!d) {
        qCDebug(lcTube) << "printEdgeProbe()::NO PRINT DATA";
        return;
    }
    edgeProbed = 1;
    const double p = d->probingOffset;
    // The offset points toward the face's middle at y = 0: with offset 10, y = 50 probes at 40 and
    // y = -50 at -40.
    const double inside = y > 0.0 ? y - p : y + p;
    const double tilt =
        cad3d_settings.AxisB != 0 && !segments.isEmpty() ? segments.first().start.b : 0.0;
    list.append(printCoordinateS(QStringLiteral("G0 X"), x) +
                printCoordinateS(QStringLiteral(" Y"), inside) + QStringLiteral(" B0") + LineEnd);
    list.append(QStringLiteral("M171") + LineEnd);
    list.append(printCoordinateS(QStringLiteral("G0 X"), x) +
                printCoordinateS(QStringLiteral(" Y"), y) +
                printCoordinateS(QStringLiteral(" B"), inDegrees(tilt)) + LineEnd);
}

void Kontour3d::printACHExtraCut(QStringList &list, double x, double y, double z, double a,
                                 double &b, double &outX, double &outY)
{
    const part3d_print_data_t *d = printData;
    if (!d) {
        qCDebug(lcTube) << "printACHExtraCut()::NO PRINT DATA";
        return;
    }
    // b is a reference, so the caller goes on with this tilt; without a tilting torch it keeps the
    // value passed in.
    if (cad3d_settings.AxisB != 0 && !segments.isEmpty())
        b = segments.first().start.b;
    // Outward from the middle: with an extra cut of 5, y = 50 starts at 55 and y = -50 at -55.
    const double y1 = y < 0.0 ? y - d->extraCut : y + d->extraCut;
    const int type = surface == 2 || surface == 3 ? 1 : 2;
    printMoveIn(list, x, y1, z, a, b, type);
    // The probe steps inward from y1, not from y: 55 with a probing offset of 10 probes at 45.
    printEdgeProbe(list, x, y1);
    printLeadDirect(list, z, x, y1, z, a, b, type);
    outX = x;
    outY = y1;
    // An extra cut of 0.001 or less gets no creep move, and the contour starts at y1, where the
    // lead-in ended.
    if (d->extraCut > 0.001) {
        outY = y;
        const int orientation = cad3d_settings.tube_pipe_orientation;
        QString line;
        if (orientation == 1) {
            line = printCoordinateS(QStringLiteral("(EXTRA-IN)G1 X"), x) +
                   printCoordinateS(QStringLiteral(" Y"), y) +
                   printCoordinateS(QStringLiteral(" Z"), z) +
                   printCoordinateS(QStringLiteral(" A"), inDegrees(a)) +
                   printCoordinateS(QStringLiteral(" B"), inDegrees(b));
        } else if (orientation == 2) {
            line = printCoordinateS(QStringLiteral("(EXTRA-IN)G1 Y"), x) +
                   printCoordinateS(QStringLiteral(" X"), y) +
                   printCoordinateS(QStringLiteral(" Z"), z) +
                   printCoordinateS(QStringLiteral(" A"), inDegrees(b)) +
                   printCoordinateS(QStringLiteral(" B"), inDegrees(a));
        }
        list.append(line + printFeed(d->cutSpeed * d->creepFactor) + LineEnd);
    }
}
