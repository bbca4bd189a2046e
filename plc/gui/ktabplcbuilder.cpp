// The page itself: its widgets (built on the first show), the selection and the editor, the
// font steps, the button sizes and what a hide keeps for the next show.
#include "ktabplcbuilder.h"

#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/zelcnc.h>
#include <plc/kplcbuilder.h>
#include <screen/builtinfonts.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

const char *const KTabPlcBuilder::NewProgramText = "main()\n{\n\n};\n";

// Sets up the timers only; the widgets wait for the first show. qOverload<>() picks the
// loadSources without a parameter, since there is also one taking a bool.
KTabPlcBuilder::KTabPlcBuilder(QWidget *parent, int kind) : NWidget(parent), m_kind(kind)
{
    m_loadTimer.setSingleShot(true);
    m_burnTimer.setSingleShot(true);
    m_burnEndTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, qOverload<>(&KTabPlcBuilder::loadSources));
    connect(&m_burnTimer, &QTimer::timeout, this, &KTabPlcBuilder::burnRomFS);
    connect(&m_burnEndTimer, &QTimer::timeout, this, &KTabPlcBuilder::burnRomFS_End);
    // The soft PLC is loaded and built once when the page is made, shown or not.
    if (m_kind == SoftPlc) {
        m_buildOnFirstLoad = true;
        // A zero timeout fires from the event loop, after the constructor has returned and
        // possibly before the page is ever shown, so the load must cope with widget pointers that
        // are still null.
        m_loadTimer.start(0);
    }
}

KTabPlcBuilder::~KTabPlcBuilder()
{
    // A flash run the page drives ends with it (the image's next run starts at block 0), and so
    // does its progress box.
    if (m_flash == Flash::Sending) {
        // Only a run whose driver is Page is ended; one driven by something else is left alone.
        if (ZelCNC *cnc = core()) {
            if (cnc->romFlashDriver() == ZelCNC::RomFlashDriver::Page)
                cnc->endRomFlash();
        }
    }
    if (m_pageBox) {
        // Disconnected first, so that reject() cannot call back into a page that is half
        // destroyed. When the flash state is Idle the box is not rejected.
        m_pageBox->disconnect(this);
        if (m_flash != Flash::Idle)
            m_pageBox->reject();
    }
}

// Null when the global is unset or is another kind of core, so callers have to check. The same
// goes for builder() below.
ZelCNC *KTabPlcBuilder::core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

KPLCBuilder *KTabPlcBuilder::builder()
{
    return dynamic_cast<KPLCBuilder *>(PLCBuilder);
}

// Decides in buildWidgets whether the include list, the alias field and the save-all and build-all
// buttons exist. For other kinds includeList and aliasEditor stay null, which is why other methods
// test them.
bool KTabPlcBuilder::hasIncludes() const
{
    return m_kind == HardPlc || m_kind == SoftPlc || m_kind == DevicePlc;
}

QString KTabPlcBuilder::listTitle() const
{
    switch (m_kind) {
    case HardPlc:
    case SoftPlc:
    case DevicePlc:
        return tr("PLC Sources");
    case HardXml:
    case SoftXml:
        return tr("XML configuration files");
    case ProfileXml:
        return tr("Profile XML configuration");
    case MacroFiles:
        return tr("Macro files");
    default:
        return QString();
    }
}

// The button is also entered in smallButtons or largeButtons, through which resizeEvent sets its
// size later. Its slot runs on the press, not the release, and without a focus policy the keyboard
// focus stays where it was.
KSvgButton *KTabPlcBuilder::makeButton(const QString &skin, bool large,
                                       void (KTabPlcBuilder::*slot)())
{
    const int size = large ? LargeButton : SmallButton;
    auto *button = new KSvgButton(this, skin, size);
    button->setFixedSize(size, size);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QAbstractButton::pressed, this, slot);
    (large ? largeButtons : smallButtons) << button;
    return button;
}

void KTabPlcBuilder::buildWidgets()
{
    setFocusPolicy(Qt::NoFocus);
    // SoftXml is not counted here, so its page has only the add and delete buttons, and no message
    // pane either.
    const bool xml = m_kind == HardXml || m_kind == ProfileXml;
    const bool plc = hasIncludes();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // Left: the source list with its buttons, the include list with its own.
    auto *left = new QVBoxLayout;
    titleLabel = new SLabel(listTitle(), this);
    left->addWidget(titleLabel);
    auto *sources = new QHBoxLayout;
    sourceList = new QListWidget(this);
    sources->addWidget(sourceList, 2);
    auto *sourceButtons = new QVBoxLayout;
    sourceButtons->setSpacing(0);
    if (xml || m_kind == MacroFiles)
        sourceButtons->addWidget(
            makeButton(QStringLiteral("plc/save"), false, &KTabPlcBuilder::saveCurrentSource));
    if (plc)
        sourceButtons->addWidget(
            makeButton(QStringLiteral("plc/build"), false, &KTabPlcBuilder::buildCurrentSource));
    sourceButtons->addWidget(
        makeButton(QStringLiteral("plc/_plus"), false, &KTabPlcBuilder::addSource));
    sourceButtons->addWidget(
        makeButton(QStringLiteral("recycle/_delete"), false, &KTabPlcBuilder::removeCurrentSource));
    sourceButtons->addStretch();
    if (xml) {
        sourceButtons->addWidget(
            makeButton(QStringLiteral("xml-validate"), false, &KTabPlcBuilder::xmlValidate));
        sourceButtons->addWidget(
            makeButton(QStringLiteral("edit/ABC-small"), false, &KTabPlcBuilder::decFont));
        sourceButtons->addWidget(
            makeButton(QStringLiteral("edit/ABC-big"), false, &KTabPlcBuilder::incFont));
    }
    sources->addLayout(sourceButtons);
    left->addLayout(sources, 2);
    if (plc) {
        includesLabel = new SLabel(tr("PLC Includes"), this);
        left->addWidget(includesLabel);
        auto *includes = new QHBoxLayout;
        includeList = new QListWidget(this);
        includes->addWidget(includeList, 1);
        auto *includeButtons = new QVBoxLayout;
        includeButtons->setSpacing(0);
        includeButtons->addWidget(
            makeButton(QStringLiteral("plc/_plus"), false, &KTabPlcBuilder::addInclude));
        includeButtons->addWidget(makeButton(QStringLiteral("recycle/_delete"), false,
                                             &KTabPlcBuilder::removeCurrentInclude));
        includeButtons->addStretch();
        includes->addLayout(includeButtons);
        left->addLayout(includes, 1);
    }
    row->addLayout(left, 1);

    // Middle: the name and aliases, the editor, the message pane.
    auto *middle = new QVBoxLayout;
    // Made for every kind, since showRecord and showInclude set its text without a check. Without
    // a name row it belongs to no layout and is hidden, or it would lie over the page's corner.
    nameLabel = new SLabel(this);
    nameLabel->setFixedWidth(160);
    if (plc) {
        auto *names = new QHBoxLayout;
        nameCaption = new SLabel(tr("Name") + QLatin1Char(':'), this);
        names->addWidget(nameCaption);
        names->addWidget(nameLabel);
        aliasesCaption = new SLabel(tr("Aliases") + QLatin1Char(':'), this);
        names->addWidget(aliasesCaption);
        aliasEditor = new QLineEdit(this);
        aliasEditor->setFocusPolicy(Qt::StrongFocus);
        names->addWidget(aliasEditor, 1);
        middle->addLayout(names);
    } else {
        nameLabel->hide();
    }
    QFont mono = font();
    setMonospaceFamily(mono);
    mono.setBold(true);
    editor = new QPlainTextEdit(this);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setFont(mono);
    // With a message pane of stretch 1 below it, the editor gets 5 of 6 parts of the height on an
    // XML page and 2 of 3 on a PLC page.
    middle->addWidget(editor, xml ? 5 : 2);
    if (m_kind != MacroFiles && m_kind != SoftXml) {
        messagePane = new QPlainTextEdit(this);
        messagePane->setFont(mono);
        middle->addWidget(messagePane, 1);
    }
    row->addLayout(middle, 2);

    // Right: save all, build all, send.
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    if (plc) {
        right->addWidget(
            makeButton(QStringLiteral("plc/save-all"), true, &KTabPlcBuilder::saveSources));
        right->addWidget(
            makeButton(QStringLiteral("plc/build-all"), true, &KTabPlcBuilder::buildAll));
    }
    if (m_kind == HardPlc)
        right->addWidget(makeButton(QStringLiteral("plc/send"), true, &KTabPlcBuilder::sendPLC));
    else if (m_kind == DevicePlc)
        right->addWidget(makeButton(QStringLiteral("plc/send"), true, &KTabPlcBuilder::sendDevPLC));
    right->addStretch();
    row->addLayout(right, 0);

    connect(sourceList, &QListWidget::itemSelectionChanged, this, &KTabPlcBuilder::showSource);
    connect(sourceList, &QListWidget::itemActivated, this, &KTabPlcBuilder::showSource2);
    if (includeList) {
        connect(includeList, &QListWidget::itemSelectionChanged, this,
                &KTabPlcBuilder::showInclude);
        connect(includeList, &QListWidget::itemActivated, this, &KTabPlcBuilder::showInclude2);
    }
    built = true;
    if (KPLCBuilder *plcBuilder = builder())
        plcBuilder->installConstantsHeader();
}

// The widgets come first because the steps after them use them, and restoreSelection last because
// it looks for the saved name among the loaded rows. Once the snapshot from hideEvent is dropped,
// currentSourceName reads the list again.
void KTabPlcBuilder::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built)
        buildWidgets();
    if (PLCBuilder)
        PLCBuilder->updatePins();
    loadSources(false);
    m_snapshot.reset();
    restoreSelection();
}

// Puts back the choice and the text kept by hideEvent; if no row carries the saved name, nothing
// is changed. For SelectedNone m_selected becomes null, so a later saveRecordOnly has no record to
// write into.
void KTabPlcBuilder::restoreSelection()
{
    if (m_savedSelection == SelectedNone) {
        editor->clear();
        nameLabel->clear();
        if (aliasEditor) {
            aliasEditor->setEnabled(true);
            aliasEditor->clear();
        }
        m_selected = nullptr;
        return;
    }
    QListWidget *list = m_savedSelection == SelectedSource ? sourceList : includeList;
    if (!list)
        return;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() != m_savedName)
            continue;
        list->setCurrentRow(row);
        m_savedRow = row;
        // Called directly as well, since setCurrentRow sends no selection signal when the row is
        // already selected.
        if (m_savedSelection == SelectedSource)
            showSource();
        else
            showInclude();
        // Must follow the call above, which fills the editor from the record. m_shownText keeps
        // the record's text, so a restored edit still differs from it and saveRecordOnly will
        // store it.
        editor->setPlainText(m_savedText);
        return;
    }
}

// The entry name of a source item's text: what stands before its aliases.
static QString entryName(const QString &itemText)
{
    // "M03 (M13 M14)" gives "M03": the part left of the bracket is "M03 " and simplified() removes
    // the space. A text without a bracket is used whole.
    const int bracket = itemText.indexOf(QLatin1Char('('));
    return (bracket < 0 ? itemText : itemText.left(bracket)).simplified();
}

void KTabPlcBuilder::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    if (!built)
        return;
    m_savedText = editor->toPlainText();
    m_savedName.clear();
    // The selection is tested rather than the current item, because clearSelection leaves the
    // current item in place in the list that was left.
    if (!sourceList->selectedItems().isEmpty()) {
        m_savedSelection = SelectedSource;
        m_savedRow = sourceList->currentRow();
        m_savedName =
            sourceList->currentItem() ? entryName(sourceList->currentItem()->text()) : QString();
    } else if (includeList && !includeList->selectedItems().isEmpty()) {
        m_savedSelection = SelectedInclude;
        m_savedRow = includeList->currentRow();
        m_savedName = includeList->currentItem() ? includeList->currentItem()->text() : QString();
    } else {
        m_savedSelection = SelectedNone;
    }
    if (m_selected) {
        // The edit goes into the record first, so the snapshot holds the text as edited. Being a
        // copy, it stays usable if the records are replaced while the page is hidden.
        saveRecordOnly();
        m_snapshot.reset(new plc_file_record_t);
        m_snapshot->name = m_selected->name;
        m_snapshot->aliases = m_selected->aliases;
        m_snapshot->text = m_selected->text;
        m_snapshot->kind = m_selected->kind;
    }
}

// A height of exactly LowPageHeight still gets SmallButton, anything lower SmallButtonLow. Before
// buildWidgets has run both lists are empty and the loops do nothing.
void KTabPlcBuilder::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    const int size = event->size().height() >= LowPageHeight ? SmallButton : SmallButtonLow;
    for (KSvgButton *button : qAsConst(smallButtons))
        button->setFixedSize(size, size);
    for (KSvgButton *button : qAsConst(largeButtons))
        button->setFixedSize(LargeButton, LargeButton);
}

// After a hide the snapshot answers, otherwise the current row without its aliases. Empty before
// the first show.
QString KTabPlcBuilder::currentSourceName() const
{
    if (!sourceList)
        return QString();
    if (m_snapshot)
        return m_snapshot->name;
    const QListWidgetItem *item = sourceList->currentItem();
    return item ? entryName(item->text()) : QString();
}

// Returns the first match in the builder's order, passing over includes. An empty prefix would
// match the first other record, so showSource turns empty names away beforehand.
plc_file_record_t *KTabPlcBuilder::sourceRecordNamed(const QString &prefix) const
{
    KPLCBuilder *plcBuilder = builder();
    if (!plcBuilder)
        return nullptr;
    for (plc_file_record_t *record : plcBuilder->sources()) {
        if (record->kind != plc_file_record_t::Include && record->name.startsWith(prefix))
            return record;
    }
    return nullptr;
}

// saveRecord has to run while the editor still holds the text of the record shown so far;
// showRecord then replaces both the text and m_selected, and an edit not saved by then would be
// lost.
void KTabPlcBuilder::showSource()
{
    if (!sourceList || sourceList->selectedItems().isEmpty())
        return;
    const bool focused = sourceList->hasFocus();
    const QListWidgetItem *item = sourceList->currentItem();
    const QString name = item ? entryName(item->text()) : QString();
    saveRecord();
    // Clearing the selection signals showInclude, which returns at once because nothing is
    // selected there any more, so the two slots do not call each other in circles.
    if (includeList)
        includeList->clearSelection();
    if (name.isEmpty())
        return;
    plc_file_record_t *record = sourceRecordNamed(name);
    if (!record)
        return;
    showRecord(record);
    if (!focused)
        selectRowNamed(sourceList, name);
}

void KTabPlcBuilder::showRecord(plc_file_record_t *record)
{
    editor->setPlainText(record->text);
    // Read back from the editor, which may change line ends, so that the comparison in
    // saveRecordOnly sees only real edits.
    m_shownText = editor->toPlainText();
    nameLabel->setText(record->name);
    if (aliasEditor) {
        aliasEditor->setEnabled(true);
        aliasEditor->setText(record->aliases);
    }
    m_selected = record;
}

void KTabPlcBuilder::selectRowNamed(QListWidget *list, const QString &name)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == name) {
            list->setCurrentRow(row);
            return;
        }
    }
}

// Counterpart of showSource, but an include's name must match as a whole, not just at its start.
void KTabPlcBuilder::showInclude()
{
    if (!includeList || includeList->selectedItems().isEmpty())
        return;
    const bool sourceSelected = !sourceList->selectedItems().isEmpty();
    const QListWidgetItem *item = includeList->currentItem();
    const QString name = item ? item->text() : QString();
    saveRecord();
    sourceList->clearSelection();
    KPLCBuilder *plcBuilder = builder();
    if (!plcBuilder || includeList->count() == 0 || !item || name.isEmpty())
        return;
    plc_file_record_t *record = nullptr;
    for (plc_file_record_t *include : plcBuilder->includes()) {
        if (include->kind == plc_file_record_t::Include && include->name == name) {
            record = include;
            break;
        }
    }
    if (!record)
        return;
    editor->setPlainText(record->text);
    m_shownText = editor->toPlainText();
    nameLabel->setText(record->name);
    // The disabled field keeps its old text; saveRecordOnly ignores it for any kind but Program.
    if (aliasEditor)
        aliasEditor->setEnabled(false);
    m_selected = record;
    if (sourceSelected)
        selectRowNamed(includeList, name);
}

// Activating a row only logs, as selecting it has already shown the record.
void KTabPlcBuilder::showSource2()
{
    qDebug() << "void KTabPlcBuilder::showSource2()";
}

void KTabPlcBuilder::showInclude2()
{
    qDebug() << "void KTabPlcBuilder::showInclude2()";
}

void KTabPlcBuilder::saveRecord()
{
    reloadSourceNames();
    saveRecordOnly();
}

// Changes the record in memory; no file is written here. The aliases are set anew each time, from
// the field for a Program and to empty for other kinds. simplified() turns " M13   M14 " into "M13
// M14".
void KTabPlcBuilder::saveRecordOnly()
{
    if (!m_selected || !editor)
        return;
    // Only an edit changes the record: the text as shown may differ from the file's.
    const QString text = editor->toPlainText();
    if (text != m_shownText)
        m_selected->text = text;
    m_selected->aliases.clear();
    if (m_selected->kind == plc_file_record_t::Program && aliasEditor)
        m_selected->aliases = aliasEditor->text().simplified();
}

// Row i must belong to record i of sources(); the loop stops at the shorter of the two. Record M03
// with aliases "M13 M14" is shown as "M03 (M13 M14)", the form entryName takes apart. Changing an
// item's text leaves the selection alone, so showSource is not triggered.
void KTabPlcBuilder::reloadSourceNames()
{
    KPLCBuilder *plcBuilder = builder();
    if (m_kind != HardPlc || !sourceList || !plcBuilder)
        return;
    const QList<plc_file_record_t *> &records = plcBuilder->sources();
    for (int i = 0; i < records.size() && i < sourceList->count(); ++i) {
        const QString aliases = records.at(i)->aliases.simplified();
        sourceList->item(i)->setText(aliases.isEmpty()
                                         ? records.at(i)->name
                                         : records.at(i)->name + QStringLiteral(" (") + aliases +
                                               QLatin1Char(')'));
    }
}

void KTabPlcBuilder::changeFontSize(int step)
{
    if (!editor)
        return;
    QFont font = editor->font();
    const int now = iround(font.pointSizeF());
    // Each direction needs only its own limit: a step up from MaxFontSize takes the smaller of
    // MaxFontSize + 1 and MaxFontSize, so the size stays. The message pane's font is not changed.
    const int size =
        step > 0 ? std::min(now + step, int(MaxFontSize)) : std::max(now + step, int(MinFontSize));
    font.setPointSize(size);
    editor->setFont(font);
}

void KTabPlcBuilder::incFont()
{
    changeFontSize(1);
}

void KTabPlcBuilder::decFont()
{
    changeFontSize(-1);
}
