#include <measure/wizards/k2tablistmacros.h>

#include <QListWidget>
#include <QPlainTextEdit>

K2TabListMacros::K2TabListMacros(QWidget *parent) : KTabPlcBuilder(parent, MacroFiles) {}

void K2TabListMacros::showEvent(QShowEvent *event)
{
    KTabPlcBuilder::showEvent(event);
    // The builder's reload may wait for the board's configuration; the list is read now, and
    // the entry it kept from the last hide is chosen again with the text being edited.
    const QString kept = savedName();
    const QString text = editor ? editor->toPlainText() : QString();
    loadSources(true);
    loadTimer()->stop();
    if (kept.isEmpty() || !sourceList || !editor)
        return;
    for (int row = 0; row < sourceList->count(); ++row) {
        if (sourceList->item(row)->text() != kept)
            continue;
        sourceList->setCurrentRow(row);
        editor->setPlainText(text);
        return;
    }
}
