#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/klabel.h>
#include <screen/kqwertydialog.h>
#include <screen/kwidget.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QApplication>
#include <QScreen>

// The core object keeps the pages too, for the calls of its own that reach them.
static ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

void ZelScreenEngine::setWorkView(WorkViewBase *page)
{
    m_work = page;
    if (ZelCNC *cnc = core())
        cnc->workview = page;
}

void ZelScreenEngine::setDiagnoseView(WorkViewBase *page)
{
    m_diagnose = page;
    if (ZelCNC *cnc = core())
        cnc->diagview = page;
}

void ZelScreenEngine::setEditor(NCEditorBase *page)
{
    m_editor = page;
    if (ZelCNC *cnc = core())
        cnc->nceditor = page;
}

void ZelScreenEngine::setContainer(CNCViewBase *container)
{
    m_container = container;
    if (ZelCNC *cnc = core())
        cnc->cncview = container;
}

int ZelScreenEngine::windowWidth() const
{
    return m_container ? m_container->containerSize().width() : 0;
}

int ZelScreenEngine::windowHeight() const
{
    return m_container ? m_container->containerSize().height() : 0;
}

void ZelScreenEngine::clearPanelList()
{
    ZelItemsWidget::zelwidgets.clear();
}

void ZelScreenEngine::deleteModalPopupLater(KWidget *popup)
{
    if (popup)
        popup->deleteLater();
}

void ZelScreenEngine::showRunWidgets(bool running)
{
    idleOnlyWidgets.removeAll(QPointer<QWidget>());
    runOnlyWidgets.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget> &widget : qAsConst(idleOnlyWidgets))
        if (widget)
            widget->setVisible(!running);
    for (const QPointer<QWidget> &widget : qAsConst(runOnlyWidgets))
        if (widget)
            widget->setVisible(running);
}

void ZelScreenEngine::clearDisplayList()
{
    KDisplayList.clear();
}

QString ZelScreenEngine::mdiComboText() const
{
    return m_mdiCombo ? m_mdiCombo->currentText() : QString();
}

QStringList ZelScreenEngine::mdiComboEntries() const
{
    QStringList entries;
    for (int i = 0; m_mdiCombo && i < m_mdiCombo->count(); ++i)
        entries << m_mdiCombo->itemText(i);
    return entries;
}

void ZelScreenEngine::mdiComboSelectLast()
{
    if (m_mdiCombo)
        m_mdiCombo->setCurrentIndex(m_mdiCombo->count() - 1);
}

void ZelScreenEngine::appendMdiHistory(const QString &line)
{
    if (!m_mdiCombo) {
        m_mdiHistory.append(line);
        return;
    }
    m_mdiCombo->addItem(line);
    m_mdiCombo->setCurrentIndex(m_mdiCombo->count() - 1);
}

void ZelScreenEngine::updateWorkView()
{
    if (m_work)
        m_work->updateView();
}

void ZelScreenEngine::editThis(const QString &name)
{
    for (KLabel *label : KDisplayList) {
        KXmlItem *item = label->item;
        if (item && item->attribute(QStringLiteral("name")) == name &&
            item->attribute(QStringLiteral("type")) == QLatin1String("kdisplay")) {
            label->editThis();
            return;
        }
    }
}

// A window centred on the window it stands over, or on its screen without one.
static void centreWindow(QWidget *window)
{
    QRect area;
    if (QWidget *anchor = window->parentWidget())
        area = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    else if (QScreen *screen = window->screen())
        area = screen->availableGeometry();
    else
        return;
    window->move(area.center() - QRect(QPoint(), window->frameGeometry().size()).center());
}

bool ZelScreenEngine::keyboardOpen() const
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<KQwertyDialog *>(window) && window->isVisible())
            return true;
    return false;
}

void ZelScreenEngine::openMdiKeyboard(const MdiKeyboardRequest &request,
                                      std::function<void(const QString &)> enter)
{
    const QString empty;
    auto *dialog = new KQwertyDialog(QApplication::activeWindow(), &empty, request.mode, false);
    if (request.width > 0)
        dialog->setFixedWidth(request.width);
    if (request.height > 0)
        dialog->setFixedHeight(request.height);
    // Closing on Enter accepts the dialog with the line; otherwise Enter runs the line through
    // the core object at once and the dialog stays.
    dialog->enterAccepts = request.closeOnEnter;
    dialog->setCentring(request.center);
    QObject::connect(dialog, &KQwertyDialog::textChanged, dialog, [enter](const QString &line) {
        if (enter && !line.isEmpty())
            enter(line);
    });
    dialog->show();
    if (request.center)
        centreWindow(dialog);
    else if (request.move)
        dialog->move(request.x, request.y);
}
