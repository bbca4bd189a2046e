#pragma once

#include <screen/kprogressbar.h>

#include <QByteArray>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class QFont;
class QKeyEvent;

// LineEdit: a read-only field holding an integer, a real number or a choice from a list of
// texts, changed only by keys. "+"/Right and "-"/Left move it one step within its limits (and
// emit itemChanged()); Insert starts an edit in which digits shift in from the right as on a
// calculator (with a step of 0.01 the keys 1, 2, 3 give 0.01, 0.12, 1.23), the sign keys set the
// sign, Return, Enter, Up and Down keep the typed value and Escape or Delete bring back the old
// one. The maximum holds at every digit; the minimum only for the step keys. A field made with
// a range and a step drives a companion KProgressBar, a sibling of the field (a child of its
// parent) that the owner places. Nothing in the program builds one. GUI thread.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Plain fields: setParams must come before a value or a key.
    LineEdit(const QString &text, QWidget *parent);
    explicit LineEdit(QWidget *parent);
    // A real field of `decimals` decimals over -1e9..1e9, or an integer one over -1e8..1e8 for
    // 0 decimals.
    LineEdit(QWidget *parent, QFont *font, double value, int decimals);
    // A field over min..max with the companion bar: integer for a step of 1 or more (the three
    // rounded) or below 0 (step 1), real for a step from 0 to below 1.
    LineEdit(QWidget *parent, QFont *font, double value, double min, double max, double step);
    // A choice from `items`, starting at the index nearest to `value` within the list.
    LineEdit(QWidget *parent, QFont *font, double value, const QStringList &items);
    ~LineEdit() override;

    void setParams(double min, double max, double step);
    void setParams(int min, int max, int step);
    // The value, at most the maximum, shown in the field's format (list fields keep the text).
    void setValue(double value);
    // `n` steps (list fields: `n` items) within the limits; emits itemChanged().
    void incValue(int n);
    void setEditMode();
    void clearEditMode();
    // A sign or digit key of the edit mode.
    void editKey(int key);

    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double step() const { return m_step; }
    // 0 integer, 1 real; -1 until setParams on a plain field.
    int valueType() const { return m_valueType; }
    const QByteArray &format() const { return m_format; }
    bool isListMode() const { return m_listMode; }
    int index() const { return m_index; }
    bool inEditMode() const { return m_editMode != 0; }
    double digitWeight() const { return m_digitWeight; }
    // The companion bar; null for fields made without a range.
    KProgressBar *companionBar() const { return m_companionBar; }

signals:
    // After every step key or incValue, even when the value stayed at its limit.
    void itemChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void startReadOnly();
    void setIntegerRange(double min, double max, double step);
    void typeDigit(int key);
    void leaveEditMode();

    // Owned; a guarded pointer, since the parent it shares may delete it first.
    QPointer<KProgressBar> m_companionBar;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_step = 0.0;
    double m_value = 0.0;
    int m_valueType = -1;
    bool m_listMode = false;
    QStringList m_items;
    int m_index = 0;
    int m_itemCount = 0;
    QByteArray m_format;
    int m_editMode = 0;
    double m_savedValue = 0.0;
    double m_digitWeight = 1.0;
};
