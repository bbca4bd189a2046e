#include <unreferenced/gui/lineedit.h>

#include <core/numeric.h>
#include <screen/kprogressbar.h>

#include <QDebug>
#include <QFont>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

// The printf format of a real field: as many decimals as its step needs, at most three.
static QByteArray lineEditRealFormat(double step)
{
    if (step >= 0.1)
        return QByteArrayLiteral("%.1f");
    if (step >= 0.01)
        return QByteArrayLiteral("%.2f");
    return QByteArrayLiteral("%.3f");
}

LineEdit::LineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    startReadOnly();
}

LineEdit::LineEdit(QWidget *parent) : QLineEdit(parent)
{
    startReadOnly();
}

LineEdit::LineEdit(QWidget *parent, QFont *font, double value, int decimals) : QLineEdit(parent)
{
    startReadOnly();
    if (font)
        setFont(*font);
    if (decimals > 0) {
        setParams(-1e9, 1e9, std::pow(10.0, -decimals));
    } else {
        m_valueType = 0;
        m_minimum = -1e8;
        m_maximum = 1e8;
        m_step = 1.0;
        m_format = QByteArrayLiteral("%d");
    }
    setValue(value);
}

LineEdit::LineEdit(QWidget *parent, QFont *font, double value, double min, double max,
                   double step)
    : QLineEdit(parent), m_companionBar(new KProgressBar(parent))
{
    startReadOnly();
    if (font)
        setFont(*font);
    if (step < 0)
        setIntegerRange(min, max, 1.0);
    else if (step < 1)
        setParams(min, max, step);
    else
        setIntegerRange(min, max, step);
    setValue(value);
}

LineEdit::LineEdit(QWidget *parent, QFont *font, double value, const QStringList &items)
    : QLineEdit(parent), m_listMode(true), m_items(items), m_itemCount(items.size())
{
    startReadOnly();
    if (font)
        setFont(*font);
    m_index = iround(value);
    if (m_index >= m_itemCount)
        m_index = m_itemCount - 1;
    // An empty list leaves index 0 with nothing to show.
    if (m_index < 0)
        m_index = 0;
    m_valueType = 0;
    m_minimum = 0.0;
    m_maximum = m_itemCount - 1;
    m_step = 1.0;
    m_format = QByteArrayLiteral("%d");
    setValue(value);
    setText(m_index < m_itemCount ? m_items.at(m_index) : QString());
}

LineEdit::~LineEdit()
{
    delete m_companionBar.data();
}

void LineEdit::startReadOnly()
{
    setReadOnly(true);
    m_editMode = 0;
}

void LineEdit::setIntegerRange(double min, double max, double step)
{
    m_valueType = 0;
    m_minimum = iround(min);
    m_maximum = iround(max);
    m_step = iround(step);
    m_format = QByteArrayLiteral("%d");
    if (m_companionBar)
        m_companionBar->setTotalSteps(int(m_minimum), int(m_maximum), int(m_step));
}

void LineEdit::setParams(double min, double max, double step)
{
    m_valueType = 1;
    m_minimum = min;
    m_maximum = max;
    m_step = step;
    m_format = lineEditRealFormat(step);
    if (m_companionBar)
        m_companionBar->setTotalSteps(min, max, step);
}

void LineEdit::setParams(int min, int max, int step)
{
    m_valueType = 0;
    m_format = QByteArrayLiteral("%d");
    m_minimum = min;
    m_maximum = max;
    m_step = step;
    if (m_companionBar)
        m_companionBar->setTotalSteps(min, max, step);
}

void LineEdit::setValue(double value)
{
    if (!m_listMode && m_valueType != 0 && m_valueType != 1) {
        qDebug("unknown type of LineEdit-type_var (%d)", m_valueType);
        return;
    }
    m_value = std::min(value, m_maximum);
    if (m_listMode)
        return;
    if (m_valueType == 0) {
        setText(QString::asprintf(m_format.constData(), iround(m_value)));
        if (m_companionBar)
            m_companionBar->setIntProgress(iround(m_value));
    } else {
        setText(QString::asprintf(m_format.constData(), m_value));
        if (m_companionBar)
            m_companionBar->setProgress(m_value);
    }
}

void LineEdit::incValue(int n)
{
    if (m_listMode) {
        // A list without items has nothing to step to.
        if (m_itemCount == 0)
            return;
        m_index = std::min(std::max(0, m_index + n), m_itemCount - 1);
        setText(m_items.at(m_index));
    } else {
        const double next = m_value + n * m_step;
        setValue(next < m_minimum ? m_minimum : std::min(next, m_maximum));
    }
    emit itemChanged();
}

void LineEdit::setEditMode()
{
    if (m_editMode)
        return;
    m_savedValue = m_value;
    m_editMode = 1;
    setValue(0);
    if (m_step >= 1)
        m_digitWeight = 1.0;
    else if (m_step >= 0.1)
        m_digitWeight = 0.1;
    else if (m_step >= 0.01)
        m_digitWeight = 0.01;
    else
        m_digitWeight = 0.001;
    deselect();
}

void LineEdit::clearEditMode()
{
    if (!m_editMode)
        return;
    m_editMode = 0;
    selectAll();
}

void LineEdit::typeDigit(int key)
{
    setValue((key - Qt::Key_0) * m_digitWeight + 10 * m_value);
}

void LineEdit::editKey(int key)
{
    if (key == Qt::Key_Plus)
        setValue(std::fabs(m_value));
    else if (key == Qt::Key_Minus)
        setValue(-std::fabs(m_value));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        typeDigit(key);
    else
        qDebug("EditLine::editKey(%d) - Unknown Key!!!", key);
}

void LineEdit::leaveEditMode()
{
    m_editMode = 0;
    selectAll();
}

void LineEdit::keyPressEvent(QKeyEvent *event)
{
    // A field the operator cannot see changes nothing: its parent gets the key.
    if (!isVisible()) {
        event->ignore();
        return;
    }
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
    const int key = event->key();
    event->accept();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Right:
    case Qt::Key_Minus:
    case Qt::Key_Left: {
        const bool up = key == Qt::Key_Plus || key == Qt::Key_Right;
        if (m_editMode)
            editKey(key);
        else
            incValue(up ? 1 : -1);
        selectAll();
        break;
    }
    case Qt::Key_0:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
    case Qt::Key_7:
    case Qt::Key_8:
    case Qt::Key_9:
        if (m_editMode)
            typeDigit(key);
        else
            event->ignore();
        break;
    case Qt::Key_Insert:
        if (m_editMode)
            editKey(key);
        else
            setEditMode();
        break;
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        if (m_editMode) {
            setValue(m_savedValue);
            leaveEditMode();
        } else {
            event->ignore();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_editMode)
            leaveEditMode();
        else
            event->ignore();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_editMode)
            leaveEditMode();
        event->ignore();
        break;
    default:
        event->ignore();
        break;
    }
}
