/*
 * Edits a list of connections as table rows and writes them back to the core's items. The first
 * show builds the header and calls init, which reads the matching items into rows; accept does the
 * reverse, removing those items and writing the rows as new ones. Each end of a connection is
 * stored as one text, "word:parameter", which showConnectionEnd splits into a list choice and a
 * field and connectionEndText joins again. The row structs are kept in rows, their layouts and
 * buttons in m_rowList, and both must change together.
 */
#include <settings/ktabconnection.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabconnection_item_t.h>
#include <settings/undoaddline.h>
#include <settings/zelconnectionitem.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollArea>
#include <limits>

static const QString ConnectionItemPrefix = QStringLiteral("cnc-connection-item-");

// The word before the ":" of a stored source or destination that selects each kind; the first
// entry matches no word.
static const QStringList &connectionKindWords()
{
    // The position in this list is also the index in both kind boxes, so the order must match
    // kindEntries entry for entry: "dac" at 2 stands for the entry "DAC" at 2.
    static const QStringList words = {QString(),
                                      QStringLiteral("adc"),
                                      QStringLiteral("dac"),
                                      QStringLiteral("pwm"),
                                      QStringLiteral("input-pin"),
                                      QStringLiteral("input-port"),
                                      QStringLiteral("output-pin"),
                                      QStringLiteral("output-port"),
                                      QStringLiteral("encoder"),
                                      QStringLiteral("cnc-gvariable"),
                                      QStringLiteral("item"),
                                      QStringLiteral("xitem")};
    return words;
}

// A stored text into its kind and parameter: only "word:parameter" with exactly one ":" and a
// known word selects a kind; anything else shows "Not Defined", and only the one-":" form keeps
// its parameter.
static void showConnectionEnd(const QString &stored, KomboBox *kind, QLineEdit *parameter)
{
    // "adc:3" gives two parts, so ADC and 3; "abc:3" keeps the 3 under Not Defined; "adc:3:4"
    // gives three parts and leaves both controls cleared.
    const QStringList parts = stored.split(QLatin1Char(':'));
    kind->setCurrentIndex(0);
    parameter->clear();
    if (parts.size() != 2)
        return;
    const int index = connectionKindWords().indexOf(parts.at(0));
    // Greater than 0 rules out both an unknown word (-1) and an empty one: ":5" matches the empty
    // first entry.
    if (index > 0)
        kind->setCurrentIndex(index);
    parameter->setText(parts.at(1));
}

static QString connectionEndText(const KomboBox *kind, const QLineEdit *parameter)
{
    // value() yields an empty prefix for index 0 and also for -1, a box with no choice.
    return KTabConnection::kindPrefixes().value(kind->currentIndex()) +
           parameter->text().simplified();
}

QStringList KTabConnection::kindEntries()
{
    return {QStringLiteral("Not Defined"), QStringLiteral("ADC"),
            QStringLiteral("DAC"),         QStringLiteral("PWM"),
            QStringLiteral("Input Pin"),   QStringLiteral("Input Port"),
            QStringLiteral("Output Pin"),  QStringLiteral("Output Port"),
            QStringLiteral("Encoder"),     QStringLiteral("Global Variable"),
            QStringLiteral("Item"),        QStringLiteral("XItem")};
}

QStringList KTabConnection::kindPrefixes()
{
    QStringList prefixes;
    for (const QString &word : connectionKindWords())
        prefixes << (word.isEmpty() ? QString() : word + QLatin1Char(':'));
    return prefixes;
}

QString KTabConnection::itemName(int j)
{
    // Three digits are a minimum: 7 gives "007", 1000 gives "1000".
    return ConnectionItemPrefix + QString::asprintf("%03d", j);
}

KTabConnection::KTabConnection(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc)),
      m_rowList(2, std::numeric_limits<int>::max(), tr("connections"))
{
    removeGroup = new QButtonGroup(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowList.setGroup(removeGroup);
}

KTabConnection::~KTabConnection()
{
    m_rowList.clear();
    // The row structs have no parent to delete them, unlike the widgets they point to.
    qDeleteAll(rows);
}

void KTabConnection::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // Later shows keep the rows as they are, with edits not yet saved.
    if (built)
        return;
    built = true;
    pageLayout = new QVBoxLayout(page);
    m_rowList.setLayout(pageLayout);
    auto *header = new QHBoxLayout;
    const struct {
        QString text;
        int width;
    } titles[] = {{tr("Source"), 150},   {tr("Parameter"), 150}, {tr("Destination"), 150},
                  {tr("Parameter"), 150}, {tr("K"), 50},          {tr("K0"), 50}};
    QFont font;
    for (const auto &title : titles) {
        auto *label = new SLabel(title.text, page);
        if (header->isEmpty()) {
            font = label->font();
            font.setItalic(true);
            font.setWeight(75);
            label->setMinimumHeight(36);
            label->setWordWrap(true);
        }
        label->setFont(font);
        label->setFixedWidth(title.width);
        header->addWidget(label);
    }
    header->addStretch(1);
    pageLayout->addLayout(header);
    // Must come before init, since appendRow fills its boxes from kindNames.
    kindNames = kindEntries();
    init();
    // Connected here and not in init, which runs again at each undo and would add a second
    // connection.
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &KTabConnection::removeHItem);
}

QList<KXmlItem *> KTabConnection::connectionItems() const
{
    QList<KXmlItem *> found;
    if (!m_core)
        return found;
    for (KXmlItem *item : KRowList::allItems(*m_core))
        if (item->attribute(QStringLiteral("name")).startsWith(ConnectionItemPrefix))
            found << item;
    return found;
}

void KTabConnection::init()
{
    if (!pageLayout)
        return;
    // Read afresh from the document at each call, which is how undo drops unsaved edits.
    const QList<KXmlItem *> items = connectionItems();
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    // The undo and add buttons are made by the first call alone; later calls only replace the
    // rows.
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &KTabConnection::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &KTabConnection::init);
    }
    for (const KXmlItem *item : items) {
        k2tabconnection_item_t *row = appendRow();
        showConnectionEnd(item->attribute(QStringLiteral("source")), row->sourceKind,
                          row->sourceParameter);
        showConnectionEnd(item->attribute(QStringLiteral("dest")), row->destinationKind,
                          row->destinationParameter);
        row->k->setText(item->attribute(QStringLiteral("K")));
        row->k0->setText(item->attribute(QStringLiteral("K0")));
    }
}

void KTabConnection::addHItem()
{
    if (pageLayout)
        appendRow();
}

k2tabconnection_item_t *KTabConnection::appendRow()
{
    auto *row = new k2tabconnection_item_t;
    rows.append(row);
    row->sourceKind = new KomboBox(page);
    row->sourceKind->setFixedWidth(170);
    row->destinationKind = new KomboBox(page);
    row->destinationKind->setFixedWidth(170);
    // The boxes are still empty, so entry i lands at index i, the index connectionEndText uses to
    // find the prefix.
    for (KomboBox *box : {row->sourceKind, row->destinationKind})
        box->insertItems(0, kindNames);
    row->sourceParameter = new QLineEdit(page);
    row->sourceParameter->setFixedWidth(150);
    row->destinationParameter = new QLineEdit(page);
    row->destinationParameter->setFixedWidth(190);
    row->k0 = new QLineEdit(page);
    row->k = new QLineEdit(page);
    for (QLineEdit *edit : {row->k0, row->k})
        edit->setFixedWidth(50);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    row->line = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             row->sourceKind, row->sourceParameter, row->destinationKind,
             row->destinationParameter, row->k, row->k0, row->removeButton})
        row->line->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    row->line->addStretch(1);
    // Appended to m_rowList in the same order as to rows; the button is what later identifies the
    // row to remove.
    m_rowList.append({row->line}, row->removeButton);
    return row;
}

void KTabConnection::removeHItem(QAbstractButton *b)
{
    m_rowList.removeRowOf(b, rows);
}

void KTabConnection::accept()
{
    // A page never shown has no rows, so running on would remove the stored connections and write
    // none.
    if (!isVisible() || !m_core || !pageLayout)
        return;
    // Every connection item goes, however it is numbered: a list that was longer, or an item
    // named otherwise, must not linger beside the rows written now.
    KRowList::removeItems(*m_core, connectionItems());
    m_core->connection_items.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const k2tabconnection_item_t *row = rows.at(i);
        // Numbers follow the row position: if the second of three rows gets no item, 001 and 003
        // remain.
        KXmlItem *item = m_core->addItem(itemName(i + 1), 0);
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("source"),
                           connectionEndText(row->sourceKind, row->sourceParameter));
        item->setAttribute(QStringLiteral("dest"),
                           connectionEndText(row->destinationKind, row->destinationParameter));
        // K0 and K are stored as typed; only the parameters lose surplus blanks.
        item->setAttribute(QStringLiteral("K0"), row->k0->text());
        item->setAttribute(QStringLiteral("K"), row->k->text());
        // Made last, when the item has all its attributes, because the connection is built from
        // the item.
        m_core->connection_items.emplace_back(new ZelConnectionItem(item, m_core));
    }
}
