// KCutchartWidget: loading the shown database process into the machine and saving the machine
// values as the database process of the selection, each after the operator's consent.
#include <process/gui/kcutchartwidget.h>

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>
#include <process/kcutcharts.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSpinBox>

namespace
{

// The stored selection's attributes, in the order they are written, and their selectors.
struct StoredSelector {
    const char *attribute;
    int row;
};
// The process selector has no entry here, so accept() does not store it, while the current's index
// is stored twice: as the item's value and as "process-current".
const StoredSelector StoredSelectors[] = {
    {"torch", KCutchartWidget::TorchRow},
    {"material", KCutchartWidget::MaterialRow},
    {"spec", KCutchartWidget::SpecificRow},
    {"process-current", KCutchartWidget::CurrentRow},
    {"gases", KCutchartWidget::GasesRow},
    {"thickness", KCutchartWidget::ThicknessRow},
};

// The technology and vendor a saved process gets from its torch type, first rule that
// applies, exact case; none for torches of other makers.
struct TorchMaker {
    // Substrings looked for in the torch type; one hit is enough. Unused slots are null, and the
    // search in saveProcess skips them.
    const char *marks[4];
    const char *technology;
    const char *vendor;
};
// The order decides when several rules match: a type containing both "MAX" and "TDC" gets the
// first row's texts. "MAX" does not cover "Powermax", because the search is case-sensitive, so
// both marks are needed.
const TorchMaker TorchMakers[] = {
    {{"Powermax", "HPR", "PAC", "MAX"}, "Plasma", "Hypertherm"},
    {{"VRN", nullptr, nullptr, nullptr}, "Plasma", "Morvane"},
    {{"TDC", nullptr, nullptr, nullptr}, "Plasma", "Termadyne"},
};

} // namespace

// Only asks the question; the values move in loadProcess, which the box's OK runs. The box does
// not block, so the id is tested here to avoid a pointless question and tested again after the
// consent.
void KCutchartWidget::confirmLoadProcess()
{
    ZelCNC *c = zelCore();
    if (!c || c->modal())
        return;
    // A negative id would make the store load and apply whatever its current record holds.
    if (m_processId < 0) {
        qDebug().noquote() << "KCutchartWidget::confirmLoadProcess: no database process matches"
                              " the selection, nothing to load";
        return;
    }
    // The empty strings become blank lines once the list is joined. The selector texts are those
    // at the time of the question.
    const QStringList lines{QString(),
                            tr("Load Cutcharts for selected process") + QLatin1Char(':'),
                            QString(),
                            nameLine(tr("Torch Type"), TorchRow),
                            nameLine(tr("Material Type"), MaterialRow),
                            nameLine(tr("Process Current"), CurrentRow),
                            nameLine(tr("Gases"), GasesRow),
                            nameLine(tr("Material Thickness"), ThicknessRow),
                            tr("Are you sure?")};
    openConfirmation(lines, &KCutchartWidget::loadProcess);
}

// Unlike the load, this does not test m_processId: a selection without a database process can
// still be saved, as a new one.
void KCutchartWidget::confirmSaveProcess()
{
    ZelCNC *c = zelCore();
    if (!c || c->modal())
        return;
    const QString torch = m_rowBoxes.at(TorchRow)->currentText();
    // These tests only choose the texts for the box and its accessors. saveProcess fills the
    // record's technology and vendor from TorchMakers instead.
    const bool hypertherm = torch.contains(QLatin1String("Powermax")) ||
                            torch.startsWith(QLatin1String("MAX")) ||
                            torch.startsWith(QLatin1String("HPR")) ||
                            torch.startsWith(QLatin1String("PAC186"));
    m_technology = QStringLiteral("Plasma");
    m_vendor = hypertherm ? QStringLiteral("Hypertherm") : QStringLiteral("Custom");

    const QStringList lines{
        QString(),
        tr("Save Cutcharts for selected process to Cutcharts Database") + QLatin1Char(':'),
        m_technology + QStringLiteral(" / ") + m_vendor,
        nameLine(tr("Torch Type"), TorchRow),
        nameLine(tr("Process"), ProcessRow),
        nameLine(tr("Material Type"), MaterialRow),
        nameLine(tr("Process Current"), CurrentRow),
        nameLine(tr("Gases"), GasesRow),
        nameLine(tr("Material Thickness"), ThicknessRow),
        tr("Are you sure?")};
    openConfirmation(lines, &KCutchartWidget::saveProcess);
}

// `row` must be a SelectionRow below SelectionRows, as at() accepts no index outside the list.
QString KCutchartWidget::nameLine(const QString &name, int row) const
{
    return name + QStringLiteral(": ") + m_rowBoxes.at(row)->currentText();
}

// Returns as soon as the box is shown; the answer arrives later through the signal. Callers must
// therefore not rely on anything having been loaded or saved when this returns.
void KCutchartWidget::openConfirmation(const QStringList &lines, void (KCutchartWidget::*answer)())
{
    const QString text = lines.join(QLatin1Char('\n'));
    m_confirmBox = new KMessageBox(&text, 0, false);
    if (m_confirmBox->content && m_confirmBox->content->label)
        m_confirmBox->content->label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With this panel as the receiver, Qt drops the connection when either the box or the panel is
    // destroyed, so a late answer cannot reach a deleted panel.
    connect(m_confirmBox.data(), &KMessageBox::acceptedFirst, this, answer);
    m_confirmBox->show();
}

void KCutchartWidget::loadProcess()
{
    // The selection may have changed between the question and the consent.
    if (m_processId < 0) {
        qDebug().noquote() << "KCutchartWidget::loadProcess: no database process matches the"
                              " selection, nothing loaded";
        return;
    }
    // This text is copied as it stands, whereas the rows below lose outer blanks and have inner
    // runs of blanks reduced to one.
    m_machineEdits.at(CutHeightDelayRow)->setText(m_dbLabels.at(CutHeightDelayRow)->text());
    // Nine of the eleven value rows. The cut height delay is copied above, and the creep speed
    // goes to a spin box, which needs a number.
    for (int row : {CutSpeedRow, KerfRow, PierceTimeRow, CreepTimeRow, CutHeightRow,
                    PierceHeightRow, TransferHeightRow, SetArcVoltageRow, SetArcCurrentRow})
        m_machineEdits.at(row)->setText(m_dbLabels.at(row)->text().simplified());
    bool number = false;
    const double creep = m_dbLabels.at(CreepSpeedRow)->text().simplified().toDouble(&number);
    if (number)
        m_creepSpeedBox->setValue(iround(creep));

    // The order matters: the first call brings the process into the store's current record, the
    // second applies that record to the machine. Without a store the edits above are still filled.
    if (m_store) {
        m_store->loadCutchartProcess(m_processId, nullptr);
        m_store->loadCutchartProcess2();
    }
}

// Does nothing while the panel is hidden, so a selection changed then does not replace the stored
// one.
void KCutchartWidget::accept()
{
    ZelCNC *c = zelCore();
    if (!c || !isVisible())
        return;
    KXmlItem *item = c->addItem(QStringLiteral("cnc-plasma-cut-process"),
                                m_rowBoxes.at(CurrentRow)->currentIndex());
    if (!item)
        return;
    // Held until the function returns, so that other code taking this lock cannot see some
    // attributes new and others old.
    QMutexLocker lock(c->registry().documentLock());
    // Indexes are stored, not texts: reordering a selector's entries changes what an already
    // stored selection means.
    for (const StoredSelector &s : StoredSelectors)
        item->setAttribute(QLatin1String(s.attribute), m_rowBoxes.at(s.row)->currentIndex());
}

// Stores the selection, builds a record from the edits and selectors, adds technology and vendor,
// hands it to the hook and then refreshes the shown values. The refresh must come last to show
// what the save wrote.
void KCutchartWidget::saveProcess()
{
    // Only forgets the pointer; this does not delete the box.
    m_confirmBox.clear();
    accept();

    // The record lives on this function's stack and reaches the hook by reference, so a hook must
    // copy whatever it wants to keep.
    CCutprocessData rec;
    auto edit = [this](int row) { return m_machineEdits.at(row)->text().simplified(); };
    auto selected = [this](int row) { return m_rowBoxes.at(row)->currentText().simplified(); };
    auto gas = [this](int row) { return m_gasEdits.at(row)->text().simplified(); };
    rec.cutSpeed = edit(CutSpeedRow);
    rec.process = selected(ProcessRow);
    rec.kerf = edit(KerfRow);
    rec.pierceTime = edit(PierceTimeRow);
    rec.cutHeightDelay = edit(CutHeightDelayRow);
    rec.creepTime = edit(CreepTimeRow);
    rec.creepSpeed = m_creepSpeedBox->text().simplified();
    rec.cutHeight = edit(CutHeightRow);
    rec.transferHeight = edit(TransferHeightRow);
    rec.pierceHeight = edit(PierceHeightRow);
    rec.setArcVoltage = edit(SetArcVoltageRow);
    rec.setArcCurrent = edit(SetArcCurrentRow);
    // The four gas edits go into the automatic flows; no manual flow is set here.
    rec.autoPreflowPlasma = gas(PreflowPlasmaRow);
    rec.autoPreflowShield = gas(PreflowShieldRow);
    rec.autoCutflowPlasma = gas(CutflowPlasmaRow);
    rec.autoCutflowShield = gas(CutflowShieldRow);
    // From here on the fields come from the selectors and say which process the values above
    // belong to.
    rec.materialType = selected(MaterialRow);
    rec.torchType = selected(TorchRow);
    rec.processCurrent = selected(CurrentRow);
    rec.materialThickness = selected(ThicknessRow);
    rec.plasmaShieldGases = selected(GasesRow);
    rec.specificMaterial = selected(SpecificRow);
    qDebug().noquote() << "rec.saveRecord();" << rec.materialType << rec.torchType
                       << rec.processCurrent << rec.materialThickness << rec.plasmaShieldGases
                       << rec.specificMaterial;

    // These values remain when no rule below matches.
    rec.technology = QLatin1String("");
    rec.vendor = QLatin1String("");
    // For "MAX200" the first row's "Powermax", "HPR" and "PAC" fail and "MAX" matches, so that
    // row's texts are taken and the break keeps later rows from replacing them.
    for (const TorchMaker &maker : TorchMakers) {
        bool matches = false;
        // The null test comes first, so an unused slot is never searched for.
        for (const char *mark : maker.marks)
            matches = matches || (mark && rec.torchType.contains(QLatin1String(mark)));
        if (matches) {
            rec.technology = QLatin1String(maker.technology);
            rec.vendor = QLatin1String(maker.vendor);
            break;
        }
    }

    // Calling an empty std::function throws, so a cleared hook skips the write; the refresh below
    // still runs.
    if (saveRecordHook)
        saveRecordHook(rec);
    showCutChart4Torch(m_rowBoxes.at(TorchRow)->currentIndex());
}
