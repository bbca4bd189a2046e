/*
 * Edits a list of exhaust sections of varying length, one row of widgets for each, and mirrors it
 * in numbered profile items and in the core object's exhaust_sections. init rebuilds the rows and
 * the core list from the profile and also serves as the undo action. accept goes the other way and
 * rewrites the items and the core list from the rows. addExItem and deleteItem keep the column
 * layout and the remove-button group in step with the rows.
 */
#include <settings/k2tabexhaustcontrol.h>
#include <settings/k2tabexhaustcontrol_item_t.h>

#include <core/kxmlitem.h>
#include <machine/exhaustsectionreader.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

constexpr int ExhaustColumnWidth = 100;
constexpr int ExhaustGap = 50;
constexpr int ExhaustBarButtonSize = 32;
constexpr int ExhaustBarGap = 100;
constexpr int ExhaustRemoveSize = 20;
constexpr int ExhaustMaxOutput = 99;
constexpr int ExhaustBoldWeight = 75;

ZelCNC *exhaustCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *exhaustBoldLabel(const QString &text)
{
    // Made without a parent; the page becomes its parent once the row layout holding it joins
    // m_column.
    auto *label = new SLabel(text);
    QFont font = label->font();
    font.setWeight(ExhaustBoldWeight);
    label->setFont(font);
    return label;
}

// Reading, removing and writing all take the name from here, so they address the same items.
QString exhaustSectionName(int n)
{
    return ZelSettingsReader::indexed(QLatin1String(K2TabExhaustControl::SectionItem), n);
}

void clearExhaustSections(ZelCNC *cnc)
{
    // The list owns its entries. qDeleteAll frees them but leaves the dangling pointers in place,
    // so the clear must follow at once.
    qDeleteAll(cnc->exhaust_sections);
    cnc->exhaust_sections.clear();
}

} // namespace

K2TabExhaustControl::K2TabExhaustControl(QWidget *parent) : KScrolledPage(parent)
{
    axisNames << QStringLiteral("X") << QStringLiteral("Y") << QStringLiteral("Z");
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    removeGroup = new QButtonGroup(this);
    m_column = new QVBoxLayout(page);

    auto *enableRow = new QHBoxLayout;
    enableBox = new QCheckBox;
    enableRow->addWidget(exhaustBoldLabel(tr("Enabled")));
    enableRow->addWidget(enableBox);
    enableRow->addStretch(1);
    m_column->addLayout(enableRow);

    auto *header = new QHBoxLayout;
    const QString titles[] = {tr("Axis"), tr("Min position"), tr("MaxPosition"), tr("Slot"),
                              tr("Inversion")};
    for (int k = 0; k < 5; ++k) {
        SLabel *title = exhaustBoldLabel(titles[k]);
        title->setFixedWidth(ExhaustColumnWidth);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(k == 1 || k == 2);
        header->addWidget(title);
    }
    header->addStretch(1);
    m_column->addLayout(header);

    // Called after the enable row and the header are in the column, because init appends the
    // button bar and the stretch that must stay last.
    init();
    // One connection on the group serves the rows made so far and those added later.
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabExhaustControl::removeExItem);
    built = true;
}

K2TabExhaustControl::~K2TabExhaustControl()
{
    // Frees only the row records. The widgets are children of the page and the row layouts belong
    // to m_column, so they go with those.
    qDeleteAll(rows);
}

void K2TabExhaustControl::init()
{
    // Each row leaves the list before it is deleted, as deleteItem does not touch `rows`.
    while (!rows.isEmpty())
        deleteItem(rows.takeLast());
    // True on the first call only. Later calls, such as undo, keep the bar and replace just the
    // rows above it.
    if (!undoButton) {
        auto *bar = new QHBoxLayout;
        undoButton = new KSvgButton(page, QStringLiteral("edit/undo"), ExhaustBarButtonSize);
        undoButton->setFixedSize(ExhaustBarButtonSize, ExhaustBarButtonSize);
        addButton = new KSvgButton(page, QStringLiteral("_plus"), ExhaustBarButtonSize);
        addButton->setFixedSize(ExhaustBarButtonSize, ExhaustBarButtonSize);
        bar->addWidget(undoButton);
        bar->addSpacing(ExhaustBarGap);
        bar->addWidget(addButton);
        bar->addStretch(1);
        m_column->addLayout(bar);
        m_column->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabExhaustControl::addExItem);
        // Undo is a fresh load: rows added or edited since the last accept are replaced by what
        // the profile items hold.
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabExhaustControl::init);
    }
    ZelCNC *cnc = exhaustCore();
    if (!cnc)
        return;
    // Used when the profile has no counter item; the loop below then tries this many section
    // numbers.
    int n = SectionsWithoutCounter;
    if (const KXmlItem *counter = cnc->getItem(QLatin1String(CounterItem))) {
        n = ZelSettingsReader::rounded(counter->Value);
        // The profile only switches the extraction on here: a box the operator checked stays.
        if (ZelSettingsReader::yesFlag(counter->attribute(QStringLiteral("enabled"))))
            enableBox->setChecked(true);
        cnc->exhaust_enabled = enableBox->isChecked();
    }
    clearExhaustSections(cnc);
    for (int i = 0; i < n; ++i) {
        const KXmlItem *item = cnc->getItem(exhaustSectionName(i));
        // Gaps are skipped. With a count of 3 and only sections 0 and 2 present, two rows appear,
        // and the next accept stores them as 0 and 1.
        if (!item)
            continue;
        const exhaustcontrol_item_t section = ExhaustSectionReader::read(item);
        k2tabexhaustcontrol_item_t *row = addExItem();
        row->axis->setCurrentIndex(section.section_axis);
        row->output->setValue(section.section_output);
        // The limits are shown as the profile's own text, not as the parsed numbers, so loading
        // does not reformat them.
        row->minimum->setText(item->attribute(QStringLiteral("min")));
        row->maximum->setText(item->attribute(QStringLiteral("max")));
        row->inversion->setChecked(section.section_inversion != 0);
        // The core list gets its own heap copy, which clearExhaustSections later deletes.
        cnc->exhaust_sections.append(new exhaustcontrol_item_t(section));
    }
}

// Used by the add button and by init, which then fills the row in. A new row starts with the first
// axis, empty limits and output 0. It goes in at count minus 2: with the enable row, header, bar
// and stretch in the column that is index 2, between header and bar.
k2tabexhaustcontrol_item_t *K2TabExhaustControl::addExItem()
{
    auto *row = new k2tabexhaustcontrol_item_t;
    row->line = new QHBoxLayout;
    const Qt::Alignment place = Qt::AlignLeft | Qt::AlignTop;
    row->axis = new KomboBox(page);
    row->axis->addItems(axisNames);
    row->axis->setFixedWidth(ExhaustColumnWidth);
    row->minimum = new QLineEdit(page);
    row->minimum->setFixedWidth(ExhaustColumnWidth);
    row->maximum = new QLineEdit(page);
    row->maximum->setFixedWidth(ExhaustColumnWidth);
    row->output = new QSpinBox(page);
    // The box clamps what it is given, so 120 would show as 99.
    row->output->setRange(0, ExhaustMaxOutput);
    row->output->setFixedWidth(ExhaustColumnWidth);
    row->inversion = new QCheckBox(page);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), ExhaustRemoveSize);
    row->removeButton->setFixedSize(ExhaustRemoveSize, ExhaustRemoveSize);
    removeGroup->addButton(row->removeButton);
    row->line->addWidget(row->axis, 0, place);
    row->line->addWidget(row->minimum, 0, place);
    row->line->addWidget(row->maximum, 0, place);
    row->line->addWidget(row->output, 0, place);
    row->line->addSpacing(ExhaustGap);
    row->line->addWidget(row->inversion, 0, place);
    row->line->addSpacing(ExhaustGap);
    row->line->addWidget(row->removeButton, 0, place);
    row->line->addStretch(1);
    // Above the button row and the closing stretch.
    m_column->insertLayout(m_column->count() - 2, row->line);
    rows.append(row);
    return row;
}

void K2TabExhaustControl::removeExItem(QAbstractButton *button)
{
    // The row is found by its button, as positions shift when rows are removed. Returning right
    // after takeAt keeps the loop from running on with shifted indices.
    for (int k = 0; k < rows.size(); ++k) {
        if (rows.at(k)->removeButton == button) {
            deleteItem(rows.takeAt(k));
            return;
        }
    }
}

// Expects a row already taken out of `rows`; otherwise the list would keep a dangling pointer.
void K2TabExhaustControl::deleteItem(k2tabexhaustcontrol_item_t *row)
{
    // The button outlives this call because of the deferred delete, so it is taken out of the
    // group explicitly.
    removeGroup->removeButton(row->removeButton);
    // removeItem only detaches the layout, so it is deleted separately. Deleting a layout does not
    // delete its widgets, which is why they are released one by one below.
    m_column->removeItem(row->line);
    delete row->line;
    // The remove button may be the one whose press is being handled: its widgets go once the
    // press is done.
    QWidget *const widgets[] = {row->axis,   row->minimum,   row->maximum,
                                row->output, row->inversion, row->removeButton};
    for (QWidget *w : widgets) {
        // Hidden at once, since the widgets would otherwise stay visible without a layout until
        // their deletion runs.
        w->hide();
        w->deleteLater();
    }
    delete row;
}

void K2TabExhaustControl::accept()
{
    ZelCNC *cnc = exhaustCore();
    if (!cnc || !isVisible())
        return;
    // All possible numbers are removed first because the list may have become shorter. Going from
    // five rows to three would otherwise leave sections 3 and 4 in the profile.
    for (int n = 0; n < SectionNumbers; ++n)
        cnc->removeItem(exhaustSectionName(n));
    KXmlItem *counter = cnc->addItem(QLatin1String(CounterItem), double(rows.size()));
    if (!counter)
        return;
    counter->setAttribute(QStringLiteral("enabled"), KSettingsText::yesNo(enableBox->isChecked()));
    cnc->exhaust_enabled = enableBox->isChecked();
    // The old entries are freed before the rebuild, so code holding pointers into this list must
    // not keep them across an accept.
    clearExhaustSections(cnc);
    for (int n = 0; n < rows.size(); ++n) {
        const k2tabexhaustcontrol_item_t *row = rows.at(n);
        KXmlItem *item = cnc->addItem(exhaustSectionName(n), 0.0);
        // A section whose item cannot be made is left out of the core list as well, which keeps
        // the two alike.
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("axis"), row->axis->currentIndex());
        item->setAttribute(QStringLiteral("output"), row->output->value());
        // The profile keeps the limits as typed, while the core entry below gets them as converted
        // by ExhaustSectionReader::limit.
        item->setAttribute(QStringLiteral("min"), row->minimum->text());
        item->setAttribute(QStringLiteral("max"), row->maximum->text());
        item->setAttribute(QStringLiteral("inversion"),
                           KSettingsText::yesNo(row->inversion->isChecked()));
        // Ownership passes to the core list with the append below.
        auto *section = new exhaustcontrol_item_t;
        section->section_axis = ExhaustSectionReader::boundedAxis(row->axis->currentIndex());
        section->section_min = ExhaustSectionReader::limit(row->minimum->text());
        section->section_max = ExhaustSectionReader::limit(row->maximum->text());
        section->section_output = row->output->value();
        section->section_inversion = row->inversion->isChecked() ? 1 : 0;
        cnc->exhaust_sections.append(section);
    }
}
