/*
 * Shows the profile being cut as a picture with four lines of text. The constructor places the
 * picture and the labels from two item attributes. refresh reads the current records, redraws and
 * remembers what it showed; check compares the parametric records with those remembered values and
 * calls refresh on a difference. A one-second timer runs check between showEvent and hideEvent.
 */
#include <screen/ktubeinfowidget.h>

#include <core/kxmlitem.h>
#include <core/tubesettings.h>
#include <machine/zelcnc.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgdisplay.h>

#include <QDebug>
#include <QTimerEvent>

namespace {

// x, y, w, h of an attribute of exactly four non-empty parts; otherwise the defaults stay.
void readPlace(const KXmlItem *item, const char *name, int place[4])
{
    if (!item)
        return;
    const QStringList parts = item->attribute(QLatin1String(name)).split(QLatin1Char(';'));
    if (parts.size() != 4)
        return;
    // All four parts are tested before the first is written, so a place is never half replaced:
    // "5;;70;70" keeps every default. A part that is not a number passes this test and becomes 0
    // through toInt.
    for (const QString &part : parts) {
        if (part.isEmpty())
            return;
    }
    for (int i = 0; i < 4; ++i)
        place[i] = parts.at(i).toInt();
}

QString number(double value)
{
    // Three significant digits without trailing zeros: 2.376 gives 2.38 and 6 gives 6.
    return QString::number(value, 'g', 3);
}

// The parametric thickness text of a kind; empty for the oval, the T and unknown kinds.
QString thicknessText(int kind)
{
    switch (kind) {
    case 0:
        return cad3d_settings.pipe_shape_cutchart_thickness;
    case 1:
        return cad3d_settings.tube_shape_cutchart_thickness;
    case 3:
        return cad3d_settings.c_shape_cutchart_thickness;
    case 4:
        return cad3d_settings.a_shape_cutchart_thickness;
    // Kinds 6 and 7 share one setting, as they share one word in refresh.
    case 6:
    case 7:
        return cad3d_settings.h_shape_cutchart_thickness;
    default:
        return QString();
    }
}

} // namespace

KTubeInfoWidget::KTubeInfoWidget(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    qDebug() << "KTubeInfoWidget::KTubeInfoWidget";
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::StrongFocus);
    QFont labelFont = font();
    labelFont.setFamily(QStringLiteral("Titillium Web"));
    labelFont.setWeight(75);
    labelFont.setPixelSize(16);

    int picturePlace[4] = {0, 0, 70, 70};
    int textPlace[4] = {70, 0, 150, 20};
    readPlace(item, "picture", picturePlace);
    readPlace(item, "text", textPlace);
    QString foreground = QStringLiteral("white");
    QString background = QStringLiteral("transparent");
    if (item) {
        const QString fg = item->attribute(QStringLiteral("textFgColor"));
        const QString bg = item->attribute(QStringLiteral("textBgColor"));
        if (!fg.isEmpty())
            foreground = fg;
        if (!bg.isEmpty())
            background = bg;
    }

    picture = new KSvgDisplay(this, nullptr);
    picture->setRange(0, 6, false);
    QStringList names;
    // The order is the numbering of the kinds, because refresh passes the kind to setValue as the
    // picture's index: 0 is the round tube, 4 the angle. The seven names fill the range 0 to 6 set
    // above, so a new picture needs a wider range too.
    for (const char *name : {"tube-round", "tube-rect", "tube-oval", "tube-c", "tube-angle",
                             "tube-t", "tube-i"})
        names << QStringLiteral(":/art/buttons-no-theme/ucad/cad3d/%1.svg").arg(name);
    picture->load(names);
    picture->setFixedSize(picturePlace[2], picturePlace[3]);
    putFlexWidget(picture, picturePlace[0], picturePlace[1], picturePlace[2], picturePlace[3],
                  false);

    // Makes one text line and places it below the previous ones, each as high as the fourth number
    // of the place. With the defaults the four lines start at y = 0, 20, 40 and 60.
    auto label = [&](int line) {
        auto *made = new KLabel(this, nullptr);
        made->setBColor(background);
        made->setFCodeColor(foreground);
        made->setFont(labelFont);
        made->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        putFlexWidget(made, textPlace[0], textPlace[1] + line * textPlace[3], textPlace[2],
                      textPlace[3], false);
        return made;
    };
    kindLabel = label(0);
    fileLabel = label(1);
    sizeLabel = label(2);
    thicknessLabel = label(3);
    for (KLabel *shown : {kindLabel, fileLabel}) {
        shown->setType(QStringLiteral("bdisplay"));
        shown->parseFormat(QStringLiteral("%1.3f"));
    }
    picture->setValue(0);
}

KTubeInfoWidget::~KTubeInfoWidget() = default;

void KTubeInfoWidget::refresh()
{
    // One record supplies the kind and both sizes, so values of the model and of the parametric
    // profile are not mixed.
    const bool model = StepCfg.IsStep != 0;
    const int kind = model ? StepCfg.Shape : cad3d_settings.shape_type;
    const double size1 = model ? StepCfg.SizeA : cad3d_settings.profile_size_a;
    const double size2 = model ? StepCfg.SizeB : cad3d_settings.profile_size_b;
    // A first size below 0.001 counts as no profile to show.
    if (size1 < 0.001) {
        picture->hide();
        kindLabel->hide();
        sizeLabel->hide();
        thicknessLabel->hide();
        return;
    }
    picture->show();
    kindLabel->show();
    sizeLabel->show();
    thicknessLabel->show();
    // The picture is switched only when the kind changes; -1 stands for nothing drawn yet.
    if (shownKind < 0 || kind != shownKind)
        picture->setValue(kind);

    static const char *const words[] = {"PIPE", "TUBE", "OVAL", "CHANNEL", "ANGLE"};
    QString sizeText;
    if (kind == 0) {
        kindLabel->setText(QString::fromLatin1(words[0]));
        sizeText = QStringLiteral("DIAMETER: %1\" ").arg(number(size1));
    } else if ((kind >= 1 && kind <= 4) || kind == 6 || kind == 7) {
        // Kinds 1 to 4 index the word table; 6 and 7 lie past its five entries. Sizes 2 and 3 read
        // SIZE: 2" x 3".
        kindLabel->setText(kind <= 4 ? QString::fromLatin1(words[kind])
                                     : QStringLiteral("H-BEAM"));
        sizeText = QStringLiteral("SIZE: %1\" x %2\"").arg(number(size1), number(size2));
    }
    QString thickness = thicknessText(kind);
    sizeLabel->setText(sizeText);
    if (model) {
        auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        // In inch display the model's thickness is multiplied by 25.4 before the gauge is looked
        // up, so 0.25 becomes 6.35. Without a core object the text stays empty.
        const double wall = StepCfg.Thickness * (cnc && cnc->inchDisplay() != 0 ? 25.4 : 1.0);
        thickness = cnc ? cnc->getCutchartGauge(wall) : QString();
    }
    thicknessLabel->setText(QStringLiteral("THICK: ") + thickness);

    // These are what check compares with at the next tick; the thickness is kept as text because
    // thicknessText returns text.
    shownKind = kind;
    shownThickness = thickness;
    shownSize1 = size1;
    shownSize2 = size2;
    fileLabel->setText(model ? QStringLiteral("FILE: ") + StepCfg.StepName : QString());
}

void KTubeInfoWidget::check()
{
    const int kind = cad3d_settings.shape_type;
    // The sizes can be compared exactly: for a parametric profile the remembered values are plain
    // copies of these same fields.
    if (kind != shownKind || thicknessText(kind) != shownThickness
        || cad3d_settings.profile_size_a != shownSize1
        || cad3d_settings.profile_size_b != shownSize2)
        refresh();
}

void KTubeInfoWidget::showEvent(QShowEvent *event)
{
    Q_UNUSED(event);
    qDebug() << "KTubeInfoWidget::showEvent()";
    // An id of 0 means no timer is running; the test keeps a repeated show from starting a second
    // one.
    if (timerId == 0)
        timerId = startTimer(1000);
    // Redraws at once, since the records may have changed while the panel was hidden.
    refresh();
}

void KTubeInfoWidget::hideEvent(QHideEvent *event)
{
    Q_UNUSED(event);
    qDebug() << "KTubeInfoWidget::hideEvent()";
    if (timerId != 0)
        killTimer(timerId);
    timerId = 0;
}

void KTubeInfoWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timerId)
        check();
}
