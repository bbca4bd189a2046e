#include <machine/rimlaserreader.h>

#include <core/kxmlitem.h>
#include <machine/machineshared.h>
#include <machine/zelsettingsreader.h>

int RimLaserReader::integer(const KXmlItem *item, const char *attribute, int fallback)
{
    int n = fallback;
    Reader::decimal(item->attribute(QLatin1String(attribute)).simplified(), n);
    return n;
}

double RimLaserReader::scan(const QString &text, bool *isNumber)
{
    double value = 0;
    const bool read = Reader::real(text.simplified(), value);
    if (isNumber)
        *isNumber = read;
    return value;
}

void RimLaserReader::read(const KXmlItem *item, rim_laser_control_t &rim)
{
    auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    rim.speed = integer(item, "speed", DefaultSpeed);
    rim.scan = scan(text("scan"));
    rim.repeat = integer(item, "repeat", DefaultRepeat);
    rim.power = integer(item, "power", DefaultPower);
    rim.frequency = integer(item, "frequency", DefaultFrequency);
    QString *const fonts[] = {&rim.font11, &rim.font12, &rim.font13};
    const char *const fontNames[] = {"font11", "font12", "font13"};
    for (int f = 0; f < 3; ++f) {
        const QString font = text(fontNames[f]);
        if (!font.isEmpty())
            *fonts[f] = font;
    }
    rim.font_size = integer(item, "fontSize", DefaultFontSize);
    rim.direction = integer(item, "direction", DefaultDirection);
    rim.fill = Reader::yesFlag(text("fill")) ? 1 : 0;
    rim.outline = Reader::yesFlag(text("outline")) ? 1 : 0;
    rim.test_text = text("test");
}
