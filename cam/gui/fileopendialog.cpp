/*
 * Lets the operator pick a job file and shows its toolpath, its lines and its size before it is
 * loaded. Every preview ends in showProgram(), which converts the file first where its suffix asks
 * for it, then fills the view, the size label, the line listing and the file name, in that order.
 * The start timer, showEvent() and chooseFile() lead there through updateView(), as does an accept
 * made while a selection is still waiting. Two constructors build a standard layout or a skinned
 * one on the same preview widgets; the skinned one is placed again at each show.
 */
#include <cam/gui/fileopendialog.h>

#include <cam/csailfilereader.h>
#include <cam/gui/camguishared.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QBoxLayout>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimerEvent>
#include <QTreeWidget>

namespace
{

constexpr int StartTickMs = 30;
constexpr int FirstPreviewMs = 200;
// G-variable that switches the conversion of alignment text files on when above 0.
constexpr int AlignCutVariable = 5810;
constexpr int LandscapeWidth = 1366;
constexpr int LandscapeHeight = 730;
constexpr int PortraitWidth = 768;
constexpr int PortraitHeight = 1358;
const char LandscapeSkin[] = "vestrum/logo/vestrum-skin-gimport";
const char PortraitSkin[] = "vestrum/logo/vestrum-skin-gimport-v";

// The suffixes are compared as written, so "plate.uc" and "plate.UC" are converted while
// "plate.Uc" is previewed as an ordinary program.
bool isCutterFile(const QString &name)
{
    return name.endsWith(QLatin1String(".uc")) || name.endsWith(QLatin1String(".UC")) ||
           name.endsWith(QLatin1String(".log"));
}

// The places of the skinned variant: landscape, then portrait.
struct SkinnedPlace {
    // Both are x, y, width and height in the base size of their own shape, not in screen pixels of
    // the final dialog.
    QRect landscape;
    QRect portrait;
};

} // namespace

FileOpenDialog::FileOpenDialog(const QString &start, QWidget *parent, bool closable)
    : DirViewDialog(0, parent, closable)
{
    skinned = 0;
    panel()->setBgColor(QLatin1String(PanelColour));
    panel()->baseWidth = LandscapeWidth;
    panel()->baseHeight = LandscapeHeight;
    foldersOnly = 0;
    setFocusPolicy(Qt::TabFocus);
    // The dialog covers its parent: its place is the parent's top-left corner.
    setCentring(false);
    fixedX = 0;
    fixedY = 0;
    buildStandardPreview();
    // The embedded panel has no accept button; accept() and eventCancel() test the same flag, so
    // keys that reach them have no effect either.
    if (!closable)
        acceptButton()->hide();
    startPath = start;
    startTicks = 0;
    // The timer event comes from the event loop, so the tree is loaded after the constructors are
    // done and the owner need not wait for it here.
    startTimerId = startTimer(StartTickMs);
}

FileOpenDialog::FileOpenDialog(const QString &start, QWidget *parent, const QString &theme)
    : DirViewDialog(parent, QStringLiteral("FileOpenVestrum")), themeName(theme)
{
    skinned = 1;
    panel()->baseWidth = LandscapeWidth;
    panel()->baseHeight = LandscapeHeight;
    panel()->setBgColor(QLatin1String(PanelColour));
    m_backgroundSkin = QLatin1String(LandscapeSkin);
    panel()->setBgSkin(m_backgroundSkin);
    // A provisional landscape size; placeSkinned() chooses the skin and the places for the real
    // shape when the dialog is shown.
    setFixedSize(LandscapeWidth, LandscapeHeight);
    foldersOnly = 0;
    setFocusPolicy(Qt::TabFocus);
    setCentring(false);
    fixedX = 0;
    fixedY = 0;
    buildSkinnedPreview();
    startPath = start;
    startTicks = 0;
    startTimerId = startTimer(StartTickMs);
}

FileOpenDialog::~FileOpenDialog()
{
    qDebug() << "FileOpenDialog::~FileOpenDialog()";
}

void FileOpenDialog::makePreview()
{
    preview = new NCView(panel(), QStringLiteral("fileopenview"));
    preview->setMinimumWidth(300);
    preview->setPreviewMode(true);
    lineList = new NCListView(panel());
    // The listing works on the job the view owns, so the view has to be given its program before
    // the listing is refreshed, as showProgram() does.
    lineList->job = preview->ownedJob();
}

void FileOpenDialog::buildStandardPreview()
{
    makePreview();
    auto *column = new QVBoxLayout;
    column->addWidget(preview, 1);
    column->addWidget(lineList, 1);
    treeRow()->addLayout(column, 2);

    sizeCaption = new KLabel(panel(), nullptr);
    sizeCaption->setText(tr("File size") + QStringLiteral(": "));
    sizeLabel = new KLabel(panel(), nullptr);
    sizeLabel->setText(tr("empty"));
    for (KLabel *label : {sizeCaption, sizeLabel})
        label->setFCodeColor(QLatin1String(LabelColour));
    QGridLayout *grid = infoGrid();
    grid->setColumnStretch(3, 1);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(5);
    grid->addWidget(sizeCaption, 4, 0);
    grid->addWidget(sizeLabel, 4, 1);
    // removeWidget() takes the two labels out of the layout without deleting them, which lets them
    // be put back in row 8, below the size.
    grid->removeWidget(destinationCaption());
    grid->removeWidget(destinationLabel());
    grid->addWidget(destinationCaption(), 8, 0);
    grid->addWidget(destinationLabel(), 8, 1);
}

void FileOpenDialog::buildSkinnedPreview()
{
    makePreview();
    QFont font(QStringLiteral("Titillium Web"));
    font.setWeight(75);
    font.setPixelSize(18);
    const auto makeLabel = [this, &font](const QString &text) {
        auto *label = new KLabel(panel(), nullptr);
        label->setFont(font);
        label->setFCodeColor(QLatin1String(LabelColour));
        label->setText(text);
        return label;
    };
    sizeCaption = makeLabel(tr("File size") + QStringLiteral(": "));
    sizeLabel = makeLabel(tr("empty"));
    dimensionsCaption = makeLabel(tr("File dimensions") + QStringLiteral(": "));
    destinationLabel()->setFont(font);
    destinationLabel()->setFCodeColor(QLatin1String(LabelColour));
    ZelItemsWidget *flex = panel();
    flex->putFlexWidget(preview, 748, 91, 605, 308, false);
    flex->putFlexWidget(lineList, 748, 423, 605, 300, false);
    flex->putFlexWidget(sizeCaption, 17, 645, 100, 20, false);
    flex->putFlexWidget(sizeLabel, 170, 645, 550, 20, false);
    flex->putFlexWidget(destinationLabel(), 170, 669, 550, 20, false);
    flex->putFlexWidget(dimensionsCaption, 17, 695, 150, 20, false);
    flex->putFlexWidget(acceptButton(), 620, 9, 46, 46, false);
    flex->putFlexWidget(cancelButton(), 675, 9, 46, 46, false);
}

void FileOpenDialog::placeSkinned()
{
    // The shape is that of the dialog at this moment, and a square one counts as portrait.
    const bool landscape = height() < width();
    ZelItemsWidget *flex = panel();
    flex->baseWidth = landscape ? LandscapeWidth : PortraitWidth;
    flex->baseHeight = landscape ? LandscapeHeight : PortraitHeight;
    m_backgroundSkin = QLatin1String(landscape ? LandscapeSkin : PortraitSkin);
    flex->setBgSkin(m_backgroundSkin);
    setFixedSize(flex->baseWidth, flex->baseHeight);
    // The places have to stay inside the base size set above: the cancel button ends at 1310 + 46
    // = 1356 of 1366 in landscape and at 710 + 46 = 756 of 768 in portrait.
    const std::pair<QWidget *, SkinnedPlace> places[] = {
        {tree(), {{10, 150, 710, 440}, {10, 145, 740, 440}}},
        {preview, {{748, 91, 605, 308}, {10, 760, 440, 580}}},
        {lineList, {{748, 423, 605, 300}, {460, 760, 300, 580}}},
        {cancelButton(), {{1310, 10, 46, 46}, {710, 9, 46, 46}}},
        {acceptButton(), {{1260, 10, 46, 46}, {660, 9, 46, 46}}},
        {sizeCaption, {{17, 645, 100, 20}, {17, 640, 100, 20}}},
        {sizeLabel, {{170, 645, 550, 20}, {170, 640, 550, 20}}},
        {destinationCaption(), {{17, 669, 150, 20}, {17, 663, 150, 20}}},
        {destinationLabel(), {{170, 669, 550, 20}, {170, 663, 550, 20}}},
        {dimensionsCaption, {{17, 695, 150, 20}, {17, 695, 150, 20}}},
    };
    for (const auto &[widget, place] : places) {
        const QRect &at = landscape ? place.landscape : place.portrait;
        flex->putFlexWidget(widget, at.x(), at.y(), at.width(), at.height(), false);
    }
}

void FileOpenDialog::loadOnce() const
{
    // Loading on demand changes the tree but not what the const callers promise, hence the cast.
    // One top-level entry is enough to count as loaded.
    auto *self = const_cast<FileOpenDialog *>(this);
    if (tree()->topLevelItemCount() > 0)
        return;
    self->loadTreeStart();
    self->makeView(startPath);
}

void FileOpenDialog::timerEvent(QTimerEvent *event)
{
    // The base class may run timers of its own, so foreign ids are passed on.
    if (event->timerId() != startTimerId) {
        DirViewDialog::timerEvent(event);
        return;
    }
    // The first tick fills the tree of a dialog not shown yet and asks for the first preview;
    // the ticks after it would do nothing, so the timer ends.
    if (startTicks == 0) {
        loadOnce();
        updateTimer()->start(FirstPreviewMs);
    }
    ++startTicks;
    killTimer(startTimerId);
    // Timer ids are not 0, so once this is cleared every later timer event goes to the base class.
    startTimerId = 0;
}

void FileOpenDialog::showEvent(QShowEvent *event)
{
    if (skinned)
        placeSkinned();
    DirViewDialog::showEvent(event);
    // Unlike loadOnce(), this loads at every show, even when the tree already holds entries.
    loadTreeStart();
    makeView(startPath);
    // Through the virtual preview, which a derived chooser may replace.
    updateView();
}

void FileOpenDialog::resizeEvent(QResizeEvent *event)
{
    QSize target;
    if (const QWidget *owner = parentWidget())
        target = owner->size();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        target = screen->size();
    // Without a parent and a screen the target stays invalid and the size is left alone. Otherwise
    // the skinned variant gives up a strip at the bottom that grows with the scale: on 1920 x 1080
    // in landscape the ratio is 1080 / 730 = 1.48, the margin 30 * 1.48 = 44 and the height 1036.
    if (skinned && target.isValid()) {
        double margin = target.width() > target.height() ? 30 : 20;
        const double ratio = double(target.height()) / panel()->baseHeight;
        if (ratio > 1.05)
            margin *= ratio;
        target.setHeight(target.height() - int(margin));
    }
    // setFixedSize() brings on another resize event; the comparison with the present size is what
    // ends that chain.
    if (target.isValid() && target != size())
        setFixedSize(target);
    move(0, 0);
    DirViewDialog::resizeEvent(event);
}

QString FileOpenDialog::fileFieldText() const
{
    return fileName();
}

void FileOpenDialog::accept()
{
    if (!closable())
        return;
    // A file chosen just before the accept is previewed first, so the job loaded is the one
    // the operator chose, not the entry the label held before.
    if (updateTimer()->isActive())
        updateView();
    DirViewDialog::accept();
}

void FileOpenDialog::eventCancel()
{
    if (closable())
        DirViewDialog::eventCancel();
}

void FileOpenDialog::updateView()
{
    updateTimer()->stop();
    showProgram(currentPath());
}

void FileOpenDialog::showProgram(const QString &fname)
{
    QString name = fname;
    bool failed = false;
    ZelCNC *cnc = zelCore();
    if (isCutterFile(fname)) {
        CSailFileReader reader(fname);
        // The converted job lies beside its source with the suffix added, so "plate.uc" becomes
        // "plate.uc.nc".
        name = fname + QStringLiteral(".nc");
        // An old job beside a file that no longer converts is not this file's job.
        if (reader.ucfileread() < 0) {
            failed = true;
            kmessage(tr("Cannot convert the cutter file %1.").arg(fname), 1);
        }
    } else if (cnc && cnc->getIVariable(AlignCutVariable) > 0 &&
               fname.endsWith(QLatin1String(".txt"))) {
        // An empty result keeps the text file itself as the name, and it is then previewed
        // unconverted.
        const QString cut = cnc->loadAlignCut(fname);
        if (!cut.isEmpty()) {
            name = cut;
            qDebug() << ">>>>CUT:::" + name;
        }
    }
    const QFileInfo info(name);
    const bool file = !failed && !name.isEmpty() && info.isFile();
    const qint64 limit = zelcnc ? zelcnc->smallFileLimit() : 300000;
    // An empty name stands for a failed conversion, a folder, a missing file or one above the
    // limit. The size is shown all the same: with the limit of 300000, a file of 400000 bytes is
    // not drawn but labelled with its size, and one of exactly 300000 is drawn.
    preview->changeProgramFile(file && info.size() <= limit ? name : QString());
    sizeLabel->setText(QString::number(file ? info.size() : 0) + QLatin1Char(' ') + tr("bytes"));
    lineList->changeList();
    lineList->selectLine(0);
    // The name is kept even for a file too large to draw, so it can still be loaded; a failed
    // conversion clears it, so that an old result is not loaded in its place.
    setFileName(failed ? QString() : name);
}

QStringList FileOpenDialog::listedFiles() const
{
    loadOnce();
    QStringList names;
    const QTreeWidgetItem *current = tree()->currentItem();
    // A current file stands for its folder. With no current entry, or a file without a parent, the
    // list is empty.
    if (isFile(current))
        current = current->parent();
    if (!current)
        return names;
    for (int i = 0; i < current->childCount(); ++i)
        if (isFile(current->child(i)))
            names << current->child(i)->text(0);
    return names;
}

bool FileOpenDialog::chooseFile(const QString &name)
{
    loadOnce();
    QTreeWidgetItem *folder = tree()->currentItem();
    if (isFile(folder))
        folder = folder->parent();
    if (!folder)
        return false;
    // Looks at the direct children, compares the names exactly and takes the first match;
    // subfolders are not searched.
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem *entry = folder->child(i);
        if (isFile(entry) && entry->text(0) == name) {
            folder->setExpanded(true);
            tree()->setCurrentItem(entry);
            // Called directly so the caller finds the preview and the file name up to date on
            // return; it also stops the timer, so no delayed preview of the same entry follows.
            updateView();
            return true;
        }
    }
    return false;
}
