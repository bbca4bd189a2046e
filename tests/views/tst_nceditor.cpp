#include "recordingdialogs.h"
#include "viewcore.h"

#include <nc/nclist.h>
#include <screen/kkeyboard.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/nceditor.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

// The editor page on a real core object with HOME in a temporary folder: its views by name,
// line editing, removal questions, blocks, font and numbers, the keys, and the file flows with
// recording file dialogs and real files.
class TstNCEditor : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every test and around every data row, so a row never
    // sees the editor, files or messages of the one before.
    void init();
    void cleanup();
    void viewsByName();
    void viewReplacedAndConnected();
    void titleAttributes();
    void helpText();
    void outsideScrollBar();
    void insertOnEmptyProgram();
    void enterTwice_data();
    void enterTwice();
    void keyboardInsertKey();
    void rowChangeEndsEditingWithView();
    void removeAsksByCount_data();
    void removeAsksByCount();
    void blockCopyAndInsert();
    void blockRemove();
    void blockEndAboveBegin();
    void fontSize_data();
    void fontSize();
    void lineNumbers();
    void keys_data();
    void keys();
    void saveAs_data();
    void saveAs();
    void saveAsEmptyName();
    void saveAsFails();
    void saveInPlaceHome_data();
    void saveInPlaceHome();
    void saveInPlaceFails_data();
    void saveInPlaceFails();
    void newFile_data();
    void newFile();
    void openDialogOnce();
    void openReplacesLines();
    void openUnreadableFile();
    void openMissingFile();
    void openEmptyFileSavesEmpty();
    void slotFileNewEmpties();

private:
    // An editor with a list widget holding `lines`, row 0 current.
    NCEditor *makeEditor(const QStringList &lines = {});
    // Only builds the path; nothing is created, so a test that needs the file or folder makes it
    // itself.
    QString tmp(const QString &name) const { return m_f->dir.filePath(name); }
    static QStringList rowTexts(const NCEditor &editor);
    static QString boxText(const NCEditor &editor);
    static bool yellow(QListWidgetItem *item);

    // Declared first, so that implicit destruction, which runs in reverse order of declaration,
    // also ends with the fixture.
    std::unique_ptr<ViewFixture> m_f;
    // Owns the editor that makeEditor returns as a plain pointer; that pointer is good until the
    // next makeEditor or cleanup. It stays empty in tests that build an editor on the stack.
    std::unique_ptr<NCEditor> m_editor;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<MessageCollector> m_messages;
};

void TstNCEditor::init()
{
    // The fixture comes first because it holds the temporary folder and the core object that the
    // tests reach through m_f.
    m_f = std::make_unique<ViewFixture>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_messages = std::make_unique<MessageCollector>();
}

void TstNCEditor::cleanup()
{
    // The editor goes first and the fixture last, so whatever the editor touches while it is
    // destroyed still exists.
    m_editor.reset();
    m_messages.reset();
    m_dialogs.reset();
    m_f.reset();
}

// The editor is returned hidden. Tests that send it keys must call show() first, because a hidden
// editor does not accept them.
NCEditor *TstNCEditor::makeEditor(const QStringList &lines)
{
    m_editor = std::make_unique<NCEditor>();
    m_editor->resize(600, 400);
    QXmlStreamAttributes none;
    // The list widget has to be there before the steps below, and rowTexts and the tests use
    // listView without a null check.
    m_editor->appendView(QStringLiteral("nclist"), none)->setGeometry(0, 0, 600, 400);
    // Loading fills only lineList; the rows appear with updateView, so the order load, updateView,
    // selectLine matters. With the default argument there are no lines, and the widget stays at 0
    // rows.
    m_editor->lineList->load(&lines);
    m_editor->updateView();
    m_editor->selectLine(0);
    return m_editor.get();
}

// Reads the widget and not lineList. Tests compare both, since an edit must reach the stored lines
// as well as the rows on screen.
QStringList TstNCEditor::rowTexts(const NCEditor &editor)
{
    QStringList rows;
    for (int r = 0; r < editor.listView->count(); ++r)
        rows << editor.listView->item(r)->text();
    return rows;
}

// Gives an empty string when there is no box or no content, so comparing with a real text also
// proves that the box exists.
QString TstNCEditor::boxText(const NCEditor &editor)
{
    return editor.messageBox && editor.messageBox->content
               ? editor.messageBox->content->label->text()
               : QString();
}

// The style is checked as well as the colour, because a brush with style NoBrush paints nothing
// whatever colour it holds.
bool TstNCEditor::yellow(QListWidgetItem *item)
{
    return item->background().style() == Qt::SolidPattern &&
           item->background().color() == QColor(255, 255, 0);
}

// Each text carries its starting index: numberedLines(3) gives L0, L1, L2. After a removal or an
// insert the text still tells where a row came from.
static QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("L%1").arg(i);
    return lines;
}

void TstNCEditor::viewsByName()
{
    // Built directly and not by makeEditor, so that the editor starts without any view and each
    // appendView call is seen on its own.
    NCEditor editor;
    QXmlStreamAttributes none;

    auto *view = qobject_cast<NCView *>(editor.appendView(QStringLiteral("ncview"), none));
    QVERIFY(view);
    QCOMPARE(view->name, QStringLiteral("editncview"));
    QCOMPARE(view->parentWidget(), &editor);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class that
    // editorNCView returns.
    QCOMPARE(editor.editorNCView(), static_cast<NCViewBase *>(view));

    auto *list = qobject_cast<NCListView *>(editor.appendView(QStringLiteral("nclist"), none));
    QVERIFY(list);
    QCOMPARE(list->font().family(), QStringLiteral("Arial"));
    QCOMPARE(list->font().pointSize(), 10);
    QVERIFY(list->font().bold());
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    QVERIFY(qobject_cast<ZelItemsWidget *>(editor.appendView(QStringLiteral("zelitems"), none)));
    QVERIFY(editor.appendView(QStringLiteral("timewidget"), none));
    auto *keys = qobject_cast<KKeyboard *>(editor.appendView(QStringLiteral("keyboard"), none));
    QVERIFY(keys);
    // Comparing pointers shows that the editor remembers the very widget it just returned, and not
    // a second one.
    QCOMPARE(editor.keyboard.data(), keys);
    QVERIFY(qobject_cast<SLabel *>(editor.appendView(QStringLiteral("title"), none)));
    QVERIFY(editor.titleLabel);

    // Names are compared exactly.
    QVERIFY(!editor.appendView(QStringLiteral("NCList"), none));
    // This is the name the editor gives to the view made for "ncview"; it is not itself a name
    // that appendView accepts.
    QVERIFY(!editor.appendView(QStringLiteral("editncview"), none));
    QVERIFY(!editor.appendView(QStringLiteral("glview"), none));
    // The refused names above must not have disturbed the list that was already in place.
    QCOMPARE(editor.listView.data(), list);
}

void TstNCEditor::viewReplacedAndConnected()
{
    NCEditor editor;
    QXmlStreamAttributes none;
    // A QPointer turns null when its widget is destroyed. No event loop runs between here and the
    // checks, so the old widget has to be deleted at once; a deleteLater would still leave the
    // pointer set.
    QPointer<QWidget> firstList = editor.appendView(QStringLiteral("nclist"), none);
    QPointer<QWidget> firstView = editor.appendView(QStringLiteral("ncview"), none);
    QWidget *secondList = editor.appendNCListView(&editor);
    QVERIFY(firstList.isNull());
    QVERIFY(secondList);
    QCOMPARE(editor.listView.data(), secondList);

    // The item view of a panel replaces the layout's view and follows the rows too.
    QPointer<QWidget> itemView = editor.appendNCView(nullptr);
    // The old view goes although the new one was requested with a null parent, so replacement does
    // not depend on where the new view is placed.
    QVERIFY(firstView.isNull());
    QCOMPARE(qobject_cast<NCView *>(itemView.data())->name, QStringLiteral("editncview"));

    const QStringList lines = numberedLines(5);
    editor.lineList->load(&lines);
    editor.updateView();
    editor.selectLine(1);
    // The row change only starts the timer; the highlight itself is done by changeHighlight.
    QVERIFY(editor.highlightTimer.isActive());
    QCOMPARE(editor.highlightTimer.interval(), 200);
    // Called by hand instead of waiting 200 ms. It has to stop the timer, or the same highlight
    // would run a second time.
    editor.changeHighlight();
    QVERIFY(!editor.highlightTimer.isActive());
}

void TstNCEditor::titleAttributes()
{
    NCEditor editor;
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("fgColor"), QStringLiteral("red"));
    attributes.append(QStringLiteral("bgColor"), QStringLiteral("#00ff00"));
    attributes.append(QStringLiteral("fontSize"), QStringLiteral("17"));
    attributes.append(QStringLiteral("fontFamily"), QStringLiteral("Courier"));
    attributes.append(QStringLiteral("fontStyle"), QStringLiteral("bold italic"));
    attributes.append(QStringLiteral("height"), QStringLiteral("33"));
    auto *label = qobject_cast<SLabel *>(editor.appendView(QStringLiteral("title"), attributes));
    QVERIFY(label);
    // A widget takes its colours from another group when its window loses focus or it is disabled,
    // so a colour set for one group only would change on screen.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(label->palette().color(group, label->foregroundRole()), QColor(255, 0, 0));
        QCOMPARE(label->palette().color(group, label->backgroundRole()), QColor(0, 255, 0));
    }
    // Without this flag a plain widget does not fill itself with its background colour, and
    // bgColor would have no visible effect.
    QVERIFY(label->autoFillBackground());
    // The fontSize attribute is taken in pixels, whereas the font of the list is set in points.
    QCOMPARE(label->font().pixelSize(), 17);
    QCOMPARE(label->font().family(), QStringLiteral("Courier"));
    // 75 is QFont::Bold on the weight scale that runs from 0 to 99.
    QCOMPARE(label->font().weight(), 75);
    QVERIFY(label->font().italic());
    // Equal minimum and maximum fix the height, so a layout can neither stretch nor squeeze the
    // title.
    QCOMPARE(label->minimumHeight(), 33);
    QCOMPARE(label->maximumHeight(), 33);

    // Absent or empty attributes keep the label's own look; the style is case-sensitive.
    QXmlStreamAttributes plain;
    // The attribute is present but has no value, which must count the same as an absent one rather
    // than be parsed as a colour.
    plain.append(QStringLiteral("fgColor"), QString());
    plain.append(QStringLiteral("fontStyle"), QStringLiteral("BOLD"));
    auto *other = qobject_cast<SLabel *>(editor.appendView(QStringLiteral("title"), plain));
    // An untouched label supplies the expected values, so the test does not depend on the palette
    // and font of the platform.
    SLabel reference;
    QVERIFY(!other->autoFillBackground());
    QCOMPARE(other->palette().color(other->foregroundRole()),
             reference.palette().color(reference.foregroundRole()));
    QCOMPARE(other->font().weight(), reference.font().weight());
    // The second title takes over as the one the editor refers to.
    QCOMPARE(editor.titleLabel.data(), other);
}

void TstNCEditor::helpText()
{
    NCEditor editor;
    QXmlStreamAttributes none;
    auto *help = qobject_cast<QTextEdit *>(editor.appendView(QStringLiteral("help"), none));
    QVERIFY(help);
    QVERIFY(help->isReadOnly());
    const QString expected = QStringLiteral(
        "7 - cutting on\r\n8 - cutting off\r\n29- left way\r\n30- right way\r\n39- kerf value\r\n"
        "40- cutting speed\r\n42- rapid speed\r\n41- creep time\r\n3 - start comment\r\n"
        "4 - end comment\r\n63- end of program");
    // The stored text keeps its carriage returns, so it is compared here and not through the
    // widget.
    QCOMPARE(editor.helpText, expected);
    // The widget is checked by its line count and both ends, because QTextEdit normalises line
    // ends and the text would not match the stored one character for character. Ten breaks make 11
    // lines.
    QCOMPARE(help->toPlainText().split(QLatin1Char('\n')).size(), 11);
    QVERIFY(help->toPlainText().startsWith(QStringLiteral("7 - cutting on")));
    QVERIFY(help->toPlainText().endsWith(QStringLiteral("63- end of program")));
}

void TstNCEditor::outsideScrollBar()
{
    // 300 rows cannot fit into a height of 400, so there is something to scroll.
    NCEditor *editor = makeEditor(numberedLines(300));
    // The bar is a local child of the editor. It is destroyed when this function returns, before
    // cleanup deletes the editor, so it is not deleted twice.
    QScrollBar bar(Qt::Vertical, editor);
    editor->setVScroll(&bar);
    editor->show();
    // The scroll range is worked out only once the shown list has been laid out, so the check is
    // repeated until it holds.
    QTRY_VERIFY(editor->listView->verticalScrollBar()->maximum() > 0);
    // The list's own bar is hidden but still keeps range and value, and the outside bar mirrors
    // both.
    QCOMPARE(editor->listView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(bar.maximum(), editor->listView->verticalScrollBar()->maximum());
    // First direction: moving the outside bar scrolls the list. The scrollToTop below checks the
    // other one, from the list back to the bar.
    bar.setValue(bar.maximum());
    QCOMPARE(editor->listView->verticalScrollBar()->value(), bar.maximum());
    editor->selectLine(0);
    editor->listView->scrollToTop();
    QCOMPARE(bar.value(), 0);
}

void TstNCEditor::insertOnEmptyProgram()
{
    NCEditor *editor = makeEditor();
    editor->show();
    QCOMPARE(editor->listView->count(), 0);

    // Argument 1 opens the line editor for a new line and 2 for the current one; editMode holds
    // the same number while it is open and 0 otherwise. With no lines at all a single blank one is
    // added first, so that there is a row to insert before.
    editor->editLine(1);
    QCOMPARE(editor->lineList->count(), 1);
    QCOMPARE(editor->lineList->text(0), QStringLiteral(" "));
    QCOMPARE(rowTexts(*editor), QStringList{QStringLiteral(" ")});
    QCOMPARE(editor->listView->currentRow(), 0);
    QCOMPARE(editor->editMode, 1);
    QVERIFY(editor->lineEditor);
    QVERIFY(!editor->lineEditor->isHidden());
    // The line editor starts empty and does not take over the blank of the line just added, which
    // would otherwise end up in the new text.
    QCOMPARE(editor->lineEditor->text(), QString());
    QCOMPARE(editor->lineEditor->parentWidget(), editor->listView.data());

    // Return in the line editor accepts: the text goes before the blank line, which stays
    // current.
    editor->lineEditor->setText(QStringLiteral("G1 X5"));
    QTest::keyClick(editor->lineEditor, Qt::Key_Return);
    QCOMPARE(rowTexts(*editor), (QStringList{QStringLiteral("G1 X5"), QStringLiteral(" ")}));
    // The index stored in each entry must follow its position: the blank line had 0 and has 1
    // after the insert before it.
    QCOMPARE(editor->lineList->entry(0)->index, 0);
    QCOMPARE(editor->lineList->entry(1)->index, 1);
    QCOMPARE(editor->listView->currentRow(), 1);
    QCOMPARE(editor->editMode, 0);
    QVERIFY(editor->lineEditor->isHidden());
}

void TstNCEditor::enterTwice_data()
{
    // The key is stored as int because QtTest wants the values of a row to have exactly the
    // column's type; the test casts it back.
    QTest::addColumn<int>("finishKey");
    QTest::addColumn<QString>("line1");
    QTest::newRow("Return writes it back") << int(Qt::Key_Return) << QStringLiteral("G1 X20");
    QTest::newRow("keypad Enter writes it back") << int(Qt::Key_Enter) << QStringLiteral("G1 X20");
    QTest::newRow("Escape keeps the list") << int(Qt::Key_Escape) << QStringLiteral("G1 X10");
}

void TstNCEditor::enterTwice()
{
    QFETCH(int, finishKey);
    QFETCH(QString, line1);
    NCEditor *editor =
        makeEditor({QStringLiteral("G0 X0"), QStringLiteral("G1 X10"), QStringLiteral("M30")});
    editor->show();
    editor->selectLine(1);

    // The first key goes to the editor page and opens the line editor; the finishing key further
    // down goes to the line editor itself.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->editMode, 2);
    QVERIFY(!editor->lineEditor->isHidden());
    QCOMPARE(editor->lineEditor->text(), QStringLiteral("G1 X10"));
    // The whole text is selected, so that typing replaces the line at once.
    QCOMPARE(editor->lineEditor->selectedText(), QStringLiteral("G1 X10"));

    // setText stands for the typing. The same new text is there for all three keys, so only the
    // finishing key decides whether it reaches the list.
    editor->lineEditor->setText(QStringLiteral("G1 X20"));
    QTest::keyClick(editor->lineEditor, Qt::Key(finishKey));
    QCOMPARE(editor->editMode, 0);
    QVERIFY(editor->lineEditor->isHidden());
    const QStringList expected{QStringLiteral("G0 X0"), line1, QStringLiteral("M30")};
    QCOMPARE(rowTexts(*editor), expected);
    QCOMPARE(editor->lineList->count(), 3);
    QCOMPARE(editor->lineList->text(1), line1);
    QCOMPARE(editor->listView->currentRow(), 1);
}

void TstNCEditor::keyboardInsertKey()
{
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0"), QStringLiteral("M30")});
    QXmlStreamAttributes none;
    auto *keys = qobject_cast<KKeyboard *>(editor->appendView(QStringLiteral("keyboard"), none));
    editor->show();
    editor->selectLine(1);

    // Its insert key opens an empty line before the current one; the keyboard types into it.
    emit static_cast<QAbstractButton *>(keys->insertButton())->pressed();
    // The keyboard's insert key leads to the same mode as editLine(1).
    QCOMPARE(editor->editMode, 1);
    QCOMPARE(keys->input(), editor->lineEditor.data());
    editor->lineEditor->setText(QStringLiteral("G1 Y1"));
    // The insert key acts on pressed, while OK and Cancel act on released. The signals are emitted
    // directly, so no mouse position or layout is involved.
    emit static_cast<QAbstractButton *>(keys->okButton())->released();
    QCOMPARE(rowTexts(*editor), (QStringList{QStringLiteral("G0 X0"), QStringLiteral("G1 Y1"),
                                             QStringLiteral("M30")}));
    // M30 was current at row 1; the new line went in before it, so it is now at row 2 and still
    // current.
    QCOMPARE(editor->listView->currentRow(), 2);

    // Editing a row hands the keyboard the line with its text selected: the next key
    // replaces it.
    editor->editLine(2);
    QCOMPARE(editor->lineEditor->text(), QStringLiteral("M30"));
    QVERIFY(keys->replacePending());
    emit static_cast<QAbstractButton *>(keys->cancelButton())->released();
    QCOMPARE(editor->editMode, 0);
    QCOMPARE(editor->lineList->text(2), QStringLiteral("M30"));
}

void TstNCEditor::rowChangeEndsEditingWithView()
{
    NCEditor *editor = makeEditor(numberedLines(6));
    editor->show();
    editor->editLine(2);
    QCOMPARE(editor->editMode, 2);

    // Without a 2D view the line editor follows the current row.
    editor->selectLine(3);
    QCOMPARE(editor->editMode, 2);
    QCOMPARE(editor->lineEditor->text(), QStringLiteral("L3"));
    QVERIFY(!editor->lineEditor->isHidden());
    // Ends the first part in mode 0, so that the second part starts from a closed line editor.
    editor->eventCancel();

    // With one, a row change ends editing and the highlight follows 200 ms later.
    QXmlStreamAttributes none;
    editor->appendView(QStringLiteral("ncview"), none);
    editor->editLine(2);
    QCOMPARE(editor->editMode, 2);
    // Opening the line editor is not a row change and must not start the highlight timer.
    QVERIFY(!editor->highlightTimer.isActive());
    editor->selectLine(4);
    QCOMPARE(editor->editMode, 0);
    QVERIFY(editor->lineEditor->isHidden());
    QVERIFY(editor->highlightTimer.isActive());
    QCOMPARE(editor->highlightTimer.interval(), 200);
    QCOMPARE(editor->lineList->text(2), QStringLiteral("L2"));

    // Inserting into an empty program still opens the line editor for the new line.
    const QStringList none2;
    // load takes a pointer, so even the empty list needs a named variable.
    editor->lineList->load(&none2);
    editor->updateView();
    // The insert adds a blank row that becomes current, and with a 2D view a row change ends
    // editing. That row change must not close the line editor being opened for the new line.
    editor->editLine(1);
    QCOMPARE(editor->editMode, 1);
    QVERIFY(!editor->lineEditor->isHidden());
}

void TstNCEditor::removeAsksByCount_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("current");
    // Rows 1, 2 and 4 of L0 to L5 go, although they are not adjacent. The current row is then 1,
    // the place of the first removed one, where L3 now stands.
    QTest::newRow("3 rows") << QList<int>{1, 2, 4}
                            << QStringLiteral("Are you sure to remove 3 lines?")
                            << QStringList{"L0", "L3", "L5"} << 1;
    // The last row has no successor, so the current row moves up from 5 to 4.
    QTest::newRow("1 row") << QList<int>{5} << QStringLiteral("Are you sure to remove line?")
                           << QStringList{"L0", "L1", "L2", "L3", "L4"} << 4;
    // With nothing selected the singular question still comes, and accepting it removes nothing,
    // not even the current row.
    QTest::newRow("none") << QList<int>{} << QStringLiteral("Are you sure to remove line?")
                          << numberedLines(6) << 0;
}

void TstNCEditor::removeAsksByCount()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, question);
    QFETCH(QStringList, remaining);
    QFETCH(int, current);
    NCEditor *editor = makeEditor(numberedLines(6));
    editor->show();
    // Drops any selection left by makeEditor but keeps row 0 current, which the row without a
    // selection relies on.
    editor->listView->clearSelection();
    for (int row : selected)
        editor->listView->item(row)->setSelected(true);

    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(editor->messageBox);
    QCOMPARE(boxText(*editor), question);
    // Asking alone must not change anything; the lines go only when the box is accepted.
    QCOMPARE(editor->lineList->count(), 6);

    // Cancelling keeps the lines; accepting removes the selected ones.
    editor->messageBox->reject();
    QCOMPARE(editor->lineList->count(), 6);
    // This time the question is opened by a direct call instead of the key. The selection has to
    // survive the rejected box, since the same rows are expected to go now.
    editor->tryRemoveLine();
    editor->messageBox->accept();
    QCOMPARE(rowTexts(*editor), remaining);
    QStringList texts;
    for (int n = 0; n < editor->lineList->count(); ++n)
        texts << editor->lineList->text(n);
    QCOMPARE(texts, remaining);
    QCOMPARE(editor->listView->currentRow(), current);
}

void TstNCEditor::blockCopyAndInsert()
{
    NCEditor *editor = makeEditor(numberedLines(15));
    editor->show();
    editor->selectLine(2);
    editor->selectionBegin();
    // The state is 1 with only the begin marked, 3 with both ends marked, and 0 again once the
    // block has been inserted or removed.
    QCOMPARE(editor->blockState, 1u);
    QVERIFY(yellow(editor->listView->item(2)));
    editor->selectLine(5);
    editor->selectionEnd();
    QCOMPARE(editor->blockState, 3u);
    // Marking the end already fills the copy, with both ends included: rows 2 to 5 give four
    // lines.
    QCOMPARE(editor->copyBuffer, (QStringList{"L2", "L3", "L4", "L5"}));
    for (int r = 0; r < 15; ++r)
        QCOMPARE(yellow(editor->listView->item(r)), r >= 2 && r <= 5);
    // Rows outside the block must have no brush at all, not merely another colour, or they would
    // hide the normal background of the list.
    for (int r : {0, 1, 6, 14})
        QCOMPARE(editor->listView->item(r)->background().style(), Qt::NoBrush);

    // Moving the current row (by key) keeps the block painted.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    // Three presses from row 5.
    QCOMPARE(editor->listView->currentRow(), 8);
    for (int r = 0; r < 15; ++r)
        QCOMPARE(yellow(editor->listView->item(r)), r >= 2 && r <= 5);

    // The copy goes in after the current row 8: 15 + 4 = 19 lines, the copies at rows 9 to 12, and
    // the old L9 at row 13, which becomes current.
    editor->selectionInsert();
    QCOMPARE(editor->blockState, 0u);
    QCOMPARE(editor->lineList->count(), 19);
    const QStringList rows = rowTexts(*editor);
    QCOMPARE(rows.mid(0, 9), numberedLines(9));
    QCOMPARE(rows.mid(9, 4), (QStringList{"L2", "L3", "L4", "L5"}));
    QCOMPARE(rows.at(13), QStringLiteral("L9"));
    QCOMPARE(rows.last(), QStringLiteral("L14"));
    QCOMPARE(editor->listView->currentRow(), 13);
    for (int n = 0; n < editor->lineList->count(); ++n)
        QCOMPARE(editor->lineList->entry(n)->index, n);
    // The copy stays for another insert.
    QCOMPARE(editor->copyBuffer.size(), 4);
}

void TstNCEditor::blockRemove()
{
    NCEditor *editor = makeEditor(numberedLines(10));
    editor->selectLine(2);
    editor->selectionBegin();
    editor->selectLine(5);
    editor->selectionEnd();
    // The current row is moved out of the block to show that removal goes by the marks and not by
    // the current row.
    editor->selectLine(8);
    editor->selectionRemove();
    QCOMPARE(editor->blockState, 0u);
    QCOMPARE(rowTexts(*editor), (QStringList{"L0", "L1", "L6", "L7", "L8", "L9"}));
    QCOMPARE(editor->lineList->count(), 6);
    // Row 2 is where the block began; L6 has moved up into it.
    QCOMPARE(editor->listView->currentRow(), 2);
    QCOMPARE(editor->copyBuffer, (QStringList{"L2", "L3", "L4", "L5"}));
    // Only a whole block is removed.
    editor->selectionRemove();
    // The state is 0 by now, so the second call does nothing, although the copy still holds four
    // lines.
    QCOMPARE(editor->lineList->count(), 6);
}

void TstNCEditor::blockEndAboveBegin()
{
    NCEditor *editor = makeEditor(numberedLines(10));
    editor->selectLine(5);
    editor->selectionBegin();
    editor->selectLine(2);
    editor->selectionEnd();
    // Both ends count as marked, even though begin 5 and end 2 enclose no rows; the copy is empty
    // and no row is painted.
    QCOMPARE(editor->blockState, 3u);
    QVERIFY(editor->copyBuffer.isEmpty());
    for (int r = 0; r < 10; ++r)
        QVERIFY2(!yellow(editor->listView->item(r)), qPrintable(QString::number(r)));
    // Nothing to insert.
    editor->selectionInsert();
    QCOMPARE(editor->lineList->count(), 10);

    // Marking the begin again moves it, and the block follows.
    editor->selectLine(1);
    editor->selectionBegin();
    // The end mark at row 2 outlived the insert that had nothing to insert, so the new begin at
    // row 1 gives rows 1 and 2. Copy and paint are redone as soon as either end moves.
    QCOMPARE(editor->copyBuffer, (QStringList{"L1", "L2"}));
    for (int r = 0; r < 10; ++r)
        QCOMPARE(yellow(editor->listView->item(r)), r == 1 || r == 2);
}

void TstNCEditor::fontSize_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // The size stays within 6 to 40, both included: a step beyond a limit leaves it unchanged,
    // while 39 + 1 just reaches 40.
    QTest::newRow("40 + 1") << 40 << 1 << 40;
    QTest::newRow("6 - 1") << 6 << -1 << 6;
    QTest::newRow("39 + 1") << 39 << 1 << 40;
    QTest::newRow("10 - 1") << 10 << -1 << 9;
}

void TstNCEditor::fontSize()
{
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, expected);
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0")});
    // Opens the line editor, which has to exist before its font can be compared.
    editor->editLine(2);
    QFont font = editor->listView->font();
    font.setPointSize(start);
    editor->listView->setFont(font);
    // The step counts from the present size of the list's font, and the result goes to the line
    // editor too, so that the edited text matches the rows.
    editor->fontSizeChange(step);
    QCOMPARE(editor->listView->font().pointSize(), expected);
    QCOMPARE(editor->lineEditor->font().pointSize(), expected);
}

void TstNCEditor::lineNumbers()
{
    // One line has an N word of its own, to show that the displayed number is the row plus one and
    // neither uses nor replaces that word.
    NCEditor *editor =
        makeEditor({QStringLiteral("G0 X0"), QStringLiteral("N20 G1 X1"), QStringLiteral("M30")});
    // The numbers are only put in front of the row texts. If they reached the stored lines, they
    // would be saved into the file.
    editor->numbersToggle();
    QVERIFY(editor->showNumbers);
    QCOMPARE(rowTexts(*editor), (QStringList{"1: G0 X0", "2: N20 G1 X1", "3: M30"}));
    // The lines keep their text.
    QCOMPARE(editor->lineList->text(0), QStringLiteral("G0 X0"));
    editor->numbersToggle();
    QCOMPARE(rowTexts(*editor), (QStringList{"G0 X0", "N20 G1 X1", "M30"}));
}

void TstNCEditor::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("saveDialogs");
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 29 << true << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 31 << true << 0;
    // A page is 20 rows here: 30 - 20 = 10 upwards, while 30 + 20 = 50 is cut to the last row, 49.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 10 << true << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 49 << true << 0;
    QTest::newRow("7 saves as") << int(Qt::Key_7) << 0 << 30 << true << 1;
    QTest::newRow("F2 saves as") << int(Qt::Key_F2) << 0 << 30 << true << 1;
    // Swallowed means that the event is accepted, so the parent does not see it, yet neither row
    // nor dialogs change. A key passed on is left unaccepted.
    QTest::newRow("5 with Control is swallowed")
        << int(Qt::Key_5) << int(Qt::ControlModifier) << 30 << true << 0;
    QTest::newRow("F3 with Shift is swallowed")
        << int(Qt::Key_F3) << int(Qt::ShiftModifier) << 30 << true << 0;
    QTest::newRow("+ with Shift is passed on")
        << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 30 << false << 0;
    QTest::newRow("X is passed on") << int(Qt::Key_X) << 0 << 30 << false << 0;
}

void TstNCEditor::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(bool, accepted);
    QFETCH(int, saveDialogs);
    NCEditor *editor = makeEditor(numberedLines(50));
    editor->show();
    editor->selectLine(30);
    // The event is built by hand because its accepted flag is read afterwards; QTest::keyClick
    // does not hand its event back.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(editor, &press);
    QCOMPARE(press.isAccepted(), accepted);
    QCOMPARE(editor->listView->currentRow(), row);
    QCOMPARE(m_dialogs->count(DirViewDialogBase::DirViewDialogName), saveDialogs);
    // None of the keys in the table may bring up the dialog for opening a file.
    QCOMPARE(m_dialogs->count(DirViewDialogBase::FileOpenDialogName), 0);
    QCOMPARE(editor->lineList->count(), 50);

    // A hidden editor leaves every key to its parent.
    editor->hide();
    QKeyEvent again(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(editor, &again);
    QVERIFY(!again.isAccepted());
    // The row reached by the first press stays, so the hidden editor did not act on the second
    // one.
    QCOMPARE(editor->listView->currentRow(), row);
}

void TstNCEditor::saveAs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // The suffix .nc is added unless the name already ends in it, in capitals or not. The dot
    // counts, so part1nc becomes part1nc.nc, and another suffix is kept in front, as in
    // part1.dnc.nc.
    QTest::newRow("bare name") << QStringLiteral("part1") << QStringLiteral("part1.nc");
    QTest::newRow("name with the suffix")
        << QStringLiteral("part1.nc") << QStringLiteral("part1.nc");
    QTest::newRow("suffix in capitals") << QStringLiteral("PART1.NC") << QStringLiteral("PART1.NC");
    QTest::newRow("another suffix")
        << QStringLiteral("part1.dnc") << QStringLiteral("part1.dnc.nc");
    QTest::newRow("suffix without dot")
        << QStringLiteral("part1nc") << QStringLiteral("part1nc.nc");
}

void TstNCEditor::saveAs()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    const QString jobs = tmp(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(jobs));
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0"), QStringLiteral("M30")});
    // The two paths differ in folder role and name, so the checks below can tell which one is used
    // where: dialogPath for the start of the dialog, filePath for the proposed name.
    editor->filePath = QStringLiteral("/somewhere/old.nc");
    editor->dialogPath = QStringLiteral("/somewhere/start.nc");

    editor->slotFileSave();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::DirViewDialogName);
    QVERIFY(dialog);
    QCOMPARE(dialog->arguments, (QStringList{"mode=1", "flag=true"}));
    QCOMPARE(dialog->parentWidget(), editor);
    // The calls are recorded in order: the tree starts loading before the view is made for the
    // start path.
    QCOMPARE(dialog->calls, (QStringList{"loadTreeStart", "makeView /somewhere/start.nc"}));
    QVERIFY(!dialog->saveButtonWidget->isHidden());
    QVERIFY(dialog->copyButtonWidget->isHidden());
    QVERIFY(!dialog->isHidden());
    // A second request while it is open makes no other dialog.
    editor->slotFileSave();
    QCOMPARE(m_dialogs->count(DirViewDialogBase::DirViewDialogName), 1);

    // Its save button puts the edited file's name in.
    emit dialog->saveButtonWidget->pressed();
    // Only the file name is proposed, without its folder.
    QCOMPARE(dialog->name, QStringLiteral("old.nc"));

    // Replaces the proposed name with the one of the data row, as if the user had typed it.
    dialog->name = name;
    dialog->folder = jobs;
    dialog->accept();
    const QString path = jobs + QLatin1Char('/') + file;
    // Exactly one file may be there, so neither a copy without the suffix nor a leftover with a
    // visible name passes.
    QCOMPARE(QDir(jobs).entryList(QDir::Files), QStringList{file});
    // Each line ends in a newline, the last one included.
    QCOMPARE(readTestFile(path), QByteArray("G0 X0\nM30\n"));
    QCOMPARE(editor->filePath, path);
    // The pointer is cleared as soon as the dialog is accepted; while it is set, slotFileSave
    // makes no new dialog.
    QVERIFY(editor->saveDialog.isNull());

    // The box comes 200 ms later.
    QVERIFY(editor->messageTimer.isActive());
    QVERIFY(editor->messageTimer.isSingleShot());
    QCOMPARE(editor->messageTimer.interval(), 200);
    // timeout is a private signal of QTimer and cannot be emitted from outside, so it is invoked
    // by name. This also saves the wait.
    QVERIFY(QMetaObject::invokeMethod(&editor->messageTimer, "timeout"));
    // The text shows the name as it was entered, without an added suffix: for part1 it says part1,
    // although the file is part1.nc.
    QCOMPARE(boxText(*editor), QStringLiteral("File \"") + name +
                                   QStringLiteral("\" \n\nsaved sucessfully into folder \"") +
                                   jobs + QStringLiteral("\""));

    // The next in-place save goes to the same file.
    editor->lineList->modify(QStringLiteral("G0 X9"), 0);
    editor->saveFile();
    QCOMPARE(readTestFile(path), QByteArray("G0 X9\nM30\n"));
    // The number in brackets is the count of lines written. Only the in-place save sends this
    // message; the save through the dialog showed its box instead, so there is one entry and not
    // two.
    QCOMPARE(m_messages->texts(), QStringList{"(2)Editor: file saved: "});
    QCOMPARE(m_messages->messages().first().level, 1);

    // The closed-and-accepted dialog no longer blocks the next one.
    editor->slotFileSave();
    QCOMPARE(m_dialogs->count(DirViewDialogBase::DirViewDialogName), 2);
}

void TstNCEditor::saveAsEmptyName()
{
    const QString jobs = tmp(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(jobs));
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0")});
    editor->slotFileSave();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::DirViewDialogName);
    dialog->folder = jobs;
    // The name was never set, so the dialog is accepted with an empty one.
    dialog->accept();
    // This box comes at once and not through messageTimer, which stays idle.
    QCOMPARE(boxText(*editor), QStringLiteral("File name is empty. NC file can't be stored."));
    QVERIFY(QDir(jobs).entryList(QDir::Files).isEmpty());
    QVERIFY(!editor->messageTimer.isActive());
    QVERIFY(editor->filePath.isEmpty());
    // The dialog stays known until it closes.
    QCOMPARE(editor->saveDialog.data(), dialog);
    editor->slotFileSave();
    QCOMPARE(m_dialogs->count(DirViewDialogBase::DirViewDialogName), 1);
    // Closing without saving has to clear the pointer too, or no save dialog could be opened
    // again.
    dialog->reject();
    QVERIFY(editor->saveDialog.isNull());
    editor->slotFileSave();
    QCOMPARE(m_dialogs->count(DirViewDialogBase::DirViewDialogName), 2);
}

void TstNCEditor::saveAsFails()
{
    const QString plain = tmp(QStringLiteral("plain"));
    // A regular file stands where the folder should be, so the write fails whatever rights the
    // user running the test has.
    QVERIFY(writeTestFile(plain, "not a folder\n"));
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0"), QStringLiteral("M30")});
    editor->filePath = tmp(QStringLiteral("before.nc"));
    editor->slotFileSave();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::DirViewDialogName);
    dialog->name = QStringLiteral("part1");
    dialog->folder = plain;
    dialog->accept();
    QVERIFY(QMetaObject::invokeMethod(&editor->messageTimer, "timeout"));
    QCOMPARE(boxText(*editor), QStringLiteral("Error saving file  \"part1\"\ninto folder  \"") +
                                   plain + QStringLiteral("\""));
    // After a failed save the editor keeps its former path, so a later in-place save does not go
    // to the place that failed.
    QCOMPARE(editor->filePath, tmp(QStringLiteral("before.nc")));
    QCOMPARE(readTestFile(plain), QByteArray("not a folder\n"));
    QCOMPARE(editor->lineList->count(), 2);
}

void TstNCEditor::saveInPlaceHome_data()
{
    // The written path, below the temporary folder that is HOME ("" is HOME itself).
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    // Only a ~/ at the very start stands for HOME; a tilde further on is an ordinary character.
    // The data function runs before init, when there is no temporary folder yet, so the rows carry
    // <home> and the test fills it in.
    QTest::newRow("leading ~/") << QStringLiteral("~/a.nc") << QStringLiteral("/a.nc");
    QTest::newRow("~ inside the name") << QStringLiteral("<home>/jobs/part~1.nc")
                                       << QStringLiteral("/jobs/part~1.nc");
    QTest::newRow("~/ inside the path") << QStringLiteral("<home>/jobs/~/b~.nc")
                                        << QStringLiteral("/jobs/~/b~.nc");
}

void TstNCEditor::saveInPlaceHome()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    // Makes a folder whose name really is a tilde, for the row with ~/ inside the path.
    QVERIFY(QDir(m_f->dir.path()).mkpath(QStringLiteral("jobs/~")));
    NCEditor *editor = makeEditor({QStringLiteral("G0 X0"), QStringLiteral("M30")});
    editor->filePath = given.replace(QStringLiteral("<home>"), m_f->dir.path());
    editor->saveFile();
    const QString path = m_f->dir.path() + written;
    // Confirms that HOME is the temporary folder, on which the expected path of the ~/ row rests.
    QCOMPARE(QDir::homePath(), m_f->dir.path());
    QCOMPARE(readTestFile(path), QByteArray("G0 X0\nM30\n"));
    // The expanded path is stored back, so the editor does not go on holding the short form.
    QCOMPARE(editor->filePath, path);
    QCOMPARE(m_messages->texts(), QStringList{"(2)Editor: file saved: "});
    QCOMPARE(m_messages->messages().first().level, 1);
}

void TstNCEditor::saveInPlaceFails_data()
{
    QTest::addColumn<bool>("writeFails");
    QTest::newRow("the write fails") << true;
    QTest::newRow("a path under a regular file") << false;
}

void TstNCEditor::saveInPlaceFails()
{
    QFETCH(bool, writeFails);
    const QString old = tmp(QStringLiteral("old.nc"));
    QVERIFY(writeTestFile(old, "G0 X1\nG1 X2\nM30\n"));
    NCEditor *editor = makeEditor({QStringLiteral("G0 X7"), QStringLiteral("M30")});
    if (writeFails) {
        editor->filePath = old;
        // Reports half of the bytes as written and passes nothing to the device, which looks to
        // the caller like a short write.
        editor->lineList->writeHook = [](QIODevice *, const QByteArray &data) {
            return qint64(data.size() / 2);
        };
    } else {
        // Nothing can be created below a regular file, so this save fails before any data is
        // written.
        editor->filePath = old + QStringLiteral("/a.nc");
    }
    const QString path = editor->filePath;
    editor->saveFile();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Editor: file not saved: ") + path});
    QCOMPARE(m_messages->messages().first().level, 1);
    // The old program must survive, so the target may not be emptied before the new content has
    // been written in full.
    QCOMPARE(readTestFile(old), QByteArray("G0 X1\nG1 X2\nM30\n"));
    QCOMPARE(rowTexts(*editor), (QStringList{"G0 X7", "M30"}));
    QCOMPARE(editor->lineList->count(), 2);
    // The failed attempt may not leave a partial file beside the old one.
    QCOMPARE(QDir(m_f->dir.path()).entryList(QDir::Files), QStringList{"old.nc"});
}

void TstNCEditor::newFile_data()
{
    QTest::addColumn<QString>("folders");
    QTest::addColumn<QStringList>("network");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // The first folder and the first pattern win: <tmp>/nc out of two, and .nc out of three. As in
    // the other data, <tmp> is a placeholder because the folder does not exist yet when the rows
    // are made.
    QTest::newRow("job folders, default filter")
        << QStringLiteral("<tmp>/nc;<tmp>/old") << QStringList()
        << QStringLiteral("*.nc;*.dnc;*.iso") << QStringLiteral("<tmp>/nc/Untitled.nc");
    // Two empty parts come before the folder, and the first pattern has blanks around it that must
    // not get into the name: " *.iso " gives Untitled.iso.
    QTest::newRow("empty parts skipped")
        << QStringLiteral(";;<tmp>/nc") << QStringList() << QStringLiteral(" *.iso ;*.nc")
        << QStringLiteral("<tmp>/nc/Untitled.iso");
    // The network folders are used when there is no job folder; when both are missing, HOME is
    // next.
    QTest::newRow("network folder after none")
        << QString() << QStringList{"<tmp>/net"} << QStringLiteral("*.dnc")
        << QStringLiteral("<tmp>/net/Untitled.dnc");
    QTest::newRow("no folder: home") << QString() << QStringList() << QStringLiteral("*.nc")
                                     << QStringLiteral("<tmp>/Untitled.nc");
    QTest::newRow("empty filter: the default")
        << QStringLiteral("<tmp>/nc") << QStringList() << QString()
        << QStringLiteral("<tmp>/nc/Untitled.nc");
}

void TstNCEditor::newFile()
{
    QFETCH(QString, folders);
    QFETCH(QStringList, network);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    const QString root = m_f->dir.path();
    // The settings are read by newFile, so they have to be in place before the call below.
    m_f->cnc->xml_cfg.dnc_folder = QString(folders).replace(QStringLiteral("<tmp>"), root);
    network.replaceInStrings(QStringLiteral("<tmp>"), root);
    m_f->cnc->xml_cfg.network_folders = network;
    m_f->cnc->xml_cfg.dnc_filter = filter;

    NCEditor *editor = makeEditor(numberedLines(5));
    editor->newFile();
    QCOMPARE(editor->filePath, QString(expected).replace(QStringLiteral("<tmp>"), root));
    // The five old lines give way to one blank line, so that there is a current row to work on.
    QCOMPARE(editor->lineList->count(), 1);
    QCOMPARE(editor->lineList->text(0), QStringLiteral(" "));
    QCOMPARE(rowTexts(*editor), QStringList{" "});
    QCOMPARE(editor->listView->currentRow(), 0);
    // Nothing is written until it is saved.
    QVERIFY(!QFileInfo::exists(editor->filePath));
}

void TstNCEditor::openDialogOnce()
{
    NCEditor *editor = makeEditor();
    // The job file of the core object is where the open dialog starts, and the editor keeps it in
    // dialogPath.
    m_f->cnc->setFilenameOperate(tmp(QStringLiteral("job.nc")));
    editor->show();
    QTest::keyClick(editor, Qt::Key_F3);
    QTest::keyClick(editor, Qt::Key_F3);
    // The second F3 found the dialog still open and made no other.
    QCOMPARE(m_dialogs->count(DirViewDialogBase::FileOpenDialogName), 1);
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::FileOpenDialogName);
    QCOMPARE(
        dialog->arguments,
        (QStringList{QStringLiteral("start=") + tmp(QStringLiteral("job.nc")), "dialog=true"}));
    QCOMPARE(editor->dialogPath, tmp(QStringLiteral("job.nc")));
    QVERIFY(!dialog->isHidden());

    // Once it closes, the next F3 opens a new one.
    dialog->reject();
    QVERIFY(editor->openDialog.isNull());
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(m_dialogs->count(DirViewDialogBase::FileOpenDialogName), 2);
}

void TstNCEditor::openReplacesLines()
{
    const QString path = tmp(QStringLiteral("prog.nc"));
    // The sample mixes both kinds of line end, a double blank, a tab and an empty line, and has no
    // newline at the end. Runs of blanks and the tab come out as one blank, while the empty line
    // is kept, so there are four lines.
    QVERIFY(writeTestFile(path, "G0  X1\r\nG1\tX2\n\nM30"));
    NCEditor *editor = makeEditor(numberedLines(10));
    // Row 7 does not exist in the new program, so the current row has to be set anew and not
    // carried over.
    editor->selectLine(7);
    // The timer must be idle beforehand, or the check at the end would not prove that opening the
    // file started it.
    QVERIFY(!m_f->cnc->variablesSaveTimer()->isActive());
    editor->slotFileOpen();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::FileOpenDialogName);
    dialog->file = path;
    dialog->accept();
    QCOMPARE(rowTexts(*editor), (QStringList{"G0 X1", "G1 X2", "", "M30"}));
    QCOMPARE(editor->lineList->count(), 4);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(editor->lineList->entry(n)->index, n);
    QCOMPARE(editor->listView->currentRow(), 0);
    QCOMPARE(editor->filePath, path);
    QVERIFY(editor->openDialog.isNull());
    // The profile's variables are saved 5 s later.
    QVERIFY(m_f->cnc->variablesSaveTimer()->isActive());
    QCOMPARE(m_f->cnc->variablesSaveTimer()->interval(), 5000);
}

void TstNCEditor::openUnreadableFile()
{
    const QString path = tmp(QStringLiteral("prog.nc"));
    QVERIFY(writeTestFile(path, "G0 X1\nM30\n"));
    NCEditor *editor = makeEditor(numberedLines(3));
    editor->filePath = tmp(QStringLiteral("earlier.nc"));
    // QIODevice reports a read error as -1, and the hook imitates this for a file that exists and
    // can be opened.
    editor->lineList->readHook = [](QIODevice *, char *, qint64) { return qint64(-1); };
    editor->slotFileOpen();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::FileOpenDialogName);
    dialog->file = path;
    dialog->accept();
    QCOMPARE(editor->lineList->count(), 0);
    QCOMPARE(editor->listView->count(), 0);
    // The path is dropped together with the lines. If it stayed, the next save would replace the
    // unread file with an empty program.
    QVERIFY(editor->filePath.isEmpty());
    QVERIFY(m_messages->texts().isEmpty());

    // The next in-place save writes nothing.
    editor->saveFile();
    QCOMPARE(readTestFile(path), QByteArray("G0 X1\nM30\n"));
    // The path from before the failed opening must not come back either.
    QVERIFY(!QFileInfo::exists(tmp(QStringLiteral("earlier.nc"))));
    QVERIFY(m_messages->texts().isEmpty());
}

void TstNCEditor::openMissingFile()
{
    NCEditor *editor = makeEditor(numberedLines(3));
    editor->slotFileOpen();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::FileOpenDialogName);
    dialog->file = tmp(QStringLiteral("missing.nc"));
    dialog->accept();
    QCOMPARE(editor->lineList->count(), 0);
    QCOMPARE(editor->listView->count(), 0);
    // Unlike a read error, a missing file keeps its path: there is no content that a later save
    // could destroy.
    QCOMPARE(editor->filePath, tmp(QStringLiteral("missing.nc")));
    QVERIFY(m_messages->texts().isEmpty());
}

void TstNCEditor::openEmptyFileSavesEmpty()
{
    const QString path = tmp(QStringLiteral("empty.nc"));
    QVERIFY(writeTestFile(path, QByteArray()));
    NCEditor *editor = makeEditor(numberedLines(3));
    editor->slotFileOpen();
    RecordingDialog *dialog = m_dialogs->last(DirViewDialogBase::FileOpenDialogName);
    dialog->file = path;
    dialog->accept();
    QCOMPARE(editor->lineList->count(), 0);
    // An empty file was read successfully, so its path is kept and saving stays possible, in
    // contrast to a file that could not be read.
    QCOMPARE(editor->filePath, path);
    // The empty program is written as an empty file, and that is a save.
    editor->saveFile();
    QCOMPARE(readTestFile(path), QByteArray(""));
    // The file was empty before the save as well, so this message, with its count of 0, is what
    // proves that a save took place.
    QCOMPARE(m_messages->texts(), QStringList{"(0)Editor: file saved: "});
}

void TstNCEditor::slotFileNewEmpties()
{
    NCEditor *editor = makeEditor(numberedLines(4));
    editor->dialogPath = tmp(QStringLiteral("job.nc"));
    editor->filePath = tmp(QStringLiteral("kept.nc"));
    // Unlike newFile, this adds no blank line and chooses no new path: it clears the lines and
    // dialogPath, and filePath stays.
    editor->slotFileNew();
    QCOMPARE(editor->lineList->count(), 0);
    QCOMPARE(editor->listView->count(), 0);
    QVERIFY(editor->dialogPath.isEmpty());
    QCOMPARE(editor->filePath, tmp(QStringLiteral("kept.nc")));
}

// The moc file is included after this because the class with Q_OBJECT is declared in a source file
// and not in a header; without it the meta-object code of the class would not be linked.
ZEL_TEST(TstNCEditor)
#include "tst_nceditor.moc"
