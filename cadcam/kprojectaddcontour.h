#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class CAMArea;
class KCdr;
class KDxf;
class KHpgl;
class KImportPart;
class KImportRead;
class KLabel;
class KLayerLabel;
class KSvgButton;
class NWidget;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QHBoxLayout;
class QListWidget;
class QRadioButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// KProjectAddContour: the drawing import panel of the CAM page, the screen panel
// "CAM-Dxf-Import" (design size 413 x 664, 768 x 480 when its page is not wider than high).
// The operator picks a folder and a drawing ("*.DXF" and "*.dxf" files, the case as written),
// sees it on a preview canvas with one row per layer (a colour label choosing the CAM layer
// and an on/off box), and chooses the drawing's unit and a scale or a size. The CAM page takes
// the current file name, getParts() and getScale() when the operator adds the drawing; the
// panel never changes the project.
//
// The drawing is read off the window thread (KImportRead: the reader chosen by the file name,
// then the part list, under the import guard, with the progress box); rows, bounds, fields and
// preview are made when the read has ended. A drawing chosen while a read runs waits and
// replaces any other waiting one. A file the reader refuses empties the preview and tells the
// operator "Cannot import the drawing %1: %2." (level 1). GUI thread.
class KProjectAddContour : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KProjectAddContour(QWidget *parent);
    ~KProjectAddContour() override;

    // The effective scale E, drawing units to machine units: S / 25.4 with an inch machine
    // and the mm radio, S x 25.4 with a millimetre machine and the inch radio, else S.
    double getScale() const;
    // Deletes the parts of the previous output list, then fills it with copies of the enabled
    // preview parts in preview order (drawing units, unscaled, with their layer name, layer
    // number and path number). The panel keeps the list and its parts until the next call.
    QVector<KImportPart *> *getParts();
    // Reads the drawing at `path` (see the class comment); a path that is no regular file
    // changes nothing.
    void showDxf(QString path);
    // The layer rows made anew from layerNames, the first name on top.
    void loadLayers();
    // The bounds of the parts (unchanged for a null or empty list) and the unit guess.
    void updateBounds(QVector<KImportPart *> *parts);
    // S = 1 with the scale radio, the size fields and the dimension text from the bounds.
    void updateScaleDisplay();
    // The preview parts deleted, the list kept (empty).
    void clearPreviewParts();
    // Whether a drawing is being read now (or waits to be).
    bool reading() const;
    // Whether the machine shows inches.
    static bool inchMachine();

    // The widgets.
    KSvgButton *addButton = nullptr;
    KSvgButton *closeButton = nullptr;
    KSvgButton *folderSelectButton = nullptr;
    KSvgButton *folderOpenButton = nullptr;
    KLabel *folderLabel = nullptr;
    QListWidget *fileList = nullptr;
    CAMArea *previewCanvas = nullptr;
    KLabel *dimensionText = nullptr;
    QRadioButton *inchRadio = nullptr;
    QRadioButton *mmRadio = nullptr;
    QRadioButton *scaleRadio = nullptr;
    QRadioButton *sizeRadio = nullptr;
    QButtonGroup *unitGroup = nullptr;
    QButtonGroup *modeGroup = nullptr;
    KLabel *scaleField = nullptr;
    KLabel *sizeXField = nullptr;
    KLabel *sizeYField = nullptr;
    QScrollArea *layerColumn = nullptr;
    NWidget *layerWidget = nullptr;
    QVBoxLayout *layerLayout = nullptr;
    // One entry per layer row, the same index the same row, listed bottom-up.
    QList<KLayerLabel *> layerLabels;
    QList<QCheckBox *> layerBoxes;
    QList<QHBoxLayout *> layerRows;
    // The open file dialog; null when none is open.
    QPointer<QFileDialog> fileDialog;

    // The state.
    QString currentFileName;
    QString currentFolder;
    QString startPath;
    QStringList layerNames;
    // The parts of the last drawing read, owned; null before the first drawing.
    QVector<KImportPart *> *previewParts = nullptr;
    // The copies of the last getParts call, owned.
    QVector<KImportPart *> outputList;
    QPointF boundsMin = QPointF(0, 0);
    QPointF boundsMax = QPointF(0, 0);
    double scale = 1.0;
    // The readers, made on first use and kept.
    std::unique_ptr<KHpgl> hpglReader;
    std::unique_ptr<KCdr> cdrReader;
    std::unique_ptr<KDxf> dxfReader;

public slots:
    // The rows applied to the preview parts: each part takes the layer number (colour index)
    // and enabled flag of the first row of its layer name in list order; the preview redrawn.
    void layerChanged();
    void fileDialogRejected();
    // The file dialog opened (non-modal, one at a time) in the first job folder.
    void slotFolderSelect();
    // The folder part of `name` becomes the current folder, listed; its entry of the file
    // part of `name`, when listed, becomes current.
    void folderSelected(QString name);
    void updateFileName(QString name);
    void sizeXEdited(QString text);
    void sizeYEdited(QString text);
    void scaleEdited(QString text);
    void updateUnit(int n);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public:
    // The first job folder of the profile, "~" for the home folder expanded; empty without
    // (the CAM page's project file dialogs start there too).
    static QString firstJobFolder(QString *entry = nullptr);

private:
    // A value field of type "bdisplay" with its number format.
    KLabel *valueField(const QString &format);
    // The landscape or portrait places of the widgets.
    void placeWidgets(bool landscape);
    // The drawing extent in drawing units.
    double drawingWidth() const { return boundsMax.x() - boundsMin.x(); }
    double drawingHeight() const { return boundsMax.y() - boundsMin.y(); }
    // A size typed for the width or the height: S from it, the other size following; a text
    // that is no number, a size below 0.001 or a drawing narrower (lower) than that changes
    // nothing.
    void sizeEdited(const QString &text, bool width);
    // The size fields at w x E and h x E.
    void showSizes();
    // The read of `path` started, or kept waiting while another read holds the guard.
    void startRead(const QString &path);
    // What a read leaves: the drawing shown, or the preview emptied with the reader's text.
    struct ReadResult;
    void readEnded(const std::shared_ptr<ReadResult> &result);

    // The value fields' texts as the panel last set them (scale, size X, size Y), and them
    // shown again after an edit that is not taken.
    void keepFields();
    void restoreFields();
    QStringList m_fieldTexts;
    KImportRead *m_read = nullptr;
    QString m_pendingPath;
    QTimer *m_retryTimer = nullptr;
};
