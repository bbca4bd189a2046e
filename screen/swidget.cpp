#include <screen/swidget.h>

#include <core/kmessage.h>
#include <machine/macrofilewriter.h>
#include <screen/builtinfonts.h>
#include <screen/kombobox.h>

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

SWidget::SWidget(QWidget *parent) : NWidget(parent)
{
    // In no layout: a layout would keep the scroll area at its own minimum size on a smaller
    // page, and the page's bottom would be cut off without a scroll bar.
    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFocusPolicy(Qt::NoFocus);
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

void SWidget::loadMacro1()
{
    if (!macroName || !preview)
        return;
    const QString name = macroName->currentText();
    // The name reaches a path: only a macro's name, never a way out of the macros folder.
    if (!MacroFileWriter::isMacroName(name)) {
        kmessage(tr("The macro name \"%1\" is not a letter followed by digits: nothing was "
                    "read.")
                     .arg(name),
                 1);
        return;
    }
    const QString path = MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.exists()) {
        qDebug().noquote() << "SWidget::loadMacro():: macro doesn't exist:" << path;
        preview->clear();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "SWidget::loadMacro():: Error open file:" << path;
        preview->clear();
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    // The writer stores Latin-1, one byte a character: read back the same way, so that a
    // load and save keeps "°" and "ä".
    preview->setPlainText(QString::fromLatin1(bytes));
}

void SWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(event->size());
}
