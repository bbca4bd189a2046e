#include <screen/swidget.h>

#include <machine/macrofilewriter.h>
#include <screen/builtinfonts.h>
#include <screen/kombobox.h>

#include <QGridLayout>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

SWidget::SWidget(QWidget *parent) : NWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scrollArea);
    page = new NWidget(scrollArea);
    pageLayout = new QVBoxLayout(page);
    grid = new QGridLayout;
    pageLayout->addLayout(grid);
    pageLayout->addStretch(1);
    scrollArea->setWidget(page);
}

QTextEdit *SWidget::makePreview(QWidget *parent)
{
    auto *editor = new QTextEdit(parent);
    QFont font = editor->font();
    setMonospaceFamily(font);
    editor->setFont(font);
    return editor;
}

void SWidget::saveMacro1()
{
    if (!preview)
        return;
    const QString name = macroName ? macroName->currentText() : fixedMacroName;
    MacroFileWriter::writeMacro(name, preview->toPlainText(), MacroFileWriter::ReloadMacroList);
}
