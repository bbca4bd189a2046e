/*
 * Classifies the application's focus widget by its Qt class, derived classes included.
 */
#include <app/textentryfocus.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool textEntryFocused()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
        qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus))
        return true;
    // The line edit of an editable combo box hands its focus to the combo box.
    auto *combo = qobject_cast<QComboBox *>(focus);
    return combo && combo->isEditable();
}
