// The colour scheme page's colour lines: the rule that takes them, the scheme file's import
// and export, and the page's messages.
#include <settings/k2tabcolors.h>
#include <settings/kcolorlabel.h>

#include <core/gui/czelcolorcode.h>
#include <screen/kmessagebox.h>
#include <screen/slabel.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>

#include <algorithm>

namespace
{

const QString EnumeratedWord = QStringLiteral("EnumeratedColors;");
const QString SvgWord = QStringLiteral("SVGColors;");

} // namespace

int K2TabColors::colorLine(const QString &line, CZelcolorCode &entry)
{
    const QString simplified = line.simplified();
    const QStringList fields = simplified.split(QLatin1Char(';'));
    if (fields.size() != 3)
        return 0;
    const int kind = simplified.startsWith(EnumeratedWord) ? Enumerated
                     : simplified.startsWith(SvgWord)      ? Svg
                                                           : 0;
    if (kind)
        entry = {fields.at(1), fields.at(2)};
    return kind;
}

QStringList K2TabColors::fileLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &piece : bytes.split('\n'))
        lines << QString::fromUtf8(piece.simplified());
    return lines;
}

bool K2TabColors::takeLine(const QString &line)
{
    CZelcolorCode entry;
    const int kind = colorLine(line, entry);
    if (!kind)
        return false;
    (kind == Enumerated ? EnumeratedColors : SVGColors).append(entry);
    return true;
}

void K2TabColors::loadDefaultColors(QStringList lines)
{
    dropRows();
    EnumeratedColors.clear();
    SVGColors.clear();
    for (const QString &line : qAsConst(lines))
        takeLine(line);
    // The rows only once the lists hold the whole scheme: a skin drawn while the rows are made
    // (the delete buttons') registers each colour key it uses that the lists do not hold, with
    // no colour, at the end. Made line by line, a key of the scheme's own would be registered
    // before its entry, and a rebuild of the rows (a delete) would show it and save it black.
    // The keys the scheme lacks get no row here, as before. A delete id is the row's place among
    // the rows of its kind, as init numbers them.
    const int enumerated = EnumeratedColors.size();
    const int svg = SVGColors.size();
    for (int p = 0; p < enumerated; ++p)
        addColor1(Enumerated, EnumeratedColors.at(p).code, EnumeratedColors.at(p).color, p);
    for (int p = 0; p < svg; ++p)
        addColor1(Svg, SVGColors.at(p).code, SVGColors.at(p).color, p);
}

void K2TabColors::slotImportColors()
{
    if (!fileName)
        return;
    const QString path = fileName->text().simplified();
    if (path.isEmpty()) {
        showMessage(5);
        return;
    }
    if (!QFileInfo::exists(path)) {
        showMessage(2);
        return;
    }
    // The file is read whole before anything changes: a file that cannot be read, or that is
    // no colour scheme, leaves the operator's scheme as it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(6);
        return;
    }
    const QByteArray bytes = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        showMessage(6);
        return;
    }
    const QStringList lines = fileLines(bytes);
    CZelcolorCode entry;
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [&entry](const QString &line) { return colorLine(line, entry) != 0; })) {
        showMessage(7);
        return;
    }
    loadDefaultColors(lines);
}

QByteArray K2TabColors::exportBytes() const
{
    QByteArray bytes;
    const auto append = [&bytes](const QList<tab_color_line_t> &rows, const QString &word) {
        for (const tab_color_line_t &row : rows)
            bytes += (word + row.name->text().simplified() + QLatin1Char(';') +
                      row.color->text().simplified() + QLatin1Char('\n'))
                         .toLatin1();
    };
    append(enumeratedRows, EnumeratedWord);
    append(svgRows, SvgWord);
    return bytes;
}

void K2TabColors::slotExportColors()
{
    if (!fileName || (enumeratedRows.isEmpty() && svgRows.isEmpty()))
        return;
    const QString path = fileName->text().simplified();
    if (path.isEmpty()) {
        showMessage(4);
        return;
    }
    const QFileInfo target(path);
    // A folder of that name is no file to overwrite: the write below fails and says so.
    if (target.exists() && !target.isDir()) {
        showMessage(1);
        return;
    }
    writeExport(path);
}

void K2TabColors::exportColorsConfirmed()
{
    if (!fileName)
        return;
    // The old file is replaced only once the new one is written whole.
    writeExport(fileName->text().simplified());
}

void K2TabColors::writeExport(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        showMessage(3);
        return;
    }
    const QByteArray bytes = exportBytes();
    // The buffered bytes reach the disk in flush; commit alone would not tell a full disk and
    // would put a cut file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        showMessage(3);
}

void K2TabColors::showMessage(int n)
{
    static const char *const texts[] = {
        QT_TR_NOOP("Export file is exists. Rewrite it?"), QT_TR_NOOP("Import file does not exists."),
        QT_TR_NOOP("Error writing export file."),         QT_TR_NOOP("Export filename is empty."),
        QT_TR_NOOP("Import filename is empty."),          QT_TR_NOOP("Error reading import file."),
        QT_TR_NOOP("Import file holds no colors.")};
    if (n < 1 || n > int(sizeof(texts) / sizeof(texts[0])))
        return;
    const QString text = tr(texts[n - 1]);
    auto *box = new KMessageBox(&text, n == 1 ? 0 : 1, false);
    if (n == 1)
        connect(box, &KMessageBox::acceptedFirst, this, &K2TabColors::exportColorsConfirmed);
    box->show();
}
