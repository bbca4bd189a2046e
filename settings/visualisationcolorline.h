#pragma once

#include <QString>

class KColorLabel;
class KSvgButton;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class SLabel;

// VisualisationColorLine: one row of the toolpath colours page: a fixed row (a named special
// colour, with an alpha on the fill and rapid rows) or a tool row (tool number, colour, width,
// alpha, highlight colour and width, delete button). The widgets a row does not use stay null.
// The row owns its widgets and its line layout: destroying it deletes them. GUI thread.
class VisualisationColorLine
{
public:
    static constexpr int FixedRow = 0;
    static constexpr int ToolRow = 2;

    VisualisationColorLine() = default;
    ~VisualisationColorLine();
    VisualisationColorLine(const VisualisationColorLine &) = delete;
    VisualisationColorLine &operator=(const VisualisationColorLine &) = delete;

    // A fixed row of kind `kind`: its name (disabled), its colour and, `withAlpha`, an alpha.
    static VisualisationColorLine *makeFixedRow(int kind, const QString &name, const char *colour,
                                                bool withAlpha);
    // A tool row with the widths and initial contents of a new row, tool number empty.
    static VisualisationColorLine *makeToolRow();
    // Whether the row has every control a tool colour entry is made from.
    bool isToolEntry() const;

    QString rowText;          // the text field's simplified text, kept at accept
    int rowType = FixedRow;   // stored as "ctype"
    int toolNumber = -1;      // tool rows: the tool field as a number (-1 new or blank, -2 unread)
    int rowKind = -1;         // fixed rows 0, 1, 2, 1001, 1002, 1003; tool rows their position
    SLabel *toolLabel = nullptr;
    SLabel *highlightLabel = nullptr;
    QLineEdit *text = nullptr;
    KColorLabel *color = nullptr;
    QSpinBox *width = nullptr;
    QSpinBox *alpha = nullptr;
    KColorLabel *colorH = nullptr;
    QSpinBox *widthH = nullptr;
    QSpinBox *alphaH = nullptr;
    KSvgButton *del = nullptr;
    QHBoxLayout *layout = nullptr;
};
