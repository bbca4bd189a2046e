#pragma once

#include <screen/nwidget.h>

class KomboBox;
class QGridLayout;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

// SWidget: the base of the scrollable settings pages. A scroll area (resizable contents, no
// keyboard focus) holding a styled inner page, whose vertical layout holds the page's grid
// layout with a stretch below it, covers the whole page: every resize gives it the page's
// size, so scroll bars show only when the inner page needs more room. A page builds its controls on its first
// show and sets `built` (clear at construction); the settings window calls `init` after the
// build and `accept` when it applies its pages.
//
// A macro page also keeps its preview editor, its "Generate Macro" and "Save macro" buttons and
// its editable file-name list here (null until the page makes them), or, without a file-name
// list, a fixed macro name; saveMacro1 writes the preview under that name, loadMacro1 reads the
// file of the list's name back into the preview. Macro files are Latin-1, one byte a
// character, both ways. GUI thread.
class SWidget : public NWidget
{
    Q_OBJECT

public:
    explicit SWidget(QWidget *parent = nullptr);

    // Fills the page's controls from the settings.
    virtual void init() {}
    // Writes the page's controls to the settings.
    void accept() override {}

    QScrollArea *scrollArea = nullptr;
    // The inner page in the scroll area; the page's widgets go on it.
    NWidget *page = nullptr;
    QVBoxLayout *pageLayout = nullptr;
    // The page's grid, above the stretch of pageLayout.
    QGridLayout *grid = nullptr;

    // The macro text the page generated, editable by the operator.
    QTextEdit *preview = nullptr;
    // A preview editor for a macro page: its own font with the family "Droid Sans Mono", or
    // "DejaVu Sans Mono" where that is missing (setMonospaceFamily).
    static QTextEdit *makePreview(QWidget *parent);
    QPushButton *generateButton = nullptr;
    QPushButton *saveButton = nullptr;
    // The file-name list; its current text names the macro file.
    KomboBox *macroName = nullptr;
    // The macro file's name on a page without a file-name list.
    QString fixedMacroName;

public slots:
    // Writes the preview's plain text (a line feed after each line, the operator's edits kept)
    // as the macro file of the current file name, or else of the fixed name, and has the macro
    // list read again once the file is written. Nothing happens without a preview; an empty or
    // unsafe name, a text outside Latin-1 or a failed write is reported and writes nothing.
    void saveMacro1();
    // Reads the macro file of the file-name list's current text into the preview as plain
    // text: its bytes as Latin-1 up to the first 0 byte. A missing file or one that does not
    // open empties the preview (with a debug line naming the path); a name that is not a
    // letter followed by digits is refused with a message and the preview kept. Nothing
    // happens without a file-name list or a preview.
    void loadMacro1();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
