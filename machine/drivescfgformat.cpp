/*
 * Translates between the profile's axis and motor texts and the numbers the program works with, in
 * both directions for motor texts. The name lists are the code tables: a position in a list is the
 * code, so reordering one changes what stored settings mean. Unknown texts fall back to code 0
 * instead of reporting an error. Pulses per unit come from the first source found, and a missing
 * source is the one case reported to the caller.
 */
#include <machine/drivescfgformat.h>

#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>

#include <QDebug>
#include <cmath>

namespace
{

// 1 / divisor scaled by `pulses`, or 1 (with a debug line) when the divisor is 0 or the
// quotient not finite.
double drivesPulsesQuotient(int row, double pulses, double divisor)
{
    const double p = divisor != 0.0 ? pulses / divisor : 0.0;
    // The finite test also catches a divisor so small that the quotient overflows to infinity.
    if (divisor == 0.0 || !std::isfinite(p)) {
        qDebug() << "drives settings: pulses per unit of motor" << row
                 << "divided by 0, taken as 1";
        return 1.0;
    }
    return p;
}

} // namespace

const QStringList &DrivesCfgFormat::mappingNames()
{
    static const QStringList names{
        QStringLiteral("x1"),     QStringLiteral("y1"),        QStringLiteral("z1"),
        QStringLiteral("a1"),     QStringLiteral("b1"),        QStringLiteral("c1"),
        QStringLiteral("a2"),     QStringLiteral("b2"),        QStringLiteral("c2"),
        QStringLiteral("linear"), QStringLiteral("rotational")};
    return names;
}

int DrivesCfgFormat::mappingCode(const QString &name)
{
    // indexOf gives -1 for an unknown name, and the match is exact and case-sensitive.
    const int code = mappingNames().indexOf(name);
    return code < 0 ? 0 : code;
}

const QStringList &DrivesCfgFormat::motorAxisNames()
{
    static const QStringList names{QStringLiteral("X"),   QStringLiteral("Y"),  QStringLiteral("Z"),
                                   QStringLiteral("A"),   QStringLiteral("B"),  QStringLiteral("C"),
                                   QStringLiteral("U"),   QStringLiteral("V"),  QStringLiteral("W"),
                                   QStringLiteral("H"),   QStringLiteral("F"),  QStringLiteral("E"),
                                   QStringLiteral("X-Y"), QStringLiteral("X+Y")};
    return names;
}

int DrivesCfgFormat::motorAxisCode(const QString &text)
{
    // The two-axis texts begin with "X", so they are tried first.
    static const int order[] = {12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const QStringList &names = motorAxisNames();
    // Tried in plain code order, "X-Y+" would already match "X" and lose its second axis.
    for (int code : order) {
        if (text.startsWith(names.at(code)))
            return code;
    }
    return 0;
}

bool DrivesCfgFormat::motorInverted(const QString &text)
{
    // Only the last character counts: "X-Y+" is not inverted although it contains a minus, "X-Y-"
    // is.
    return text.endsWith(QLatin1Char('-'));
}

int DrivesCfgFormat::motorByte(const QString &text)
{
    // The largest axis code is 13, so adding 16 never collides with it: "X-Y-" gives 12 + 16 = 28.
    return motorAxisCode(text) + (motorInverted(text) ? 16 : 0);
}

QString DrivesCfgFormat::motorText(int code, bool inverted)
{
    const QStringList &names = motorAxisNames();
    // A code outside the list is written as "X". Code 13, not inverted, gives "X+Y+", which
    // motorAxisCode reads back as 13.
    const QString axis = code >= 0 && code < names.size() ? names.at(code) : names.first();
    return axis + QLatin1Char(inverted ? '-' : '+');
}

double DrivesCfgFormat::backlashNumber(const QString &text)
{
    double number = 0;
    if (!ZelSettingsReader::real(text, number))
        number = 0;
    return number;
}

bool DrivesCfgFormat::readPulses(const ZelSettingsReader &reader, int row, double &pulses)
{
    double p = 0;
    if (const KXmlItem *ppu =
            reader.item(ZelSettingsReader::indexed("cnc-pulses-per-unit-%d", row))) {
        // This item already holds pulses per unit and is taken as it is; the step items below hold
        // units per pulse and are inverted.
        p = ppu->Value;
    } else if (const KXmlItem *step =
                   reader.item(ZelSettingsReader::indexed("cnc-dimension-step-%d", row))) {
        p = drivesPulsesQuotient(row, 1.0, step->Value);
    } else {
        const KXmlItem *common =
            reader.item(row <= 2 ? QStringLiteral("cnc-dimension-linear-step")
                                 : QStringLiteral("cnc-dimension-angular-step"));
        if (!common)
            return false;
        p = drivesPulsesQuotient(row, 1.0, common->Value);
        // The gear ratio applies only to the common step: a step of 0.01 gives 100 pulses, and a
        // ratio of 2 makes that 50.
        if (const KXmlItem *gear =
                reader.item(ZelSettingsReader::indexed("cnc-dimension-e-gears-ratio-%d", row)))
            p = drivesPulsesQuotient(row, p, gear->Value);
    }
    pulses = pulsesOrOne(p);
    return true;
}
