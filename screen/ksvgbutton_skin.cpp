// The skins and images of the skinned button: which files its three pictures load, under the
// theme folder (HMITheme) and the default skin (ButtonSkinBase), with their fallbacks.
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/screenshared.h>

#include <machine/zelglobals.h>

#include <QDebug>
#include <QFileInfo>

// The ":/" paths are Qt resources; their twins without it are relative disk paths, resolved
// against the working directory. FallbackImages has no disk twin, so its files can only come from
// the resources.
static const QString ImageResources = QStringLiteral(":/art/buttons-no-theme/");
static const QString ImageFolder = QStringLiteral("art/buttons-no-theme/");
static const QString SkinResources = QStringLiteral(":/art/buttons-skin/");
static const QString SkinFolder = QStringLiteral("art/buttons-skin/");
static const QString FallbackImages = QStringLiteral(":/art/buttons-no-theme/xp/");

static const QString NoImage =
    QStringLiteral(": No button's image in resource. Trying static files.");
static const QString NoSkinMessage =
    QStringLiteral(": No button's skin in resource. Trying static files.");

// A path joined from parts: a doubled "/" counts as one, as the resource and file systems
// read it, so that the name a picture loads is the one that was tested.
static QString art(QString path)
{
    // One pass is not enough: replacing "//" in "a///b" leaves "a//b", and only the second pass
    // gives "a/b".
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

static bool exists(const QString &path)
{
    // QFileInfo understands ":/" resource paths as well as disk paths, so one test serves both
    // lookups.
    return QFileInfo::exists(path);
}

// The lookup warnings that res_debug switches.
static void gated(const QString &text)
{
    if (res_debug)
        qDebug().noquote() << text;
}

// The pressed marker: a name ending in "##" loses every "##" and its pressed picture is the
// name followed by "-pressed"; otherwise the pressed picture is the normal one.
static QString pressedSuffix(QString &name)
{
    if (!name.endsWith(QLatin1String("##")))
        return QString();
    // The caller's name is changed in place, so call this before building any path from it:
    // "start##" becomes "start" and the pressed file is "start-pressed.svg".
    name.remove(QLatin1String("##"));
    return QStringLiteral("-pressed");
}

// One picture file of `name`: under the theme in the resources and on disk, then without it in
// the resources, and last, untested, on disk. `firstMiss` (gated) follows the first miss when
// it is given, `thirdMiss` the third.
static QString findImage(const QString &name, const QString &firstMiss, const QString &thirdMiss,
                         bool thirdGated)
{
    // HMITheme and the name are joined without a separator, so a slash between them has to come
    // from one of the two. With an empty theme this is the same path as the third candidate.
    const QString themedResource = art(ImageResources + HMITheme + name + ".svg");
    if (exists(themedResource))
        return themedResource;
    if (!firstMiss.isEmpty())
        gated(themedResource + firstMiss);
    const QString themedFile = art(ImageFolder + HMITheme + name + ".svg");
    if (exists(themedFile))
        return themedFile;
    const QString resource = art(ImageResources + name + ".svg");
    if (exists(resource))
        return resource;
    if (thirdGated)
        gated(resource + thirdMiss);
    else
        qDebug().noquote() << resource + thirdMiss;
    // This path is returned even when no such file exists, so a caller always gets a name but no
    // proof that it can be loaded.
    return art(ImageFolder + name + ".svg");
}

void KSvgButton::loadStates(const QString &normal, const QString &pressed,
                            const QString &skinFolder)
{
    // An invalid size makes sizeHint() answer its default, so the old picture's proportions don't
    // outlive the change of skin.
    m_preferredSize = QSize(-1, -1);
    m_normal->load(normal, art(skinFolder + "/normal.svg"), KSvgPixmapCache::Normal);
    m_pressed->load(pressed, art(skinFolder + "/pressed.svg"), KSvgPixmapCache::Pressed);
    // The hovered state reuses the normal image; only the skin file beneath differs.
    m_hovered->load(normal, art(skinFolder + "/hovered.svg"), KSvgPixmapCache::Hovered);
    updateGeometry();
    update();
}

void KSvgButton::loadSkinLayers(const QString &normal, const QString &pressed,
                                const QString &hovered)
{
    m_preferredSize = QSize(-1, -1);
    // Each state is a single file here, with no separate image over a skin. The paths are cleaned
    // at this point, so callers may pass doubled slashes.
    m_normal->load(art(normal));
    m_pressed->load(art(pressed));
    m_hovered->load(art(hovered));
    updateGeometry();
    update();
}

void KSvgButton::setSkinX(const QString &image, QString skin)
{
    if (image.isEmpty())
        return;
    if (image == QLatin1String("transparent")) {
        // Only the stored name is dropped; the three pictures stay as they were loaded before.
        m_skinName.clear();
        return;
    }
    m_skinName = image;
    if (themed() && !m_skinName.startsWith(HMITheme))
        m_skinName.prepend(HMITheme);
    // The marker must go before the paths are built, or "##" would become part of the file names.
    const QString pressedTail = pressedSuffix(m_skinName);

    QString normal = art(ImageResources + m_skinName + ".svg");
    QString pressed = art(ImageResources + m_skinName + pressedTail + ".svg");
    // Only the normal picture is tested. The pressed one follows it to the same place, so the two
    // never come from different folders.
    if (!exists(normal)) {
        gated(normal + NoImage);
        normal = art(ImageFolder + m_skinName + ".svg");
        pressed = art(ImageFolder + m_skinName + pressedTail + ".svg");
        // Last resort for a themed name: with HMITheme "dark/",
        // "art/buttons-no-theme/dark/start.svg" becomes "art/buttons-no-theme/start.svg". The
        // result is not tested, and m_skinName keeps the theme prefix.
        if (!exists(normal) && themed()) {
            normal = art(normal.remove(HMITheme));
            pressed = art(pressed.remove(HMITheme));
        }
    }

    // The skin folder is chosen independently of the image, so an image from disk can be combined
    // with a skin from the resources.
    QString folder = noTheme() ? SkinResources + skin : ImageResources + HMITheme + "/" + skin;
    if (!exists(art(folder + "/normal.svg"))) {
        gated(art(folder + "/normal.svg") + NoSkinMessage);
        folder = noTheme() ? SkinFolder + skin : ImageFolder + HMITheme + skin;
    }
    loadStates(normal, pressed, folder);
}

void KSvgButton::setSkin(const QString &image, const QString &skin)
{
    if (m_hasTitle || image.isEmpty())
        return;
    m_skinName = image;
    const QString pressedTail = pressedSuffix(m_skinName);
    // The theme goes into the paths only; m_skinName stays without it, unlike in setSkinX().
    const QString theme = noTheme() ? QString() : HMITheme + "/";

    QString normal = art(ImageResources + theme + m_skinName + ".svg");
    QString pressed = art(ImageResources + theme + m_skinName + pressedTail + ".svg");
    if (!exists(normal)) {
        gated(normal + NoImage);
        normal = art(ImageFolder + theme + m_skinName + ".svg");
        pressed = art(ImageFolder + theme + m_skinName + pressedTail + ".svg");
    }

    // The plain skin folder in the resources is tried first even under a theme; the theme counts
    // only for the disk folder that replaces it.
    QString folder = art(SkinResources + skin);
    if (!exists(art(folder + "/normal.svg"))) {
        gated(folder + NoSkinMessage);
        folder = art(noTheme() ? SkinFolder + skin : ImageFolder + HMITheme + "/" + skin);
    }
    qDebug().noquote() << "SKINBASE::::" + folder;
    loadStates(normal, pressed, folder);
}

// Given this overload and the QString one, a string literal as second argument selects this one,
// because pointer to bool is a standard conversion and wins over constructing a QString. Pass a
// real QString to name a skin.
void KSvgButton::setSkin(const QString &image, bool imageOnly)
{
    // This branch comes before the title test, so an image-only call also changes a button that
    // has a title.
    if (imageOnly) {
        setImage(image);
        return;
    }
    if (m_hasTitle || image.isEmpty())
        return;
    if (image == QLatin1String("transparent")) {
        setImage(image);
        // Must follow setImage(), which stores "transparent" as the name.
        m_skinName.clear();
        return;
    }
    m_skinName = image;
    if (themed() && !m_skinName.startsWith(HMITheme))
        m_skinName.prepend(HMITheme.endsWith(QLatin1Char('/')) ? HMITheme : HMITheme + "/");
    const QString pressedTail = pressedSuffix(m_skinName);
    // Taken from the argument rather than m_skinName, so the fallbacks below look for the name
    // without theme or marker.
    QString plain = image;
    plain.remove(QLatin1String("##"));

    QString normal = art(ImageResources + m_skinName + ".svg");
    QString pressed = art(ImageResources + m_skinName + pressedTail + ".svg");
    if (!exists(normal)) {
        normal = art(ImageFolder + m_skinName + ".svg");
        pressed = art(ImageFolder + m_skinName + pressedTail + ".svg");
    }
    // The order is themed resource, themed disk file, the "xp/" resources, then the unthemed
    // resource. m_skinName follows each fallback, so getSkin() reports the variant chosen:
    // "start##" found under "xp/" is stored as "xp/start".
    if (!exists(normal)) {
        m_skinName = "xp/" + plain;
        normal = art(FallbackImages + plain + ".svg");
        pressed = art(FallbackImages + plain + pressedTail + ".svg");
    }
    if (!exists(normal)) {
        qDebug().noquote() << normal + ": 777 No button's image in resource.";
        m_skinName = plain;
        // The final candidate is loaded without a test.
        normal = art(ImageResources + plain + ".svg");
        pressed = art(ImageResources + plain + pressedTail + ".svg");
    }

    QString folder = art(noTheme() ? SkinResources + ButtonSkinBase
                                   : ImageResources + HMITheme + "/" + ButtonSkinBase);
    if (!exists(folder + "/normal.svg")) {
        gated(folder + "/normal.svg" + NoSkinMessage);
        folder =
            art(noTheme() ? SkinFolder + ButtonSkinBase : ImageFolder + HMITheme + ButtonSkinBase);
        // The skin folder has its own chain, ending in the "xp/" resources. If that misses too, a
        // warning is printed and the folder is still passed on.
        if (!exists(folder + "/normal.svg")) {
            folder = art(FallbackImages + ButtonSkinBase);
            if (!exists(folder + "/normal.svg"))
                qWarning().noquote() << "*****SKIN-ERROR****" << folder + "/normal.svg";
        }
    }
    loadStates(normal, pressed, folder);
}

void KSvgButton::setSkinOnly(const QString &skin)
{
    if (skin.isEmpty()) {
        qWarning() << "KSvgButton::setSkinOnly(): skin is empty!";
        return;
    }
    m_skinName = HMITheme + skin;
    QString folder = SkinResources + ButtonSkinBase + "/";
    if (!exists(art(folder + m_skinName + "-normal.svg"))) {
        gated(folder + NoSkinMessage);
        folder = SkinFolder + ButtonSkinBase + "/";
        if (!exists(art(folder + m_skinName + "-normal.svg")))
            m_skinName = skin;
    }
    // The skin is a file name prefix inside the ButtonSkinBase folder, not a folder: "round" loads
    // "round-normal.svg", "round-pressed.svg" and "round-hovered.svg".
    loadSkinLayers(folder + skin + "-normal.svg", folder + skin + "-pressed.svg",
                   folder + skin + "-hovered.svg");
}

void KSvgButton::setSkinOnly2(const QString &skin)
{
    if (skin.isEmpty()) {
        gated(QStringLiteral("KSvgButton::setSkinOnly2(): skin is empty!"));
        return;
    }
    // Here the skin is a folder holding the three state files. m_skinName is not touched, so
    // getSkin() goes on returning the earlier name.
    QString folder = SkinResources + skin;
    if (!exists(art(folder + "/normal.svg"))) {
        gated(folder + NoSkinMessage);
        folder = SkinFolder + skin;
    }
    loadSkinLayers(folder + "/normal.svg", folder + "/pressed.svg", folder + "/hovered.svg");
}

void KSvgButton::setImage(const QString &image)
{
    // The name is used as it stands: a "##" marker has no meaning here, and one file serves all
    // three states.
    const QString file = findImage(
        image, QString(), QStringLiteral(": (3)No skin in resource. Trying static files."), true);
    m_preferredSize = QSize(-1, -1);
    m_normal->load(file);
    m_pressed->load(file, KSvgPixmapCache::Pressed);
    m_hovered->load(file, KSvgPixmapCache::Hovered);
    m_skinName = image;
    update();
}

void KSvgButton::setImages(QString normal, QString pressed)
{
    const QString normalFile =
        findImage(normal, QStringLiteral(": (2)No image in resource. Trying static files."),
                  QStringLiteral(": (5)No image in resource. Trying static files."), false);
    // The pressed picture is named by the caller and searched separately, so it may come from a
    // different place than the normal one.
    const QString pressedFile =
        findImage(pressed, QString(),
                  QStringLiteral(": (7)No image in resource. Trying static files."), false);
    m_preferredSize = QSize(-1, -1);
    m_normal->load(normalFile);
    m_pressed->load(pressedFile, KSvgPixmapCache::Pressed);
    m_hovered->load(normalFile, KSvgPixmapCache::Hovered);
    m_skinName = normal;
    update();
}

QString KSvgButton::getSkin() const
{
    return m_skinName;
}

QSize KSvgButton::sizeHint() const
{
    if (m_preferredSize.width() > 0 && m_preferredSize.height() > 0)
        return m_preferredSize;
    return QSize(100, 24);
}

QRect KSvgButton::buttonRect() const
{
    // The largest size with the picture's proportions that fits the widget: 200x100 in a 300x100
    // widget stays 200x100, leaving 100 spare and x = 50. While the preferred size is still (-1,
    // -1) the ratio is 1:1, giving a square.
    const QSize fitted = m_preferredSize.scaled(size(), Qt::KeepAspectRatio);
    const int spare = width() - fitted.width();
    // Centred across but kept at the top, so spare height stays below the picture.
    return QRect(QPoint(spare >= -1 ? spare / 2 : 0, 0), fitted);
}
