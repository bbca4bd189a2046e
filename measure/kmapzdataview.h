#pragma once

#include <screen/nwidget.h>

class KXmlItem;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

// KMapZDataView: the probed points of the height map, one row of X, Y and Z a point under a
// header, the newest point on top. While shown it looks twice a second whether the map
// changed and then lists it anew. The screen item (may be null) gives the width ("width": the
// columns share it less 16 pixels for the scroll bar) and the height, both C-notation integers.
// Owns its rows; GUI thread.
class KMapZDataView : public NWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 500;

    KMapZDataView(QWidget *parent, KXmlItem *item);

    // Lists the map's points again when the map says it changed, and clears that flag.
    void refreshData();

    KXmlItem *item = nullptr;
    int columnWidth = 100;
    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;
    // The header row, a row a point, and a closing stretch.
    QVBoxLayout *rowsLayout = nullptr;
    // The refresh timer while shown, 0 while hidden.
    int timerId = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A row of three centred labels of a third of the column width each.
    QHBoxLayout *makeRow(const QString &x, const QString &y, const QString &z);
};
