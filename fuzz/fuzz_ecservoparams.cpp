// Fuzz target: the EtherCAT servo parameter file through the servo parameters page. The bytes
// are the profile's "ec_servo_parameters.dat", read by a shown page (offscreen) over a table of
// known cells: a file the reader refuses must leave the table as it was, a taken one must give
// its cells (a later entry over an earlier one) and leave the others alone. The table is then
// saved and read by a new page, which must show the same cells; the records must be the cells
// that hold a triple, column by column.
#include "fuzzwidgets.h"

#include <core/kglobal.h>
#include <machine/ec_drive_parameter_t.h>
#include <settings/k2tabecservo.h>
#include <support/testfiles.h>

#include <QDir>
#include <QMap>
#include <QTableWidget>
#include <memory>

namespace
{

using Cells = QMap<QPair<int, int>, QString>;

Cells tableCells(const K2TabECServo &page)
{
    Cells cells;
    for (int c = 0; c < K2TabECServo::Motors; ++c)
        for (int r = 0; r < K2TabECServo::Rows; ++r)
            if (const QTableWidgetItem *cell = page.table->item(r, c))
                cells.insert({c, r}, cell->text());
    return cells;
}

QString describe(const Cells &cells)
{
    QStringList lines;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        lines << QStringLiteral("%1,%2=%3").arg(it.key().first).arg(it.key().second).arg(*it);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(ecservoparams)(const uint8_t *data, size_t size)
{
    // A file of six columns and ten cells holds a few kilobytes; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
    kglobal.currentProfile = QStringLiteral("fuzz");
    QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile));
    const QByteArray bytes = zelFuzzBytes(data, size);
    if (!writeTestFile(K2TabECServo::filePath(), bytes))
        zelFuzzFail("the input file cannot be written", K2TabECServo::filePath());

    K2TabECServo page;
    page.table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0x6060/0/8")));
    page.table->setItem(9, 5, new QTableWidgetItem(QStringLiteral("kept")));
    Cells expected = tableCells(page);
    QVector<K2TabECServo::FileCell> fileCells;
    const bool taken = K2TabECServo::readCells(bytes, fileCells);
    for (const K2TabECServo::FileCell &c : qAsConst(fileCells)) {
        if (c.column < 0 || c.column >= K2TabECServo::Motors || c.row < 0 ||
            c.row >= K2TabECServo::Rows)
            zelFuzzFail("a file cell outside the table", QString::number(c.column));
        expected.insert({c.column, c.row}, c.text);
    }
    if (!taken && !fileCells.isEmpty())
        zelFuzzFail("a refused file that gave cells", QString::number(fileCells.size()));
    page.show();
    const Cells shown = tableCells(page);
    if (shown != expected)
        zelFuzzFail("cells that are not the file's over the table's", describe(shown));

    if (!page.acceptParameters())
        zelFuzzFail("the table could not be saved", K2TabECServo::filePath());
    QVector<ec_drive_parameter_t> records;
    for (int c = 0; c < K2TabECServo::Motors; ++c)
        for (int r = 0; r < K2TabECServo::Rows; ++r) {
            ec_drive_parameter_t record;
            const QString text = shown.value({c, r});
            if (!text.isEmpty() && K2TabECServo::parseCell(text, c, record))
                records.append(record);
        }
    if (records.size() != ECServoParameters.size())
        zelFuzzFail("records that are not the table's triples",
                    QString::number(ECServoParameters.size()));

    K2TabECServo again;
    again.show();
    Cells nonEmpty;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (!it->isEmpty())
            nonEmpty.insert(it.key(), *it);
    if (tableCells(again) != nonEmpty)
        zelFuzzFail("a saved table that reads back other cells", describe(tableCells(again)));
    ECServoParameters.clear();
    return 0;
}
