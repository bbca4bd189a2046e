#include <machine/print2lcd.h>

#include <cmath>

static const int LcdField = 8;

QString print2lcd(const QString &prefix, double x)
{
    QString number;
    if (x > 10000 || !(x > -1000)) {
        // The whole number as text: a value past the int range (or not a number) still
        // prints, cut by the display.
        number = QString::number(std::round(x), 'f', 0);
    } else if (x > 1000) {
        number = QString::asprintf("%1.1f", x);
    } else if (x > 100) {
        number = QString::asprintf("%1.2f", x);
    } else if (x > 0) {
        number = QString::asprintf("%1.3f", x);
    } else if (x > -10) {
        number = QString::asprintf("%1.3f ", x);
    } else if (x > -100) {
        number = QString::asprintf("%1.2f", x);
    } else {
        number = QString::asprintf("%1.1f", x);
    }
    return (prefix + number).leftJustified(LcdField, QLatin1Char(' '));
}

QString print3Int2lcd(const QString &prefix, int n)
{
    return prefix + QString::asprintf("%3d", n);
}

QString print5Int2lcd(const QString &prefix, int n)
{
    return (prefix + QString::asprintf("%5d", n)).leftJustified(LcdField, QLatin1Char(' '));
}
