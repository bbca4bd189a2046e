#pragma once

#include <screen/zelitemswidget.h>
#include <settings/ctoolviewitem.h>

#include <QButtonGroup>
#include <QList>
#include <QString>
#include <memory>

class K2Display;
class KDisplay;
class KSvgButton;
class KXButton;
class KXmlItem;
class NWidget;
class QGridLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class SLabel;
class ZelCNC;

// KToolsView: the operator's tool table panel, for a screen item of type "toolsview". One row
// per number of the core object's configured tool list, each with the tool's Z length,
// corrections, offsets and diameter as cells the operator edits on the numeric keypad; a side
// panel shows the current tool and its active offsets and carries the tool change, measuring
// and probing buttons. The interface settings of "cnc-interface-ext-cfg" (read into the core
// object) and the screen item's attributes choose the columns and buttons. The side panel and
// the titles are built on the first show; the rows are rebuilt and filled on every show, and a
// 250 ms tick keeps them and the side displays current while shown. An edited cell or the save
// button writes every row back to the tool table and the profile items. Lengths, offsets and
// corrections are in the machine's units (mm on a metric machine).
// Owns the items built for its side displays and buttons; the widgets are its children. GUI
// thread.
class KToolsView : public ZelItemsWidget
{
    Q_OBJECT

public:
    // The tick's period, ms.
    static constexpr int RefreshMs = 250;

    KToolsView(QWidget *parent, KXmlItem *item);
    // A named panel without a screen item: every screen attribute takes its default.
    KToolsView(QWidget *parent, const QString &name);
    ~KToolsView() override;

    // The side panel and the title row, once (the first show calls it).
    void initToolsView();
    // The refresh: cells that moved by more than 0.0001, the current tool's G-variables 5401
    // to 5403, 5410 and 4700 when its row moved, the side displays that moved.
    void tick();
    // Runs one action text: "direct-run:" code lines separated by ";", "soft-plc-run:" a soft
    // PLC program, "plc-run:" a PLC procedure with an optional "/number". Others do nothing.
    void doAction(QString action);
    // A title's text or background colour from a colour code; nothing when it names none.
    void setFCodeColor(SLabel *label, QString code);
    void setBCodeColor(SLabel *label, QString code);

    // The cell of `row` that `column` (the title's position, from 0) shows; null for none.
    K2Display *cell(const CToolViewItem &row, int column) const;

    QButtonGroup toolButtons;
    int stretchButtons = 0;
    // Size of every command button, pixels.
    int buttonWidth = 60;
    int buttonHeight = 60;
    bool customized = false;
    bool toolButtonsMode = false;
    bool initialised = false;
    int refreshTimerId = 0;

    // The items of the side displays and buttons.
    std::unique_ptr<KXmlItem> lengthItem;
    std::unique_ptr<KXmlItem> correctionItem;
    std::unique_ptr<KXmlItem> diameterItem;
    std::unique_ptr<KXmlItem> offsetXItem;
    std::unique_ptr<KXmlItem> offsetYItem;
    std::unique_ptr<KXmlItem> consoleDownItem;
    std::unique_ptr<KXmlItem> consoleUpItem;
    std::unique_ptr<KXmlItem> setterOffsetItem;
    KDisplay *sensorOffsetXPlus = nullptr;
    KDisplay *sensorOffsetXMinus = nullptr;

    // The column titles in column order.
    QList<SLabel *> headerLabels;
    QGridLayout *grid = nullptr;
    int firstRow = 0;

    KDisplay *currentToolDisplay = nullptr;
    KDisplay *lengthDisplay = nullptr;
    KDisplay *correctionDisplay = nullptr;
    KDisplay *offsetXDisplay = nullptr;
    KDisplay *offsetYDisplay = nullptr;
    KDisplay *diameterDisplay = nullptr;

    std::unique_ptr<KXmlItem> probeLedItem;
    std::unique_ptr<KXmlItem> setterLedItem;
    std::unique_ptr<KXmlItem> currentToolItem;

    // G-variables 5400, 5401, 5402, 5403, 5410 and 4700 as last shown; 5400 and 4700 start
    // unset so that the first tick shows them.
    double lastTool = 0;
    double lastOffsetX = 0;
    double lastOffsetY = 0;
    double lastLength = 0;
    double lastDiameter = 0;
    double lastCorrection = 0;

    KSvgButton *closeButton = nullptr;
    KSvgButton *saveButton = nullptr;
    KSvgButton *doorOpenButton = nullptr;
    KSvgButton *doorCloseButton = nullptr;
    KXButton *toolMeasureButton = nullptr;
    KXButton *setterOffsetButton = nullptr;
    KXButton *surfaceMeasureButton = nullptr;
    KSvgButton *consoleUpButton = nullptr;
    KSvgButton *consoleDownButton = nullptr;
    KSvgButton *shiftLengthButton = nullptr;
    KSvgButton *latheZPlusButton = nullptr;
    KSvgButton *latheXMinusButton = nullptr;
    KSvgButton *latheXPlusButton = nullptr;
    KSvgButton *latheXZMinusButton = nullptr;
    KSvgButton *latheXZPlusButton = nullptr;
    KSvgButton *latheZMinusButton = nullptr;
    KSvgButton *assignXButton = nullptr;
    KSvgButton *assignZButton = nullptr;

    KDisplay *latheModeDisplay = nullptr;
    KDisplay *latheOffsetXDisplay = nullptr;
    KDisplay *latheOffsetZDisplay = nullptr;
    KDisplay *latheValueDisplay = nullptr;
    std::unique_ptr<KXmlItem> latheModeItem;
    std::unique_ptr<KXmlItem> latheValueItem;
    std::unique_ptr<KXmlItem> latheOffsetXItem;
    std::unique_ptr<KXmlItem> latheOffsetZItem;
    std::unique_ptr<KXmlItem> sensorXPlusItem;
    std::unique_ptr<KXmlItem> sensorXMinusItem;

    KSvgButton *m6Button = nullptr;
    KSvgButton *move2SensorButton = nullptr;

    QList<CToolViewItem> rows;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    int lastLatheMode = 0;

signals:
    // Asks the host to return to the work screen.
    void go2work();

public slots:
    void slotGo2Work();
    // Every row written back to the tool table and its items; nothing while hidden.
    void accept() override;
    // Runs the action of the first row of tool `n`.
    void toolPressed(int n);

    // The commands of the side panel's buttons (ktoolsview_commands.cpp): each hands a code
    // line, a keypad entry or a soft PLC program to the core object, nearly always behind a
    // confirmation box or the numeric keypad. "tool-measure" "direct" makes the tool setter
    // button run toolMeasure, "confirm" confirmToolMeasure, anything else slotToolMeasure.
    // slotLatheXAssign and slotLatheZAssign do nothing: the assign buttons have their own
    // keypad.
    void slotM6();
    void slotToolMeasure();
    void toolMeasure();
    void confirmToolMeasure();
    void slotToolMeasureOffset();
    void slotMove2Sensor();
    void slotSurfaceMeasure();
    void surfaceMeasure();
    void slotConsoleDown();
    void slotConsoleUp();
    void slotShiftToolLength();
    void slotDoorOpen();
    void slotDoorClose();
    void slotLatheZPlus();
    void slotLatheXMinus();
    void slotLatheXPlus();
    void slotLatheXZMinus();
    void slotLatheXZPlus();
    void slotLatheZMinus();
    void slotLatheXAssign();
    void slotLatheZAssign();

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // What the constructors share.
    void construct();
    // The screen item's attribute; empty without an item.
    QString screenAttribute(const char *name) const;
    // ktoolsview_build.cpp.
    void buildSidePanel(QVBoxLayout *side, ZelCNC *core);
    void buildTitles(ZelCNC *core);
    // The rows, rebuilt from the configured tool list, and their first fill.
    void buildRows(ZelCNC *core);
    void fillRows(ZelCNC *core);
    void clearRows();
    // A command button of the button size (less `shrink` each way) whose pressed signal runs
    // `slot`, added to `layout`.
    KSvgButton *commandButton(QBoxLayout *layout, const char *skin, void (KToolsView::*slot)(),
                              int shrink = 0);
    KXButton *ledButton(QBoxLayout *layout, KXmlItem *item, const char *skin,
                        void (KToolsView::*slot)());
    // An integer of a profile text; `fallback` when it is not one.
    static int integerOr(const QString &text, int fallback);
    // The column kinds in title order; set by buildTitles.
    QList<int> m_columns;
    // The title height from "label-plus", pixels.
    int m_titleHeight = 50;
};
