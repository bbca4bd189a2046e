/*
 * Builds, empties and copies the record; emptying assigns a freshly built record, so new fields
 * are covered, then puts origin and id back.
 */
#include <machine/ccutprocessdata.h>

CCutprocessData::CCutprocessData()
    : origin(QStringLiteral("factory")), id(-1), cornerReduction(QStringLiteral("100"))
{
}

void CCutprocessData::clearRecord()
{
    const QString keptOrigin = origin;
    const int keptId = id;
    *this = CCutprocessData();
    origin = keptOrigin;
    id = keptId;
    cornerReduction.clear();
}

void CCutprocessData::load(const CCutprocessData *other)
{
    clearRecord();
    if (other)
        *this = *other;
}
