#include <settings/k2tabpopup.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabpopupitem.h>
#include <settings/undoaddline.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPair>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <limits>

static const QString PopupItemPrefix = QStringLiteral("cnc-popup-message-");
static const QString PopupVariablePrefix = QStringLiteral("cnc-gvariable-");

namespace
{

// The attributes accept writes, in this order, and the field of each (null: put together from
// two fields). "Simplified" ones have their ends trimmed and inner runs of white space made one
// space.
struct PopupAttribute {
    const char *name;
    QLineEdit *K2TabPopupItem::*field;
    bool simplified;
};
const PopupAttribute PopupAttributes[] = {
    {"position", nullptr, true},
    {"header", &K2TabPopupItem::header, false},
    {"message", &K2TabPopupItem::message, false},
    {"footer", &K2TabPopupItem::footer, false},
    {"K", &K2TabPopupItem::k, true},
    {"headerWidth", &K2TabPopupItem::headerWidth, true},
    {"messageWidth", &K2TabPopupItem::messageWidth, true},
    {"footerWidth", &K2TabPopupItem::footerWidth, true},
    {"headerHeight", &K2TabPopupItem::headerHeight, true},
    {"footerHeight", &K2TabPopupItem::footerHeight, true},
    {"messageHeight", &K2TabPopupItem::messageHeight, true},
    {"headerFontSize", &K2TabPopupItem::headerFontSize, true},
    {"footerFontSize", &K2TabPopupItem::footerFontSize, true},
    {"fontSize", &K2TabPopupItem::messageFontSize, true},
    {"buttonImage", &K2TabPopupItem::buttonImage, false},
    {"buttonWidth", &K2TabPopupItem::buttonWidth, true},
    {"buttonHeight", &K2TabPopupItem::buttonHeight, true},
    {"buttonAction", &K2TabPopupItem::buttonAction, true},
    {"width", &K2TabPopupItem::popupWidth, true},
    {"height", &K2TabPopupItem::popupHeight, true},
    {"timeout", &K2TabPopupItem::timeout, true},
    {"dest", nullptr, true},
};

// One entry of a row's line: a caption (text, width, alignment) or a field (its width).
struct PopupLineEntry {
    const char *caption;
    bool translated;
    int width;
    Qt::Alignment alignment;
    QLineEdit *K2TabPopupItem::*field;
};

} // namespace

QString K2TabPopup::itemName(int n)
{
    return PopupItemPrefix + QString::number(n);
}

K2TabPopup::K2TabPopup(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc)),
      m_rowList(2, std::numeric_limits<int>::max(), tr("popup messages"))
{
    removeGroup = new QButtonGroup(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pageLayout = new QVBoxLayout(page);
    m_rowList.setLayout(pageLayout);
    m_rowList.setGroup(removeGroup);
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabPopup::removeHItem);
}

K2TabPopup::~K2TabPopup()
{
    m_rowList.clear();
    qDeleteAll(rows);
}

void K2TabPopup::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    built = true;
    init();
}

QList<QPair<KXmlItem *, int>> K2TabPopup::popupItems() const
{
    QList<QPair<KXmlItem *, int>> found;
    if (!m_core)
        return found;
    for (KXmlItem *item : KRowList::allItems(*m_core)) {
        QString name = item->attribute(QStringLiteral("name"));
        if (!name.contains(PopupItemPrefix))
            continue;
        bool ok = false;
        const int number = name.remove(PopupItemPrefix).toInt(&ok, 10);
        // A number the field cannot hold is left alone, neither shown nor rewritten.
        if (ok && number >= 0 && number <= LastNumber)
            found << qMakePair(item, number);
    }
    return found;
}

void K2TabPopup::init()
{
    if (!built)
        return;
    const QList<QPair<KXmlItem *, int>> items = popupItems();
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabPopup::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabPopup::init);
    }
    for (const auto &entry : items) {
        const KXmlItem *item = entry.first;
        K2TabPopupItem *row = appendRow();
        row->number->setValue(entry.second);
        const QStringList position =
            item->attribute(QStringLiteral("position")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (position.size() == 2) {
            row->positionX->setText(position.at(0));
            row->positionY->setText(position.at(1));
        }
        row->variable->setText(
            item->attribute(QStringLiteral("dest")).remove(PopupVariablePrefix));
        for (const PopupAttribute &attribute : PopupAttributes)
            if (attribute.field)
                (row->*attribute.field)->setText(item->attribute(QLatin1String(attribute.name)));
    }
}

void K2TabPopup::addHItem()
{
    if (addButton)
        appendRow();
}

K2TabPopupItem *K2TabPopup::appendRow()
{
    auto *row = new K2TabPopupItem;
    rows.append(row);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    using R = K2TabPopupItem;
    // Lines 2 to 6 of the row; line 1 starts with the remove button and the number.
    static const QList<QList<PopupLineEntry>> lowerLines = {
        {{QT_TR_NOOP("Header"), true, 140, left, nullptr},
         {nullptr, false, 350, {}, &R::header},
         {QT_TR_NOOP("Size"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::headerWidth},
         {"x", false, 20, centre, nullptr},
         {nullptr, false, 60, {}, &R::headerHeight},
         {QT_TR_NOOP("Font Size"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::headerFontSize}},
        {{QT_TR_NOOP("Message"), true, 140, left, nullptr},
         {nullptr, false, 350, {}, &R::message},
         {QT_TR_NOOP("Size"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::messageWidth},
         {"x", false, 20, centre, nullptr},
         {nullptr, false, 60, {}, &R::messageHeight},
         {QT_TR_NOOP("Font Size"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::messageFontSize}},
        {{QT_TR_NOOP("Footer"), true, 140, left, nullptr},
         {nullptr, false, 350, {}, &R::footer},
         {QT_TR_NOOP("Height"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::footerWidth},
         {"x", false, 20, centre, nullptr},
         {nullptr, false, 60, {}, &R::footerHeight},
         {QT_TR_NOOP("Font Size"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::footerFontSize}},
        {{QT_TR_NOOP("Button Image"), true, 240, left, nullptr},
         {nullptr, false, 150, {}, &R::buttonImage},
         {QT_TR_NOOP("Size"), true, 60, right, nullptr},
         {nullptr, false, 40, {}, &R::buttonWidth},
         {"x", false, 20, centre, nullptr},
         {nullptr, false, 40, {}, &R::buttonHeight},
         {QT_TR_NOOP("Action"), true, 60, right, nullptr},
         {nullptr, false, 250, {}, &R::buttonAction}},
        {{QT_TR_NOOP("Hide timeout"), true, 140, left, nullptr},
         {nullptr, false, 60, {}, &R::timeout},
         {QT_TR_NOOP("Variable"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::variable},
         {QT_TR_NOOP("K"), true, 80, right, nullptr},
         {nullptr, false, 60, {}, &R::k}}};

    const auto addCaption = [&](QHBoxLayout *line, const QString &text, int width,
                                Qt::Alignment alignment) {
        auto *label = new SLabel(text, page);
        label->setFixedWidth(width);
        label->setAlignment(alignment);
        line->addWidget(label);
        row->labels << label;
    };
    const auto addField = [&](QHBoxLayout *line, QLineEdit *R::*field, int width) {
        auto *edit = new QLineEdit(page);
        edit->setFixedWidth(width);
        line->addWidget(edit);
        row->*field = edit;
    };

    auto *spacingLine = new QHBoxLayout;
    row->spacing = new QSpacerItem(20, 30);
    spacingLine->addSpacerItem(row->spacing);
    row->lines << spacingLine;

    auto *first = new QHBoxLayout;
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    first->addWidget(row->removeButton);
    addCaption(first, tr("Popup Message") + QStringLiteral(" #"), 120, right);
    row->number = new QSpinBox(page);
    row->number->setRange(0, LastNumber);
    row->number->setFixedWidth(60);
    first->addWidget(row->number);
    addCaption(first, tr("Position") + QStringLiteral(" X"), 140, right);
    addField(first, &R::positionX, 60);
    addCaption(first, QStringLiteral("Y"), 30, right);
    addField(first, &R::positionY, 60);
    addCaption(first, tr("Size"), 110, right);
    addField(first, &R::popupWidth, 60);
    addCaption(first, QStringLiteral("x"), 20, centre);
    addField(first, &R::popupHeight, 60);
    first->addStretch(1);
    row->lines << first;

    for (const QList<PopupLineEntry> &entries : lowerLines) {
        auto *line = new QHBoxLayout;
        for (const PopupLineEntry &entry : entries) {
            if (entry.field)
                addField(line, entry.field, entry.width);
            else
                addCaption(line,
                           entry.translated ? tr(entry.caption) : QString::fromLatin1(entry.caption),
                           entry.width, entry.alignment);
        }
        line->addStretch(1);
        row->lines << line;
    }
    QList<QLayout *> lines;
    for (QHBoxLayout *line : qAsConst(row->lines))
        lines << line;
    m_rowList.append(lines, row->removeButton);
    return row;
}

void K2TabPopup::removeHItem(QAbstractButton *b)
{
    m_rowList.removeRowOf(b, rows);
}

void K2TabPopup::accept()
{
    if (!isVisible() || !m_core || !addButton)
        return;
    // Every popup item the page lists goes, whatever its number: a row deleted here must not
    // linger in the profile.
    QList<KXmlItem *> listed;
    for (const auto &entry : popupItems())
        listed << entry.first;
    KRowList::removeItems(*m_core, listed);
    for (const K2TabPopupItem *row : qAsConst(rows)) {
        KXmlItem *item = m_core->addItem(itemName(row->number->value()), 0);
        if (!item)
            continue;
        for (const PopupAttribute &attribute : PopupAttributes) {
            QString text;
            if (attribute.field) {
                text = (row->*attribute.field)->text();
                if (attribute.simplified)
                    text = text.simplified();
            } else if (qstrcmp(attribute.name, "position") == 0) {
                text = row->positionX->text().simplified() + QLatin1Char(';') +
                       row->positionY->text().simplified();
            } else {
                text = PopupVariablePrefix + row->variable->text().simplified();
            }
            item->setAttribute(QLatin1String(attribute.name), text);
        }
    }
}
