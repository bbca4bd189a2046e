#pragma once

#include <cam/gui/dirviewdialog.h>

#include <QString>

class KImagePreview;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;

// KImage2Laser: the raster picture chooser for laser engraving. The file browser in mode 0
// listing folders and "*.jpg;*.png;*.tiff", with the preview of the picture the selection
// rests on and the engraving settings beside the tree (size, aspect ratio, raster axis and
// step, border, feed, power range, unit), kept in the profile item "cnc-image-to-laser" and
// applied to the picture sampler `ImageToLaser` (only while no job runs). The owner calls
// generate() in its acceptedFirst() slot: the job of plain straight rows along X, written as
// the picture's path followed by ".nc". Deleted once it ended. GUI thread.
class KImage2Laser : public DirViewDialog
{
    Q_OBJECT

public:
    KImage2Laser(const QString &startPath, QWidget *parent);

    // Writes the raster job of pictureFile and gives its path; `ok` false and an empty path
    // when nothing was written (no job may run, sizes or step not above 0, a picture too
    // large, one that does not decode, a file that cannot be written).
    QString generate(bool &ok);

    KImagePreview *picturePreview = nullptr;
    QString pictureFile;
    QLineEdit *sizeXEdit = nullptr;
    QLineEdit *sizeYEdit = nullptr;
    QLineEdit *stepEdit = nullptr;
    QLineEdit *borderEdit = nullptr;
    QLineEdit *speedEdit = nullptr;
    QSpinBox *pwmMinBox = nullptr;
    QSpinBox *pwmMaxBox = nullptr;
    KomboBox *rasterBox = nullptr;
    QCheckBox *backAndForthBox = nullptr;
    KomboBox *unitBox = nullptr;
    KomboBox *aspectBox = nullptr;

public slots:
    // The settings item into the controls, then updateCfg().
    void init();
    // The controls into ImageToLaser: the line inputs only where they hold a number above 0
    // (the border where it holds a number).
    void updateCfg();
    // The settings saved into the item and applied, then the browser's acceptance; nothing
    // while hidden.
    void accept() override;
    // `fname` becomes pictureFile, previewed when it is a file, and the file field's text.
    void showProgram(const QString &fname);
    void updateView() override;

private:
    void buildControls();
};
