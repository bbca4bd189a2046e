#pragma once

#include <screen/nceditorbase.h>

#include <QBrush>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class KKeyboard;
class KMessageBox;
class NCList;
class NCListView;
class NCView;
class QLineEdit;
class QListWidgetItem;
class QTextEdit;
class SLabel;

// NCEditor: the operator's G-code editor page. The program's lines live in the editor's own
// NCList (not in a job); the list widget shows one row per line (row n is line n) and is edited
// line by line through a small line editor laid over the current row. Blocks of rows are marked
// (painted yellow), copied, inserted after the current row and removed; an optional 2D view
// redraws the edited program and highlights the selected rows 200 ms after the last row change.
// Files are opened, saved under a name, saved in place and made new (nceditor_files.cpp); the
// file dialogs come from the job preparation tools through DirViewDialogBase.
//
// The screen layouts place the child views it makes by name (appendView). Child views belong
// to their parent widget (the editor, or the parent given to appendNCListView); a 2D view or a
// list widget made again replaces the previous one. Owns the line list. GUI thread.
class NCEditor : public QWidget, public NCEditorBase
{
    Q_OBJECT

public:
    explicit NCEditor(QWidget *parent = nullptr);
    ~NCEditor() override;

    // NCEditorBase.
    QWidget *pageWidget() override { return this; }
    // "ncview", "nclist", "zelitems", "timewidget", "help", "keyboard" and "title"; null (and a
    // debug line) for another name.
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) override;
    // The outside bar stands for the list widget's own, which is switched off.
    void setVScroll(QScrollBar *scrollBar) override;
    QWidget *appendNCListView(QWidget *parent) override;
    QWidget *appendNCView(KXmlItem *item) override;
    NCViewBase *editorNCView() override;
    QString editedFileName() const override { return filePath; }

    // Hands the lines to the 2D view and refills the list widget.
    void updateView();
    // The list widget refilled from the lines: the text, or "n: " and the text with line
    // numbers on (n from 1).
    void fillList();
    void numbersToggle() override;
    // The list's point size by `d`, kept within 6 to 40, on the list and the line editor.
    void fontSizeChange(int d) override;
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 40;
    // The ESSI help text, shown in the help view.
    void updateHelp();

    // Row `row` made current (past the end: the last row), the line editor carried along while
    // editing.
    void selectLine(int row);
    void arrowUp() override;
    void arrowDown() override;
    void moveSelection(int d);
    // Mode 1 inserts a line before the current row, 2 edits it; the same mode again accepts.
    void editLine(int mode) override;
    void tryRemoveLine() override;
    // The question tryRemoveLine asks for `selected` rows.
    static QString removeQuestion(int selected);

    // Blocks (nceditor_blocks.cpp).
    void selectionBegin() override;
    void selectionEnd() override;
    void selectionRemove() override;
    void selectionInsert() override;

    // Files (nceditor_files.cpp).
    void saveFile() override;
    void newFile() override;

    // Fields.
    int blockBegin = -1;
    int blockEnd = -1;
    // Bit 0: begin marked; bit 1: end marked.
    unsigned blockState = 0;
    QStringList copyBuffer;
    QBrush normalBrush;
    QPointer<QWidget> openDialog;
    QPointer<QWidget> saveDialog;
    QString helpText;
    QPointer<QTextEdit> helpView;
    QString dialogPath;
    QString filePath;
    QPointer<QLineEdit> lineEditor;
    QPointer<NCView> ncView;
    NCList *lineList = nullptr;
    QPointer<NCListView> listView;
    QPointer<SLabel> titleLabel;
    QPointer<KMessageBox> messageBox;
    QString delayedMessage;
    QPointer<KKeyboard> keyboard;
    QTimer highlightTimer;
    // The single shot that shows delayedMessage 200 ms after a save under a name.
    QTimer messageTimer;
    bool showNumbers = false;
    // 0 not editing, 1 inserting a line, 2 editing the current line.
    int editMode = 0;

    static constexpr int HighlightDelayMs = 200;
    static constexpr int MessageDelayMs = 200;
    static constexpr int PageRows = 20;

public slots:
    void editAccepted();
    void eventEnter();
    void slotIns();
    void eventCancel();
    void insertLine(const QString &text);
    void modifyLine(const QString &text);
    void slotDel();
    void removeLine();
    void refreshSelection();
    void scheduleChanges();
    void changeHighlight();
    void kerfChanged();

    // Files (nceditor_files.cpp).
    void slotFileOpen() override;
    void openNCFile();
    void slotFileSave() override;
    void putCurrentName();
    void saveNCFile();
    void showDelayedMessage();
    void removeFileOpenDialogs();
    void slotFileNew();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list widget made in `parent` with its connections.
    NCListView *makeListView(QWidget *parent);
    // The 2D view named "editncview" replacing the previous one, connected to the list.
    NCView *makeNCView();
    void connectListToView();
    int currentRow() const;
    QListWidgetItem *rowItem(int row) const;
    // The line editor over the current row: made when missing, given `text` (selected), placed
    // and focused.
    void openLineEditor(const QString &text);
    void placeLineEditor(int extraWidth, bool clipToEditor);
    void hideLineEditor();
    // One end of the block marked at the current row (nceditor_blocks.cpp).
    void markBlockEnd(int &mark, unsigned bit);
    void paintRow(int row, const QBrush &brush);
    // The rows from the block's begin to its end that exist; false for none.
    bool blockRows(int &first, int &last) const;
    // The lines at the positions `rows` removed, the highest first.
    void removeRows(const QList<int> &rows);
    // Writes the lines to `path`; true when the file holds them afterwards (nceditor_files.cpp).
    bool writeLines(const QString &path, int &written);
    // Shows a file dialog over the editor, its first control taking the keys.
    void showDialog(QWidget *dialog);
    void showBox(const QString &text, int style);
};
