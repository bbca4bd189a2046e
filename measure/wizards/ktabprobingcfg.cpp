/*
 * Reads and writes the probe settings through a set of controls that exist only after the first
 * show. The flag `built` is set once they do, and loading, storing and generating all test it
 * because the field pointers are null until then. Storage goes through the core's items and
 * G-variables, with the six corrections addressed by their position in the list from
 * corrections(). The probe protection runs in two steps: one slot opens a question box and
 * returns, and the accepted box calls the second slot, which writes the sources and the watcher.
 */
#include <measure/wizards/ktabprobingcfg.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/macrotext.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>

namespace
{

const char DiameterItem[] = "cnc-edge-sensor-diameter";
const char SensorItem[] = "cnc-probe-sensor-cfg";
const char InversionItem[] = "cnc-probe-sensor-inversion";
// The attributes of the corrections, for G-variables 7501 to 7506.
const char *const CorrectionAttributes[] = {"x-minus", "x-plus",   "y-minus",
                                            "y-plus",  "center-x", "center-y"};
// Entry i of the attribute list belongs to variable 7501 + i: "y-minus" has index 2 and goes with
// 7503.
constexpr int FirstCorrectionVariable = 7501;
constexpr int DiameterVariable = 7075;
// The sensor input when none is stored, and the last one there is.
constexpr int DefaultSensorInput = 159;

// Null when the global core is absent or is not a ZelCNC, so callers test the result before use.
ZelCNC *probeCfgCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The six lines of a procedure that sends `command` and ends, each with CR LF.
QString triggerSwitch(const char *command)
{
    // The command is inserted unquoted as the value of `message`, so it has to be a name the PLC
    // source can use there.
    return QStringLiteral("main()\r\n{\r\nmessage=") + QLatin1String(command) +
           QStringLiteral(";\r\ntimer=2;do{timer--;}while(timer>0);\r\nexit(99);\r\n};\r\n");
}

// Sets variable 9122 and waits, then sends the motion break unless variable 6060 reads 0x57; both
// paths end in exit(99). The lines end in a bare LF, unlike those of triggerSwitch().
const char TriggerHandler[] = "main()\n"
                              "{\n"
                              "  gvarset(9122,1);  timer=30;do{timer--;}while(timer>0); //show "
                              "message\n"
                              "\n"
                              "  if (gvarget(6060)!=0x57)\n"
                              "  {\n"
                              "    message=PLCCMD_MOTION_BREAK;\n"
                              "    timer=30;do{timer--;}while(timer>0);\n"
                              "  };\n"
                              "\n"
                              "  exit(99);\n"
                              "};\n";

} // namespace

KTabProbingCfg::KTabProbingCfg(QWidget *parent) : SWidget(parent) {}

// The order has to match CorrectionAttributes, because init() and accept() pair field, attribute
// and variable by index alone. yPlus is made first in the layout but stands at index 3 here, so it
// goes with "y-plus" and 7504.
QList<QLineEdit *> KTabProbingCfg::corrections() const
{
    return {xMinus, xPlus, yMinus, yPlus, centerX, centerY};
}

void KTabProbingCfg::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        buildLayout();
    }
    // Runs on each show, not just the first, so edits that were not accepted give way to the
    // stored values when the page is opened again. It must follow buildLayout(), which makes the
    // fields it fills.
    init();
}

void KTabProbingCfg::hideEvent(QHideEvent *event)
{
    SWidget::hideEvent(event);
}

// Meant to run once: a second call would lay another set of controls over the first and redirect
// the pointers to it. The controls are children of `page`, which deletes them.
void KTabProbingCfg::buildLayout()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // One cell takes two grid columns, the label in `column` and the field in the next: "Y+" at
    // column 3 has its field in column 4.
    const auto cell = [this, right](const char *text, int row, int column) {
        grid->addWidget(new SLabel(QLatin1String(text), page), row, column, right);
        auto *field = new QLineEdit(page);
        field->setFixedWidth(70);
        grid->addWidget(field, row, column + 1);
        return field;
    };
    const auto heading = [this](const char *text, int row) {
        auto *made = new SLabel(QLatin1String(text), page);
        QFont font = made->font();
        font.setItalic(true);
        font.setBold(true);
        made->setFont(font);
        grid->addWidget(made, row, 0, 1, 6);
    };
    heading("Probe Sensor edge sensing correction", 0);
    // The four edge fields form a cross like the probing directions: Y+ on top, X- left, X+ right,
    // Y- below.
    yPlus = cell("Y+", 1, 3);
    xMinus = cell("X-", 2, 1);
    xPlus = cell("X+", 2, 5);
    yMinus = cell("Y-", 3, 3);
    heading("Probe Sensor Ball diameter, center correction", 4);
    diameter = cell("D", 5, 3);
    centerX = cell("dX", 5, 5);
    centerY = cell("dY", 6, 3);

    auto *sensorLine = new QHBoxLayout;
    auto *sensorLabel = new SLabel(QStringLiteral("Sensor number/type"), page);
    QFont italic = sensorLabel->font();
    italic.setItalic(true);
    sensorLabel->setFont(italic);
    sensorLine->addWidget(sensorLabel);
    sensorNumber = new QSpinBox(page);
    sensorNumber->setFixedWidth(70);
    // The spin box clamps to this range, so a stored input of 200 would show as 159.
    sensorNumber->setRange(0, DefaultSensorInput);
    sensorLine->addWidget(sensorNumber);
    sensorType = new KomboBox(page);
    sensorType->setFixedWidth(200);
    // The index of the entry is what gets stored and written to the watcher, 0 for opened and 1
    // for closed. Changing the order would change the meaning of saved settings.
    sensorType->addItems({tr("Normally opened"), tr("Normally closed")});
    sensorLine->addWidget(sensorType);
    sensorLine->addStretch(1);
    grid->addLayout(sensorLine, 7, 0, 1, 7);

    protectionButton =
        new QPushButton(tr("Enable Probe Sensor protection via Triggers/M109"), page);
    grid->addWidget(protectionButton, 8, 0, 1, 7, Qt::AlignHCenter);
    // Row 9 and column 7 hold no controls; they take the spare space and keep the fields together
    // at the top left.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(7, 1);
    connect(protectionButton, &QPushButton::pressed, this,
            &KTabProbingCfg::generateSensorProtection);
}

void KTabProbingCfg::init()
{
    ZelCNC *cnc = probeCfgCore();
    // The page can be asked to load before its first show, when there are no fields to fill.
    if (!built || !cnc)
        return;
    // Without this item the diameter, the corrections and their G-variables stay as they are.
    if (KXmlItem *item = cnc->getItem(QLatin1String(DiameterItem))) {
        diameter->setText(QString::number(item->Value, 'f', 6));
        cnc->setVariable(DiameterVariable, item->Value);
        const QList<QLineEdit *> fields = corrections();
        for (int i = 0; i < fields.size(); ++i) {
            QString text = item->attribute(QLatin1String(CorrectionAttributes[i]));
            double value = 0;
            // A missing or unreadable attribute becomes 0 in the field and in the variable alike,
            // so the two agree. A readable one is shown as stored, without reformatting.
            if (!MacroText::readsAsNumber(text, &value)) {
                text = QStringLiteral("0");
                value = 0;
            }
            cnc->setVariable(FirstCorrectionVariable + i, value);
            fields.at(i)->setText(text);
        }
    }
    // An index outside the list would leave the type unchosen; such a stored number is passed
    // over.
    const auto chooseType = [this](int index) {
        if (index >= 0 && index < sensorType->count())
            sensorType->setCurrentIndex(index);
    };
    if (KXmlItem *item = cnc->getItem(QLatin1String(SensorItem))) {
        sensorNumber->setValue(iround(item->Value));
        bool ok = false;
        // A missing or non-decimal attribute leaves `ok` false, and the list keeps its current
        // choice.
        const int type = item->attribute(QStringLiteral("type")).toInt(&ok, 10);
        if (ok)
            chooseType(type);
    } else {
        sensorNumber->setValue(DefaultSensorInput);
    }
    // Read last, so a valid index in this item takes precedence over the "type" attribute above.
    if (KXmlItem *item = cnc->getItem(QLatin1String(InversionItem)))
        chooseType(iround(item->Value));
}

void KTabProbingCfg::accept()
{
    qDebug().noquote() << "void KTabProbingCfg::accept()";
    ZelCNC *cnc = probeCfgCore();
    // A page that is hidden or was never shown may hold no current values, so it must not write
    // over the stored ones.
    if (!built || !isVisible() || !cnc)
        return;
    double ball = 0;
    if (!diameter->text().isEmpty()) {
        if (!MacroText::readsAsNumber(diameter->text(), &ball))
            ball = 0;
        // Removal comes before addItem() because the corrections are attributes of this item: set
        // earlier, they would go with the old one.
        cnc->removeItem(QLatin1String(DiameterItem));
        cnc->removeItem(QStringLiteral("cnc-gvariable-7075"));
    }
    KXmlItem *item = cnc->addItem(QLatin1String(DiameterItem), ball);
    cnc->setVariable(DiameterVariable, ball);
    if (item) {
        const QList<QLineEdit *> fields = corrections();
        for (int i = 0; i < fields.size(); ++i) {
            double value = 0;
            // Unreadable text is stored as 0 while the field keeps what was typed. A readable
            // "0.12" is stored as "0.120000".
            if (!MacroText::readsAsNumber(fields.at(i)->text(), &value))
                value = 0;
            item->setAttribute(QLatin1String(CorrectionAttributes[i]),
                               QString::number(value, 'f', 6));
            cnc->setVariable(FirstCorrectionVariable + i, value);
        }
    }
    if (KXmlItem *sensor = cnc->addItem(QLatin1String(SensorItem), sensorNumber->value()))
        sensor->setAttribute(QStringLiteral("type"), sensorType->currentIndex());
}

void KTabProbingCfg::generateSensorProtection()
{
    auto *box = new KMessageBox(nullptr, 0, true);
    confirmBox = box;
    if (!box->content || !box->content->browser)
        return;
    box->setMessage(QString());
    box->setFixedSize(500, 450);
    QTextBrowser *text = box->content->browser;
    // The text area is shared with the other boxes of the kind.
    text->clear();
    text->insertPlainText(tr("Probe Sensor protection.") + QStringLiteral("\r\n\r\n") +
                          tr("The following PLC will be generated to handle sensor protection:") +
                          QStringLiteral("\r\n") + QStringLiteral("* M108.plc\r\n") +
                          QStringLiteral("* M109.plc\r\n") + QStringLiteral("* TRIG04.plc\r\n") +
                          tr("Previous PLC sources M109,TRIG04 will be overwritten") +
                          QStringLiteral("\r\n\r\n") +
                          tr("Trigger #4 will be setup to look after Probe Sensor input.") +
                          QStringLiteral("\r\n\r\n") +
                          tr("(Need to rebuild Hardware PLC and restart the software to apply "
                             "the changes)") +
                          QStringLiteral("\r\n\r\n") + QStringLiteral("**  ") +
                          tr("ARE YOU SURE?") + QStringLiteral("  **\r\n\r\n"));
    // Nothing is written until the box reports acceptance. show() does not block, so this slot
    // returns while the question is still open.
    connect(box, &KMessageBox::acceptedFirst, this, &KTabProbingCfg::generateSensorProtection2);
    box->show();
}

void KTabProbingCfg::generateSensorProtection2()
{
    // The core is looked up again because time passes between the question and the answer. The
    // sensor number and type below are likewise those in the fields at acceptance.
    ZelCNC *cnc = probeCfgCore();
    if (!built || !cnc)
        return;
    MacroFileWriter::writePlcSource(QStringLiteral("M108.plc"),
                                    triggerSwitch("PLCCMD_TRIGGER4_OFF"));
    MacroFileWriter::writePlcSource(QStringLiteral("M109.plc"),
                                    triggerSwitch("PLCCMD_TRIGGER4_ON"));
    MacroFileWriter::writePlcSource(QStringLiteral("TRIG04.plc"), QLatin1String(TriggerHandler));
    // With input 159 and a normally closed contact the text is "255;0;159;1;4".
    cnc->addItem(QStringLiteral("event-manager-watching-4"),
                 QString::asprintf("%d;0;%d;%d;%d", 255, sensorNumber->value(),
                                   sensorType->currentIndex(), 4));
}
