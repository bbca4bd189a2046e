/*
 * Reduces a number to the index of one picture and paints that picture over the whole widget.
 * setValue computes the index and paintEvent merely reads it, so the two meet only in the member
 * frame. In range mode the index depends on how many frames are loaded at that moment; a later
 * load keeps the old index until a value differing from lastValue arrives. When the widget is
 * shown, showEvent finds the item behind it and feeds that item's value through setValue.
 */
#include <screen/ksvgdisplay.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/screenshared.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelglobals.h>

#include <QDebug>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// Serves both as the tolerance of the equal mode and as the smallest change that range mode reacts
// to.
static const double DisplayValueStep = 0.001;

KSvgDisplay::KSvgDisplay(QWidget *parent, KXmlItem *item) : QWidget(parent), item(item)
{
    // With no frames yet the index comes out as (0 - 1) * 0 / 1 = 0, so the first picture shows
    // once frames are loaded. It also moves lastValue from -1 to 0.
    setValue(0);
}

KSvgDisplay::~KSvgDisplay()
{
    qDeleteAll(frames);
}

void KSvgDisplay::setRange(double minimum, double maximum, bool wrapping)
{
    this->minimum = minimum;
    this->maximum = maximum;
    this->wrapping = wrapping;
}

void KSvgDisplay::setValue(double value)
{
    // Comparison modes bypass lastValue, so each call repaints. With mode Greater and reference 5,
    // a value of 7 gives frame 1, or frame 0 when inverted.
    if (mode != Range) {
        const bool state =
            mode == Equal ? std::fabs(reference - value) < DisplayValueStep : value > reference;
        frame = (state != inverted) ? 1 : 0;
        update();
        return;
    }
    // Clamping comes before the change test: over 0..1, a value of 1.5 followed by 2 is 1 both
    // times, and the second call stops there.
    if (!wrapping) {
        if (value > maximum)
            value = maximum;
        if (value < minimum)
            value = minimum;
    }
    if (std::fabs(value - lastValue) <= DisplayValueStep)
        return;
    lastValue = value;
    const int n = frames.size();
    // Equal ends divide by nothing: no frame can be chosen, so none is drawn.
    frame = maximum == minimum ? -1 : iround((n - 1) * (value - minimum) / (maximum - minimum));
    // With 11 frames over 0..100, a value of 30 gives index 3, or 10 - 3 = 7 when inverted.
    if (!wrapping) {
        if (inverted && frame >= 0)
            frame = (n - 1) - frame;
    } else if (n > 0 && frame != -1) {
        // With 5 frames over 0..1, a value of 1.5 gives 4 * 1.5 = 6, which wraps to frame 1.
        frame = frame % n;
    }
    update();
}

// Joins two parts of a path, a doubled "/" counting as one.
static QString joinPath(const QString &head, const QString &tail)
{
    QString path = head + tail;
    // One pass is not enough for longer runs: "////" becomes "//" first and "/" only on the second
    // pass.
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

void KSvgDisplay::load(const QString &folder, const QString &patterns)
{
    const QString base = QStringLiteral(":/art/buttons-no-theme/");
    const QString themed = HMITheme == QLatin1String("/")
                               ? joinPath(base, folder)
                               : joinPath(base, HMITheme + QLatin1Char('/') + folder);
    // Cutting the leading ":/" turns the resource path into a relative path on disk.
    const QStringList tried{themed, themed.mid(2), joinPath(base + QStringLiteral("xp/"), folder),
                            joinPath(base, folder)};
    const QStringList filters = patterns.split(QLatin1Char(';'));
    QString found;
    QStringList names;
    for (const QString &path : tried) {
        found = path;
        names = QDir(path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (!names.isEmpty())
            break;
    }
    if (names.isEmpty()) {
        qDebug() << found << ": SvgDisplay skin wasn't found in the art. Loading failed.";
        return;
    }
    QStringList paths;
    for (const QString &name : names)
        paths << found + QLatin1Char('/') + name;
    replaceFrames(paths, names);
}

void KSvgDisplay::load(const QStringList &names)
{
    replaceFrames(names, names);
}

QList<KSvgPixmapCache *> KSvgDisplay::loadPictures(const QStringList &paths,
                                                  const QStringList &names)
{
    QList<KSvgPixmapCache *> pictures;
    for (int i = 0; i < paths.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            qWarning() << "in list:" << names;
            qWarning() << "   ----- there is empty item:" << name;
            pictures << new KSvgPixmapCache(static_cast<QObject *>(nullptr));
            continue;
        }
        pictures << new KSvgPixmapCache(paths.at(i));
    }
    return pictures;
}

void KSvgDisplay::replaceFrames(const QStringList &paths, const QStringList &names)
{
    // The pictures have no QObject parent, so they must be deleted here and in the destructor.
    // Pointers taken earlier from framePictures() dangle afterwards.
    qDeleteAll(frames);
    frames = loadPictures(paths, names);
}

void KSvgDisplay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void KSvgDisplay::paintEvent(QPaintEvent *)
{
    // The index can be -1, or lie past the end after a shorter list was loaded.
    if (frame < 0 || frame >= frames.size())
        return;
    QPainter painter(this);
    frames.at(frame)->render(&painter, QRectF(0, 0, width(), height()));
}

void KSvgDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The item is looked up until it is found once; later shows just reread its value.
    if (source) {
        setValue(source->Value);
        return;
    }
    if (!item || !zelcnc)
        return;
    QString name = item->attribute(QStringLiteral("name"));
    if (!name.startsWith(DisplayPrefix))
        return;
    name.remove(DisplayPrefix);
    source = zelcnc->getItem(name);
    if (source)
        setValue(source->Value);
}
