/*
 * Shows one key row as a line of widgets and writes the operator's edits straight into that row.
 * The constructor builds and connects the widgets once; after that, bind moves the editor from row
 * to row by changing m_row, the pointer that the handlers write through. KeyPanelRowsView does
 * this as the rows scroll, and binds nullptr before it hides an editor. The row is not owned, so
 * it must outlive its binding.
 */
#include <settings/k2tabserialkey_item_t.h>
#include <settings/keypanelroweditor.h>

#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

KeyPanelRowEditor::KeyPanelRowEditor(QAbstractItemModel *labels, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignTop;

    code = new QSpinBox(this);
    code->setFixedWidth(CodeWidth);
    // The range has to come before the value: a new spin box starts at 0, and -1 would be raised
    // to that.
    code->setRange(CodeNone, CodeMax);
    code->setValue(CodeNone);
    layout->addWidget(code, 0, at);
    for (QCheckBox **box : {&pressed, &released, &shift}) {
        *box = new QCheckBox(this);
        (*box)->setFixedWidth(BoxWidth);
        layout->addWidget(*box, 0, at);
    }

    auto *selectors = new QVBoxLayout;
    auto *params = new QVBoxLayout;
    // Both selectors share the one model passed in, so the labels are not copied for each editor.
    for (KomboBox **box : {&pressSlot, &releaseSlot}) {
        *box = new KomboBox(this);
        (*box)->setModel(labels);
        // The width is fixed: no need to measure every label.
        (*box)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        (*box)->setFixedWidth(FieldWidth);
        selectors->addWidget(*box, 0, at);
    }
    for (QLineEdit **field : {&pressParam, &releaseParam}) {
        *field = new QLineEdit(this);
        (*field)->setFixedWidth(FieldWidth);
        params->addWidget(*field, 0, at);
    }
    // Hidden widgets take no place in a layout, so a new editor is one line high until it is bound
    // to a row with both flags set.
    showRelease(false);
    layout->addLayout(selectors);
    layout->addLayout(params);

    removeButton = new KSvgButton(this, QStringLiteral("check/cancel"), RemoveSide);
    removeButton->setFixedSize(RemoveSide, RemoveSide);
    layout->addWidget(removeButton, 0, at);
    layout->addStretch(1);

    // Edits go into the bound row; binding itself blocks the signals.
    connect(code, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        // Without a bound row an edit has nowhere to go. With one, the row is written before the
        // signal, so a listener already reads the new value.
        if (!m_row)
            return;
        m_row->code = value;
        emit displayChanged();
    });
    // The release selector and field do not follow this box or the next one at once; they change
    // at the next bind or showRelease.
    connect(pressed, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_row)
            return;
        m_row->pressed = on;
        emit displayChanged();
    });
    connect(released, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_row)
            return;
        m_row->released = on;
        emit displayChanged();
    });
    connect(shift, &QCheckBox::toggled, this, [this](bool on) {
        if (m_row)
            m_row->shift = on;
    });
    connect(pressSlot, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int at) {
        if (m_row)
            m_row->pressSlot = at;
    });
    connect(releaseSlot, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int at) {
        if (m_row)
            m_row->releaseSlot = at;
    });
    connect(pressParam, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_row)
            m_row->pressParam = text;
    });
    connect(releaseParam, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_row)
            m_row->releaseParam = text;
    });
}

void KeyPanelRowEditor::showRelease(bool shown)
{
    releaseSlot->setVisible(shown);
    releaseParam->setVisible(shown);
}

void KeyPanelRowEditor::bind(k2tabserialkey_item_t *row)
{
    m_row = row;
    if (!row)
        return;
    // Unblocked, filling the widgets would run the handlers above and emit displayChanged as if
    // the operator had made an edit. The blockers end with the method.
    const QSignalBlocker blockCode(code);
    const QSignalBlocker blockPressed(pressed);
    const QSignalBlocker blockReleased(released);
    const QSignalBlocker blockShift(shift);
    const QSignalBlocker blockPressSlot(pressSlot);
    const QSignalBlocker blockReleaseSlot(releaseSlot);
    const QSignalBlocker blockPressParam(pressParam);
    const QSignalBlocker blockReleaseParam(releaseParam);
    // The box limits only what it shows: a code of 20000 appears as 10000, and the row keeps 20000
    // until the box is edited.
    if (code->value() != row->code)
        code->setValue(row->code);
    pressed->setChecked(row->pressed);
    released->setChecked(row->released);
    shift->setChecked(row->shift);
    if (pressSlot->currentIndex() != row->pressSlot)
        pressSlot->setCurrentIndex(row->pressSlot);
    if (releaseSlot->currentIndex() != row->releaseSlot)
        releaseSlot->setCurrentIndex(row->releaseSlot);
    if (pressParam->text() != row->pressParam)
        pressParam->setText(row->pressParam);
    if (releaseParam->text() != row->releaseParam)
        releaseParam->setText(row->releaseParam);
    showRelease(row->pressed && row->released);
}

QWidget *KeyPanelRowEditor::setTabOrderAfter(QWidget *previous)
{
    // The release widgets are linked even while hidden, so the order already holds when they
    // appear.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{code, pressed, released, shift, pressSlot, releaseSlot,
                                          pressParam, releaseParam, removeButton}) {
        // Skipped without becoming `previous`, so that the widgets on either side are linked
        // directly to each other.
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return previous;
}
