#pragma once

#include <QTableWidget>

// KProfilesList: the table of the available profiles, one row per profile folder of the
// profiles folder (kglobal.profilesRoot), sorted by name: the name in column 0, the time the
// folder last changed in column 1. It reads the folder again whenever it is resized and keeps
// the selected profile selected. Owned by its parent widget. GUI thread.
class KProfilesList : public QTableWidget
{
    Q_OBJECT

public:
    explicit KProfilesList(QWidget *parent = nullptr);

    // Reads the profile folders into the rows.
    void fill();

public slots:
    // The row above, the row below the current one (the first row when none is current); the
    // first and the last row stay where they are.
    void selectPrev();
    void selectNext();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectStep(int step);
};
