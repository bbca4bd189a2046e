// The page's files: adding entries and includes through the input box, removing them with a
// confirmation, and writing them back with what a save reloads.
#include "ktabplcbuilder.h"

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/macrolist.h>
#include <plc/kplcbuilder.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

// Lets the operator add, remove and save the page's entries, keeping list rows, builder records
// and disk files in step. Adding and removing work in two halves: the first opens a box and
// returns, and the box's acceptance calls the second, which reads the typed name or the m_pending
// fields. m_pageBox holds the box in question, and opening another cuts the earlier one off from
// the page. Saving commits the editor's text, turns records into bytes and passes them to
// writeFile(); a record's fileName and raw change only after a successful write. What is reloaded
// afterwards depends on the page's kind.
KMessageBox *KTabPlcBuilder::openBox(const QString &text, int style, void (KTabPlcBuilder::*slot)(),
                                     bool leftAligned)
{
    // A box replaced while still open must not run its slot later: the answer would then act on
    // the field or the pending removal of the newer box.
    if (m_pageBox)
        m_pageBox->disconnect(this);
    auto *box = new KMessageBox(&text, style, false);
    m_pageBox = box;
    if (box->content && box->content->label && leftAligned)
        box->content->label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts the field empty, so a box accepted without typing gives an empty name, which both add
    // slots ignore.
    if (box->content && box->content->lineEdit)
        box->content->lineEdit->clear();
    if (slot)
        connect(box, &KMessageBox::acceptedFirst, this, slot);
    box->show();
    return box;
}

QString KTabPlcBuilder::boxFieldText() const
{
    if (!m_pageBox || !m_pageBox->content || !m_pageBox->content->lineEdit)
        return QString();
    // Trims the ends and folds inner white space to single spaces: "  my   prog " gives "my prog",
    // and a field of blanks counts as empty.
    return m_pageBox->content->lineEdit->text().simplified();
}

bool KTabPlcBuilder::isUnsafeName(const QString &name)
{
    // Plain text tests, stricter than path resolution: "../x" and "sub/x" are refused, and so is
    // "a..b", although it would stay in the folder.
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QStringLiteral(".."));
}

// The error box takes the place of the input box as m_pageBox, so a caller has to read the field
// before calling this.
bool KTabPlcBuilder::refuseName(const QString &name)
{
    if (!isUnsafeName(name))
        return false;
    // The name becomes a file name in the kind's folder: it may not reach out of it.
    openBox(QStringLiteral("\n") + tr("Invalid file name."), 1);
    return true;
}

void KTabPlcBuilder::addSource()
{
    QString title;
    switch (m_kind) {
    case HardXml:
    case ProfileXml:
        title = tr("Add XML configuration file");
        break;
    case MacroFiles:
        title = tr("Add Macro procedure");
        break;
    case HardPlc:
    case SoftPlc:
    case DevicePlc:
        title = tr("Add PLC procedure");
        break;
    default:
        break;
    }
    // A macro page asks "Add Macro procedure:" with blank lines around it; a kind without a title
    // gets an empty text.
    const QString text =
        title.isEmpty() ? QString() : QStringLiteral("\n") + title + QStringLiteral(":\n\n");
    openBox(text, 3, &KTabPlcBuilder::addSourceFile, true);
}

void KTabPlcBuilder::addSourceFile()
{
    KPLCBuilder *plcBuilder = builder();
    // Source names are upper-cased, so "start" becomes "START"; include names keep the case they
    // were typed in.
    const QString name = boxFieldText().toUpper();
    // refuseName() stands last because it opens a box: an empty name or a missing list ends the
    // call silently.
    if (name.isEmpty() || !plcBuilder || !sourceList || refuseName(name))
        return;
    int recordKind = plc_file_record_t::Program;
    if (m_kind == HardXml || m_kind == SoftXml || m_kind == ProfileXml)
        recordKind = plc_file_record_t::XmlDocument;
    else if (m_kind == MacroFiles)
        recordKind = plc_file_record_t::Macro;
    // A file that is there comes with its text as it is on disk.
    if (plc_file_record_t *loaded =
            plcBuilder->loadFile(kindFolder(), name, recordKind, m_kind != DevicePlc, *this)) {
        // A single loaded file is decoded here, as loadSources() does for the whole model, before
        // its text is shown. Its list row comes from recordLoaded().
        if (const int zeros = KPLCBuilder::decodeRecord(*loaded))
            zeroBytesReplaced(*loaded, zeros);
    } else {
        // No file by that name could be loaded, so the entry starts in memory; nothing is written
        // until it is saved. The builder's list takes the record over, and the row is added by
        // hand because recordLoaded() does not run for it.
        auto *record = new plc_file_record_t;
        record->name = name;
        record->kind = recordKind;
        if (recordKind == plc_file_record_t::Program)
            record->text = QString::fromLatin1(NewProgramText);
        plcBuilder->sources().append(record);
        sourceList->addItem(name);
    }
    // The new entry is the last row on either path; it is made current before showSource() runs.
    sourceList->setCurrentRow(sourceList->count() - 1);
    m_pageBox = nullptr;
    showSource();
}

void KTabPlcBuilder::addInclude()
{
    openBox(QStringLiteral("\n") + tr("Add PLC includes") + QStringLiteral(":\n\n"), 3,
            &KTabPlcBuilder::addIncludeFile, true);
}

void KTabPlcBuilder::addIncludeFile()
{
    KPLCBuilder *plcBuilder = builder();
    // The name is used as typed, extension included, since an include's record name is also the
    // name of its file: "pins.h" has to be typed in full.
    const QString name = boxFieldText();
    if (name.isEmpty() || !includeList || !plcBuilder || refuseName(name))
        return;
    QString folder;
    if (hasIncludes())
        folder = kindFolder();
    else
        qDebug() << "KTabPlcBuilder::addIncludeFile():unknownType:" << m_kind;
    if (plc_file_record_t *loaded =
            plcBuilder->loadFile(folder, name, plc_file_record_t::Include, false, *this)) {
        if (const int zeros = KPLCBuilder::decodeRecord(*loaded))
            zeroBytesReplaced(*loaded, zeros);
    } else {
        auto *record = new plc_file_record_t;
        record->name = name;
        record->kind = plc_file_record_t::Include;
        plcBuilder->includes().append(record);
        includeList->addItem(name);
    }
    includeList->setCurrentRow(includeList->count() - 1);
    m_pageBox = nullptr;
    showInclude();
}

void KTabPlcBuilder::addSourceFile(int recordKind, QString &name, QString &text)
{
    KPLCBuilder *plcBuilder = builder();
    if (name.isEmpty() || !plcBuilder)
        return;
    const bool program = recordKind == plc_file_record_t::Program;
    // A reference, not a copy: the append below has to reach the builder's own list.
    QList<plc_file_record_t *> &records = program ? plcBuilder->sources() : plcBuilder->includes();
    for (plc_file_record_t *record : records) {
        if (record->name == name) {
            // Replaced in place, so pointers to the record stay valid and no second row appears.
            // The match is exact and the first one ends the search.
            record->text = text;
            record->kind = recordKind;
            return;
        }
    }
    auto *record = new plc_file_record_t;
    record->name = name;
    record->text = text;
    record->kind = recordKind;
    records.append(record);
    // The lists do not exist before the first show; the record is then kept in the model without a
    // row.
    if (QListWidget *list = program ? sourceList : includeList)
        list->addItem(name);
}

void KTabPlcBuilder::removeCurrentSource()
{
    const QString name = currentSourceName();
    if (name.isEmpty())
        return;
    // The answer comes later through the box, so name, kind and path are stored now and do not
    // depend on what is selected by then.
    m_pendingName = name;
    m_pendingKind = RemoveSource;
    QString file = name;
    QString title;
    switch (m_kind) {
    case HardPlc:
    case SoftPlc:
    case DevicePlc:
        // Names in the list of a PLC page lack the extension: "START" stands for "START.plc".
        // Macro and XML entries carry their full file name.
        file += QStringLiteral(".plc");
        title = tr("Remove PLC file");
        break;
    case MacroFiles:
        title = tr("Remove Macro File");
        break;
    default:
        title = tr("Remove XML File");
        break;
    }
    // The question shows this very path, and removeFileConfirmed() deletes the same string.
    m_pendingPath = kindFolder() + file;
    openBox(QStringLiteral("\n") + title + QStringLiteral(":\n\n") + m_pendingPath +
                QStringLiteral("\n\n") + tr("Are you sure?"),
            0, &KTabPlcBuilder::removeFileConfirmed, true);
}

void KTabPlcBuilder::removeCurrentInclude()
{
    if (!includeList || !includeList->currentItem())
        return;
    const QString name = includeList->currentItem()->text();
    if (name.isEmpty())
        return;
    QString folder;
    if (hasIncludes())
        folder = kindFolder();
    else
        qDebug() << "KTabPlcBuilder:removeCurrentInclude():Unknown Tab Type" << m_kind;
    m_pendingName = name;
    m_pendingKind = RemoveInclude;
    m_pendingPath = folder + name;
    openBox(QStringLiteral("\n") + tr("Remove PLC include file") + QStringLiteral(":\n\n") +
                m_pendingPath + QStringLiteral("\n\n") + tr("Are you sure?"),
            0, &KTabPlcBuilder::removeFileConfirmed, true);
}

void KTabPlcBuilder::removeFileConfirmed()
{
    KPLCBuilder *plcBuilder = builder();
    // A failed removal does not stop the rest: an entry that was never saved has no file, yet it
    // still has to leave the list. The message appears only when a file was deleted.
    if (QFile::remove(m_pendingPath))
        kmessage(tr("File removed") + QStringLiteral(": ") + m_pendingPath, 1);
    if (!plcBuilder)
        return;
    if (m_pendingKind == RemoveSource && sourceList) {
        // The list would select the row after the one taken out; the page selects the one
        // before it, below.
        const QSignalBlocker blocker(sourceList);
        // takeItem() gives up ownership of the row, so it is deleted here; without a current row
        // it returns null, which delete accepts.
        delete sourceList->takeItem(sourceList->currentRow());
        QList<plc_file_record_t *> &records = plcBuilder->sources();
        for (int i = 0; i < records.size(); ++i) {
            if (records.at(i)->name != m_pendingName)
                continue;
            plc_file_record_t *record = records.takeAt(i);
            if (record == m_selected) {
                // i is the place of the record just taken out. Removing record 2 selects record 1;
                // removing record 0 selects the new record 0, formerly the second. If none is
                // left, showSelected() clears the editor. All this happens before the delete, so
                // m_selected does not point at freed memory.
                const int row = qMax(0, i - 1);
                m_selected = records.isEmpty() ? nullptr : records.at(row);
                showSelected(sourceList, row);
            }
            delete record;
            break;
        }
    } else if (m_pendingKind == RemoveInclude && includeList) {
        // The list would select the next include; the page selects none.
        const QSignalBlocker blocker(includeList);
        delete includeList->takeItem(includeList->currentRow());
        QList<plc_file_record_t *> &records = plcBuilder->includes();
        bool wasSelected = false;
        // Runs backwards because takeAt() shifts the later records down, and every include of that
        // name is taken out. The comparison with m_selected has to come before the delete.
        for (int i = records.size() - 1; i >= 0; --i) {
            if (records.at(i)->name != m_pendingName)
                continue;
            wasSelected = wasSelected || records.at(i) == m_selected;
            delete records.takeAt(i);
        }
        if (wasSelected) {
            m_selected = nullptr;
            showSelected(includeList, -1);
        }
    }
    // A further call then takes nothing more out of the lists.
    m_pendingKind = RemoveNothing;
}

void KTabPlcBuilder::showSelected(QListWidget *list, int row)
{
    // The editor shows what a commit writes into: never the text of a record that is gone.
    if (!m_selected) {
        list->setCurrentRow(-1);
        list->clearSelection();
        editor->clear();
        nameLabel->clear();
        // Not every kind of page has an alias field, so the pointer is tested.
        if (aliasEditor)
            aliasEditor->clear();
        return;
    }
    // Relies on row numbers matching record positions: row has to be the place of m_selected in
    // its list.
    list->setCurrentRow(row);
    showRecord(m_selected);
}

bool KTabPlcBuilder::writeFile(const QString &path, const QByteArray &bytes,
                               const char *debugTag, bool textMode)
{
    // The kind's folder may be missing (the factory profile has no "plc/soft"): it is made, or
    // the edit would be lost.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    // Text mode lets Qt write line ends in the platform's form, "\r\n" for "\n" on Windows;
    // without it the bytes go out unchanged.
    if (textMode)
        mode |= QIODevice::Text;
    // A short write or a failed flush counts as an error too. The flush pushes out Qt's buffer, so
    // a full disk shows up here and not unnoticed at close.
    if (file.open(mode) && file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        return true;
    }
    qDebug().noquote() << QString::fromLatin1(debugTag) + path;
    // The operator must know that the edit is not on disk.
    kmessage(tr("Error writing file: ") + path, 1);
    return false;
}

void KTabPlcBuilder::reloadMacros()
{
    ZelCNC *cnc = core();
    if (cnc && cnc->macroList())
        cnc->macroList()->reloadMacros();
}

void KTabPlcBuilder::reloadAfterSave(const QString &name)
{
    ZelCNC *cnc = core();
    const QString profile = KPLCBuilder::profileFolder() + QLatin1Char('/');
    switch (m_kind) {
    case ProfileXml:
        qDebug().noquote() << "case tab_xml_profile:" << name;
        if (!cnc)
            break;
        // Only the part of the configuration that the saved file holds is loaded again; a profile
        // file with none of these names is saved without a reload.
        if (name.contains(QStringLiteral("cnc-variables.xml")))
            cnc->loadXmlVariables(profile);
        if (name.contains(QStringLiteral("cnc-position.xml")))
            cnc->loadXmlPosition(profile);
        if (name.contains(QStringLiteral("cnc-tools.xml")))
            cnc->loadXmlTools(profile);
        break;
    case MacroFiles:
        reloadMacros();
        break;
    // Any hard PLC XML file leads to a reload of the PLC configuration as a whole, whatever its
    // name.
    case HardXml:
        if (cnc)
            cnc->loadXmlPLC(profile);
        break;
    default:
        break;
    }
}

QString KTabPlcBuilder::aliasesText() const
{
    QString text;
    KPLCBuilder *plcBuilder = builder();
    if (!plcBuilder)
        return text;
    for (const plc_file_record_t *record : plcBuilder->sources()) {
        // Program "A" with aliases "B" and program "C" with aliases "D" give "A;B/C;D/"; programs
        // without aliases leave no trace.
        if (record->kind == plc_file_record_t::Program && !record->aliases.isEmpty())
            text += record->name + QLatin1Char(';') + record->aliases + QLatin1Char('/');
    }
    return text;
}

// The file a program of a PLC page goes to, or the file of another kind's entry.
static QString entryFile(const QString &name, bool program)
{
    // "START" becomes "START.plc" for a program, while "cnc-tools.xml" or "M100" is returned as it
    // is.
    return program ? name + QStringLiteral(".plc") : name;
}

void KTabPlcBuilder::saveCurrentSource()
{
    KPLCBuilder *plcBuilder = builder();
    if (!sourceList || !plcBuilder)
        return;
    // Without a current row there is no single entry to save; a macro page then saves all its
    // records, the others do nothing.
    if (!sourceList->currentItem()) {
        if (m_kind == MacroFiles)
            saveSources();
        return;
    }
    saveRecord();
    const QString name = currentSourceName();
    if (name.isEmpty())
        return;
    qDebug().noquote() << "KTabPlcBuilder::saveCurrentSource()" << name;
    ZelCNC *cnc = core();
    if (m_kind == HardPlc && cnc) {
        // The attribute holds the aliases of all programs, so it is rebuilt in full even though
        // one file is being saved. saveRecord() has to run before this to bring in an edited
        // alias.
        const QString aliases = aliasesText();
        if (KXmlItem *item = cnc->addItem(QStringLiteral("plc-hardware-cfg"), 0)) {
            item->setAttribute(QStringLiteral("aliases"), aliases);
            cnc->saveXml(false);
        }
    }
    const bool program = hasIncludes();
    bool written = false;
    for (plc_file_record_t *record : plcBuilder->sources()) {
        if (record->name != name)
            continue;
        const QString file =
            record->fileName.isEmpty() ? entryFile(record->name, program) : record->fileName;
        const QByteArray bytes = KPLCBuilder::fileBytes(*record);
        if (!writeFile(kindFolder() + file, bytes, "ERROR:WRITE-PLC:", true))
            continue;
        // Set only after a successful write: the record then names the file it came to live in,
        // and raw matches the bytes just handed over.
        record->fileName = file;
        record->raw = bytes;
        reloadAfterSave(name);
        written = true;
        break;
    }
    // A successful save has already reloaded the macros through reloadAfterSave(); this covers the
    // case in which nothing was written.
    if (!written && m_kind == MacroFiles)
        reloadMacros();
}

void KTabPlcBuilder::saveSource(plc_file_record_t *record)
{
    if (!record || record->name.isEmpty())
        return;
    // A record read from a file goes back to it; only a new one takes the upper-case name.
    const QString file = record->fileName.isEmpty()
                             ? entryFile(record->name.toUpper(), hasIncludes())
                             : record->fileName;
    const QString path = kindFolder() + file;
    if (m_kind == DevicePlc)
        qDebug().noquote() << "_dev:name:" << path;
    const QByteArray bytes = KPLCBuilder::fileBytes(*record);
    // After a failed write the record keeps its old fileName and raw. writeFile() has already told
    // the operator, so nothing is returned.
    if (writeFile(path, bytes, "ERROR:WRITE-PLC:", false)) {
        record->fileName = file;
        record->raw = bytes;
    }
}

void KTabPlcBuilder::saveInclude(plc_file_record_t *record)
{
    if (!record || record->name.isEmpty())
        return;
    if (!hasIncludes()) {
        qDebug() << "saveInclude():unknown Type:" << m_kind;
        return;
    }
    // No upper-casing and no added extension, unlike saveSource(): a new include goes to its name
    // exactly as it stands.
    const QString file = record->fileName.isEmpty() ? record->name : record->fileName;
    const QByteArray bytes = KPLCBuilder::fileBytes(*record);
    if (writeFile(kindFolder() + file, bytes, "ERROR:WRITE-INCLUDE:", false)) {
        record->fileName = file;
        record->raw = bytes;
    }
}

void KTabPlcBuilder::saveSources()
{
    KPLCBuilder *plcBuilder = builder();
    ZelCNC *cnc = core();
    if (!plcBuilder || !cnc)
        return;
    // Has to precede the loops and aliasesText(), which read the records and not the editor.
    saveRecord();
    KXmlItem *item = nullptr;
    if (m_kind == HardPlc) {
        // Fetched before the writes: if the item cannot be had, the call ends with no file
        // touched.
        item = cnc->addItem(QStringLiteral("plc-hardware-cfg"), 0);
        if (!item)
            return;
    }
    // One file that cannot be written does not stop the others; writeFile() reports each failure
    // on its own.
    for (plc_file_record_t *record : plcBuilder->sources())
        saveSource(record);
    for (plc_file_record_t *record : plcBuilder->includes())
        saveInclude(record);
    if (item)
        item->setAttribute(QStringLiteral("aliases"), aliasesText());
    cnc->saveXml(false);
    // Done once, after all files are on disk, so the macro list is not read halfway through the
    // save.
    if (m_kind == MacroFiles)
        reloadMacros();
}
