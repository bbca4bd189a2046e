#pragma once

// The PLC builder page over a profile of its own: a core object made with the real PLC compiler
// and builder whose board writes are recorded, the profile "push" in a temporary folder (link
// mode 0, so that loads never wait), the board configured, and the working directory in a
// scratch folder for the files the compiler writes beside its work.
#include "../machine/pushrig.h"
#include "../machine/romflashrig.h"

#include <core/kglobal.h>
#include <machine/zelhelperfactories.h>
#include <plc/gui/ktabplcbuilder.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/messagelabel.h>
#include <support/testfiles.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

struct PlcPageRig {
    explicit PlcPageRig(double firmware = 17.101)
    {
        ZelHelperFactories factories = zelHelperFactories();
        factories.plcCompiler = ZelPLCCompiler::make;
        factories.plcBuilder = KPLCBuilder::make;
        previous = setZelHelperFactories(factories);
        cnc = std::make_unique<PushCore>();
        setUpPush(*cnc, firmware, 0);
        cnc->setNotConfigured(false);
    }
    ~PlcPageRig()
    {
        cnc.reset();
        setZelHelperFactories(previous);
    }

    QString profileFolder() const { return KPLCBuilder::profileFolder(); }
    QString path(const QString &relative) const { return profileFolder() + "/" + relative; }
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        return writeTestFile(path(relative), bytes);
    }
    QByteArray read(const QString &relative) const { return readTestFile(path(relative)); }
    KPLCBuilder *builder() const { return dynamic_cast<KPLCBuilder *>(PLCBuilder); }

    PushProfile profile{0, QByteArray()};
    QTemporaryDir scratch;
    ScopedHomeAndWorkingDir home{scratch.path(), scratch.path()};
    DialogsRecorder dialogs;
    ZelHelperFactories previous;
    std::unique_ptr<PushCore> cnc;
};

// The text of the shared label of a box style: 0 Cancel/OK, 1 OK, 3 the input box, 4 progress.
inline KMessageBoxContent *boxContent(int style)
{
    switch (style) {
    case 0:
        return &KMessageBox::Content_CancelOk;
    case 1:
        return &KMessageBox::Content_Ok;
    case 3:
        return &KMessageBox::Content_Edit_CancelOk;
    case 4:
        return &KMessageBox::Content_Progress;
    default:
        return nullptr;
    }
}

inline QString boxText(int style)
{
    KMessageBoxContent *content = boxContent(style);
    return content && content->label ? content->label->text() : QString();
}

// Types `name` into the page's open input box and presses OK.
inline void answerInputBox(KTabPlcBuilder &page, const QString &name)
{
    KMessageBoxContent *content = boxContent(3);
    if (!page.pageBox() || !content->lineEdit)
        return;
    content->lineEdit->setText(name);
    page.pageBox()->accept();
}

// The items of a list widget, top to bottom.
inline QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

inline QStringList paneLines(const KTabPlcBuilder &page)
{
    return page.messagePane ? page.messagePane->toPlainText().split('\n') : QStringList();
}

// Selects the source item `row` as a click would.
inline void selectSource(KTabPlcBuilder &page, int row)
{
    page.sourceList->setCurrentRow(row);
}
