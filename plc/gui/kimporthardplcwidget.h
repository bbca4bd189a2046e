#pragma once

#include <plc/gui/plc_src_import_t.h>
#include <screen/kmessagebox.h>
#include <screen/nwidget.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class KSvgButton;
class KTabPlcBuilder;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QTextEdit;
class SLabel;
class ZelLabel;

// KImportHardPLCWidget: the settings page "Hardware PLC Templates": the built-in library of
// hard-PLC procedures and include files, one row each (a tick box, the file name, the title),
// with a preview of the chosen one. On confirmation the ticked templates are written into the
// profile's "plc/hard/" folder, replacing files of the same name, and the hard-PLC builder page
// reloads. Built on its first show; consumes the key presses that reach it while shown. Never
// owns the builder page. GUI thread.
class KImportHardPLCWidget : public NWidget
{
    Q_OBJECT

public:
    // The number of built-in templates.
    static constexpr int TemplateCount = 53;

    KImportHardPLCWidget(QWidget *parent, KTabPlcBuilder *builderPage);
    ~KImportHardPLCWidget() override;

    // Appends a template with an empty source; the caller sets the source.
    plc_src_import_t *addSource(QString fileName, QString title);
    // Appends the built-in templates, in their order, titles translated.
    void initSources();
    const std::vector<std::unique_ptr<plc_src_import_t>> &templates() const { return m_templates; }
    // The text of built-in row `row` (0 to TemplateCount - 1) from the library's resources, its
    // file name and untranslated title; an empty record outside the rows.
    static plc_src_import_t builtInTemplate(int row);
    // The resource path of built-in row `row`'s source.
    static QString templateResource(int row);
    // The ticked templates' file names as the confirmation lists them.
    QString listText() const;
    KMessageBox *confirmationBox() const { return m_confirmation; }

    // The widgets, null before the first show.
    SLabel *heading = nullptr;
    QScrollArea *scrollArea = nullptr;
    ZelLabel *nameLabel = nullptr;
    QTextEdit *preview = nullptr;
    KSvgButton *loadButton = nullptr;
    QButtonGroup *nameButtonGroup = nullptr;
    QList<QCheckBox *> ticks;
    QList<QPushButton *> nameButtons;
    QList<ZelLabel *> titleLabels;

    // The hard-PLC builder page the templates load into.
    KTabPlcBuilder *builderPage() const { return m_builderPage; }

public slots:
    void selectSource(int index);
    void loadFiles();
    void loadFilesConfirmed();
    void loadFilesAborted();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWidgets();

    KTabPlcBuilder *m_builderPage;
    std::vector<std::unique_ptr<plc_src_import_t>> m_templates;
    QPointer<KMessageBox> m_confirmation;
};
