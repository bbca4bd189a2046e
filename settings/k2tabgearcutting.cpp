/*
 * Keeps three copies of the gear-cutting settings in step: the attributes of one configuration
 * item, the controls on the page and the core object's gear fields. The first show builds the
 * controls and then runs init, which copies the item to the controls and the core object. accept
 * copies the controls back to both and ends with configure13, so that call finds the new values.
 * Numbers pass through small helpers that put a fallback in place of unreadable stored text and
 * refuse an unreadable typed ratio.
 */
#include <settings/k2tabgearcutting.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>

namespace
{

constexpr int DefaultEncoder = 7;
constexpr int DefaultSyncFilter = 32;
constexpr int FieldWidth = 100;

// Null when the global core object is missing or of another class; init and accept then do
// nothing.
ZelCNC *gearCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

int decimalOr(const KXmlItem *item, const char *attribute, int fallback)
{
    int value = fallback;
    // The result of readInt decides, and the fallback is set again on failure, so nothing rests on
    // what a failed read leaves in value.
    if (!T::readInt(item->attribute(QLatin1String(attribute)), value))
        value = fallback;
    return value;
}

// A stored ratio into its edit and the core object: the text as stored when it is a number,
// else "1".
void loadRatio(const KXmlItem *item, const char *attribute, QLineEdit *edit, double &ratio)
{
    const QString text = item->attribute(QLatin1String(attribute));
    double value = 0;
    if (T::readReal(text, value)) {
        edit->setText(text);
        ratio = value;
    } else {
        edit->setText(QStringLiteral("1"));
        ratio = 1;
    }
}

// An edited ratio into the item and the core object. A text that is no number changes
// neither: stored as typed it would be sent as 0 and read back as 1.
void acceptRatio(KXmlItem *item, const char *attribute, const QLineEdit *edit, double &ratio)
{
    const QString text = T::simplified(edit->text());
    double value = 0;
    if (!T::readReal(text, value)) {
        qDebug().noquote() << "K2TabGearCutting: ratio" << attribute
                           << "is not a number, kept:" << text;
        return;
    }
    // The simplified text is stored, not a formatted double, so the digits come back as they were
    // typed.
    item->setAttribute(QLatin1String(attribute), text);
    ratio = value;
}

} // namespace

K2TabGearCutting::K2TabGearCutting(QWidget *parent) : KScrolledPage(parent) {}

void K2TabGearCutting::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    build();
    // init returns at once while built is false, so the flag has to be set between build and init.
    built = true;
    init();
}

void K2TabGearCutting::build()
{
    auto *box = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;

    encoder = new QSpinBox;
    encoder->setRange(0, 7);
    syncFilter = new QSpinBox;
    syncFilter->setRange(1, 512);
    linearRatio = new QLineEdit;
    rotationRatio = new QLineEdit;
    const QString captions[] = {tr("Encoder Channel"), tr("Synchronization Filter"),
                                tr("Linear axis (V) ratio"), tr("Rotation axis (A) ratio")};
    QWidget *controls[] = {encoder, syncFilter, linearRatio, rotationRatio};
    for (int row = 0; row < 4; ++row) {
        controls[row]->setFixedWidth(FieldWidth);
        // The controls have no parent until addWidget, which gives them to page because the grid
        // already sits in the page's layout.
        grid->addWidget(new SLabel(captions[row]), row, 0, cell);
        grid->addWidget(controls[row], row, 1, cell);
    }
    // The empty fifth row and third column take the spare space and hold the four rows at the top
    // left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
}

void K2TabGearCutting::init()
{
    ZelCNC *cnc = gearCore();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem));
    if (!item) {
        syncFilter->setValue(DefaultSyncFilter);
        encoder->setValue(DefaultEncoder);
        linearRatio->setText(QStringLiteral("0"));
        rotationRatio->setText(QStringLiteral("0"));
        cnc->gear_sync_filter = DefaultSyncFilter;
        cnc->gear_l_ratio = 0;
        cnc->gear_r_ratio = 0;
        return;
    }
    const int filter = decimalOr(item, "sync-filter", DefaultSyncFilter);
    // A stored 600 shows as 512 here, while the core object gets 600.
    syncFilter->setValue(filter);
    cnc->gear_sync_filter = filter;
    // The spin box shows a channel out of range clamped; the core object keeps it as stored
    // until the next accept writes the clamped one.
    const int channel = decimalOr(item, "encoder", DefaultEncoder);
    encoder->setValue(channel);
    cnc->gear_encoder = channel;
    loadRatio(item, "l-ratio", linearRatio, cnc->gear_l_ratio);
    loadRatio(item, "r-ratio", rotationRatio, cnc->gear_r_ratio);
}

void K2TabGearCutting::accept()
{
    ZelCNC *cnc = gearCore();
    if (!cnc || !built || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("sync-filter"), syncFilter->value());
    cnc->gear_sync_filter = syncFilter->value();
    item->setAttribute(QStringLiteral("encoder"), encoder->value());
    cnc->gear_encoder = encoder->value();
    acceptRatio(item, "l-ratio", linearRatio, cnc->gear_l_ratio);
    acceptRatio(item, "r-ratio", rotationRatio, cnc->gear_r_ratio);
    // Comes last because the stage carries the fields set above.
    cnc->configure13();
}
