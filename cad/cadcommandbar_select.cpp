/*
 * Builds the select page, with its row of tools and the panel of parameters beside it, and runs
 * the choice of tool. A tool press goes through chooseTool, which clears the previous tool, shows
 * the fields of the new one, stores its number in CADdata.select_mode and emits selectModeChanged.
 * Typed parameters are stored in CADdata, some with a signal of their own, and changes made to the
 * selection elsewhere come back into the fields through the last two methods.
 */
#include <cad/cadcommandbar.h>

#include <cad/cadlogging.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>

#include <cmath>

bool CADCommandBar::readNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

void CADCommandBar::buildSelectPage()
{
    // One row per tool; the member pointer says which button member the loop below fills in.
    struct Tool {
        int x;
        const char *unlit;
        const char *lit;
        KXButton *CADCommandBar::*button;
        void (CADCommandBar::*slot)();
    };
    // The remove tool names the same picture for both states, so it would look no different when
    // lit.
    static const Tool tools[] = {
        {5, "ucad/cad-select", "ucad/cad-select-active", &CADCommandBar::selectButton,
         &CADCommandBar::buttonSelect},
        {55, "ucad/cad-move", "ucad/cad-move-active", &CADCommandBar::moveButton,
         &CADCommandBar::buttonTranslate},
        {105, "ucad/delete", "ucad/delete", &CADCommandBar::deleteButton,
         &CADCommandBar::buttonRemove},
        {155, "ucad/select-reflect-x", "ucad/select-reflect-x-active",
         &CADCommandBar::reflectXButton, &CADCommandBar::buttonReflectX},
        {205, "ucad/select-reflect-y", "ucad/select-reflect-y-active",
         &CADCommandBar::reflectYButton, &CADCommandBar::buttonReflectY},
        {255, "ucad/copy", "ucad/copy-active", &CADCommandBar::copyButton,
         &CADCommandBar::buttonCopy},
        {305, "ucad/cad-rotate", "ucad/cad-rotate-active", &CADCommandBar::rotateButton,
         &CADCommandBar::buttonRotate},
        {355, "ucad/cad-scale", "ucad/cad-scale-active", &CADCommandBar::scaleButton,
         &CADCommandBar::buttonScale},
        {405, "ucad/cad-offset", "ucad/cad-offset-active", &CADCommandBar::offsetButton,
         &CADCommandBar::buttonCadOffset},
        {455, "ucad/cad-lengthen", "ucad/cad-lengthen-active", &CADCommandBar::lengthenButton,
         &CADCommandBar::buttonCadLengthen},
        {505, "ucad/cad-smooth", "ucad/cad-smooth-active", &CADCommandBar::smoothButton,
         &CADCommandBar::buttonSmooth},
    };
    for (const Tool &tool : tools)
        this->*tool.button = addButton(selectBar, tool.x, 15, 45, 45, QLatin1String(tool.unlit),
                                       QLatin1String(tool.lit), tool.slot);

    selectParamsPanel = new ZelItemsWidget(selectBar, static_cast<KXmlItem *>(nullptr));
    selectParamsPanel->baseWidth = 200;
    selectParamsPanel->baseHeight = 60;
    // Starts clear of the tool row, whose last button ends at 505 + 45 = 550. The size repeats
    // baseWidth and baseHeight set just above.
    selectBar->putFlexWidget(selectParamsPanel, 560, 0, 200, 60, false);

    struct Param {
        const char *text;
        int y;
        KLabel *CADCommandBar::*label;
        KLabel *CADCommandBar::*field;
        void (CADCommandBar::*slot)(QString);
        bool hidden;
    };
    // The rows share two heights, 13 and 36, and therefore overlap: Scale, Translate X, Lengthen
    // and Number all lie at 13. This works because offSelect hides every row before chooseTool
    // shows those of one tool.
    static const Param params[] = {
        {"Scale:", 13, &CADCommandBar::scaleLabel, &CADCommandBar::scaleField,
         &CADCommandBar::changeSelectScale, true},
        {"Rotate Angle:", 36, &CADCommandBar::rotateAngleLabel, &CADCommandBar::rotateAngleField,
         &CADCommandBar::changeSelectRotateAngle, true},
        {"Translate X:", 13, &CADCommandBar::translateXLabel, &CADCommandBar::translateXField,
         &CADCommandBar::changeSelectTranslateX, true},
        {"Y:", 36, &CADCommandBar::translateYLabel, &CADCommandBar::translateYField,
         &CADCommandBar::changeSelectTranslateY, true},
        {"Lengthen:", 13, &CADCommandBar::lengthenLabel, &CADCommandBar::lengthenField,
         &CADCommandBar::changeSelectLengthen, false},
        {"Number:", 13, &CADCommandBar::offsetCountLabel, &CADCommandBar::offsetCountField,
         &CADCommandBar::changeSelectOffsetCount, false},
        {"Offset:", 36, &CADCommandBar::offsetLabel, &CADCommandBar::offsetField,
         &CADCommandBar::changeSelectOffset, false},
    };
    for (const Param &param : params) {
        KLabel *label =
            addText(selectParamsPanel, QLatin1String(param.text), 0, param.y, 100, 21, true);
        KLabel *field =
            addField(selectParamsPanel, 100, param.y, 70, 21, QStringLiteral("black"), nullptr);
        connect(field, &KLabel::dataChanged, this, param.slot);
        if (param.hidden) {
            selectParamsPanel->putFlexWidget(label, 0, param.y, 100, 21, true);
            selectParamsPanel->putFlexWidget(field, 100, param.y, 70, 21, true);
            label->hide();
            field->hide();
        }
        this->*param.label = label;
        this->*param.field = field;
    }
    // The same count that changeSelectOffsetCount falls back to.
    offsetCountField->setKText(QStringLiteral("1"));
}

// Returns the page to no lit tool and no visible parameter. It neither changes select_mode nor
// emits, which is left to the caller. A tool that lights its button or shows a field must be
// listed here, or it stays on after the next choice.
void CADCommandBar::offSelect()
{
    qCDebug(lcCad) << "OffSelect:::";
    for (KXButton *button : {rotateButton, scaleButton, selectButton, moveButton, copyButton,
                             lengthenButton, offsetButton, smoothButton})
        button->setValue(0, true);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             translateXLabel, translateXField, translateYLabel, translateYField, rotateAngleLabel,
             rotateAngleField, scaleLabel, scaleField, lengthenLabel, lengthenField, offsetLabel,
             offsetField, offsetCountLabel, offsetCountField})
        widget->hide();
    // The smooth tool opens this bar beside the select page, so leaving the tool has to close it.
    smoothBar->hide();
}

// A null button suits tools that keep no light: plain select, both reflections and remove.
// Clearing must come first, as it would otherwise hide the fields just shown, and the mode is
// stored before the signal so that receivers see it.
void CADCommandBar::chooseTool(KXButton *button, std::initializer_list<QWidget *> fields, int mode)
{
    offSelect();
    if (button)
        button->setValue(1, true);
    for (QWidget *field : fields)
        field->show();
    CADdata.select_mode = mode;
    emit selectModeChanged();
}

void CADCommandBar::buttonSelect()
{
    // These numbers are select_mode values, separate from the command modes of switchCommandMode:
    // 11 is lengthen here but the tangent page there.
    chooseTool(nullptr, {}, 1);
}

void CADCommandBar::buttonTranslate()
{
    chooseTool(moveButton, {translateXLabel, translateXField, translateYLabel, translateYField}, 2);
}

void CADCommandBar::buttonCopy()
{
    // Copy shares the translate fields with move, so both tools work from the same stored offsets.
    chooseTool(copyButton, {translateXLabel, translateXField, translateYLabel, translateYField}, 3);
}

void CADCommandBar::buttonReflectX()
{
    chooseTool(nullptr, {}, 4);
}

void CADCommandBar::buttonReflectY()
{
    chooseTool(nullptr, {}, 5);
}

void CADCommandBar::buttonRotate()
{
    chooseTool(rotateButton, {rotateAngleLabel, rotateAngleField}, 6);
}

void CADCommandBar::buttonScale()
{
    chooseTool(scaleButton, {scaleLabel, scaleField}, 7);
}

void CADCommandBar::buttonCadLengthen()
{
    chooseTool(lengthenButton, {lengthenLabel, lengthenField}, 11);
}

void CADCommandBar::buttonCadOffset()
{
    chooseTool(offsetButton, {offsetLabel, offsetField, offsetCountLabel, offsetCountField}, 12);
}

void CADCommandBar::buttonSmooth()
{
    // The whole smooth bar is passed as if it were a field, so it is shown with the tool and
    // hidden again by offSelect.
    chooseTool(smoothButton, {smoothBar}, 13);
}

void CADCommandBar::buttonRemove()
{
    chooseTool(nullptr, {}, 20);
}

void CADCommandBar::endSelect()
{
    // Smooth, mode 13, stays active with its bar open; any other tool falls back to plain select.
    // The signal goes out either way.
    if (CADdata.select_mode != 13) {
        offSelect();
        CADdata.select_mode = 1;
    }
    emit selectModeChanged();
}

// Unreadable text changes nothing and sends nothing; otherwise the setting is stored before the
// signal tells receivers to read it.
void CADCommandBar::storeTyped(const QString &text, double &setting,
                               void (CADCommandBar::*signal)())
{
    double value = 0;
    if (!readNumber(text, value))
        return;
    setting = value;
    emit(this->*signal)();
}

void CADCommandBar::changeSelectScale(QString text)
{
    storeTyped(text, CADdata.select_scale, &CADCommandBar::updateSelectScale);
}

void CADCommandBar::changeSelectRotateAngle(QString text)
{
    qCDebug(lcCad) << "CADCommandBar::changeSelectRotateAngle(QString text)" << text;
    // The number is stored as typed, with no conversion to radians, while the field itself
    // displays degrees.
    storeTyped(text, CADdata.select_rotate_angle, &CADCommandBar::updateSelectRotation);
}

void CADCommandBar::changeSelectTranslateX(QString text)
{
    storeTyped(text, CADdata.select_translate_x, &CADCommandBar::updateSelectTranslateX);
}

void CADCommandBar::changeSelectTranslateY(QString text)
{
    storeTyped(text, CADdata.select_translate_y, &CADCommandBar::updateSelectTranslateY);
}

void CADCommandBar::changeSelectLengthen(QString text)
{
    CADdata.select_mode = 11;
    CADdata.select_lengthen = text.toDouble();
}

void CADCommandBar::changeSelectOffset(QString text)
{
    CADdata.select_mode = 12;
    CADdata.select_offset = text.toDouble();
}

void CADCommandBar::changeSelectOffsetCount(QString text)
{
    CADdata.select_mode = 12;
    bool ok = false;
    const int count = text.toInt(&ok);
    // The count is at least 1: 3 gives 3, while 0, -2, empty text and 2.5, which toInt refuses,
    // all give 1.
    CADdata.select_offset_count = ok && count > 0 ? count : 1;
}

// The angle comes in radians and is shown in degrees, so pi / 2 appears as 90.00. Only the text is
// set here, not CADdata.select_rotate_angle.
void CADCommandBar::selectionRotationAngleChanged(double angle)
{
    rotateAngleField->setKText(QString::asprintf("%1.2f", angle * 180 / M_PI));
}

// Takes no argument, so CADdata must hold the new offsets before the call. The text is rounded to
// four decimals, the settings are not.
void CADCommandBar::selectionTranslateChanged()
{
    translateXField->setKText(QString::asprintf("%1.4f", CADdata.select_translate_x));
    translateYField->setKText(QString::asprintf("%1.4f", CADdata.select_translate_y));
}
