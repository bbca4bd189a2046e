#pragma once

#include <screen/swidget.h>
#include <settings/tab_color_line_t.h>

#include <QButtonGroup>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;
struct CZelcolorCode;

// K2TabColors: the settings page "Colors", the interface's colour scheme. One row per entry of
// the two shared colour lists: the colour codes ("##" names, EnumeratedColors, frame "Colors")
// and the skins' colour placeholders ("#abcd" and two hexadecimal digits, SVGColors, frame
// "SVG Colors"), each with a swatch that opens the colour chooser and a delete button. Beside
// them the scheme file's import and export with its file name, and the built-in schemes.
//
// Deletes, schemes and imports change the shared lists at once (screens built and skins loaded
// afterwards use them); a colour picked on a swatch only counts on accept, which writes the
// rows into both lists and into the items "cnc-interface-color-%03d" and
// "cnc-interface-svg-color-%03d" (every earlier item of those two names goes first) and the
// file name into "cnc-interface-colors". The rows are built on the first show and rebuilt from
// the lists on every show. The page owns its rows. GUI thread.
//
// The scheme file (k2tabcolors_files.cpp) holds one colour line per row, the enumerated rows
// first: "EnumeratedColors;##b-main;#33334d" or "SVGColors;#abcde0;#00a700". It is written as
// Latin-1 through a save file, so a failed export leaves the old file as it was, and read as
// UTF-8; a file that cannot be read or holds no colour line is refused with a message and
// changes nothing.
class K2TabColors : public SWidget
{
    Q_OBJECT

public:
    // The kinds of a row or colour line.
    enum Kind { Enumerated = 1, Svg = 2 };

    explicit K2TabColors(QWidget *parent = nullptr);
    ~K2TabColors() override;

    // The file name field from "cnc-interface-colors" (when the item exists) and every row
    // rebuilt from the two lists.
    void init() override;
    // Nothing while the page is hidden; else the rows into the lists and the profile items.
    void accept() override;

    // One row of `kind` (nothing for another kind) whose delete button has `id` in its kind's
    // group. The swatch shows `colour` as given, valid or not.
    void addColor1(int kind, QString name, QString colour, int id);
    // Both lists and every row replaced by the colour lines among `lines`.
    void loadDefaultColors(QStringList lines);
    // Shows message n (1 to 7) in a popup box; nothing for another number.
    void showMessage(int n);

    // The kind of a colour line (simplified, three ";" fields, the kind word first, which is
    // case-sensitive) with its name and colour; 0 for a line that is no colour line.
    static int colorLine(const QString &line, CZelcolorCode &entry);
    // The lines of a scheme file's bytes: cut at each line feed, each piece simplified and
    // decoded as UTF-8.
    static QStringList fileLines(const QByteArray &bytes);
    // The colour lines of the rows, enumerated rows first, fields simplified, each ended by a
    // line feed, as Latin-1.
    QByteArray exportBytes() const;

    QList<tab_color_line_t> enumeratedRows;
    QList<tab_color_line_t> svgRows;
    QButtonGroup enumeratedButtons;
    QButtonGroup svgButtons;
    // The widgets, null until the first show.
    QVBoxLayout *colorsLayout = nullptr;
    QVBoxLayout *svgColorsLayout = nullptr;
    QLineEdit *fileName = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *exportButton = nullptr;
    // "Load Green on Dark-Blue", "Load Dark-Gray", "Load Light-Gray", "Load Blue on
    // Light-Gray", then "Load Default Colors 05" to "08", which carry no scheme.
    QList<QPushButton *> presetButtons;

public slots:
    void slotImportColors();
    void slotExportColors();
    // The operator's OK to overwrite the export file.
    void exportColorsConfirmed();
    // Entry n of EnumeratedColors (delColor2: of SVGColors) removed when there is one; the
    // rows rebuilt in either case.
    void delColor(int n);
    void delColor2(int n);
    void loadColors01();
    void loadColors02();
    void loadColors03();
    void loadColors04();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    // Every row of both kinds dropped. The widgets go later: the delete button may be the one
    // whose click is being delivered.
    void dropRows();
    void dropRow(const tab_color_line_t &row, QButtonGroup &group);
    // The rule of a colour line: a list entry for a colour line, nothing otherwise. True when
    // the line was taken.
    bool takeLine(const QString &line);
    // The export written through a save file; message 3 when it fails.
    void writeExport(const QString &path);
};
