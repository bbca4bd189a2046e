#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class KSvgButton;
class QGridLayout;
class QLineEdit;
class QWidget;
class SLabel;

// KToolRowsGrid: the tool table part of the lathe and tool limits pages: a "Tool List" line
// edit of tool numbers separated by ";" with a refresh button beside it, and one grid row per
// listed tool, a label "Tool #n" and a line edit per column. It parses the list and builds and
// deletes the rows; the page fills and reads the cells. The widgets are children of the page's
// content and die with it. GUI thread.
class KToolRowsGrid : public QObject
{
    Q_OBJECT

public:
    // The list line sits at `listRow` of `grid` (label in column 0, edit and button across
    // columns 1 to 5); the tool rows start at `firstToolRow`, each with `columns` cells.
    KToolRowsGrid(QWidget *content, QGridLayout *grid, int listRow, int firstToolRow,
                  int columns);

    // The tool numbers of a list text, in order, duplicates kept: every part that reads as a
    // decimal integer within `lowest` to `highest`. A number outside them is dropped with a
    // debug line; any other part is skipped.
    static QList<int> parseList(const QString &text, int lowest, int highest);

    // Deletes the rows shown and builds one row per tool of `tools`, its cells empty.
    void setRows(const QList<int> &tools);

    QList<int> tools() const { return m_tools; }
    int rowCount() const { return m_tools.size(); }
    // The cell of tool row `row` in cell column `column` (0 = the first after the label).
    QLineEdit *cell(int row, int column) const;
    SLabel *label(int row) const { return m_labels.value(row); }

    QLineEdit *listEdit = nullptr;
    KSvgButton *refreshButton = nullptr;
    SLabel *listLabel = nullptr;
    const int firstToolRow;
    const int columns;

signals:
    // The refresh button was pressed; the page rebuilds its rows from the list text.
    void refresh();

private:
    void clearRows();

    QWidget *m_content;
    QGridLayout *m_grid;
    QList<int> m_tools;
    QList<SLabel *> m_labels;
    // One list per cell column, indexed by row.
    QVector<QList<QLineEdit *>> m_cells;
};
