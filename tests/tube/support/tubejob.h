#pragma once

// The tube job as the tube CAD screen writes it, for the tests: the part's print record filled
// from the tube settings and the part's sizes, the job's header, the part program of each
// placement written by the part itself with the running rotation and tilt carried along, and
// the footer. Every entry is one or more whole lines ending with CR LF; the job text is their
// concatenation.

#include <core/textformat.h>
#include <core/tubesettings.h>
#include <tube/cad3d.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/part3d_print_data_t.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

// The print values a job of the tube settings gives `part`: those of the model update and
// those of the job.
inline CAD3D::PrintValues tubePrintValues(const KPart3d &part)
{
    CAD3D::PrintValues values;
    CAD3D::configPrintValues(values, part, cad3d_settings);
    CAD3D::jobPrintValues(values, part, cad3d_settings);
    return values;
}

// Those values into the part's print record; the offsets and the ramp stay.
inline void tubeCopyPrintData(KPart3d &part)
{
    CAD3D::copyPrintData(&part, tubePrintValues(part));
}

// The job's header for the part: name, modes, the tube's controller variables, the lift and
// the user's lines.
inline QStringList tubeJobHeader(const KPart3d &part, const QString &name, bool inch,
                                 const QString &user = QString())
{
    return CAD3D::jobHeader(tubePrintValues(part), name, inch, user);
}

inline QStringList tubeJobFooter(const QString &user = QString())
{
    return CAD3D::jobFooter(user);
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
