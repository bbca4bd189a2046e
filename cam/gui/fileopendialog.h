#pragma once

#include <cam/gui/dirviewdialog.h>

#include <QString>
#include <QStringList>

class KLabel;
class NCListView;
class NCView;
class QTimerEvent;

// FileOpenDialog: the job chooser. The file browser in mode 0 listing folders and the files of
// `fileFilter` in its tree, with a preview beside it: the 2D toolpath view "fileopenview" of
// the current entry's program (preview mode), the listing of its lines and its size in bytes.
// The preview follows the selection once it rests 200 ms, and is shown when the dialog is. A
// cutter command file (".uc", ".UC", ".log", case-sensitive) is converted at every preview into
// its name followed by ".nc", which is previewed; with G-variable 5810 above 0 an alignment
// text file (".txt") becomes the cut job ZelCNC::loadAlignCut generates. Programs above
// ZelCNCBase::smallFileLimit() bytes are sized but not drawn. fileNameLabel holds the job the
// owner loads in its acceptedFirst() slot (chosenFile()); it is empty when a conversion failed.
// The standard variant (`closable` false: the embedded panel with the run button, neither
// accepted nor cancelled by itself) covers its parent; the skinned "FileOpenVestrum" variant
// places its widgets for a landscape or a portrait screen and leaves a bottom margin. GUI
// thread.
class FileOpenDialog : public DirViewDialog
{
    Q_OBJECT

public:
    // The standard variant.
    FileOpenDialog(const QString &start, QWidget *parent, bool closable);
    // The skinned variant of the theme `theme`.
    FileOpenDialog(const QString &start, QWidget *parent, const QString &theme);
    ~FileOpenDialog() override;

    // The job to load: fileNameLabel.
    QString fileFieldText() const override;
    QString chosenFile() const { return fileFieldText(); }
    // The names of the file entries of the current entry's folder (the current folder, or the
    // folder of the current file), in tree order; the tree is loaded first when it is empty.
    QStringList listedFiles() const;
    // Makes the file entry `name` of that folder current and previews it at once; false when
    // there is none.
    bool chooseFile(const QString &name);
    // The theme of the skinned variant; empty for the standard one.
    QString theme() const { return themeName; }
    bool isSkinned() const { return skinned != 0; }
    // The background skin the skinned variant shows; empty for the standard one.
    QString backgroundSkin() const { return m_backgroundSkin; }

    NCView *previewView() const { return preview; }
    NCListView *lineListView() const { return lineList; }
    KLabel *sizeValueLabel() const { return sizeLabel; }
    KLabel *sizeCaptionLabel() const { return sizeCaption; }
    KLabel *dimensionsCaptionLabel() const { return dimensionsCaption; }

public slots:
    // Previews `fname` (converted first where its kind asks) and sets fileNameLabel.
    void showProgram(const QString &fname);
    // The preview of the current entry.
    void updateView() override;
    // The embedded panel is run by its owner: these do nothing there.
    void accept() override;
    void eventCancel() override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makePreview();
    void buildStandardPreview();
    void buildSkinnedPreview();
    // The skin, sizes and places of the skinned variant for its present shape.
    void placeSkinned();
    // The tree loaded and `startPath` revealed, unless the tree holds entries already.
    void loadOnce() const;

    int skinned = 0;
    QString themeName;
    int startTicks = 0;
    int startTimerId = 0;
    QString m_backgroundSkin;
    NCView *preview = nullptr;
    NCListView *lineList = nullptr;
    KLabel *dimensionsCaption = nullptr;
    KLabel *sizeLabel = nullptr;
    KLabel *sizeCaption = nullptr;
};
