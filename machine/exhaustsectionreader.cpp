/*
 * Turns the text attributes of a profile item into an exhaust section record, bounding the axis on
 * the way. The item is dereferenced directly, so callers must pass a non-null one.
 */
#include <machine/exhaustsectionreader.h>

#include <core/kxmlitem.h>
#include <machine/machineshared.h>
#include <machine/zelsettingsreader.h>

#include <QtGlobal>

exhaustcontrol_item_t ExhaustSectionReader::read(const KXmlItem *item)
{
    exhaustcontrol_item_t section;
    section.section_axis = boundedAxis(Reader::decimalAttribute(item, "axis", 0));
    section.section_output = Reader::decimalAttribute(item, "output", 0);
    section.section_min = limit(item->attribute(QStringLiteral("min")));
    section.section_max = limit(item->attribute(QStringLiteral("max")));
    // The flag is stored as an integer, 1 or 0, to fit the record's field.
    section.section_inversion = Reader::yesFlag(item->attribute(QStringLiteral("inversion"))) ? 1 : 0;
    return section;
}

double ExhaustSectionReader::limit(const QString &text)
{
    double value = 0;
    Reader::real(text, value);
    return value;
}

int ExhaustSectionReader::boundedAxis(int axis)
{
    // An axis of 7 becomes 2 and -1 becomes 0.
    return qBound(0, axis, LastAxis);
}
