#pragma once

#include <settings/k2tabserialkey_item_t.h>
#include <settings/keypanel_row_t.h>
#include <settings/kscrolledpage.h>

#include <QList>

class KFrame;
class KSvgButton;
class KeyPanelRowEditor;
class KeyPanelRowsView;
class KomboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class SLabel;
class ZelCNC;

// KTabKeyPanel: the settings page of the serial key panel. It holds the panel's port
// settings (enable, port, speed, debug) in the item "cnc-zelpanel-serial" and the key table:
// rows that bind a key code to a press action and optionally a release action of the action
// catalogue, each with a parameter, and a Shift flag, stored as the items
// "cnc-serialkey-generated-001" and on (type "serialkey"). Every parse of the rows (at the
// load, the store and an export) hands them to the core object's key-panel runtime, which
// keeps that copy: the page that parsed last is the live key table, and its rows stay in
// force after the page goes. Three built-in maps and the key exchange file replace the rows
// (ktabkeypanel_keys.cpp). The rows are values; KeyPanelRowsView gives widgets to those in
// view, so that thousands of rows build in one pass. The debug view shows the lines the runtime
// writes, drained every 250 ms while shown or while the panel is in debug. The whole page is built
// and loaded at construction; accept acts only while the page is visible. GUI thread.
class KTabKeyPanel : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int DrainPeriodMs = 250;

    // The core object defaults to the running one.
    explicit KTabKeyPanel(QWidget *parent = nullptr, ZelCNC *core = nullptr);
    ~KTabKeyPanel() override;

    // The page's widgets above the key rows.
    void init1();
    // The selectors' actions looked up in the catalogue and parsed into the rows' action
    // numbers, then the rows handed to the core object's key-panel runtime.
    void parseSerialKeys();
    // The page's widgets and settings into the items and the panel; only while visible.
    void accept() override;
    // The exchange file's notices: 1 asks before an export overwrites a file (OK exports),
    // 2 says an import file is missing, 3 that the export file cannot be written.
    void showMessage(int kind);
    // A row set from the values: an action the catalogue does not know leaves its selector
    // at "Not defined" and its parameter empty.
    void addHItem(int code, bool pressed, bool released, QString pressAction, QString pressParam,
                  QString releaseAction, QString releaseParam, bool shift);
    // The rows as values, with the action strings of the last parse ("fake" for "Not
    // defined", empty for a label the catalogue does not hold).
    QList<keypanel_row_t> rowValues() const;
    // The drain timer's id; 0 when none runs.
    int drainTimer() const { return m_drainTimer; }
    // The widgets showing row `index`, the page scrolled to it; nullptr while the page is not
    // shown or for no such row.
    KeyPanelRowEditor *rowEditor(int index);

    QList<k2tabserialkey_item_t *> items;
    QButtonGroup *removeGroup = nullptr;
    SLabel *title = nullptr;
    QList<SLabel *> headers;
    QCheckBox *enabledBox = nullptr;
    QCheckBox *debugBox = nullptr;
    KomboBox *portBox = nullptr;
    KomboBox *speedBox = nullptr;
    QLineEdit *exportPath = nullptr;
    QLineEdit *sendField = nullptr;
    QTextEdit *debugView = nullptr;
    QPushButton *sendButton = nullptr;
    QPushButton *loadDefault1Button = nullptr;
    QPushButton *loadDefault2Button = nullptr;
    QPushButton *loadNarButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    KSvgButton *undoButton = nullptr;
    KSvgButton *addButton = nullptr;

public slots:
    // The send field's text, simplified, with CR LF to the panel's open port; the field is
    // cleared once the port took it.
    void send();
    // Each row's release selector and parameter shown while Pressed and Released are checked.
    void updateDisplay();
    // An empty row: key -1, no action.
    void addHItem();
    void removeHItem(QAbstractButton *b);
    // The items into the page and the panel; the port re-opened; the rows parsed.
    void init();
    void loadDefault1();
    void loadDefault2();
    void loadDefaultNar();
    void importKeys();
    void exportKeys();
    void exportKeysConfirmed();

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void removeAllRows();
    void loadRows(const QList<keypanel_row_t> &rows);
    // Rows made or taken away between these reach the rows' view once, at the end. Calls nest.
    void beginRows();
    void endRows();
    void writeExportFile(const QString &path);
    // The selector's entry with exactly `text`; kept when there is none.
    static void selectText(KomboBox *box, const QString &text);
    // `action` of a key record split into the catalogue key and its parameter.
    static void splitAction(const QString &action, bool wholePendant, QString &key,
                            QString &parameter);

    ZelCNC *m_core;
    QVBoxLayout *m_pageLayout = nullptr;
    QVBoxLayout *m_tableLayout = nullptr;
    QHBoxLayout *m_lastRow = nullptr;
    int m_drainTimer = 0;
    int m_rowBatch = 0;
    KeyPanelRowsView *m_rowsView = nullptr;
};
