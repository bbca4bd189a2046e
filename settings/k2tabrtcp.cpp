#include <settings/k2tabrtcp.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace
{

// G-variable of the arm length: setting it reconfigures the head geometry when it changed.
constexpr int ShoulderVariable = 7215;

// Where older profiles keep the sign mask (as board variable 0xd4000b), before the item of
// its own; the first one present wins.
const char *const MaskItems[] = {"cnc-set-variable-0xd4000b", "cnc-variable-0xd4000b",
                                 "cnc-rtcp-sign-mask"};

ZelCNC *rtcpCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *captionLabel(const QString &text)
{
    auto *label = new SLabel(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// An item's value into the item, keeping its range, or a new numeric item.
void storeValue(ZelCNC *cnc, const QString &name, double value)
{
    if (KXmlItem *item = cnc->getItem(name))
        item->setValue(value);
    else
        cnc->addItem(name, value);
}

} // namespace

K2TabRTCP::K2TabRTCP(QWidget *parent) : KScrolledPage(parent) {}

// The widgets are children of the inner page, which Qt deletes; the list only points at them.
K2TabRTCP::~K2TabRTCP() = default;

QString K2TabRTCP::kinematicsText()
{
    return tr("RTCP Kinematics") + QStringLiteral(":\n 0- ") + tr("Classic") +
           QStringLiteral(":\n") + QStringLiteral("x'=x;\ny'=y;\nz'=z;\n\n 1- ") +
           tr("Spherical Correction") + QStringLiteral(" (v1):\n") +
           QStringLiteral("x'=x+/-R*sin(B)*cos(A);\ny'=y+/-R*sin(A)*cos(B);\n"
                          "z'=z+/-R*(1-cos(A)*cos(B));\n\n 2- ") +
           tr("Spherical Correction") + QStringLiteral(" (v2):\n") +
           QStringLiteral("x'=x+/-R*sin(B);\ny'=y+/-R*sin(A)*cos(B);\n"
                          "z'=z+/-R*(1-cos(A)*cos(B));");
}

void K2TabRTCP::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        built = true;
        init();
        checkRTCPEnabled();
        connect(enabled, &QCheckBox::clicked, this, &K2TabRTCP::checkRTCPEnabled);
        if (ZelCNC *cnc = rtcpCore()) {
            connect(debugSave, &QPushButton::pressed, cnc, &ZelCNC::saveRtcpDebug);
            connect(rtcpOn, &QPushButton::pressed, cnc, &ZelCNC::rtcpOn);
            connect(rtcpOff, &QPushButton::pressed, cnc, &ZelCNC::rtcpOff);
        }
    }
    init();
}

void K2TabRTCP::build()
{
    auto *box = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;

    auto *title = captionLabel(tr("RTCP Enabled"));
    QFont font = title->font();
    font.setWeight(75);
    font.setItalic(true);
    title->setFont(font);
    enabled = new QCheckBox;
    grid->addWidget(title, 0, 0, cell);
    grid->addWidget(enabled, 0, 1, cell);

    auto *kinematicsLabel = captionLabel(kinematicsText());
    kinematicsLabel->setWordWrap(true);
    labels << kinematicsLabel;
    kinematics = new KomboBox;
    kinematics->setFixedWidth(100);
    kinematics->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    grid->addWidget(kinematicsLabel, 1, 0, cell);
    grid->addWidget(kinematics, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    auto *armLabel = captionLabel(tr("Arm Length"));
    labels << armLabel;
    armLength = new QLineEdit;
    grid->addWidget(armLabel, 2, 0, cell);
    grid->addWidget(armLength, 2, 1, cell);

    auto *inversion = captionLabel(tr("Inversion"));
    labels << inversion;
    grid->addWidget(inversion, 3, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->setRowMinimumHeight(3, 50);

    const QString signs[] = {tr("Correction sign X"), tr("Correction sign Y"),
                             tr("Correction sign Z")};
    QCheckBox **boxes[] = {&signX, &signY, &signZ};
    for (int i = 0; i < 3; ++i) {
        auto *label = captionLabel(signs[i]);
        labels << label;
        *boxes[i] = new QCheckBox;
        grid->addWidget(label, 4 + i, 0, cell);
        grid->addWidget(*boxes[i], 4 + i, 1, cell);
    }

    rtcpOn = new QPushButton(QStringLiteral("RTCP ON"));
    rtcpOff = new QPushButton(QStringLiteral("RTCP OFF"));
    grid->addWidget(rtcpOn, 7, 0, cell);
    grid->addWidget(rtcpOff, 7, 1, cell);

    auto *debugLabel = captionLabel(tr("RTCP debug"));
    labels << debugLabel;
    debug = new QCheckBox;
    grid->addWidget(debugLabel, 8, 0, cell);
    grid->addWidget(debug, 8, 1, cell);

    debugSave = new QPushButton(QStringLiteral("RTCP Debug Save"));
    grid->addWidget(debugSave, 9, 0, cell);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(2, 1);
}

void K2TabRTCP::init()
{
    ZelCNC *cnc = rtcpCore();
    if (!cnc || !built)
        return;
    if (const KXmlItem *item = cnc->getItem(QStringLiteral("cnc-rtcp-enabled"))) {
        enabled->setChecked(iround(item->Value) != 0);
        debug->setChecked(T::isYes(item->attribute(QStringLiteral("debug"))));
    } else {
        enabled->setChecked(false);
    }
    const KXmlItem *choice = cnc->getItem(QStringLiteral("cnc-rtcp-kinematics"));
    kinematics->setCurrentIndex(choice ? iround(choice->Value) : 0);
    if (const KXmlItem *arm = cnc->getItem(QStringLiteral("cnc-rtcp-shoulder-length"))) {
        QString text = QString::number(arm->Value, 'f', 10);
        truncateValue(text);
        armLength->setText(text);
    }
    for (const char *name : MaskItems) {
        const KXmlItem *item = cnc->getItem(QLatin1String(name));
        if (!item)
            continue;
        // A clear bit leaves its box as it is: a box checked and not accepted stays checked.
        const int mask = iround(item->Value);
        if (mask & 1)
            signX->setChecked(true);
        if (mask & 2)
            signY->setChecked(true);
        if (mask & 4)
            signZ->setChecked(true);
        break;
    }
}

void K2TabRTCP::checkRTCPEnabled()
{
    if (!built)
        return;
    const bool on = enabled->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{kinematics, armLength, signX, signY,
                                                             signZ, rtcpOn, rtcpOff})
        widget->setEnabled(on);
    for (SLabel *label : qAsConst(labels))
        label->setEnabled(on);
}

void K2TabRTCP::accept()
{
    ZelCNC *cnc = rtcpCore();
    if (!cnc || !built || !isVisible())
        return;
    for (const char *name : MaskItems)
        cnc->removeItem(QLatin1String(name));

    const int on = enabled->isChecked() ? 1 : 0;
    KXmlItem *enabledItem = cnc->addItem(QStringLiteral("cnc-rtcp-enabled"), on);
    cnc->rtcp_enabled = on;
    if (enabledItem)
        enabledItem->setAttribute(QStringLiteral("debug"), T::yesNo(debug->isChecked()));
    cnc->rtcp_debug = debug->isChecked() ? 1 : 0;

    // A stored formula number the choice does not offer shows no choice; storing that as -1
    // would switch the board on with kinematics 0xffff, so the number in force stays.
    const int choice = kinematics->currentIndex();
    if (choice >= 0) {
        storeValue(cnc, QStringLiteral("cnc-rtcp-kinematics"), choice);
        cnc->rtcp_kinematics = choice;
    } else {
        qDebug() << "K2TabRTCP: no kinematics chosen, the stored one kept:" << cnc->rtcp_kinematics;
    }

    const int mask = (signX->isChecked() ? 1 : 0) + (signY->isChecked() ? 2 : 0) +
                     (signZ->isChecked() ? 4 : 0);
    cnc->addItem(QStringLiteral("cnc-rtcp-sign-mask"), mask);
    cnc->rtcp_sign_mask = mask;

    double arm = 0;
    if (T::readReal(armLength->text(), arm)) {
        storeValue(cnc, QStringLiteral("cnc-rtcp-shoulder-length"), arm);
        cnc->rtcp_shoulder_length = arm;
        cnc->setGVariable(ShoulderVariable, arm);
    }
    // During the configuration push after a board restart the push sends the geometry itself.
    if (!cnc->notConfigured())
        cnc->configureShoulder5x();
}
