// The drawing import panel as a screen: its widgets and their looks, the layout of both
// orientations, and the folder and file choice with its file dialog.
#include <cam/cdr/kcdr.h>
#include <cam/dxf/kdxf.h>
#include <cam/khpgl.h>
#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/kimportread.h>
#include <cadcam/kprojectaddcontour.h>
#include <machine/zelcnc.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/nwidget.h>

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace
{

// The ":/" prefix names a picture compiled into the program. The second path is the same picture
// relative to the working directory, tried when the resource is missing.
const QString SkinResource = QStringLiteral(":/art/buttons-no-theme/ucad/skin-cam.svg");
const QString SkinFile = QStringLiteral("art/buttons-no-theme/ucad/skin-cam.svg");

} // namespace

// Makes the widgets as children of the panel, places them, and connects the signals last, so that
// nothing set up here runs a slot. No drawing is read yet: the first listing comes with showEvent.
KProjectAddContour::KProjectAddContour(QWidget *parent)
    : ZelItemsWidget(parent, QStringLiteral("CAM-Dxf-Import"))
{
    baseWidth = 413;
    baseHeight = 664;
    // The base's renderer is replaced, so it is deleted before the pointer is overwritten.
    delete bgRenderer;
    if (QFile::exists(SkinResource)) {
        bgRenderer = new QSvgRenderer(SkinResource);
    } else {
        qDebug() << "Error:: Skin image wasn't found in resource!";
        bgRenderer = new QSvgRenderer(SkinFile);
    }
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::StrongFocus);

    folderLabel = new KLabel(this, nullptr);
    folderLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    folderLabel->setFCodeColor(QStringLiteral("##f-label"));
    folderLabel->setBCodeColor(QStringLiteral("##b-widget"));
    QFont bold = folderLabel->font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    folderLabel->setFont(bold);

    const auto button = [this](const QString &normal, const QString &pressed, int size) {
        auto *b = new KSvgButton(this, QStringLiteral("transparent"), size);
        b->setImages(normal, pressed);
        return b;
    };
    folderSelectButton =
        button(QStringLiteral("ucad/folder-select"), QStringLiteral("ucad/folder-select-pressed"), 27);
    folderOpenButton = button(QStringLiteral("ucad/folder-open"), QStringLiteral("ucad/folder-open"), 35);
    closeButton = button(QStringLiteral("ucad/button-shapes-close-tab"),
                         QStringLiteral("ucad/button-shapes-close-tab"), 55);
    addButton = button(QStringLiteral("ucad/button-shapes-add-to-nest"),
                       QStringLiteral("ucad/button-shapes-add-to-nest"), 55);

    fileList = new QListWidget(this);
    previewCanvas = new CAMArea(this);
    previewCanvas->previewMode = true;

    dimensionText = new KLabel(this, nullptr);
    dimensionText->setFont(bold);
    dimensionText->setFCodeColor(QStringLiteral("#FFFFFF"));
    dimensionText->setBCodeColor(QStringLiteral("transparent"));
    dimensionText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dimensionText->setText(QStringLiteral("File Dimension: 16.5\"in (W) x 18.5\"in.(H)"));

    inchRadio = new QRadioButton(this);
    mmRadio = new QRadioButton(this);
    // Radio buttons with one parent exclude each other as a single set. The two groups split them
    // into pairs, so choosing a unit leaves the choice between scale and size alone. No slot
    // listens to modeGroup: the edit slots set its radios to show which kind of value was typed
    // last.
    unitGroup = new QButtonGroup(this);
    unitGroup->addButton(mmRadio, 0);
    unitGroup->addButton(inchRadio, 1);
    scaleRadio = new QRadioButton(this);
    sizeRadio = new QRadioButton(this);
    modeGroup = new QButtonGroup(this);
    modeGroup->addButton(scaleRadio, 0);
    modeGroup->addButton(sizeRadio, 1);

    scaleField = valueField(QStringLiteral("%1.4f"));
    // Sizes are shown in machine units: two decimals for inches, one for millimetres. The format
    // is chosen once, when the panel is made.
    const QString sizeFormat = inchMachine() ? QStringLiteral("%1.2f") : QStringLiteral("%1.1f");
    sizeXField = valueField(sizeFormat);
    sizeYField = valueField(sizeFormat);
    for (KLabel *field : {scaleField, sizeXField, sizeYField})
        field->setFont(bold);

    scaleField->setCaption(tr("Scale"));
    sizeXField->setCaption(tr("Width"));
    sizeYField->setCaption(tr("Height"));
    layerColumn = new QScrollArea(this);
    layerColumn->setFocusPolicy(Qt::NoFocus);
    layerColumn->setWidgetResizable(true);
    layerWidget = new NWidget(layerColumn);
    layerLayout = new QVBoxLayout(layerWidget);
    layerLayout->setContentsMargins(0, 0, 0, 0);
    layerLayout->setSpacing(0);
    // The stretch stays the last item and takes the spare height, so the rows that loadLayers
    // inserts at index 0 gather at the top.
    layerLayout->addStretch();
    layerColumn->setWidget(layerWidget);

    startPath = firstJobFolder();

    // Serves the case where another screen's read holds the import guard. startRead then keeps the
    // path and starts this timer; each refusal starts it again, so the panel asks about every 100
    // ms until its read begins.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(100);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        // A read of the panel's own that has begun meanwhile takes the waiting path when it
        // finishes, so there is nothing to do here.
        if (m_read || m_pendingPath.isEmpty())
            return;
        // The exchange empties m_pendingPath before the call and passes a separate string, because
        // startRead may store the path there again.
        startRead(std::exchange(m_pendingPath, QString()));
    });

    // A first placement, to match the base size set above; resizeEvent places everything again for
    // the real page.
    placeWidgets(true);

    connect(folderSelectButton, &QAbstractButton::released, this,
            &KProjectAddContour::slotFolderSelect);
    connect(folderOpenButton, &QAbstractButton::released, this,
            &KProjectAddContour::slotFolderSelect);
    connect(fileList, &QListWidget::currentTextChanged, this, &KProjectAddContour::updateFileName);
    // idClicked comes from a click and not from setChecked, so the unit guess in updateBounds can
    // set a radio without running updateUnit.
    connect(unitGroup, &QButtonGroup::idClicked, this, &KProjectAddContour::updateUnit);
    connect(scaleField, &KLabel::dataChanged, this, &KProjectAddContour::scaleEdited);
    connect(sizeXField, &KLabel::dataChanged, this, &KProjectAddContour::sizeXEdited);
    connect(sizeYField, &KLabel::dataChanged, this, &KProjectAddContour::sizeYEdited);
    connect(closeButton, &QAbstractButton::pressed, this, &ZelItemsWidget::hideX);
}

// The readers are unique_ptr members and are destroyed after this body, so the read deleted first
// still finds them. The list from getParts and its parts end with the panel.
KProjectAddContour::~KProjectAddContour()
{
    // A read still running uses the readers: it ends first.
    delete m_read;
    m_read = nullptr;
    clearPreviewParts();
    delete previewParts;
    previewParts = nullptr;
    qDeleteAll(outputList);
    outputList.clear();
}

KLabel *KProjectAddContour::valueField(const QString &format)
{
    auto *field = new KLabel(this, nullptr);
    field->setType(QStringLiteral("bdisplay"));
    field->parseFormat(format);
    field->setFCodeColor(QStringLiteral("#00F3FF"));
    field->setBCodeColor(QStringLiteral("transparent"));
    field->setAlignment(Qt::AlignCenter);
    return field;
}

bool KProjectAddContour::inchMachine()
{
    // Without a machine object the answer is false, so the panel works in millimetres.
    return zelcnc && zelcnc->inchDisplay() != 0;
}

// The profile entry is a list separated by semicolons, and empty pieces are skipped. With
// ";~/jobs/;/mnt/" and the home folder "/home/u", entry receives "~/jobs/" and the result is
// "/home/u/jobs/". An empty list gives an empty string. If zelcnc is null or of another type, the
// result is empty and entry is not written.
QString KProjectAddContour::firstJobFolder(QString *entry)
{
    const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc);
    if (!cnc)
        return QString();
    const QString first =
        cnc->xml_cfg.dnc_folder.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0);
    if (entry)
        *entry = first;
    QString path = first;
    return path.replace(QLatin1Char('~'), QDir::homePath());
}

// The flag describes the page, not the panel: on a wide page the panel is a narrow, tall column of
// 413 x 664, on others a wide one of 768 x 480. The rectangles fit those sizes, so baseWidth and
// baseHeight must be set for the same orientation first. For example, the portrait preview ends at
// 415 + 340 = 755 of 768.
void KProjectAddContour::placeWidgets(bool landscape)
{
    // Where each widget sits, in design units, in each orientation.
    struct Row {
        QWidget *widget;
        QRect landscape;
        QRect portrait;
    };
    const Row rows[] = {
        {folderLabel, {72, 29, 295, 24}, {72, 29, 295, 24}},
        {folderSelectButton, {370, 26, 27, 27}, {370, 26, 27, 27}},
        {folderOpenButton, {10, 23, 59, 35}, {10, 23, 59, 35}},
        {fileList, {12, 81, 388, 195}, {12, 81, 388, 220}},
        {previewCanvas, {12, 302, 388, 195}, {415, 21, 340, 440}},
        {dimensionText, {10, 510, 390, 22}, {10, 330, 390, 22}},
        {inchRadio, {8, 541, 22, 22}, {8, 360, 22, 22}},
        {mmRadio, {58, 541, 22, 22}, {58, 360, 22, 22}},
        {scaleRadio, {8, 573, 22, 22}, {8, 390, 22, 22}},
        {scaleField, {75, 570, 69, 22}, {75, 390, 69, 22}},
        {sizeRadio, {8, 602, 22, 22}, {8, 421, 22, 22}},
        {sizeXField, {72, 600, 69, 22}, {72, 420, 69, 22}},
        {sizeYField, {72, 630, 69, 22}, {72, 450, 69, 22}},
        {layerColumn, {150, 535, 190, 120}, {150, 352, 190, 120}},
        {closeButton, {345, 535, 60, 55}, {345, 352, 60, 55}},
        {addButton, {345, 598, 60, 55}, {345, 415, 60, 55}},
    };
    for (const Row &row : rows) {
        const QRect &r = landscape ? row.landscape : row.portrait;
        putFlexWidget(row.widget, r.x(), r.y(), r.width(), r.height(), false);
    }
}

void KProjectAddContour::resizeEvent(QResizeEvent *event)
{
    QWidget *page = parentWidget();
    const QSize pageSize = page ? page->size() : size();
    qDebug() << "KProjectAddContour::resizeEvent(QResizeEvent* r)" << pageSize;
    // A square page counts as portrait. Design size, skin and places are all switched before the
    // base handles the event, so it works with one consistent orientation.
    const bool landscape = pageSize.width() > pageSize.height();
    baseWidth = landscape ? 413 : 768;
    baseHeight = landscape ? 664 : 480;
    setBgSkin(landscape ? QStringLiteral("ucad/skin-cam") : QStringLiteral("ucad/skin-cam-v"));
    placeWidgets(landscape);
    ZelItemsWidget::resizeEvent(event);
}

void KProjectAddContour::showEvent(QShowEvent *event)
{
    // Not the panel base's show: no panels of the show list, no indicator.
    NWidget::showEvent(event);
    showFlex();
    // The listing is made anew at each show, so files added meanwhile appear. It starts from
    // startPath, not from the folder last chosen in the dialog.
    folderSelected(startPath);
}

// Replaces the base's hide handling with nothing. A read that is running when the panel is hidden
// goes on, and its result is still taken.
void KProjectAddContour::hideEvent(QHideEvent *) {}

void KProjectAddContour::folderSelected(QString name)
{
    // The split is at the last slash: "/home/u/jobs/a.dxf" gives the folder "/home/u/jobs" and the
    // file "a.dxf", while "/home/u/jobs/" gives the same folder and no file. A name without a
    // slash gives an empty folder, and nothing is listed.
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    currentFolder = slash >= 0 ? name.left(slash) : QString();
    const QString fileName = name.mid(slash + 1);
    QString shown = currentFolder;
    const QString home = QDir::homePath();
    // The slash in the comparison keeps "/home/user2" from being shown as "~2" when the home
    // folder is "/home/user".
    if (shown == home || shown.startsWith(home + QLatin1Char('/')))
        shown.replace(0, home.size(), QStringLiteral("~"));
    folderLabel->setText(shown);
    fileList->clear();
    if (!currentFolder.isEmpty()) {
        QDir folder(currentFolder);
        // The match is case-sensitive, so "a.dxf" and "A.DXF" are listed but "a.Dxf" is not.
        folder.setFilter(QDir::Files | QDir::CaseSensitive);
        folder.setNameFilters({QStringLiteral("*.DXF"), QStringLiteral("*.dxf")});
        folder.setSorting(QDir::Name | QDir::IgnoreCase);
        fileList->addItems(folder.entryList());
    }
    const QList<QListWidgetItem *> found = fileName.isEmpty()
                                               ? QList<QListWidgetItem *>()
                                               : fileList->findItems(fileName, Qt::MatchExactly);
    // Making the entry current emits currentTextChanged, which runs updateFileName and so starts
    // the read. A file chosen in the dialog is loaded this way, without a direct call.
    if (!found.isEmpty())
        fileList->setCurrentItem(found.first());
    fileDialog = nullptr;
}

void KProjectAddContour::slotFolderSelect()
{
    // One dialog at a time: show() returns at once, and the choice arrives later through
    // fileSelected or rejected. Both slots set fileDialog to null, which lets the next one open.
    if (fileDialog)
        return;
    QString entry;
    const QString folder = firstJobFolder(&entry);
    qDebug() << "list[0]::" << entry << folder;
    auto *dialog = new QFileDialog(this);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setModal(false);
    dialog->setNameFilter(QStringLiteral("DXF files (*.DXF *.dxf)"));
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    connect(dialog, &QFileDialog::fileSelected, this, &KProjectAddContour::folderSelected);
    connect(dialog, &QDialog::rejected, this, &KProjectAddContour::fileDialogRejected);
    fileDialog = dialog;
    dialog->show();
}

void KProjectAddContour::fileDialogRejected()
{
    qDebug() << "KProjectAddContour::fileDialogRejected()";
    // Rejected from inside the dialog's own handling: it goes once that has returned.
    if (fileDialog)
        fileDialog->deleteLater();
    fileDialog = nullptr;
}

// The name is empty when the list loses its current item, as on clearing. The path then names the
// folder itself, which showDxf turns away because it is no regular file.
void KProjectAddContour::updateFileName(QString name)
{
    currentFileName = name;
    showDxf(currentFolder + QLatin1Char('/') + name);
}
