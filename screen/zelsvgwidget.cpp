/*
 * Shows one picture over the whole widget: setImage() fills the picture cache, and each paint
 * renders from it at the current size. The cache is made without a parent, so the destructor has
 * to delete it.
 */
#include <screen/zelsvgwidget.h>
#include <screen/ksvgpixmapcache.h>

#include <QDebug>
#include <QPainter>
#include <QResizeEvent>

static constexpr int DefaultHintWidth = 100;
static constexpr int DefaultHintHeight = 24;

// Loads nothing; the picture comes with a later setImage().
ZelSvgWidget::ZelSvgWidget(QWidget *parent, const QString &name, const QString &folder)
    : QWidget(parent), picture(new KSvgPixmapCache(static_cast<QObject *>(nullptr))),
      entryName(name), entryFolder(folder)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

ZelSvgWidget::ZelSvgWidget(QWidget *parent, const QString &image, int side)
    : QWidget(parent), picture(new KSvgPixmapCache(static_cast<QObject *>(nullptr)))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    if (side > 0)
        setMinimumSize(side, side);
    else
        qDebug() << "!!!SIZE=" << side;
    if (!image.isEmpty())
        setImage(image);
    else
        qDebug() << "ZelSvgWidget: no image given.";
}

ZelSvgWidget::~ZelSvgWidget()
{
    delete picture;
}

void ZelSvgWidget::setImage(const QString &path)
{
    if (path.isEmpty())
        return;
    // Forgets the preferred size of the previous picture, so sizeHint() falls back to 100 x 24 and
    // updateGeometry() makes the layout ask again.
    hintSize = QSize(-1, -1);
    if (path.endsWith(QLatin1String(".png")))
        picture->load(path, KSvgPixmapCache::Normal);
    else
        picture->load(path);
    updateGeometry();
    update();
}

QSize ZelSvgWidget::sizeHint() const
{
    if (hintSize.width() > 0 && hintSize.height() > 0)
        return hintSize;
    return QSize(DefaultHintWidth, DefaultHintHeight);
}

QRect ZelSvgWidget::buttonRect() const
{
    const QSize preferred =
        hintSize.width() > 0 && hintSize.height() > 0 ? hintSize : QSize(1, 1);
    const QSize fitted = preferred.scaled(size(), Qt::KeepAspectRatio);
    const int spare = width() - fitted.width();
    return QRect(spare > 0 ? spare / 2 : 0, 0, fitted.width(), fitted.height());
}

void ZelSvgWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    picture->render(&painter, QRectF(0, 0, width(), height()));
}

void ZelSvgWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A widget wider than tall asks for at least a square: at 120 x 80 the minimum height becomes
    // 120.
    if (e->size().height() < e->size().width())
        setMinimumHeight(e->size().width());
}
