/*
 * Composes SVG layers into a pixmap once and copies that pixmap on later paints. The loads fill
 * the renderers and then null m_pixmap, which marks the composition as due; render checks that
 * mark and the size, and calls updatePixmapCache when either calls for it. Once m_png is set,
 * m_pixmap holds the picture itself instead of a cache, so the SVG paths return before they would
 * clear or recompose it.
 */
#include <screen/ksvgpixmapcache.h>

#include <core/gui/czelcolorcode.h>

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <cmath>

// A painted size in whole pixels: each side rounded to the nearest integer, halves upward.
static QSize pixelSize(const QSizeF &size)
{
    // A side of 20.5 becomes 21 and one of 10.4 becomes 10. render and updatePixmapCache must
    // round alike, or the size test would keep failing and every paint would compose again.
    return QSize(int(std::floor(size.width() + 0.5)), int(std::floor(size.height() + 0.5)));
}

KSvgPixmapCache::KSvgPixmapCache(QObject *parent) : QObject(parent) {}

KSvgPixmapCache::KSvgPixmapCache(const QString &name) : QObject(nullptr)
{
    load(name);
}

bool KSvgPixmapCache::load(const QString &name)
{
    if (m_png)
        return m_pixmap.isNull();
    if (name.isEmpty()) {
        qDebug() << "PixmapCache::load(): empty URL!";
        return false;
    }
    m_skinName = name;
    kload(m_skin, name);
    // Forces a new composition even at an unchanged size; otherwise the old picture would go on
    // being painted.
    m_pixmap = QPixmap();
    return true;
}

bool KSvgPixmapCache::load(const QString &image, const QString &skin, int mode)
{
    if (m_png)
        return m_pixmap.isNull();
    m_mode = mode;
    if (image.isEmpty() || skin.isEmpty()) {
        qDebug() << "PixmapCache::load(): empty SKIN/IMAGE!";
        return false;
    }
    m_skinName = skin;
    m_imageName = image;
    kload(m_skin, skin);
    kload(m_image, image);
    m_pixmap = QPixmap();
    return true;
}

bool KSvgPixmapCache::load(const QString &image, int mode)
{
    m_mode = mode;
    if (image.isEmpty()) {
        qDebug() << "PixmapCache::load(): empty IMAGE!";
        return false;
    }
    m_imageName = image;
    if (image.endsWith(QLatin1String(".png"))) {
        // Nothing sets this flag back, and it is set before the read is known to succeed; a null
        // pixmap is then the sign of failure.
        m_png = true;
        m_pixmap = QPixmap(image);
        qDebug() << "PNG-BUTTON:" << image << m_pixmap.size();
        return m_pixmap.isNull();
    }
    kload(m_image, image);
    // A PNG picture, once loaded, is what the cache shows: the layer loads but the picture
    // stays, where resetting it would leave the state blank for good.
    if (m_png)
        return m_pixmap.isNull();
    m_pixmap = QPixmap();
    return true;
}

void KSvgPixmapCache::render(QPainter *painter, const QRectF &target)
{
    if (m_png) {
        painter->drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
        return;
    }
    if (!m_skin.isValid() && !m_image.isValid())
        return;
    if (m_pixmap.isNull() || m_pixmap.size() != pixelSize(target.size()))
        updatePixmapCache(target.size());
    painter->drawPixmap(target.topLeft(), m_pixmap);
}

void KSvgPixmapCache::updatePixmapCache(const QSizeF &size)
{
    if (m_png)
        return;
    const QSize pixels = pixelSize(size);
    m_pixmap = QPixmap(pixels);
    // A zero side gives a null pixmap, on which no painter can work.
    if (m_pixmap.isNull())
        return;
    // A new pixmap has undefined content, and the layers may leave parts of it uncovered.
    m_pixmap.fill(Qt::transparent);
    const double w = pixels.width();
    const double h = pixels.height();
    const QRectF whole(0, 0, w, h);
    QPainter painter(&m_pixmap);
    if (m_skin.isValid())
        m_skin.render(&painter, whole);
    if (!m_image.isValid())
        return;
    switch (m_mode) {
    case Normal:
    case Hovered:
        m_image.render(&painter, whole);
        break;
    case Pressed:
        // A point x lands at 2 + x * (w - 2) / w: for w = 100, 0 goes to 2 and 100 stays at 100.
        // Scaling before translating would shrink the shift too.
        painter.translate(2, 2);
        painter.scale((w - 2) / w, (h - 2) / h);
        m_image.render(&painter, whole);
        break;
    default:
        break;
    }
}

bool KSvgPixmapCache::kload(QSvgRenderer &renderer, QString name)
{
    QFile file(name);
    if (!file.exists()) {
        qDebug().noquote() << "KSvgPixmapCache::kload()::File not exists::" + name;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    renderer.load(replaceABCDColor(QString::fromLatin1(bytes)).toLocal8Bit());
    return true;
}

bool KSvgPixmapCache::isValid() const
{
    return m_skin.isValid();
}

bool KSvgPixmapCache::showsPicture() const
{
    if (m_png)
        return !m_pixmap.isNull();
    // The image name is stored even when its file is missing, so a valid skin does not hide a
    // missing image here.
    return m_imageName.isEmpty() ? m_skin.isValid() : m_image.isValid();
}

QSize KSvgPixmapCache::defaultSize() const
{
    return m_skin.defaultSize();
}
