/*
 * Keeps four mapping entries in step in three places: the row controls, the profile items and the
 * core object's mapping words. The first show builds the rows, loads them and computes the words;
 * saving writes the items, recomputes the words and sends them to the board. Both directions
 * compute the word from the controls through mappingWord, so a word always describes what its row
 * shows.
 */
#include <settings/k2tabadcmapping.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>

namespace
{

constexpr Qt::Alignment RightCellAlignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr int SourceWidth = 250;
constexpr int DestinationHeaderWidth = 150;
constexpr int DestinationWidth = 100;
// The destination shown for an item whose "destination" does not read.
constexpr int UnreadDestination = 5;

} // namespace

// The position is stored as "source" and, plus one, packed into the mapping word. Inserting or
// reordering names would therefore change the meaning of saved profiles; a new source belongs at
// the end.
QStringList K2TabADCMapping::sourceNames()
{
    return {QStringLiteral("Pulse Counter #1"), QStringLiteral("Pulse Counter #2"),
            QStringLiteral("Pulse Counter #3"), QStringLiteral("Pulse Counter #4"),
            QStringLiteral("UART Capacitive Sensor")};
}

// Ports count from 1 here while rows count from 0, so callers pass r + 1.
QString K2TabADCMapping::itemName(int port)
{
    return QStringLiteral("cnc-adc-mapping-%1").arg(port);
}

// If no core is given and the global one is not a ZelCNC, m_core is null, and init and accept
// return at once.
K2TabADCMapping::K2TabADCMapping(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
}

void K2TabADCMapping::buildLayout()
{
    auto *outer = new QHBoxLayout(page);
    grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);

    static const struct {
        const char *text;
        int column;
        int width;
    } Header[] = {
        {QT_TR_NOOP("Mapping Port #"), 0, 0},
        {QT_TR_NOOP("Source Type/Number"), 2, SourceWidth},
        {QT_TR_NOOP("Destination Port Number"), 3, DestinationHeaderWidth},
        {QT_TR_NOOP("Inversion"), 4, 0},
    };
    // Column 1, which holds the enable boxes, has no heading. A width of 0 leaves the label at its
    // natural size.
    for (const auto &column : Header) {
        auto *label = new SLabel(tr(column.text), page);
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        if (column.width > 0)
            label->setFixedWidth(column.width);
        if (column.column == 3)
            label->setWordWrap(true);
        grid->addWidget(label, 0, column.column, RightCellAlignment);
        headers << label;
    }

    const QStringList sources = sourceNames();
    for (int r = 0; r < Ports; ++r) {
        Row row;
        row.port = new SLabel(QStringLiteral("Port #%1").arg(r + 1), page);
        row.enabled = new QCheckBox(page);
        row.source = new KomboBox(page);
        row.source->addItems(sources);
        row.source->setFixedWidth(SourceWidth);
        row.destination = new QSpinBox(page);
        row.destination->setRange(0, Destinations - 1);
        row.destination->setFixedWidth(DestinationWidth);
        row.inversion = new QCheckBox(page);
        // The order sets the grid columns and has to agree with the column numbers in Header.
        QWidget *const cells[] = {row.port, row.enabled, row.source, row.destination,
                                  row.inversion};
        int column = 0;
        for (QWidget *cell : cells)
            grid->addWidget(cell, r + 1, column++, RightCellAlignment);
        connect(row.enabled, &QCheckBox::stateChanged, this, &K2TabADCMapping::checkEnabled);
        rows << row;
        // One entry per row, so that init and accept can index the list by row number.
        m_keptSource << 0;
    }
    grid->setRowStretch(Ports + 1, 1);
    grid->setColumnStretch(4, 1);
}

void K2TabADCMapping::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    buildLayout();
    built = true;
    init();
    // stateChanged is not emitted for a box that stays unchecked, so the controls of such rows are
    // greyed out by this call.
    checkEnabled();
}

void K2TabADCMapping::checkEnabled()
{
    // Greyed controls keep their values, and accept stores them for disabled rows too, so
    // switching an entry back on restores its setup.
    for (const Row &row : qAsConst(rows)) {
        const bool on = row.enabled->isChecked();
        row.source->setEnabled(on);
        row.destination->setEnabled(on);
        row.inversion->setEnabled(on);
    }
}

int K2TabADCMapping::mappingWord(int r) const
{
    const Row &row = rows.at(r);
    if (!row.enabled->isChecked())
        return 0;
    // No choice (a stored source no choice names) leaves bits 0 to 4 at 0, which the board
    // takes as an entry that maps nothing.
    int word = row.source->currentIndex() + 1;
    // Adding works like setting bits because the fields cannot overlap: the source part is at most
    // 5 and stays below 32. "Pulse Counter #3" (index 2), inverted, to destination 3 gives 3 + 32
    // + 192 = 227.
    if (row.inversion->isChecked())
        word += InversionBit;
    return word + (row.destination->value() << DestinationShift);
}

void K2TabADCMapping::init()
{
    if (!m_core || !built)
        return;
    for (int r = 0; r < Ports; ++r) {
        const Row &row = rows.at(r);
        if (const KXmlItem *item = m_core->getItem(itemName(r + 1))) {
            row.enabled->setChecked(T::isYes(item->attribute(QStringLiteral("enabled"))));
            row.inversion->setChecked(T::isYes(item->attribute(QStringLiteral("inversion"))));
            int source = 0;
            if (!T::readInt(item->attribute(QStringLiteral("source")), source))
                source = 0;
            // The number is remembered before the combo box drops it: a stored 7 shows as no
            // choice, yet accept can still write 7 back.
            m_keptSource[r] = source;
            row.source->setCurrentIndex(source >= 0 && source < row.source->count() ? source : -1);
            int destination = UnreadDestination;
            if (!T::readInt(item->attribute(QStringLiteral("destination")), destination))
                destination = UnreadDestination;
            // A destination outside the range is pulled to its nearest end, so 9 shows as 5.
            row.destination->setValue(qBound(0, destination, Destinations - 1));
        } else {
            row.enabled->setChecked(false);
            row.inversion->setChecked(false);
        }
        // Taken after the controls are set, since the word is computed from them. Loading only
        // updates the core object; accept does the sending.
        m_core->adc_mapping[size_t(r)] = mappingWord(r);
    }
}

void K2TabADCMapping::accept()
{
    if (!m_core || !built || !isVisible())
        return;
    for (int r = 0; r < Ports; ++r) {
        const Row &row = rows.at(r);
        if (KXmlItem *item = m_core->addItem(itemName(r + 1), 0.0)) {
            item->setAttribute(QStringLiteral("enabled"), T::yesNo(row.enabled->isChecked()));
            item->setAttribute(QStringLiteral("inversion"), T::yesNo(row.inversion->isChecked()));
            const int source = row.source->currentIndex();
            // With no choice shown, the remembered number is written instead of -1.
            item->setAttribute(QStringLiteral("source"), source >= 0 ? source : m_keptSource.at(r));
            item->setAttribute(QStringLiteral("destination"), row.destination->value());
        }
        // The word is updated even when no item could be added, so the board still receives the
        // row as shown.
        const int word = mappingWord(r);
        m_core->adc_mapping[size_t(r)] = word;
        if (row.enabled->isChecked())
            qDebug().noquote() << QStringLiteral("ADC_MAPPING/%1/%2").arg(r).arg(word, 0, 16);
    }
    // Sent once, after all four words are in place.
    m_core->sendADCMappingCfg();
}
