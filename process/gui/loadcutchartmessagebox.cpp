#include <process/gui/loadcutchartmessagebox.h>
#include <process/gui/plainparagraph.h>

#include <core/zelcncbase.h>
#include <machine/ccutprocessdata.h>
#include <screen/kmessageboxcontent.h>
#include <screen/messagelabel.h>

#include <QTextBrowser>

namespace
{

// One line of the text: a label and its field (none for a heading), and whether the line is
// written when the field is empty.
struct BoxLine {
    const char *label;
    QString CCutprocessData::*field;
    bool always;
};

// The lines after the thickness, in their order.
const BoxLine IdentityTail[] = {
    {"Torch Type: ", &CCutprocessData::torchType, false},
    {"Process Current,A: ", &CCutprocessData::processCurrent, false},
    {"Gases: ", &CCutprocessData::plasmaShieldGases, false},
    {"\r\n  **Cutchart**\r\n", nullptr, true},
    {"Cut Speed: ", &CCutprocessData::cutSpeed, true},
    {"Hole Speed: ", &CCutprocessData::cutSpeedLow, false},
    {"Ignition Height: ", &CCutprocessData::transferHeight, true},
    {"Pierce Height: ", &CCutprocessData::pierceHeight, true},
    {"THC Control Delay: ", &CCutprocessData::cutHeightDelay, true},
    {"Cutting Height: ", &CCutprocessData::cutHeight, true},
    {"Kerf: ", &CCutprocessData::kerf, true},
    {"Set Arc Voltage: ", &CCutprocessData::setArcVoltage, true},
    {"Set Arc Current: ", &CCutprocessData::setArcCurrent, false},
    {"\r\n  **Consumables**\r\n", nullptr, true},
    {"PlasmaGasDistributor: ", &CCutprocessData::plasmaGasDistributor, false},
    {"ShieldGasDistributor: ", &CCutprocessData::shieldGasDistributor, false},
    {"ShieldRetainer: ", &CCutprocessData::shieldRetainer, false},
    {"Tip: ", &CCutprocessData::tip, false},
    {"Cartridge: ", &CCutprocessData::cartridge, false},
    {"ShieldCup: ", &CCutprocessData::shieldCup, false},
    {"Shield Cap: ", &CCutprocessData::shieldCap, false},
    {"Shield: ", &CCutprocessData::shield, false},
    {"Shield Retaining Cap: ", &CCutprocessData::shieldRetainingCap, false},
    {"Nozzle: ", &CCutprocessData::nozzle, false},
    {"Nozzle Cap: ", &CCutprocessData::nozzleRetainingCap, false},
    {"Swirl Ring: ", &CCutprocessData::swirlRing, false},
    {"Electrode: ", &CCutprocessData::electrode, false},
    {"Water Tube: ", &CCutprocessData::waterTube, false},
    {"\r\n  **Are YOU SURE?**\r\n", nullptr, true},
};

const BoxLine IdentityHead[] = {
    {"Load Cutchart for the following process:\r\n", nullptr, true},
    {"Technology: ", &CCutprocessData::technology, false},
    {"Process: ", &CCutprocessData::process, false},
    {"Vendor: ", &CCutprocessData::vendor, false},
    {"Material: ", &CCutprocessData::materialType, false},
};

template <size_t N>
void appendBoxLines(QTextBrowser *browser, const CCutprocessData &record, const BoxLine (&lines)[N])
{
    for (const BoxLine &line : lines) {
        const QString value = line.field ? record.*line.field : QString();
        if (line.always || !value.isEmpty())
            appendPlainParagraph(browser, QLatin1String(line.label) + value);
    }
}

} // namespace

LoadCutchartMessageBox::LoadCutchartMessageBox(const CCutprocessData &record)
    : KMessageBox(nullptr, 0, true)
{
    if (!content)
        return;
    setFixedSize(600, 600);
    QTextBrowser *browser = content->browser;
    if (!browser)
        return;
    // The text area is shared: a box replaced before it went may have left its text.
    browser->clear();
    browser->show();
    appendBoxLines(browser, record, IdentityHead);
    const bool inches = zelcnc && zelcnc->inchDisplay() != 0;
    appendPlainParagraph(browser, (inches ? QStringLiteral("Thickness: ")
                                          : QStringLiteral("Thickness,mm: ")) +
                                      record.materialThickness);
    appendBoxLines(browser, record, IdentityTail);
}

LoadCutchartMessageBox::~LoadCutchartMessageBox()
{
    // A box that took the popup over since keeps its own text.
    if (!content || (content->currentBox && content->currentBox != this))
        return;
    if (content->label)
        content->label->clear();
    if (content->browser) {
        content->browser->clear();
        content->browser->hide();
    }
}
