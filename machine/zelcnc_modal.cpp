#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <core/numeric.h>
#include <machine/zelguineighbours.h>
#include <core/kxmlitem.h>

#include <QPointer>
#include <QWidget>

#include <QDebug>

void ZelCNC::addModal(KWidget *popup)
{
    modalPopups.append(popup);
}

void ZelCNC::removeModal(KWidget *popup)
{
    if (!Modal2Remove.contains(popup))
        Modal2Remove.append(popup);
}

KWidget *ZelCNC::takeModal(KWidget *popup)
{
    return modalPopups.removeOne(popup) ? popup : nullptr;
}

void ZelCNC::deleteModal(KWidget *popup)
{
    modalPopups.removeAll(popup);
}

void ZelCNC::takeModal2Remove(KWidget *popup)
{
    Modal2Remove.removeOne(popup);
}

void ZelCNC::forgetEndedPopup(KWidget *popup)
{
    for (KWidget **field : {&reloadProfilePopup, &loadProfilePopup, &saveProfilePopup})
        if (*field == popup)
            *field = nullptr;
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs) {
        dialogs->endBoxesOf(popup);
        dialogs->deleteModalPopupLater(popup);
    }
}

void ZelCNC::kwidget_rejected(KWidget *popup)
{
    while (modalPopups.removeOne(popup)) {
        takeModal2Remove(popup);
        forgetEndedPopup(popup);
    }
}

bool ZelCNC::runMdiEntry(KWidget *&popup)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KWidget *dialog = nullptr;
    if (dialogs && dialogs->isKeyboardDialog(popup)) {
        dialog = popup;
    } else {
        // The keyboard dialogs leave the stack; the marked popup goes on top again, once.
        for (int i = 0; dialogs && i < modalPopups.size();) {
            if (dialogs->isKeyboardDialog(modalPopups.at(i)))
                dialog = modalPopups.takeAt(i);
            else
                ++i;
        }
        if (dialog) {
            modalPopups.removeAll(popup);
            modalPopups.append(popup);
        }
    }
    if (!dialog) {
        kmessage(tr("Modal widget list error, please restart the software"), 1);
        return false;
    }
    const QString text = dialogs->keyboardDialogText(dialog);
    if (!text.isEmpty()) {
        QStringList lines = text.split(QLatin1Char(';'));
        if (directRunTyped(&lines) && !dialogs->MDIhistoryHolds(text))
            dialogs->appendMDIhistory(text);
    }
    popup = dialog;
    return true;
}

void ZelCNC::kwidget_accepted()
{
    if (modalPopups.isEmpty())
        return;
    if (Modal2Remove.isEmpty()) {
        qDebug() << "Modal2Remove list is EMPTY ???";
        kmessage(tr("Modal Widget Error: modal2remove list is empty, cannot remove."), 1);
        return;
    }
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    while (!Modal2Remove.isEmpty()) {
        KWidget *popup = Modal2Remove.takeFirst();
        if (dialogs && dialogs->mdiMarkOf(popup) == 1 && !runMdiEntry(popup))
            return;
        forgetEndedPopup(popup);
    }
}

void ZelCNC::numpadBox(KXmlItem *item, QStringList &lines)
{
    QString message = item ? item->confirmMessage() : QString();
    numpadBox(message, lines);
}

void ZelCNC::openNumpad(const QString &message)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    dialogs->openNumpad(message, [self](const QString &typed) {
        if (self)
            self->qwertyTextAccepted(typed);
    });
}

void ZelCNC::numpadBox(QString &message, QStringList &lines)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || dialogs->keypadOpen())
        return;
    confirmedDirectRun = lines;
    openNumpad(message);
}

void ZelCNC::numpadBox(QString code)
{
    static const QString DirectRun = QStringLiteral("direct-run:");
    static const QString GVariable = QStringLiteral("cnc-gvariable-");
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || dialogs->keypadOpen())
        return;
    QString message;
    if (code.startsWith(DirectRun)) {
        confirmedDirectRun = code.split(QLatin1Char(':'));
        message = QStringLiteral("Run Code: ") + code.mid(DirectRun.size());
    } else if (code.startsWith(GVariable)) {
        confirmedDirectRun = QStringList{code};
    } else {
        return;
    }
    openNumpad(message);
}

void ZelCNC::qwertyTextAccepted(QString line)
{
    line = line.simplified();
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    const auto tell = [dialogs](const QString &text) {
        if (dialogs)
            dialogs->showMessageBox(QStringLiteral("\n") + text, 1);
    };
    if (confirmedDirectRun.isEmpty()) {
        tell(tr("Cannot run: Command is Empty."));
        return;
    }
    if (line.isEmpty()) {
        tell(tr("Cannot run: Parameter is Empty."));
        return;
    }
    const QString first = confirmedDirectRun.first();
    double value = 0;
    const bool valueRead = readFiniteNumber(line, value);
    if (first == QLatin1String("direct-run")) {
        confirmedDirectRun.removeFirst();
        // The keypad enters a number: a text that is none runs nothing, whatever it holds.
        QString code = confirmedDirectRun.value(0);
        if (code.contains(QLatin1String("%v")) && !fillNumberTemplate(code, line))
            return;
        qDebug() << "AFTER:" << code;
        // A template's leading, doubled or closing ";" is no code line of its own.
        QStringList lines = code.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        directRun(&lines);
    } else if (first.startsWith(QLatin1String("cnc-gvariable:")) ||
               first.startsWith(QLatin1String("cnc-gvariable-"))) {
        QString number = first.mid(int(qstrlen("cnc-gvariable")));
        number.remove(QLatin1Char('-'));
        number.remove(QLatin1Char(':'));
        bool numberRead = false;
        const int n = number.toInt(&numberRead, 10);
        if (!numberRead || !valueRead) {
            qDebug() << "::qwertyTextAccepted(QString line):" << line;
            return;
        }
        qDebug() << "NUMPAD: setGVariable:" << n << value;
        if (n == 5522)
            setJogSize(value);
        else
            setVariable(n, value);
        setGvariableItem(n, value);
    } else if (first.startsWith(QLatin1String("cnc-tool-length-add"))) {
        if (valueRead)
            addToolLength2List(2, value);
        else
            qDebug() << "::qwertyTextAccepted(QString line):" << line;
    } else {
        qDebug() << "InputBoxAccepted: Unknown Action:" << confirmedDirectRun;
    }
}

void ZelCNC::confirmDirectRun(QString &message, QStringList &lines)
{
    // While a box is open its answer belongs to its own question: the lines it would run stay.
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && dialogs->messageBoxOpen())
        return;
    confirmedDirectRun = lines;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    dialogs->askConfirmation(message, 0, 0, 0, [self] {
        if (self)
            self->directRunConfirmed();
    });
}

void ZelCNC::confirmDirectRun(KXmlItem *item, QStringList &lines)
{
    QString message = item ? item->confirmMessage() : QString();
    confirmDirectRun(message, lines);
}

void ZelCNC::confirmPlayEdge()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    dialogs->askConfirmation(
        tr("Start Cutting from this position. Cutting will be ON right away. Are you sure?"), 0, 0,
        0, [self] {
            if (self)
                self->playerPlayEdge();
        });
}

void ZelCNC::confirmRadioBox(KXmlItem *item)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || !item)
        return;
    const auto positive = [item](const char *name) {
        bool ok = false;
        const int n = item->attribute(QLatin1String(name)).toInt(&ok);
        return ok && n > 0 ? n : 0;
    };
    QPointer<ZelCNC> self(this);
    dialogs->openRadioBox(item, item->confirmMessage(), positive("fontSize"),
                          positive("radioSize"), item->attribute(QStringLiteral("fontFamily")),
                          [self] {
                              if (self)
                                  self->radioBoxSelected();
                          });
}

void ZelCNC::showVKeyboard()
{
    qDebug() << "CNCView::showVKeyboard()" << vKeyboard.data();
    if (!vKeyboard)
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            vKeyboard = dialogs->makeVKeyboard();
    if (vKeyboard) {
        vKeyboard->show();
        vKeyboard->raise();
    }
}

void ZelCNC::toggleVKeyboard()
{
    if (!vKeyboard)
        showVKeyboard();
    else if (vKeyboard->isVisible())
        vKeyboard->hide();
    else {
        vKeyboard->show();
        vKeyboard->raise();
    }
}

void ZelCNC::showInputBox()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && dialogs->hasMdiComboBox())
        dialogs->showWorkInputBox(dialogs->mdiComboText());
}

void ZelCNC::qwertyAccepted()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || !dialogs->acceptWorkInputBox())
        qDebug() << "Work InputBox==0 ????";
}

void ZelCNC::modalYes()
{
    actionToModal(560, false, false);
}

void ZelCNC::modalNo()
{
    actionToModal(559, false, false);
}
