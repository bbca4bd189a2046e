#include <settings/kpidrows.h>

#include <core/kxmlitem.h>
#include <machine/servo_pid_cfg_t.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace
{

// The board's fixed-point scale of the loop's output stage; not the operator's to set.
constexpr int Param6 = 1023;
constexpr int LineEditWidth = 60;

QLineEdit *gainEdit()
{
    auto *edit = new QLineEdit;
    edit->setFixedWidth(LineEditWidth);
    return edit;
}

QSpinBox *pidRowsSpinBox(int low, int high, int width)
{
    auto *box = new QSpinBox;
    box->setRange(low, high);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

// A decimal integer reaches the record; anything else keeps the field.
void readInto(const QLineEdit *edit, int &field)
{
    int value = 0;
    if (T::readInt(edit->text(), value))
        field = value;
}

// A decimal integer is given to the spin box (which clamps it); anything else keeps it.
void loadSpin(QSpinBox *box, const KXmlItem &item, const char *name)
{
    int value = 0;
    if (T::readInt(item.attribute(QLatin1String(name)), value))
        box->setValue(value);
}

} // namespace

KPidRows::KPidRows(Kind kind) : m_kind(kind) {}

QString KPidRows::itemName(int motor, Kind kind)
{
    return QString::asprintf("cnc-motor-pid-%02d-%d", motor, int(kind));
}

void KPidRows::build(QGridLayout *grid, const char *context)
{
    const bool analogue = m_kind == Analogue;
    auto header = [&](const char *text, int column, int span, Qt::Alignment align, bool wrap) {
        auto *label = new SLabel(QCoreApplication::translate(context, text));
        QFont bold = label->font();
        bold.setWeight(QFont::Bold);
        label->setFont(bold);
        label->setAlignment(align);
        label->setWordWrap(wrap);
        grid->addWidget(label, 0, column, 1, span, Qt::AlignCenter);
        return label;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    if (analogue) {
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Enable"), 1, 1, Qt::AlignCenter, true);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "K"), 2, 3, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "K0"), 5, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Kp/1024"), 6, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Kd/1024"), 7, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Ki/8192"), 8, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Integral Limit"), 9, 1, Qt::AlignCenter,
               true);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Encoder #"), 10, 1, Qt::AlignCenter, true);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "Dead Zone"), 11, 1, left, true)
            ->setFixedHeight(30);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "DAC offset"), 12, 1, left, true);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "FError"), 13, 1, left, true);
        header(QT_TRANSLATE_NOOP("K2TabPidAnalogue", "S.ON"), 14, 1, left, true);
    } else {
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "PID Enable"), 1, 1, Qt::AlignCenter, true);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "PID, K0"), 2, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "PID, Kp"), 3, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "PID, Kd"), 4, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "PID, Ki"), 5, 1, Qt::AlignCenter, false);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "Integral Limit"), 6, 1, Qt::AlignCenter,
               true)
            ->setFixedWidth(100);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "Encoder #"), 7, 1, Qt::AlignCenter, true);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "Dead Zone"), 8, 1, Qt::AlignCenter, true);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "FError"), 9, 1, left, true);
        header(QT_TRANSLATE_NOOP("K2TabPidPulseDir", "S.ON"), 10, 1, left, true);
    }

    for (int i = 0; i < Motors; ++i) {
        Row &row = rows[size_t(i)];
        const int r = 1 + i;
        row.motor = new SLabel(QCoreApplication::translate(context, "Motor#") + QString::number(i));
        row.motor->setAlignment(analogue ? left : Qt::AlignCenter);
        row.enable = new QCheckBox;
        row.k0 = gainEdit();
        row.kp = gainEdit();
        row.kd = gainEdit();
        row.ki = gainEdit();
        row.summMax = gainEdit();
        const int wide = analogue ? 0 : 80;
        row.encoder = pidRowsSpinBox(0, 11, wide);
        row.deadZone = pidRowsSpinBox(0, 99, analogue ? 60 : 80);
        row.ferror = pidRowsSpinBox(50, 5000, 80);
        row.servoOn = pidRowsSpinBox(0, analogue ? 48 : 199, analogue ? 60 : 80);
        grid->addWidget(row.motor, r, 0, Qt::AlignCenter);
        grid->addWidget(row.enable, r, 1, Qt::AlignCenter);
        if (analogue) {
            row.k = gainEdit();
            row.take = new QPushButton(QStringLiteral("<<"));
            row.take->setFixedWidth(30);
            row.tuning = new SLabel;
            row.tuning->setFixedWidth(30);
            row.dacOffset = pidRowsSpinBox(0, 4095, 80);
            grid->addWidget(row.k, r, 2, Qt::AlignCenter);
            grid->addWidget(row.take, r, 3, Qt::AlignCenter);
            grid->addWidget(row.tuning, r, 4, Qt::AlignCenter);
            grid->addWidget(row.k0, r, 5, Qt::AlignCenter);
            grid->addWidget(row.kp, r, 6, Qt::AlignCenter);
            grid->addWidget(row.kd, r, 7, Qt::AlignCenter);
            grid->addWidget(row.ki, r, 8, Qt::AlignCenter);
            grid->addWidget(row.summMax, r, 9, Qt::AlignCenter);
            grid->addWidget(row.encoder, r, 10, Qt::AlignCenter);
            grid->addWidget(row.deadZone, r, 11, Qt::AlignCenter);
            grid->addWidget(row.dacOffset, r, 12, Qt::AlignCenter);
            grid->addWidget(row.ferror, r, 13, Qt::AlignCenter);
            grid->addWidget(row.servoOn, r, 14, Qt::AlignCenter);
        } else {
            grid->addWidget(row.k0, r, 2, Qt::AlignCenter);
            grid->addWidget(row.kp, r, 3, Qt::AlignCenter);
            grid->addWidget(row.kd, r, 4, Qt::AlignCenter);
            grid->addWidget(row.ki, r, 5, Qt::AlignCenter);
            grid->addWidget(row.summMax, r, 6, Qt::AlignCenter);
            grid->addWidget(row.encoder, r, 7, Qt::AlignCenter);
            grid->addWidget(row.deadZone, r, 8, Qt::AlignCenter);
            grid->addWidget(row.ferror, r, 9, Qt::AlignCenter);
            grid->addWidget(row.servoOn, r, 10, Qt::AlignCenter);
        }
    }
    if (analogue) {
        grid->setColumnStretch(15, 1);
    } else {
        grid->setRowStretch(10, 1);
        grid->setColumnStretch(11, 1);
    }
}

void KPidRows::load(int i, const KXmlItem &item)
{
    Row &row = rows[size_t(i)];
    row.enable->setChecked(T::isYes(item.attribute(QStringLiteral("enabled"))));
    if (row.k)
        row.k->setText(item.attribute(QStringLiteral("pid-K")));
    row.k0->setText(item.attribute(QStringLiteral("pid-K0")));
    row.kp->setText(item.attribute(QStringLiteral("pid-Kp")));
    row.kd->setText(item.attribute(QStringLiteral("pid-Kd")));
    row.ki->setText(item.attribute(QStringLiteral("pid-Ki")));
    loadSpin(row.deadZone, item, "dead-zone");
    loadSpin(row.ferror, item, "ferror");
    loadSpin(row.servoOn, item, "servo-on");
    row.summMax->setText(item.attribute(QStringLiteral("pid-summ-max")));
    int encoder = 0;
    row.encoder->setValue(T::readInt(item.attribute(QStringLiteral("enc-channel")), encoder)
                              ? encoder
                              : 0);
}

void KPidRows::store(int i, KXmlItem &item) const
{
    const Row &row = rows[size_t(i)];
    const bool analogue = m_kind == Analogue;
    item.setAttribute(QStringLiteral("enabled"), T::yesNo(row.enable->isChecked()));
    item.setAttribute(QStringLiteral("out"), analogue ? 1 : 0);
    item.setAttribute(QStringLiteral("pid-Kp"), row.kp->text());
    item.setAttribute(QStringLiteral("pid-K0"), row.k0->text());
    item.setAttribute(QStringLiteral("pid-Kd"), row.kd->text());
    item.setAttribute(QStringLiteral("pid-Ki"), row.ki->text());
    item.setAttribute(QStringLiteral("pid-K"), analogue ? row.k->text() : QStringLiteral("0"));
    item.setAttribute(QStringLiteral("dead-zone"), QString::number(row.deadZone->value()));
    item.setAttribute(QStringLiteral("ferror"), row.ferror->value());
    item.setAttribute(QStringLiteral("servo-on"), row.servoOn->value());
    item.setAttribute(QStringLiteral("pid-summ-max"), row.summMax->text());
    item.setAttribute(QStringLiteral("enc-channel"), QString::number(row.encoder->value()));
    if (analogue)
        item.setAttribute(QStringLiteral("dac-offset"), QString::number(row.dacOffset->value()));
}

void KPidRows::enableLoops(int loops)
{
    for (int i = 0; i < Motors; ++i)
        rows[size_t(i)].enable->setEnabled(i < loops);
}

void KPidRows::toRecord(int i, servo_pid_cfg_t &record) const
{
    const Row &row = rows[size_t(i)];
    const bool analogue = m_kind == Analogue;
    record.pid_enabled = row.enable->isChecked() ? 1 : 0;
    record.pid_analogue = analogue ? 1 : 0;
    if (analogue)
        readInto(row.k, record.pid_k);
    else
        record.pid_k = 0;
    readInto(row.k0, record.pid_k0);
    readInto(row.kp, record.pid_kp);
    readInto(row.ki, record.pid_ki);
    readInto(row.kd, record.pid_kd);
    record.pid_ferror = row.ferror->value();
    record.pid_servo_on = row.servoOn->value();
    record.pid_out_max = Param6;
    readInto(row.summMax, record.pid_sum_max);
    record.pid_enc_channel = quint8(row.encoder->value());
    record.pid_dead_zone = row.deadZone->value();
}
