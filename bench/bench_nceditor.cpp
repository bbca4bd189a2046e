// The NC editor on the offscreen platform, one core, with its list widget and its 2D view, on
// the first 10,000 lines of the surfacing program opened through the editor's open flow:
// inserting a copied block of 100 lines after row 5,000 (the list and the 2D view refilled),
// and a key press moving the current row while a block of 100 rows is marked.
#include "corebenchmain.h"
#include "editorfiledialog.h"
#include "jobprograms.h"

#include <nc/nclist.h>
#include <views/nceditor.h>
#include <views/nclistview.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

ZelCNC *g_cnc = nullptr;
constexpr int Lines = 10000;

// An editor page with its list and 2D view holding the program, shown.
std::unique_ptr<NCEditor> openEditor(benchmark::State &state, QTemporaryDir &dir)
{
    const QString name = dir.filePath(QStringLiteral("surfacing.nc"));
    if (!writeSurfacingProgram(name, Lines)) {
        state.SkipWithError("cannot write the program");
        return nullptr;
    }
    EditorFileDialog::install();
    EditorFileDialog::chosenFile = name;
    auto editor = std::make_unique<NCEditor>();
    QXmlStreamAttributes none;
    editor->appendView(QStringLiteral("nclist"), none)->setGeometry(0, 0, 800, 600);
    editor->appendView(QStringLiteral("ncview"), none);
    editor->resize(800, 600);
    editor->show();
    editor->slotFileOpen();
    if (auto *dialog = qobject_cast<KWidget *>(editor->openDialog.data()))
        dialog->accept();
    if (editor->lineList->count() < Lines) {
        state.SkipWithError("the program did not open");
        return nullptr;
    }
    return editor;
}

// Marks the rows first .. first + 99 as the block.
void markBlock(NCEditor &editor, int first)
{
    editor.selectLine(first);
    editor.selectionBegin();
    editor.selectLine(first + 99);
    editor.selectionEnd();
}

} // namespace

static void BM_EditorBlockInsert(benchmark::State &state)
{
    QTemporaryDir dir;
    std::unique_ptr<NCEditor> editor = openEditor(state, dir);
    if (!editor)
        return;
    NCList original;
    original.load(editor->lineList);
    markBlock(*editor, 100);
    for (auto _ : state) {
        state.PauseTiming();
        editor->lineList->load(&original);
        editor->updateView();
        editor->selectLine(Lines / 2);
        state.ResumeTiming();
        editor->selectionInsert();
    }
    state.counters["rows"] = double(editor->listView->count());
}
BENCHMARK(BM_EditorBlockInsert)->Unit(benchmark::kMillisecond);

static void BM_EditorRowKeyWithBlock(benchmark::State &state)
{
    QTemporaryDir dir;
    std::unique_ptr<NCEditor> editor = openEditor(state, dir);
    if (!editor)
        return;
    markBlock(*editor, 100);
    editor->selectLine(Lines / 2);
    bool down = true;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &key);
        down = !down;
    }
    if (editor->blockState != 3)
        state.SkipWithError("the block was lost");
}
BENCHMARK(BM_EditorRowKeyWithBlock)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
