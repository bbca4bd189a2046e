/*
 * Lays out a caption and a value display for each entry and turns an edit into a fresh variable
 * list. The entries must be in the list before showItems runs: it drops the old widgets, then
 * builds anew by index, and an entry's index decides its row and whether it holds the row's
 * layout. Each display reports its edits to dataChanged, which reads the numbered items again and
 * emits the signal.
 */
#include <settings/kxmlsettingsview.h>

#include <core/gui/displayattributes.h>
#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/slabel.h>
#include <settings/kxmlsettingsitem.h>

#include <QBoxLayout>
#include <QDebug>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScrollArea>

static constexpr int XmlSettingsCaptionWidth = 250;
static constexpr int ValueWidth = 100;
static constexpr int PairHeight = 40;

// The configuration writer copies the documents (the shape library's among them) under this
// lock; an attribute written meanwhile would leave the copy with freed text.
static QRecursiveMutex *viewDocumentLock()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    // Null without a core object; QMutexLocker takes a null mutex and then locks nothing.
    return core ? core->registry().documentLock() : nullptr;
}

KXmlSettingsView::KXmlSettingsView(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    content = new NWidget;
    auto *column = new QVBoxLayout(content);
    rowsLayout = new QVBoxLayout;
    column->addStretch(1);
    column->addLayout(rowsLayout);
    column->addStretch(1);
    // The scroll area takes ownership of the content here, after its layout is set, as Qt
    // requires.
    scrollArea->setWidget(content);
}

KXmlSettingsView::~KXmlSettingsView()
{
    // Entries go first, while their widgets still exist; the base destructor then deletes the
    // scroll area and its content.
    clr();
}

void KXmlSettingsView::accept()
{
    if (isVisible())
        qDebug() << "void KXmlSettingsView::accept()";
}

void KXmlSettingsView::clr()
{
    while (!items.isEmpty())
        delete items.takeFirst();
}

void KXmlSettingsView::showItems()
{
    // Entries shown before are laid out again with the ones appended since.
    for (KXmlSettingsItem *entry : qAsConst(items))
        entry->dropWidgets();
    // Ascending order matters: an odd entry takes its row from the entry before it.
    for (int i = 0; i < items.size(); ++i)
        showItem(i);
}

void KXmlSettingsView::showItem(int i)
{
    KXmlSettingsItem *entry = items.at(i);
    if (i % 2 == 0) {
        entry->row = new QHBoxLayout;
        // With five entries, 0, 2 and 4 open rows 0, 1 and 2; entry 3 joins the row of entry 2.
        rowsLayout->insertLayout(i / 2, entry->row);
    }
    QHBoxLayout *row = i % 2 == 0 ? entry->row : items.at(i - 1)->row;
    entry->caption = new SLabel(entry->text);
    entry->caption->setFixedSize(XmlSettingsCaptionWidth, PairHeight);
    entry->caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    KXmlItem *item = entry->item;
    {
        QMutexLocker lock(viewDocumentLock());
        item->setAttribute(QStringLiteral("bgColor"), QStringLiteral("##b-display"));
        item->setAttribute(QStringLiteral("fgColor"), QStringLiteral("##f-display"));
        item->setAttribute(QStringLiteral("fontSize"), QStringLiteral("20"));
        item->setAttribute(QStringLiteral("labelFontSize"), QStringLiteral("16"));
    }
    auto *display = new KLabel(this, item);
    entry->display = display;
    if (item->Tag == QLatin1String("value"))
        display->targetItem = item;
    connect(display, &KLabel::dataChanged, this, &KXmlSettingsView::dataChanged);
    parseDisplayAttributes(display, item);
    display->parseFormat(item);
    if (!display->radioTexts.isEmpty())
        display->actionType = KButtonHandler::action_item_switch;
    // An item that names no display kind of its own (a shape's variables name none) is still
    // edited here: a press opens the keypad on its value.
    if (item->attribute(QStringLiteral("type")).isEmpty())
        display->setType(QStringLiteral("bdisplay"));
    display->setFixedSize(ValueWidth, PairHeight);

    // Adding to the row moves both widgets under the content, so the display's first parent is
    // only temporary.
    row->addWidget(entry->caption);
    row->addWidget(display);
    // The stretch closes a full row, or the last one when the count is odd, and keeps the pairs at
    // the left.
    if (i % 2 == 1 || i == items.size() - 1)
        row->addStretch(1);
}

void KXmlSettingsView::dataChanged(QString line)
{
    qDebug() << "KXmlSettingsView::dataChanged(QString line)" << line;
    variables.clear();
    for (const KXmlSettingsItem *entry : qAsConst(items)) {
        bool ok = false;
        const int number = entry->item->attribute(QStringLiteral("number")).toInt(&ok, 10);
        // Text such as "12" passes; an empty or missing number fails the conversion and the item
        // is left out.
        if (ok)
            variables.append({number, entry->item->Value, QString(), nullptr});
    }
    emit settingsUpdated();
}

void KXmlSettingsView::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // No layout manages the scroll area, so it is sized by hand.
    scrollArea->setFixedSize(event->size());
}

void KXmlSettingsView::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
}
