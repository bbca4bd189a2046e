#pragma once

#include <screen/nwidget.h>

#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QScrollArea;

// KToolTab: the base of the technology pages of KDxfTech. A page with a tool-lift field stores
// it into its G-variable, and that variable's profile item, whenever the page is hidden, as a
// tab change or the tab widget's own hide does. GUI thread.
class KToolTab : public NWidget
{
    Q_OBJECT

public:
    explicit KToolTab(QWidget *parent = nullptr);

    // The tool-lift height; null on pages without one.
    QLineEdit *liftEdit = nullptr;
    // The "Pneumatic Lift" box of the two-axis tools; null on pages without one.
    QCheckBox *noLiftCheck = nullptr;
    // The G-variable of the lift height; 0 until the tab widget sets it.
    qint32 liftVariable = 0;

    // A scroll area filling `page` (no focus, its content resized with it), its content and
    // the grid in the content's vertical box. The page keeps the area at its own size.
    static QGridLayout *scrolledGrid(QWidget *page, QScrollArea *&area, NWidget *&content);
    // A plain line edit of the pages (no validator), `width` pixels wide.
    static QLineEdit *fieldEdit(QWidget *parent, int width = 100);
    // The left-hand pair of a row: the label in column 0, the field in column 1 spanning two.
    static void addLeftPair(QGridLayout *grid, int row, QWidget *label, QWidget *field);
    // A left-hand row of `content`: a label with `text` and a new line edit, which it returns.
    static QLineEdit *addFieldRow(QGridLayout *grid, int row, NWidget *content,
                                  const QString &text);
    // Rows below `lastRow` and, on pages with a right-hand pair, column 6 take the spare room.
    static void stretchGrid(QGridLayout *grid, int lastRow, bool rightPair);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Keeps the page's scroll area at the page's own size.
    void resizeEvent(QResizeEvent *event) override;

    // The page's scroll area filling the page, its content and the grid in the content's
    // vertical box.
    QGridLayout *buildScrolledGrid(QScrollArea *&area, NWidget *&content);
    // The right-hand pair of a row: the label right-aligned and `width` wide in column 3, the
    // field in column 4.
    static void addRightPair(QGridLayout *grid, int row, QWidget *label, QWidget *field,
                             int width = 100);
    // Hides the widgets of the page's Z rows while `noLiftCheck` is checked, shows them
    // otherwise; whether it is checked.
    bool applyNoToolLift(std::initializer_list<QWidget *> zRows);

private:
    QScrollArea *m_scrollArea = nullptr;
};
