#pragma once

#include <QTableWidget>

// KProfilesList: the table of the machine profiles the operator picks from: the profile's
// name in column 0, its description (the file "description" of the profile) word-wrapped in
// column 1. The user's profiles (kglobal.profilesRoot) come first, then the built-in ones of
// ":/profiles", each name once, "common" never. Every resize sets the column widths and reads
// the list again, back to row 0; the arrow slots move from the row they last reached. Owned
// by its parent widget. GUI thread.
class KProfilesList : public QTableWidget
{
    Q_OBJECT

public:
    // The most bytes of a description that are shown.
    static constexpr int MaxDescriptionBytes = 1020;

    explicit KProfilesList(QWidget *parent = nullptr);

    // Reads the profile names and their descriptions into the rows; a row whose description
    // cannot be read keeps its column 1 and height. Selects row 0.
    void loadList();

    // The first MaxDescriptionBytes bytes of the description file at `path`, up to the first
    // zero byte, as UTF-8 text; `read` tells whether the file opened. Any thread.
    static QString readDescription(const QString &path, bool *read);

    // The row the arrow slots last selected; -1 once they ran on an empty list.
    int arrowPosition() const { return m_arrow; }

public slots:
    // The row above (row 0 stays), the row below (the last row stays) the one the arrows
    // last reached.
    void selectPrev();
    void selectNext();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_arrow = 0;
};
