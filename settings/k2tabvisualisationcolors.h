#pragma once

#include <screen/swidget.h>

#include <QList>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;
class VisualisationColorLine;

// K2TabVisualisationColors: the settings page "Visualisation Colors": the six fixed colours of
// the toolpath views (background, fill, rapid moves, ruler, ruler background, highlighted
// background) and the tool colours (2D colour and width, alpha, highlight colour and width),
// one profile item "cnc-visualisation-color-N" per row, N its position.
//
// The page builds its controls and loads them in its constructor, so the toolpath colour table
// (screen/kvisualisationcolor.h) is filled as soon as a settings window exists; edits reach the
// table and the profile only at accept (while the page is shown). There is always at least one
// tool row: without one, tool 1 in black is added. GUI thread.
class K2TabVisualisationColors : public SWidget
{
    Q_OBJECT

public:
    static constexpr const char *ItemFormat = "cnc-visualisation-color-%1";
    // Row kinds from here up name a special colour and keep their "id"; below it, a row's
    // position is its "id".
    static constexpr int SpecialKinds = 1000;
    // The rows' "id" of the ruler, ruler background and highlighted background rows.
    static constexpr int RulerKind = 1001;
    static constexpr int RulerBgKind = 1002;
    static constexpr int BgHighlightKind = 1003;
    // The rows read back and cleared at least: positions 0 to 99; past them, up to the first
    // missing item.
    static constexpr int StoredRows = 100;

    explicit K2TabVisualisationColors(QWidget *parent = nullptr);
    ~K2TabVisualisationColors() override;

    // Rebuilds the rows from the profile and the colour table from the rows.
    void init() override;
    // While shown: writes the rows to the profile items, removes the items past them and
    // rebuilds the colour table.
    void accept() override;
    // Turns the rows into the special colours and the tool colour entries (adding tool 1 when
    // there is none) and rebuilds the lookup tables.
    void updateColors();

    // The rows, fixed ones first.
    QList<VisualisationColorLine *> rows;
    QButtonGroup *deleteButtons = nullptr;
    QVBoxLayout *fixedLayout = nullptr;
    QVBoxLayout *toolLayout = nullptr;
    QPushButton *addColorButton = nullptr;
    QPushButton *loadDefaults[3] = {};

public slots:
    // Appends a new, empty tool row.
    void slotAddColor();
    // Takes the row of delete button `b` off the page at once; the row and its widgets are
    // destroyed once the click that asked for it has returned. The profile and the colour
    // table change only at accept.
    void delColor(QAbstractButton *b);
    // No default colour sets exist: the three buttons change nothing.
    void loadColors01() {}
    void loadColors02() {}
    void loadColors03() {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addFixedRow(int kind, const QString &name, const char *colour, bool withAlpha);
    void destroyDeletedRows();

    // Rows off the page whose destruction waits for the end of the click that deleted them.
    QList<VisualisationColorLine *> m_deleted;
};
