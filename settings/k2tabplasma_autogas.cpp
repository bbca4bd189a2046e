// The plasma page's automatic gas console: the gas PID task records as rows, the scan that
// finds them, and their save and send.
#include <settings/k2tabplasma.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

constexpr int ConsoleLabelWidth = 300;
constexpr int AddressBoxWidth = 120;
constexpr int ConsoleButtonSide = 40;
constexpr int RemoveButtonSide = 20;
// The G-variable that holds the time of the cutting-oxygen record.
constexpr int CutOxygenTimeVariable = 7495;
constexpr const char *CutOxygenTimeItem = "cnc-gvariable-7495";

// The record table's columns: the widgets of a row stand in this order.
enum Column {
    ModeColumn,
    PidColumn,
    GasColumn,
    ChannelColumn,
    FlowColumn,
    ValueColumn,
    TimeColumn,
    MinColumn,
    MaxColumn,
    StepColumn,
    CommentColumn,
    RemoveColumn
};

ZelCNC *consoleCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QLineEdit *consoleEdit(QWidget *parent, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedWidth(width);
    return edit;
}

KomboBox *choiceBox(QWidget *parent, const QStringList &choices)
{
    auto *box = new KomboBox(parent);
    box->addItems(choices);
    return box;
}

// A choice stored by its text: an empty text keeps the first choice, a text not in the list
// leaves no choice.
void selectChoice(KomboBox *box, const QStringList &choices, const QString &text)
{
    if (!text.isEmpty())
        box->setCurrentIndex(choices.indexOf(text));
}

// The comment of the cutting-oxygen record, whose time is G-variable 7495.
bool marksCutOxygen(const QString &comment)
{
    return comment.contains(QLatin1String("Cutting-CutO2")) ||
           comment.contains(QLatin1String("Cutting-Cut02"));
}

} // namespace

void K2TabPlasma::buildAutogas(QVBoxLayout *column)
{
    gasList = QStringList{"None", "Air", "O2", "N2", "CO2", "CH4", "H35"};
    channelList = QStringList{"Disabled", "Plasma", "Shield"};
    flowList = QStringList{"Preflow", "Cutflow"};

    autogasFrame = new KFrame;
    autogasFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    autogasFrame->setLineWidth(2);
    auto *grid = new QGridLayout(autogasFrame);
    grid->setColumnStretch(3, 1);
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignVCenter;

    autogasTitle = new SLabel(tr("Auto Gas Console"));
    QFont bold = autogasTitle->font();
    bold.setWeight(75);
    autogasTitle->setFont(bold);
    autogasTitle->setAutoFillBackground(true);
    autogasTitle->setStyleSheet(QStringLiteral("background-color: #C0D0E0;"));
    autogasTitle->setFixedWidth(ConsoleLabelWidth);
    grid->addWidget(autogasTitle, 0, 0, at);

    auto *enabledLabel = new SLabel(tr("Enabled"));
    enabledLabel->setFixedWidth(ConsoleLabelWidth);
    autogasEnabled = new QCheckBox;
    grid->addWidget(enabledLabel, 1, 0, at);
    grid->addWidget(autogasEnabled, 1, 1, at);

    autogasConnectedTo = new KomboBox;
    autogasConnectedTo->addItem(tr("Main Controller"));
    autogasConnectedTo->addItem(tr("Slave Controller (Multi-Device)"));
    grid->addWidget(new SLabel(tr("Auto Gas connected to")), 2, 0, at);
    grid->addWidget(autogasConnectedTo, 2, 1, 1, 3, at);

    autogasAddress = new QSpinBox;
    autogasAddress->setRange(1, 15);
    autogasAddress->setFixedWidth(AddressBoxWidth);
    grid->addWidget(new SLabel(tr("PLC Variable Address")), 3, 0, at);
    grid->addWidget(autogasAddress, 3, 1, 1, 3, at);

    recordTable = new QGridLayout;
    const char *headers[] = {
        QT_TR_NOOP("Mode"),          QT_TR_NOOP("PID#"),      QT_TR_NOOP("Gas"),
        QT_TR_NOOP("Torch channel"), QT_TR_NOOP("Flow Type"), QT_TR_NOOP("Value"),
        QT_TR_NOOP("Time"),          QT_TR_NOOP("Min"),       QT_TR_NOOP("Max"),
        QT_TR_NOOP("Step"),          QT_TR_NOOP("Comment")};
    for (int c = 0; c < int(std::size(headers)); ++c) {
        auto *header = new SLabel(tr(headers[c]));
        header->setAutoFillBackground(true);
        header->setStyleSheet(QStringLiteral("background-color: #D0D0E0;"));
        // A little of the colour around the text marks the header as a band.
        header->setMargin(2);
        recordTable->addWidget(header, 0, c, at);
    }
    grid->addLayout(recordTable, 4, 0, 1, 3);
    column->addWidget(autogasFrame);

    connect(autogasConnectedTo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &K2TabPlasma::updateAutogas);
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabPlasma::removeRecord);
    connect(autogasAddress, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!m_settingAddress)
            m_addressEdited = true;
    });
}

QString K2TabPlasma::autogasPrefix() const
{
    return QLatin1String(
        autogasConnectedTo && autogasConnectedTo->currentIndex() == 1 ? SlavePrefix : MainPrefix);
}

pid_record_t K2TabPlasma::makeRow(int tableRow)
{
    pid_record_t r;
    r.modeBox = new QSpinBox(page);
    r.modeBox->setRange(0, 99);
    r.pidBox = new QSpinBox(page);
    r.pidBox->setRange(0, 4);
    r.gasBox = choiceBox(page, gasList);
    r.channelBox = choiceBox(page, channelList);
    r.flowBox = choiceBox(page, flowList);
    r.valueEdit = consoleEdit(page, 70);
    r.timeEdit = consoleEdit(page, 40);
    r.minEdit = consoleEdit(page, 40);
    r.maxEdit = consoleEdit(page, 40);
    r.stepEdit = consoleEdit(page, 40);
    r.commentEdit = consoleEdit(page, 250);
    r.removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), RemoveButtonSide);
    r.removeButton->setFixedSize(RemoveButtonSide, RemoveButtonSide);
    QWidget *columns[] = {r.modeBox, r.pidBox,    r.gasBox,      r.channelBox,
                          r.flowBox, r.valueEdit, r.timeEdit,    r.minEdit,
                          r.maxEdit, r.stepEdit,  r.commentEdit, r.removeButton};
    for (int c = ModeColumn; c <= RemoveColumn; ++c)
        recordTable->addWidget(columns[c], tableRow, c, Qt::AlignLeft | Qt::AlignVCenter);
    removeGroup->addButton(r.removeButton);
    // A row loaded from a name the PID box cannot show follows the box once the operator
    // changes it.
    QSpinBox *pidBox = r.pidBox;
    connect(pidBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, pidBox] {
        for (pid_record_t &record : records) {
            if (record.pidBox == pidBox)
                record.pidEdited = true;
        }
    });
    return r;
}

void K2TabPlasma::dropRow(const pid_record_t &r)
{
    removeGroup->removeButton(r.removeButton);
    // The remove button's own press may be what is being delivered: the widgets leave the
    // table now and are deleted once control is back in the event loop.
    QWidget *widgets[] = {r.modeBox,    r.flowBox,      r.pidBox,    r.gasBox,
                          r.channelBox, r.removeButton, r.valueEdit, r.commentEdit,
                          r.minEdit,    r.maxEdit,      r.stepEdit,  r.timeEdit};
    for (QWidget *widget : widgets) {
        recordTable->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
}

void K2TabPlasma::removeAllRows()
{
    for (const pid_record_t &r : qAsConst(records))
        dropRow(r);
    records.clear();
}

void K2TabPlasma::loadAutogas()
{
    ZelCNC *cnc = consoleCore();
    if (!cnc || !autogasFrame)
        return;
    m_scanning = false;
    m_scanThen = ScanThen::Nothing;
    removeAllRows();
    if (!undoButton) {
        auto *grid = static_cast<QGridLayout *>(autogasFrame->layout());
        undoButton = new KSvgButton(autogasFrame, QStringLiteral("edit/undo"), ConsoleButtonSide);
        undoButton->setFixedSize(ConsoleButtonSide, ConsoleButtonSide);
        addButton = new KSvgButton(autogasFrame, QStringLiteral("_plus"), ConsoleButtonSide);
        addButton->setFixedSize(ConsoleButtonSide, ConsoleButtonSide);
        grid->addWidget(undoButton, 5, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(addButton, 5, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabPlasma::init);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabPlasma::addRecord);
    }
    m_addressEdited = false;
    if (KXmlItem *item = cnc->getItem(QLatin1String(AutogasItem))) {
        autogasEnabled->setChecked(item->attribute(QStringLiteral("enabled")) ==
                                   QLatin1String("1"));
        int control = 0;
        if (T::readInt(item->attribute(QStringLiteral("control")), control)) {
            // The scan below shows the records of the choice; a scan of its own would only be
            // abandoned.
            const QSignalBlocker quiet(autogasConnectedTo);
            autogasConnectedTo->setCurrentIndex(control);
        }
        int address = 0;
        if (T::readInt(item->attribute(QStringLiteral("var-address")), address)) {
            m_settingAddress = true;
            autogasAddress->setValue(address);
            m_settingAddress = false;
        }
        readAutogasCfg(autogasPrefix());
    } else {
        m_scanThen = ScanThen::SlaveOrMain;
        readAutogasCfg(QLatin1String(SlavePrefix));
    }
}

void K2TabPlasma::readAutogasCfg(const QString &prefix)
{
    beginScan(prefix);
    queueScanStep();
}

void K2TabPlasma::beginScan(const QString &prefix)
{
    scanPrefix = prefix;
    scanPid = 0;
    scanMode = 0;
    scanAddress = 0;
    scanRow = 1;
    m_scanning = true;
    ++m_scanSerial;
}

void K2TabPlasma::queueScanStep()
{
    const unsigned serial = m_scanSerial;
    QTimer::singleShot(0, this, [this, serial] {
        if (m_scanning && serial == m_scanSerial)
            readAutogasCfg_1();
    });
}

void K2TabPlasma::readAutogasCfg_1()
{
    if (scanStep())
        queueScanStep();
}

bool K2TabPlasma::scanStep()
{
    ZelCNC *cnc = consoleCore();
    if (!m_scanning || !cnc || !recordTable)
        return false;
    const QString name =
        scanPrefix + QStringLiteral("%1-%2-%3").arg(scanPid).arg(scanAddress).arg(scanMode);
    if (KXmlItem *item = cnc->getItem(name)) {
        m_settingAddress = true;
        autogasAddress->setValue(scanAddress);
        m_settingAddress = false;
        pid_record_t r = makeRow(scanRow);
        r.modeBox->setValue(scanMode);
        {
            const QSignalBlocker quiet(r.pidBox);
            r.pidBox->setValue(scanPid);
        }
        selectChoice(r.gasBox, gasList, item->attribute(QStringLiteral("gas")));
        selectChoice(r.channelBox, channelList, item->attribute(QStringLiteral("channel")));
        selectChoice(r.flowBox, flowList, item->attribute(QStringLiteral("flow")));
        r.valueEdit->setText(T::fixed(item->Value));
        r.timeEdit->setText(item->attribute(QStringLiteral("time")));
        r.minEdit->setText(item->attribute(QStringLiteral("min")));
        r.maxEdit->setText(item->attribute(QStringLiteral("max")));
        r.stepEdit->setText(item->attribute(QStringLiteral("step")));
        r.commentEdit->setText(item->attribute(QStringLiteral("comment")));
        r.loadedPid = scanPid;
        r.loadedAddress = scanAddress;
        records.append(r);
    }
    ++scanRow;
    if (++scanAddress >= ScanAddresses) {
        scanAddress = 0;
        if (++scanMode >= ScanModes) {
            scanMode = 0;
            ++scanPid;
        }
    }
    if (scanPid < ScanPids)
        return true;
    m_scanning = false;
    // The end may start the next scan of a load, which queues its own first step.
    scanEnded();
    return false;
}

void K2TabPlasma::scanEnded()
{
    const ScanThen then = m_scanThen;
    m_scanThen = ScanThen::Nothing;
    if (then == ScanThen::Nothing)
        return;
    if (records.isEmpty()) {
        if (then == ScanThen::SlaveOrMain) {
            m_scanThen = ScanThen::Main;
            readAutogasCfg(QLatin1String(MainPrefix));
        }
        return;
    }
    // The rows are those of the choice now made: no scan of its own.
    const QSignalBlocker quiet(autogasConnectedTo);
    autogasConnectedTo->setCurrentIndex(then == ScanThen::SlaveOrMain ? 1 : 0);
    autogasEnabled->setChecked(true);
}

void K2TabPlasma::finishScan()
{
    while (m_scanning)
        scanStep();
}

void K2TabPlasma::updateAutogas(int index)
{
    if (!recordTable)
        return;
    m_scanThen = ScanThen::Nothing;
    removeAllRows();
    m_addressEdited = false;
    // The first step at once, the others queued one after the other.
    beginScan(QLatin1String(index == 1 ? SlavePrefix : MainPrefix));
    readAutogasCfg_1();
}

void K2TabPlasma::addRecord()
{
    if (!recordTable)
        return;
    // A row added while the scan runs would stand among the rows still to come.
    finishScan();
    records.append(makeRow(recordTable->rowCount() + 1));
}

void K2TabPlasma::removeRecord(QAbstractButton *button)
{
    if (!recordTable || !button)
        return;
    finishScan();
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).removeButton == button) {
            dropRow(records.at(i));
            records.removeAt(i);
            return;
        }
    }
}

QString K2TabPlasma::recordName(const QString &prefix, const pid_record_t &r) const
{
    const bool loaded = r.loadedPid >= 0;
    const int pid = loaded && !r.pidEdited ? r.loadedPid : r.pidBox->value();
    const int address = loaded && !m_addressEdited ? r.loadedAddress : autogasAddress->value();
    return prefix + QStringLiteral("%1-%2-%3").arg(pid).arg(address).arg(r.modeBox->value());
}

void K2TabPlasma::saveAutogas()
{
    ZelCNC *cnc = consoleCore();
    if (!cnc || !recordTable)
        return;
    // Records the scan has not shown yet would be swept below as removed rows.
    finishScan();
    if (KXmlItem *item = cnc->addItem(QLatin1String(AutogasItem), 0.0)) {
        item->setAttribute(QStringLiteral("enabled"), autogasEnabled->isChecked() ? 1 : 0);
        item->setAttribute(QStringLiteral("control"), autogasConnectedTo->currentIndex());
        item->setAttribute(QStringLiteral("var-address"), autogasAddress->value());
    }
    const QString prefix = autogasPrefix();
    QSet<QString> written;
    for (pid_record_t &r : records) {
        double value = 0;
        T::readReal(r.valueEdit->text(), value);
        const QString name = recordName(prefix, r);
        KXmlItem *item = cnc->addItem(name, value);
        written.insert(name);
        if (item) {
            item->setAttribute(QStringLiteral("gas"), r.gasBox->currentText());
            item->setAttribute(QStringLiteral("channel"), r.channelBox->currentText());
            item->setAttribute(QStringLiteral("flow"), r.flowBox->currentText());
            item->setAttribute(QStringLiteral("mode"), r.modeBox->value());
            item->setAttribute(QStringLiteral("comment"), r.commentEdit->text());
            item->setAttribute(QStringLiteral("min"), r.minEdit->text());
            item->setAttribute(QStringLiteral("max"), r.maxEdit->text());
            item->setAttribute(QStringLiteral("step"), r.stepEdit->text());
            item->setAttribute(QStringLiteral("deviation"), QStringLiteral("0.005"));
            item->setAttribute(QStringLiteral("time"), r.timeEdit->text());
        }
        if (marksCutOxygen(r.commentEdit->text())) {
            double time = 0;
            T::readReal(r.timeEdit->text(), time);
            cnc->addItem(QLatin1String(CutOxygenTimeItem), time);
            // The profile's save writes every G-variable item from its G-variable, which would
            // put the old time back. The plain store: the variable's effect rewrites the
            // record's "time" as whole seconds, and the record reaches the task below.
            cnc->setVariable(CutOxygenTimeVariable, time);
        }
        if (item)
            cnc->readCfgValue(item, value);
        // The row now lives under the name it was written to.
        const QStringList numbers = name.mid(prefix.size()).split(QLatin1Char('-'));
        r.loadedPid = numbers.at(0).toInt();
        r.loadedAddress = numbers.at(1).toInt();
        r.pidEdited = false;
    }
    m_addressEdited = false;
    if (!autogasEnabled->isChecked())
        return;
    for (int pid = 0; pid < ScanPids; ++pid) {
        for (int mode = 0; mode < ScanModes; ++mode) {
            for (int address = 0; address < ScanAddresses; ++address) {
                const QString name =
                    prefix + QStringLiteral("%1-%2-%3").arg(pid).arg(address).arg(mode);
                if (!written.contains(name))
                    cnc->removeItem(name);
            }
        }
    }
}

void K2TabPlasma::sendAutogas()
{
    ZelCNC *cnc = consoleCore();
    if (!cnc || !recordTable)
        return;
    cnc->updateMultidevPidTask();
    cnc->sendPLCPidTasks(true);
}
