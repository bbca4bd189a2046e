#include <machine/exhaustsectionreader.h>

#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>

#include <QtGlobal>

using R = ZelSettingsReader;

exhaustcontrol_item_t ExhaustSectionReader::read(const KXmlItem *item)
{
    exhaustcontrol_item_t section;
    section.section_axis = boundedAxis(R::decimalAttribute(item, "axis", 0));
    section.section_output = R::decimalAttribute(item, "output", 0);
    section.section_min = limit(item->attribute(QStringLiteral("min")));
    section.section_max = limit(item->attribute(QStringLiteral("max")));
    section.section_inversion = R::yesFlag(item->attribute(QStringLiteral("inversion"))) ? 1 : 0;
    return section;
}

double ExhaustSectionReader::limit(const QString &text)
{
    double value = 0;
    R::real(text, value);
    return value;
}

int ExhaustSectionReader::boundedAxis(int axis)
{
    return qBound(0, axis, LastAxis);
}
