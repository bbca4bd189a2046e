#include <settings/k2tabmultidevice.h>

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/kombobox.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/kdeviceioview.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace
{

const char EnabledItem[] = "cnc-multidev-enabled";
const char CountItem[] = "cnc-multidev-count";
const char Yes[] = "yes";
const char AddressMask[] = "000.000.000.000";
constexpr int CountWidth = 150;
constexpr int FirstRow = 3;
constexpr int FirstPidColumn = 4;
constexpr int StretchColumn = 16;
// The file name of an entry of a ROM combo; its text may say that the file is missing.
constexpr int FileNameRole = Qt::UserRole;

ZelCNC *devicesCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString deviceItem(int n)
{
    return QString::asprintf("cnc-multidev-device-%d", n);
}

void place(QGridLayout *grid, QWidget *widget, int row, int column, int columnSpan = 1)
{
    grid->addWidget(widget, row, column, 1, columnSpan, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

QStringList K2TabMultiDevice::pidNames()
{
    return QStringLiteral("NotUsed;CutFlow;Shield;OxyCut;OxyHeat;Fuel;x-01;x-02;x-03;x-04;x-05")
        .split(QLatin1Char(';'));
}

QString K2TabMultiDevice::romFolder()
{
    return kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile +
           QStringLiteral("/plc.data/");
}

K2TabMultiDevice::K2TabMultiDevice(QWidget *parent) : QWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    content = new NWidget;
    scrollArea->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    layout->addStretch(1);
    m_viewRow = new QHBoxLayout;
    layout->addLayout(m_viewRow, 0);
    views << new KDeviceIOView(content, QStringLiteral("Dev1"));
    m_viewRow->addWidget(views.first());
    m_viewRow->addStretch();

    auto *title = new SLabel(tr("Multi-Device enabled"), content);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    place(grid, title, 0, 0);
    master = new QCheckBox(content);
    place(grid, master, 0, 1);

    auto *countLabel = new SLabel(tr("Number of devices"), content);
    place(grid, countLabel, 1, 0);
    followers << countLabel;
    count = new KomboBox(content);
    count->setFixedWidth(CountWidth);
    count->addItems(QStringLiteral("1;2;3;4;5;6;7;8").split(QLatin1Char(';')));
    place(grid, count, 1, 1, 5);

    const QStringList headers = {tr("Enabled"),      tr("Device IP address"),
                                 tr("PLC ROM disk"), tr("PID0"),
                                 tr("PID1"),         tr("PID2"),
                                 tr("PID3"),         tr("PID4")};
    for (int c = 0; c < headers.size(); ++c) {
        auto *header = new SLabel(headers.at(c), content);
        place(grid, header, 2, c + 1);
        followers << header;
    }

    const QStringList pids = pidNames();
    for (int i = 0; i < Devices; ++i) {
        const int row = FirstRow + i;
        rowLabel[size_t(i)] =
            new SLabel(tr("Head") + QLatin1Char(' ') + QString::number(i + 1), content);
        place(grid, rowLabel[size_t(i)], row, 0);
        enabled[size_t(i)] = new QCheckBox(content);
        place(grid, enabled[size_t(i)], row, 1);
        address[size_t(i)] = new QLineEdit(content);
        address[size_t(i)]->setInputMask(QLatin1String(AddressMask));
        place(grid, address[size_t(i)], row, 2);
        rom[size_t(i)] = new KomboBox(content);
        place(grid, rom[size_t(i)], row, 3);
        for (int k = 0; k < PidChannels; ++k) {
            auto *box = new KomboBox(content);
            box->addItems(pids);
            pid[size_t(i)][size_t(k)] = box;
            place(grid, box, row, FirstPidColumn + k);
        }
    }
    grid->setRowStretch(FirstRow + Devices, 1);
    grid->setColumnStretch(StretchColumn, 1);

    connect(master, &QCheckBox::toggled, this, &K2TabMultiDevice::checkEnabled);
    connect(count, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &K2TabMultiDevice::checkEnabled);
    checkEnabled();
    init();
}

void K2TabMultiDevice::fillRom(int row, const QString &stored)
{
    KomboBox *box = rom[size_t(row)];
    box->clear();
    for (const QString &file : romFiles)
        box->addItem(file, file);
    if (stored.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    int index = romFiles.indexOf(stored);
    if (index < 0) {
        // Selecting another file here would have the next save write that image into the unit:
        // the stored name stays the choice, and the unit's set-up reports the missing file.
        box->addItem(tr("%1 (missing)").arg(stored), stored);
        index = box->count() - 1;
        box->setItemData(index, QColor(Qt::red), Qt::ForegroundRole);
    }
    box->setCurrentIndex(index);
}

void K2TabMultiDevice::init()
{
    ZelCNC *cnc = devicesCore();
    if (!cnc)
        return;
    QDir folder(romFolder());
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    romFiles = folder.entryList({QStringLiteral("*.rom")}, QDir::Files, QDir::Name);

    const KXmlItem *on = cnc->getItem(QLatin1String(EnabledItem));
    master->setChecked(on && on->TextValue == QLatin1String(Yes));
    const KXmlItem *counted = cnc->getItem(QLatin1String(CountItem));
    count->setCurrentIndex(counted ? iround(counted->Value) - 1 : 0);

    for (int i = 0; i < Devices; ++i) {
        const int n = i + 1;
        const KXmlItem *item = cnc->getItem(deviceItem(n));
        if (!item) {
            fillRom(i, QString());
            enabled[size_t(i)]->setChecked(false);
            address[size_t(i)]->clear();
            continue;
        }
        const bool rowOn = item->attribute(QStringLiteral("enabled")) == QLatin1String(Yes);
        enabled[size_t(i)]->setChecked(rowOn);
        // Unchanged, this write starts or stops nothing.
        cnc->setGVariable(EnableVariable + n, rowOn ? 1 : 0);
        const QString ip = item->attribute(QStringLiteral("ip-address"));
        if (ip.isEmpty())
            address[size_t(i)]->clear();
        else
            address[size_t(i)]->setText(ip);
        fillRom(i, item->attribute(QStringLiteral("romfs")));
        for (int k = 0; k < PidChannels; ++k) {
            const QString name = item->attribute(QString::asprintf("pid%d", k + 1));
            KomboBox *box = pid[size_t(i)][size_t(k)];
            const int index = name.isEmpty() ? -1 : box->findText(name, Qt::MatchExactly);
            if (index >= 0)
                box->setCurrentIndex(index);
        }
    }
}

bool K2TabMultiDevice::storedAddress(int row, QString *text) const
{
    const QString typed = address[size_t(row)]->text();
    // The mask leaves its dots in an empty field: that is no address at all.
    QString bare = typed;
    bare.remove(QLatin1Char('.'));
    if (bare.trimmed().isEmpty()) {
        text->clear();
        return true;
    }
    const QStringList parts = typed.split(QLatin1Char('.'));
    bool valid = parts.size() == 4;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok, 10);
        valid = valid && ok && value >= 0 && value <= 255;
    }
    if (valid) {
        *text = typed;
        return true;
    }
    return false;
}

void K2TabMultiDevice::accept()
{
    if (!isVisible())
        return;
    ZelCNC *cnc = devicesCore();
    if (!cnc)
        return;
    KXmlItem *on = cnc->getItem(QLatin1String(EnabledItem));
    if (!on)
        on = cnc->addItem(QLatin1String(EnabledItem), yesNo(master->isChecked()));
    else
        on->TextValue = yesNo(master->isChecked());
    cnc->multidev_config.multidev_enabled = master->isChecked();
    cnc->multidevEnabled = master->isChecked();

    bool ok = false;
    int devices = count->currentText().toInt(&ok);
    if (!ok)
        devices = 1;
    KXmlItem *counted = cnc->getItem(QLatin1String(CountItem));
    if (!counted)
        cnc->addItem(QLatin1String(CountItem), devices);
    else
        counted->setValue(devices);
    cnc->multidev_config.unit_count = devices;

    QStringList refused;
    for (int i = 0; i < Devices; ++i) {
        const int n = i + 1;
        KXmlItem *item = cnc->getItem(deviceItem(n));
        if (!item)
            item = cnc->addItem(deviceItem(n), QString());
        if (!item)
            continue;
        const bool rowOn = enabled[size_t(i)]->isChecked();
        cnc->setGVariable(EnableVariable + n, rowOn ? 1.0 : 0.0);
        item->setAttribute(QStringLiteral("enabled"), yesNo(rowOn));
        QString ip;
        if (storedAddress(i, &ip))
            item->setAttribute(QStringLiteral("ip-address"), ip);
        else
            refused << tr("Head %1: \"%2\" is no network address; the stored address is kept.")
                           .arg(n)
                           .arg(address[size_t(i)]->text());
        item->setAttribute(QStringLiteral("romfs"),
                           rom[size_t(i)]->currentData(FileNameRole).toString());
        for (int k = 0; k < PidChannels; ++k)
            item->setAttribute(QString::asprintf("pid%d", k + 1),
                               pid[size_t(i)][size_t(k)]->currentText());
    }
    if (!refused.isEmpty()) {
        const QString message = refused.join(QLatin1Char('\n'));
        auto *box = new KMessageBox(&message, 1, false);
        box->show();
    }
    cnc->initMultidev();
}

void K2TabMultiDevice::checkEnabled()
{
    const bool on = master->isChecked();
    const int counted = count->currentIndex() + 1;
    count->setEnabled(on);
    for (QWidget *widget : qAsConst(followers))
        widget->setEnabled(on);
    for (int i = 0; i < Devices; ++i) {
        const bool rowOn = on && i + 1 <= counted;
        rowLabel[size_t(i)]->setEnabled(rowOn);
        enabled[size_t(i)]->setEnabled(rowOn);
        address[size_t(i)]->setEnabled(rowOn);
        rom[size_t(i)]->setEnabled(rowOn);
        for (KomboBox *box : pid[size_t(i)])
            box->setEnabled(rowOn);
    }
    while (views.size() > qMax(counted, 0))
        delete views.takeLast();
    while (views.size() < counted) {
        auto *view = new KDeviceIOView(content, QStringLiteral("Dev%1").arg(views.size() + 1));
        m_viewRow->insertWidget(views.size(), view);
        views << view;
    }
}

void K2TabMultiDevice::showEvent(QShowEvent *event)
{
    init();
    if (refreshTimer == 0)
        refreshTimer = startTimer(RefreshMs, Qt::CoarseTimer);
    QWidget::showEvent(event);
}

void K2TabMultiDevice::hideEvent(QHideEvent *event)
{
    if (refreshTimer != 0) {
        killTimer(refreshTimer);
        refreshTimer = 0;
    }
    QWidget::hideEvent(event);
}

void K2TabMultiDevice::resizeEvent(QResizeEvent *event)
{
    scrollArea->resize(event->size());
    QWidget::resizeEvent(event);
}

void K2TabMultiDevice::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    if (!isVisible())
        return;
    for (int i = 0; i <= count->currentIndex() && i < Devices; ++i) {
        if (enabled[size_t(i)]->isChecked())
            refresh(i);
    }
}

void K2TabMultiDevice::refresh(int device)
{
    ZelCNC *cnc = devicesCore();
    if (!cnc || device >= views.size())
        return;
    // The core object hands the newest record first: the records are painted oldest first, so
    // that the view ends on the unit's latest state.
    std::vector<std::unique_ptr<zelcnc_hw_t>> records;
    while (zelcnc_hw_t *taken = cnc->dev_hwdata(unsigned(device)))
        records.emplace_back(taken);
    KDeviceIOView *view = views.at(device);
    Seen &seen = m_seen[size_t(device)];
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        paint(view, seen, **record);
}

void K2TabMultiDevice::paint(KDeviceIOView *view, Seen &seen, const zelcnc_hw_t &record)
{
    if (record.inputs[0] != seen.in) {
        seen.in = record.inputs[0];
        view->setInLeds(seen.in);
    }
    if (record.outputs[0] != seen.out) {
        seen.out = record.outputs[0];
        view->setOutLeds(seen.out);
    }
    for (size_t j = 0; j < seen.pwm.size(); ++j) {
        if (record.pwm[j] != seen.pwm[j]) {
            seen.pwm[j] = record.pwm[j];
            view->setPWM(uint8_t(j), seen.pwm[j]);
        }
    }
    for (size_t j = 0; j < seen.adc.size(); ++j) {
        if (record.adc[j] != seen.adc[j]) {
            seen.adc[j] = record.adc[j];
            view->setADC(uint8_t(j), seen.adc[j]);
        }
    }
    for (size_t j = 0; j < seen.dac.size(); ++j) {
        if (record.dac[j] != seen.dac[j]) {
            seen.dac[j] = record.dac[j];
            view->setDAC(uint8_t(j), seen.dac[j]);
        }
    }
}
