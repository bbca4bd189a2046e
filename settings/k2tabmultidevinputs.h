#pragma once

#include <settings/k4twidget.h>

#include <QStringList>
#include <array>

class KScrolledPage;
class KXmlItem;
class KomboBox;
class QCheckBox;
class QGridLayout;

// K2TabMultidevInputs: the extra devices' "Inputs" tab: eight input triggers, each an input of
// the devices it is given to, an edge, an output of the device (or none) and the PLC slot
// "Stop Program", and twelve alarm mappings, each one input of one device tied to one of the
// machine's alarm sensors, normally open or normally closed.
//
// Every show reads the profile again ("multidev-trigger-inputs-1" to "-8",
// "multidev-sensors-mapping-1" to "-12"). accept, only while the tab is on view, writes all
// twenty items, sends each running unit its trigger table and has the core object rebuild its
// alarm mappings. A stored index that no entry of its list shows leaves the list blank, and a
// save writes the stored text back, so what the page cannot show is kept. GUI thread.
class K2TabMultidevInputs : public K4TWidget
{
    Q_OBJECT

public:
    static constexpr int Triggers = 8;
    static constexpr int Mappings = 12;
    static constexpr int Devices = 8;
    static constexpr int Inputs = 20;
    static constexpr int TriggerNumbers = 4;
    static constexpr int Outputs = 16;
    // The output entry "Not connected", stored as output 255.
    static constexpr int NotConnectedEntry = 16;
    static constexpr int NotConnectedOutput = 255;
    // The slot entry "Stop Program", stored as slot 16.
    static constexpr int StopProgramSlot = 16;

    explicit K2TabMultidevInputs(QWidget *parent = nullptr);

    // The alarm sensors a mapping offers; the index is what is stored.
    static QStringList sensorNames();

    void init() override;
    void accept();

    KScrolledPage *scrolled = nullptr;
    std::array<QCheckBox *, Triggers> triggerOn{};
    std::array<KomboBox *, Triggers> triggerId{};
    std::array<KomboBox *, Triggers> triggerInput{};
    std::array<KomboBox *, Triggers> triggerEdge{};
    std::array<KomboBox *, Triggers> triggerOutput{};
    std::array<KomboBox *, Triggers> triggerSlot{};
    std::array<std::array<QCheckBox *, Devices>, Triggers> triggerDevice{};
    std::array<QCheckBox *, Mappings> mappingOn{};
    std::array<KomboBox *, Mappings> mappingDevice{};
    std::array<KomboBox *, Mappings> mappingInput{};
    std::array<KomboBox *, Mappings> mappingType{};
    std::array<KomboBox *, Mappings> mappingSensor{};

public slots:
    void checkEnabled();
    void checkMappingEnabled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTriggers(QGridLayout *grid);
    void buildMappings(QGridLayout *grid);
};
