#include <core/numeric.h>
#include <core/textformat.h>
#include <core/zelcncbase.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

void truncateValue(QString &text)
{
    if (!text.contains(QLatin1Char('.')))
        return;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

QString printCoordinate(double value)
{
    if (std::fabs(value) < 1e-6)
        return QStringLiteral("0");
    const int rounded = iround(value);
    if (std::fabs(rounded - value) < 1e-5)
        return QString::number(rounded);
    QString text = QString::number(value, 'f', 4);
    truncateValue(text);
    return text;
}

QString printCoordinateS(const QString &letter, double value)
{
    return letter + printCoordinate(value);
}

QString printCoordinateL(double value, int unit)
{
    return printCoordinateL(value, unit, zelcnc && zelcnc->inchDisplay() != 0);
}

QString printCoordinateL(double value, int unit, bool displayInch)
{
    if (std::fabs(value) < 1e-6)
        return QStringLiteral("0");
    QString text;
    if (unit == 1)
        text = QString::number(displayInch ? value : value / 25.4, 'f', 4);
    else
        text = QString::number(displayInch ? value * 25.4 : value, 'f', 3);
    truncateValue(text);
    return text;
}

QString fillTime(unsigned seconds)
{
    return QString::asprintf("%02u:%02u:%02u", seconds / 3600, (seconds % 3600) / 60,
                             seconds % 60);
}

void copyString(const char *source, char *destination, int size)
{
    if (!source || !destination || size < 1)
        return;
    size_t n = std::strlen(source);
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

static bool onlyCharsOf(const char *text, const char *allowed)
{
    for (const char *p = text; *p; ++p)
        if (!std::strchr(allowed, *p))
            return false;
    return true;
}

bool atof_(const char *text, double &out)
{
    if (!text) {
        out = 0.0;
        return false;
    }
    out = std::atof(text);
    return onlyCharsOf(text, "+-.0123456789");
}

bool atoi_(const char *text, int &out)
{
    if (!text) {
        out = 0;
        return false;
    }
    out = std::atoi(text);
    return onlyCharsOf(text, "+-0123456789");
}

signed char parse_args(char *text, char **argv, int capacity, const char *delimiters)
{
    if (!text || !argv || capacity < 1)
        return 0;
    argv[0] = text;
    const int limit = capacity - 1 < 127 ? capacity - 1 : 127;
    int n = 0;
    char *save = nullptr;
    char *token = limit > 0 ? strtok_r(text, delimiters, &save) : nullptr;
    while (token) {
        argv[++n] = token;
        token = n < limit ? strtok_r(nullptr, delimiters, &save) : nullptr;
    }
    return static_cast<signed char>(n);
}

signed char parse_args(char *text, char **argv, int capacity)
{
    return parse_args(text, argv, capacity, " \t");
}
