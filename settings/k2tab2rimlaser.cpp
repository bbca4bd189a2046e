/*
 * Moves the laser-marking settings between three places: the profile item, the page's controls and
 * the core object's rim_laser_control record. showEvent builds the controls once and then calls
 * init, which loads the item into the controls and fills most record fields from them, so those
 * fields hold what is shown. accept goes the other way, from the controls to the item and the
 * record. Both return early without a core object or before build has run, when the control
 * pointers are still null.
 */
#include <settings/k2tab2rimlaser.h>

#include <core/kxmlitem.h>
#include <machine/rimlaserreader.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace
{

constexpr int RimNarrowWidth = 100;
constexpr int RimFontSizeWidth = 80;
constexpr int RimDirectionWidth = 160;
constexpr int RimTestLabelWidth = 200;
constexpr int RimTestTextWidth = 300;
constexpr int RimCheckWidth = 20;
constexpr int RimButtonWidth = 150;
// What the edit shows after a scan text that is no number.
const char *const RimScanReplacement = "0.05";

ZelCNC *rimCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2Tab2Rimlaser::K2Tab2Rimlaser(QWidget *parent) : SWidget(parent) {}

void K2Tab2Rimlaser::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    // From the second show on nothing is reloaded here, so edits not yet accepted survive a switch
    // to another page and back.
    if (built)
        return;
    build();
    // Set before init is called, because init does nothing while it is false.
    built = true;
    init();
}

void K2Tab2Rimlaser::build()
{
    scanEdit = new QLineEdit;
    scanEdit->setFixedWidth(RimNarrowWidth);
    // Each spin box with its range and width (0: as wide as it needs).
    struct RimSpin {
        // A reference to the member pointer, so that the assignment in the loop below fills the
        // member itself.
        QSpinBox *&box;
        int minimum;
        int maximum;
        int width;
    };
    const RimSpin spins[] = {{repeat, 1, 10000, RimNarrowWidth},
                             {speed, 1, 7000, 0},
                             {power, 1, 100, RimNarrowWidth},
                             {frequency, 10, 50, RimNarrowWidth},
                             {fontSize, 0, 99, RimFontSizeWidth}};
    for (const RimSpin &spin : spins) {
        spin.box = new QSpinBox;
        // The range also limits what init can load: setValue pulls a power read as 150 down to 100
        // and a frequency read as 5 up to 10.
        spin.box->setRange(spin.minimum, spin.maximum);
        if (spin.width > 0)
            spin.box->setFixedWidth(spin.width);
    }
    testButton1 = new QPushButton(tr("Print Test #1"));
    testButton1->setFixedWidth(RimButtonWidth);
    testButton2 = new QPushButton(tr("Print Test #2"));
    testButton2->setFixedWidth(RimButtonWidth);
    font11 = new KomboBox;
    font12 = new KomboBox;
    font13 = new KomboBox;
    direction = new KomboBox;
    direction->addItems({tr("Horizontal"), tr("Vertical")});
    direction->setFixedWidth(RimDirectionWidth);
    fill = new QCheckBox;
    fill->setFixedWidth(RimCheckWidth);
    outline = new QCheckBox;
    outline->setFixedWidth(RimCheckWidth);
    testText = new QLineEdit;
    testText->setFixedWidth(RimTestTextWidth);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto *testLabel = new SLabel(tr("Test Line"));
    testLabel->setFixedWidth(RimTestLabelWidth);
    testLabel->setAlignment(right);
    const QString leftTitles[] = {tr("Speed, [mm/min]"),
                                  tr("Power, [%]"),
                                  tr("Laser Frequency, [kHz]"),
                                  tr("Scan"),
                                  tr("Repeat"),
                                  tr("Text outline"),
                                  tr("Text fill")};
    // The title and control arrays pair by index, one entry per grid row. They copy the pointers,
    // so the controls must have been made before this point.
    QWidget *const leftControls[] = {speed, power, frequency, scanEdit, repeat, outline, fill};
    QWidget *const rightTitles[] = {new SLabel(tr("Font #11")),
                                    new SLabel(tr("Font #12")),
                                    new SLabel(tr("Font #13")),
                                    testLabel,
                                    new SLabel(tr("Font Size")),
                                    new SLabel(tr("Line direction")),
                                    testButton1};
    QWidget *const rightControls[] = {font11,   font12,    font13,     testText,
                                      fontSize, direction, testButton2};
    for (int row = 0; row < 7; ++row) {
        grid->addWidget(new SLabel(leftTitles[row]), row, 0, left);
        grid->addWidget(leftControls[row], row, 1, left);
        grid->addWidget(rightTitles[row], row, 2, row == 6 ? left : right);
        grid->addWidget(rightControls[row], row, 3, left);
    }
    // Row 8 and column 4 hold nothing and take up the spare space, which keeps the controls
    // together at the top left.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(4, 1);

    // The relative folder name is resolved against the working directory. The filter ignores case,
    // so "A.TTF" is found too; a folder that does not exist gives an empty list.
    const QStringList fonts = QDir(QLatin1String(FontFolder))
                                  .entryList(QStringList{QStringLiteral("*.ttf")}, QDir::Files);
    for (KomboBox *list : {font11, font12, font13})
        list->addItems(fonts);

    // Without a core object the test buttons stay unconnected and do nothing.
    if (ZelCNC *cnc = rimCore()) {
        connect(testButton1, &QPushButton::pressed, cnc, &ZelCNC::rimLaserTest1Print);
        connect(testButton2, &QPushButton::pressed, cnc, &ZelCNC::rimLaserTest2Print);
    }
}

void K2Tab2Rimlaser::init()
{
    ZelCNC *cnc = rimCore();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem));
    if (!item)
        return;
    rim_laser_control_t &rim = cnc->rim_laser_control;
    // The reader fills a copy, so that a number outside a spin box's range does not enter the
    // record from here; the record takes its numbers from the controls further down.
    rim_laser_control_t stored = rim;
    RimLaserReader::read(item, stored);
    speed->setValue(stored.speed);
    scanEdit->setText(item->attribute(QStringLiteral("scan")).simplified());
    repeat->setValue(stored.repeat);
    power->setValue(stored.power);
    frequency->setValue(stored.frequency);

    // A font the folder does not hold leaves the list's selection; the record keeps the name
    // until an accept writes the font shown.
    KomboBox *const lists[] = {font11, font12, font13};
    QString *const fonts[] = {&rim.font11, &rim.font12, &rim.font13};
    const char *const names[] = {"font11", "font12", "font13"};
    // A stored name goes into the record whether or not the list holds it; with none stored, the
    // record takes the font the list shows.
    for (int f = 0; f < 3; ++f) {
        const QString font = item->attribute(QLatin1String(names[f]));
        if (!font.isEmpty()) {
            const int at = lists[f]->findText(font);
            if (at >= 0)
                lists[f]->setCurrentIndex(at);
            *fonts[f] = font;
        } else {
            *fonts[f] = lists[f]->currentText();
        }
    }
    fontSize->setValue(stored.font_size);
    // An index beyond the two directions shows none; the record takes what is shown.
    direction->setCurrentIndex(stored.direction);
    fill->setChecked(stored.fill != 0);
    outline->setChecked(stored.outline != 0);

    // Read back from the controls rather than from the copy: a frequency read as 5 is 10 here,
    // while the item keeps its own value until an accept.
    rim.power = power->value();
    rim.speed = speed->value();
    rim.repeat = repeat->value();
    rim.scan = RimLaserReader::scan(scanEdit->text());
    rim.frequency = frequency->value();
    rim.font_size = fontSize->value();
    rim.direction = direction->currentIndex();
    rim.outline = outline->isChecked() ? 1 : 0;
    rim.fill = fill->isChecked() ? 1 : 0;
    testText->setText(item->attribute(QStringLiteral("test")));
    rim.test_text = testText->text();
}

void K2Tab2Rimlaser::accept()
{
    ZelCNC *cnc = rimCore();
    if (!cnc || !built || !isVisible())
        return;
    // Fetched before anything is changed: if it is null, the record stays as it was too.
    KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0);
    if (!item)
        return;
    rim_laser_control_t &rim = cnc->rim_laser_control;
    item->setAttribute(QStringLiteral("speed"), speed->value());
    item->setAttribute(QStringLiteral("power"), power->value());
    item->setAttribute(QStringLiteral("frequency"), frequency->value());
    item->setAttribute(QStringLiteral("scan"), scanEdit->text());
    item->setAttribute(QStringLiteral("repeat"), repeat->value());
    rim.font11 = font11->currentText();
    item->setAttribute(QStringLiteral("font11"), rim.font11);
    rim.font12 = font12->currentText();
    item->setAttribute(QStringLiteral("font12"), rim.font12);
    rim.font13 = font13->currentText();
    item->setAttribute(QStringLiteral("font13"), rim.font13);
    item->setAttribute(QStringLiteral("fontSize"), fontSize->value());
    item->setAttribute(QStringLiteral("direction"), direction->currentIndex());
    // The item holds the two flags as the text yesNo gives, the record as 1 or 0.
    item->setAttribute(QStringLiteral("fill"), KSettingsText::yesNo(fill->isChecked()));
    item->setAttribute(QStringLiteral("outline"), KSettingsText::yesNo(outline->isChecked()));
    item->setAttribute(QStringLiteral("test"), testText->text());

    rim.test_text = testText->text();
    rim.power = power->value();
    rim.speed = speed->value();
    rim.frequency = frequency->value();
    rim.font_size = fontSize->value();
    rim.direction = direction->currentIndex();
    rim.outline = outline->isChecked() ? 1 : 0;
    rim.fill = fill->isChecked() ? 1 : 0;
    rim.repeat = repeat->value();
    bool scanIsNumber = false;
    rim.scan = RimLaserReader::scan(scanEdit->text(), &scanIsNumber);
    // The item has already taken the text as typed; the replacement reaches the item and the
    // record only with the next accept, which reads the edit again.
    if (!scanIsNumber)
        scanEdit->setText(QLatin1String(RimScanReplacement));
}
