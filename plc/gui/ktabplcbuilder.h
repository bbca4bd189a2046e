#pragma once

#include <plc/kplcbuildreporter.h>
#include <plc/plc_file_record_t.h>
#include <screen/kmessagebox.h>
#include <screen/nwidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class KPLCBuilder;
class KSvgButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class SLabel;
class ZelCNC;

// KTabPlcBuilder: the settings page on which the profile's PLC sources and the files around
// them are edited, saved, built and sent. One class serves every kind of file; the kind, fixed
// at construction, chooses the folder, the controls and what a save reloads:
//   0 hard-PLC procedures and includes ("plc/hard/"), 1 soft-PLC ones ("plc/soft/"),
//   2 hard-PLC XML configurations ("plc/hard/"), 3 soft-PLC XML configurations ("plc/soft/",
//   no page of it is made), 4 the profile's XML files, 5 macro files ("macros/"),
//   6 procedures and includes of one extra board ("plc/hard/" + device name + "/").
// The page edits the records of the PLC builder (PLCBuilder, a KPLCBuilder) in place, builds
// them through the builder's shared steps (reporting in its message pane), writes the disk image
// and flashes it to the main board in its own loop of single shots. The widgets are built on
// the first show; every show reloads the kind's files and puts the selection and the unsaved
// editor text of the last hide back. Owns its widgets and its snapshot record, never the
// builder's records. GUI thread.
class KTabPlcBuilder : public NWidget, private KPLCBuildReporter
{
    Q_OBJECT

public:
    enum Kind {
        HardPlc = 0,
        SoftPlc = 1,
        HardXml = 2,
        SoftXml = 3,
        ProfileXml = 4,
        MacroFiles = 5,
        DevicePlc = 6
    };
    // What a pending removal takes away.
    enum Removal { RemoveNothing = 0, RemoveSource = 1, RemoveInclude = 2 };
    // The saved selection of a hidden page.
    enum Selection { SelectedNone = 0, SelectedSource = 1, SelectedInclude = 2 };

    // Button sizes: small buttons on a page at least LowPageHeight high, and below it.
    static constexpr int SmallButton = 40;
    static constexpr int SmallButtonLow = 30;
    static constexpr int LargeButton = 60;
    static constexpr int LowPageHeight = 350;
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 20;
    // The loop's steps: a wait for the board's configuration, a block on a fast and on a slow
    // board, the end marker after the last block.
    static constexpr int NotConfiguredMs = 1000;
    static constexpr int FastBlockMs = 10;
    static constexpr int SlowBlockMs = 50;
    static constexpr int EndMarkerMs = 50;
    // Firmware versions × 1000: blocks every FastBlockMs above FastFirmware; call instructions
    // need CallFirmware or newer.
    static constexpr int FastFirmware = 17100;
    static constexpr int CallFirmware = 15037;
    // The tag by which the modal stack lets one flashing box replace another.
    static constexpr int ProgressBoxTag = 100;
    // The text of a new program.
    static const char *const NewProgramText;

    KTabPlcBuilder(QWidget *parent, int kind);
    ~KTabPlcBuilder() override;

    int kind() const { return m_kind; }
    // The extra board's name on a kind-6 page, set by its creator right after construction.
    QString deviceName;

    // The name of the entry shown: the snapshot's while the page is hidden, else the current
    // source item's text before its first "(", simplified; empty without one.
    QString currentSourceName() const;
    // Adds or replaces an entry programmatically: record kind 0 in the source list, any other
    // in the include list; an empty name does nothing.
    void addSourceFile(int recordKind, QString &name, QString &text);
    // Write one record to its file in the kind's folder: a record read from a file goes back
    // to that file, a new one to its upper-case name (sources) or its name (includes).
    void saveSource(plc_file_record_t *record);
    void saveInclude(plc_file_record_t *record);
    // "name;aliases/" for every program of the source list that has aliases.
    QString aliasesText() const;

    // The pipeline on the page: loading lists the files in the page's lists, a build reports
    // in its message pane and delivers by the page's kind.
    bool loadSource(const QString &folder, QString fileName, int recordKind);
    void loadSources(bool now);
    void includeFile(QStringList &lines, QString &line, int position);
    bool build(plc_file_record_t *record, bool addToRom);

    // The kind's folder with a trailing "/": where its files are read, written and removed.
    QString kindFolder() const;
    // A name typed into an add box that would leave the kind's folder ("/", "\\", "..").
    static bool isUnsafeName(const QString &name);

    // State, for the settings window and tests.
    plc_file_record_t *selectedRecord() const { return m_selected; }
    const plc_file_record_t *snapshot() const { return m_snapshot.get(); }
    bool romImageBuilt() const { return m_romImageBuilt; }
    bool functionCallSeen() const { return m_functionCall; }
    KMessageBox *pageBox() const { return m_pageBox; }
    QString pendingPath() const { return m_pendingPath; }
    // The entry name the next show selects again; emptied, the next show restores nothing.
    QString savedName() const { return m_savedName; }
    void clearSavedName() { m_savedName.clear(); }
    // The single shots: the (re)load, the next flash step, the end marker.
    QTimer *loadTimer() { return &m_loadTimer; }
    QTimer *burnTimer() { return &m_burnTimer; }
    QTimer *burnEndTimer() { return &m_burnEndTimer; }

    // The widgets, null before the first show (and those the kind has not).
    SLabel *titleLabel = nullptr;
    SLabel *includesLabel = nullptr;
    SLabel *nameCaption = nullptr;
    SLabel *aliasesCaption = nullptr;
    SLabel *nameLabel = nullptr;
    QListWidget *sourceList = nullptr;
    QListWidget *includeList = nullptr;
    QLineEdit *aliasEditor = nullptr;
    QPlainTextEdit *editor = nullptr;
    QPlainTextEdit *messagePane = nullptr;
    // Small buttons (40 or 30 square) and large ones (60 square), in the order made.
    QList<KSvgButton *> smallButtons;
    QList<KSvgButton *> largeButtons;

public slots:
    void addSource();
    void addSourceFile();
    void addInclude();
    void addIncludeFile();
    void removeCurrentSource();
    void removeCurrentInclude();
    void removeFileConfirmed();
    void showSource();
    void showInclude();
    void showSource2();
    void showInclude2();
    void saveRecord();
    void saveRecordOnly();
    void reloadSourceNames();
    void saveCurrentSource();
    void saveSources();
    void sendPLC();
    void sendDevPLC();
    void burnRomFS();
    void burnRomFS_End();
    void xmlValidate();
    void incFont();
    void decFont();
    void buildCurrentSource();
    void buildAll();
    void buildAllShadow();
    void loadSources();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The page's reports of the shared steps.
    void recordLoaded(const plc_file_record_t &record) override;
    void includeNotFound(const QString &program, const QString &name) override;
    void defineRepeated(const QString &program, const QString &name, const QString &firstFile,
                        const QString &secondFile) override;
    void zeroBytesReplaced(const plc_file_record_t &record, int count) override;
    void includeTooDeep(const QString &name) override;
    void includeTooLarge(const QString &name) override;
    void programTooLarge(const QString &name) override;
    void procedureTooLong(const QString &name, int size) override;

    void buildWidgets();
    KSvgButton *makeButton(const QString &skin, bool large, void (KTabPlcBuilder::*slot)());
    bool hasIncludes() const;
    QString listTitle() const;
    // Opens a box of `style` with `text` as the page box; its acceptedFirst runs `slot`.
    KMessageBox *openBox(const QString &text, int style, void (KTabPlcBuilder::*slot)() = nullptr,
                         bool leftAligned = false);
    // The text of the page box's field, simplified; empty without one.
    QString boxFieldText() const;
    // Refuses `name` with a box when it would leave the kind's folder.
    bool refuseName(const QString &name);
    void appendMessage(const QString &text);
    void clearMessages();
    // Writes `bytes` to `path`; a file that cannot be written gives `debugTag` and the path in
    // the debug log and "Error writing file: " and the path to the operator.
    bool writeFile(const QString &path, const QByteArray &bytes, const char *debugTag,
                   bool textMode);
    // What saving a profile document, a PLC configuration or a macro reloads.
    void reloadAfterSave(const QString &name);
    void reloadMacros();
    // The record a list item stands for.
    plc_file_record_t *sourceRecordNamed(const QString &prefix) const;
    void restoreSelection();
    // The record in the editor, its name and aliases shown, and selected.
    void showRecord(plc_file_record_t *record);
    // The first item of `list` whose text is `name` becomes current.
    static void selectRowNamed(QListWidget *list, const QString &name);
    // Row `row` of `list` current and the selected record in the editor (cleared without one);
    // the caller blocks the list's selection signal.
    void showSelected(QListWidget *list, int row);
    void changeFontSize(int step);
    // Starts a flash run of the page from block 0 (a run of its own that was going on ends).
    void startFlash();
    // Ends the page's flash run: the timers stopped, the box rejected and forgotten.
    void stopFlash(const QString &message);
    // Saves the image of a successful build-all; false when it could not be written.
    bool saveImage();
    // After a build-all that made the image: the function-call flag set when the image holds
    // call instructions, cleared when it holds none.
    void noteFunctionCalls();

    static ZelCNC *core();
    static KPLCBuilder *builder();

    const int m_kind;
    plc_file_record_t *m_selected = nullptr;
    std::unique_ptr<plc_file_record_t> m_snapshot;
    bool m_romImageBuilt = false;
    bool m_functionCall = false;
    bool m_buildOnFirstLoad = false;
    int m_savedSelection = SelectedNone;
    int m_savedRow = -1;
    QString m_savedName;
    QString m_savedText;
    // The editor's text as it showed the selected record: a commit of the same text leaves the
    // record alone (the editor may give back a file's text changed, e.g. without its CRs).
    QString m_shownText;
    QPointer<KMessageBox> m_pageBox;
    QString m_pendingPath;
    QString m_pendingName;
    int m_pendingKind = RemoveNothing;
    // The page's flash run: not running, waiting for its first block, sending.
    enum class Flash { Idle, Waiting, Sending };
    Flash m_flash = Flash::Idle;
    QTimer m_loadTimer;
    QTimer m_burnTimer;
    QTimer m_burnEndTimer;
};
