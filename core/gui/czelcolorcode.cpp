#include <core/gui/czelcolorcode.h>

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <cmath>

QList<CZelcolorCode> EnumeratedColors;
QList<CZelcolorCode> SVGColors;

static const QString CodeMark = QStringLiteral("##");
static const QString KeyMark = QStringLiteral("#abcd");
static const QString ColorLineMark = QStringLiteral("EnumeratedColors;");
static const int KeyLength = 7;

// Characters that continue a colour code name ("##b-widget", "##panel_2").
static bool isCodeCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// Replaces the occurrences of `code` that are whole codes, not the start of a longer name.
static void replaceWholeCode(QString &text, const QString &code, const QString &replacement)
{
    // An empty code would be found at every position.
    if (code.isEmpty())
        return;
    int position = 0;
    while ((position = text.indexOf(code, position)) >= 0) {
        const int end = position + code.size();
        // When replacing "##panel", the longer "##panel_2" is stepped over. After a replacement
        // the search resumes behind the inserted colour, so that is not searched again.
        if (end < text.size() && isCodeCharacter(text.at(end))) {
            position = end;
            continue;
        }
        text.replace(position, code.size(), replacement);
        position += replacement.size();
    }
}

QString getCodeColor(QString code)
{
    const QString simplified = code.simplified();
    if (!simplified.startsWith(CodeMark))
        return simplified;
    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors)) {
        if (entry.code == simplified)
            return entry.color;
    }
    const QString standIn = unknownCodeColor(simplified);
    EnumeratedColors.append({simplified, standIn, false});
    return standIn;
}

QString unknownCodeColor(const QString &code)
{
    const QString name = code.simplified().mid(CodeMark.size());
    // The name decides the role: "##b-widget" and names containing "bg" in any case take the
    // window colour, others the window text colour.
    const bool background = name.startsWith(QLatin1String("b-")) ||
                            name.contains(QLatin1String("bg"), Qt::CaseInsensitive);
    // The palette needs a GUI application; without one fixed white and black serve instead.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return background ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
    const QPalette palette = QGuiApplication::palette();
    return palette.color(background ? QPalette::Window : QPalette::WindowText).name();
}

// Applies one theme colour line; false when the line is no sound one.
static bool applyThemeColorLine(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char(';'));
    // "EnumeratedColors;##panel;#112233" has three fields; one more semicolon at the end makes
    // four and the line is refused.
    if (fields.size() != 3)
        return false;
    const QString code = fields.at(1).simplified();
    const QString color = fields.at(2).simplified();
    if (!code.startsWith(CodeMark) || code.size() == CodeMark.size() || !QColor::isValidColor(color))
        return false;
    for (CZelcolorCode &entry : EnumeratedColors) {
        if (entry.code != code)
            continue;
        // The first theme line for a code wins. A later one is accepted as sound but changes
        // nothing.
        if (!entry.defined) {
            entry.color = color;
            entry.defined = true;
        }
        return true;
    }
    EnumeratedColors.append({code, color});
    return true;
}

QString takeThemeColors(const QString &styleText, QStringList *refused)
{
    QString rest;
    const QStringList lines = styleText.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // The comment is cut off for the test and the colour fields only; a line that is kept goes
        // into the result unaltered.
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        line = line.simplified();
        if (!line.startsWith(ColorLineMark)) {
            rest += lines.at(i);
            if (i + 1 < lines.size())
                rest += QLatin1Char('\n');
            continue;
        }
        if (!applyThemeColorLine(line) && refused)
            refused->append(line);
    }
    return rest;
}

void replaceCodeColor(QString &text)
{
    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors)) {
        if (entry.code.startsWith(CodeMark) && !entry.color.isEmpty())
            replaceWholeCode(text, entry.code, entry.color);
    }
}

void replaceCodeColor2RGB(QString &text)
{
    // The first pass only makes sure that the codes used in the text have a table entry; the text
    // itself changes in the second pass.
    const QString scan = text;
    int position = 0;
    while ((position = scan.indexOf(CodeMark, position)) >= 0) {
        // A code ends at the nearest of the four stop characters, so "color:##panel;" yields
        // "##panel".
        int end = -1;
        for (QChar stop :
             {QLatin1Char(' '), QLatin1Char(';'), QLatin1Char('\n'), QLatin1Char('}')}) {
            const int found = scan.indexOf(stop, position);
            if (found >= 0 && (end < 0 || found < end))
                end = found;
        }
        // With no stop character ahead nothing more is registered, though a code already in the
        // table is still replaced below.
        if (end < 0)
            break;
        getCodeColor(scan.mid(position, end - position));
        position = end;
    }

    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors)) {
        if (!entry.code.startsWith(CodeMark) || entry.color.isEmpty())
            continue;
        QColor color;
        color.setNamedColor(entry.color);
        // "#112233" becomes rgb(17,34,51); a colour text that QColor cannot read becomes black.
        const QString rgb = color.isValid() ? QString::asprintf("rgb(%d,%d,%d)", color.red(),
                                                                color.green(), color.blue())
                                            : QStringLiteral("rgb(0,0,0)");
        replaceWholeCode(text, entry.code, rgb);
    }
}

QString replaceABCDColor(QString text)
{
    // One pass from left to right: a colour put into the text is never read again as a key,
    // so a scheme whose colours look like keys cannot make the pass run on for ever.
    QString out;
    out.reserve(text.size());
    int position = 0;
    int found = 0;
    // A key is the mark plus two more characters. A mark too close to the end for that stops the
    // loop and is copied with the rest.
    while ((found = text.indexOf(KeyMark, position)) >= 0 && found + KeyLength <= text.size()) {
        out += text.midRef(position, found - position);
        const QString key = text.mid(found, KeyLength);
        bool known = false;
        const QString *color = nullptr;
        for (const CZelcolorCode &entry : qAsConst(SVGColors)) {
            if (entry.code != key)
                continue;
            known = true;
            // An entry without a colour does not end the search, since a later entry for the same
            // key may have one.
            if (!entry.color.isEmpty()) {
                color = &entry.color;
                break;
            }
        }
        // The pointer leads into SVGColors, so it is used up before the append below could move
        // the entries.
        if (color) {
            out += *color;
            position = found + KeyLength;
            continue;
        }
        // Recorded once with an empty colour, so the key is listed although nothing replaces it
        // yet.
        if (!known)
            SVGColors.append({key, QString()});
        // The key stays; the search goes on after its first character.
        out += text.at(found);
        position = found + 1;
    }
    out += text.midRef(position);
    return out;
}

static double relativeLuminance(const QColor &colour)
{
    // Undoes the sRGB gamma of a channel in 0..1, because the luminance weights hold for linear
    // light; alpha plays no part.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double colourContrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour is always on top, so the order of the arguments does not matter: black
    // and white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColour(const QColor &preferred, const QColor &background)
{
    if (preferred.isValid() && colourContrast(preferred, background) >= 4.5)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On yellow, luminance 0.9278, black reaches about 19.6 and white about 1.07, so black is
    // taken. The better of the two stays above 4.5 on any background.
    return colourContrast(black, background) >= colourContrast(white, background) ? black : white;
}
