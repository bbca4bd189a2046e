// Fuzz target: a colour scheme file through the colour scheme page. The bytes are imported as
// the operator's file; a refused file must change nothing, a taken one must give one row per
// colour line with the line's fields and the shared lists equal to the rows (and after them only
// the colour keys the delete buttons' skin registered that no row holds). The rows are then
// exported and imported again twice: every row must come back of its kind, and the second round
// trip must give exactly the rows and bytes of the first.
#include "fuzzwidgets.h"

#include <core/gui/czelcolorcode.h>
#include <screen/slabel.h>
#include <settings/k2tabcolors.h>
#include <settings/kcolorlabel.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <memory>

namespace
{

QStringList rowLines(const K2TabColors &page)
{
    QStringList lines;
    for (const tab_color_line_t &row : page.enumeratedRows)
        lines << QStringLiteral("1;") + row.name->text() + QLatin1Char(';') + row.color->text();
    for (const tab_color_line_t &row : page.svgRows)
        lines << QStringLiteral("2;") + row.name->text() + QLatin1Char(';') + row.color->text();
    return lines;
}

QStringList listLines()
{
    QStringList lines;
    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors))
        lines << QStringLiteral("1;") + entry.code + QLatin1Char(';') + entry.color;
    for (const CZelcolorCode &entry : qAsConst(SVGColors))
        lines << QStringLiteral("2;") + entry.code + QLatin1Char(';') + entry.color;
    return lines;
}

// Whether `lists` (listLines) are the rows' entries followed only by colour keys that a skin
// drawn while the rows were made registered, with no colour, because no row holds them.
bool listsFollowRows(const QStringList &lists, const QStringList &rows)
{
    if (lists.mid(0, rows.size()) != rows)
        return false;
    for (const QString &line : lists.mid(rows.size())) {
        if (!line.startsWith(QLatin1String("2;")) || !line.endsWith(QLatin1Char(';')) ||
            line.count(QLatin1Char(';')) != 2)
            return false;
        for (const QString &row : rows)
            if (row.startsWith(line))
                return false;
    }
    return true;
}

// The rows the rule makes of the file's lines, as rowLines gives them.
QStringList expectedRows(const QByteArray &bytes)
{
    QStringList enumerated;
    QStringList svg;
    for (const QString &line : K2TabColors::fileLines(bytes)) {
        CZelcolorCode entry;
        const int kind = K2TabColors::colorLine(line, entry);
        if (kind)
            (kind == K2TabColors::Enumerated ? enumerated : svg)
                << QString::number(kind) + QLatin1Char(';') + entry.code + QLatin1Char(';') +
                       entry.color;
    }
    return enumerated + svg;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the input file cannot be written", path);
}

void import(K2TabColors &page, const QString &path)
{
    page.fileName->setText(path);
    page.slotImportColors();
}

QByteArray exported(K2TabColors &page, const QString &path)
{
    QFile::remove(path);
    page.fileName->setText(path);
    page.slotExportColors();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the export wrote no file", path);
    return file.readAll();
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(colorscheme)(const uint8_t *data, size_t size)
{
    // Scheme files hold a few dozen lines; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<K2TabColors> page;
    if (!page) {
        page = std::make_unique<K2TabColors>();
        page->resize(900, 700);
        page->show();
    }
    const QString input = zelFuzzFolder() + QStringLiteral("/input.txt");
    const QString first = zelFuzzFolder() + QStringLiteral("/first.txt");
    const QString second = zelFuzzFolder() + QStringLiteral("/second.txt");
    const QByteArray bytes = zelFuzzBytes(data, size);
    page->loadDefaultColors({QStringLiteral("EnumeratedColors;##b-main;#404040"),
                             QStringLiteral("SVGColors;#abcde0;#e5e5e5")});
    const QStringList before = rowLines(*page);

    write(input, bytes);
    import(*page, input);
    const QStringList expected = expectedRows(bytes);
    const QStringList rows = rowLines(*page);
    if (expected.isEmpty() && rows != before)
        zelFuzzFail("a file without colour lines changed the scheme", rows.join('\n'));
    if (!expected.isEmpty() && rows != expected)
        zelFuzzFail("rows that are not the file's colour lines", rows.join('\n'));
    if (!listsFollowRows(listLines(), rows))
        zelFuzzFail("colour lists that differ from the rows", listLines().join('\n'));

    const QByteArray once = exported(*page, first);
    import(*page, first);
    const QStringList back = rowLines(*page);
    if (back.size() != rows.size())
        zelFuzzFail("an exported row that does not read back", QString::fromLatin1(once));
    for (int i = 0; i < rows.size(); ++i)
        if (back.at(i).at(0) != rows.at(i).at(0))
            zelFuzzFail("a row that came back of another kind", back.at(i));
    // Text outside ASCII may change once (Latin-1 written, UTF-8 read), never twice.
    const QByteArray twice = exported(*page, second);
    import(*page, second);
    const QStringList third = rowLines(*page);
    if (third.size() != rows.size() || (once == twice && third != back))
        zelFuzzFail("a second round trip that changes the rows", QString::fromLatin1(twice));
    if (exported(*page, second) != twice)
        zelFuzzFail("rows read back that export other bytes", QString::fromLatin1(twice));
    return 0;
}
