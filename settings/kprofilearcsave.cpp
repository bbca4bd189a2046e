/*
 * Builds the form that collects a name, comment and date for an archived profile, and hands them
 * out as one entry. The constructor lays out all widgets and archiveEntry() reads them live, so it
 * gives whatever they hold at the moment of the call.
 */
#include <settings/kprofilearcsave.h>

#include <core/kglobal.h>
#include <screen/slabel.h>
#include <settings/profiledialogbuttons.h>

#include <QCalendarWidget>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>

static const int EditMinWidth = 300;

KProfileArcSave::KProfileArcSave(QWidget *parent) : KWidget(parent, true)
{
    setCentring(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(700, 350);

    auto *grid = new QGridLayout(this);
    auto *title = new SLabel(tr("Save Current Profile/Configuration to Archive"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedWidth(680);
    grid->addWidget(title, 0, 0, 1, 2);

    auto *nameLabel = new SLabel(tr("ProfileName"), this);
    nameLabel->setMinimumWidth(150);
    // The current profile's name is read once, here; a later change of it does not reach the line.
    nameEdit = new QLineEdit(kglobal.currentProfile, this);
    nameEdit->setMinimumWidth(EditMinWidth);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(nameEdit, 1, 1);

    commentEdit = new QLineEdit(this);
    commentEdit->setMinimumWidth(EditMinWidth);
    grid->addWidget(new SLabel(tr("Comment"), this), 2, 0);
    grid->addWidget(commentEdit, 2, 1);

    calendar = new QCalendarWidget(this);
    calendar->setSelectedDate(QDate::currentDate());
    grid->addWidget(new SLabel(tr("Date"), this), 3, 0);
    grid->addWidget(calendar, 3, 1);

    grid->addLayout(profileDialogButtons(this, &cancelButton, &okButton), 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The button row takes the spare height, so the fields above stay together.
    grid->setRowStretch(4, 1);
}

// Texts go out exactly as typed, neither trimmed nor checked; an empty name or comment comes back
// as an empty string.
archived_profile_t KProfileArcSave::archiveEntry() const
{
    archived_profile_t entry;
    entry.name = nameEdit->text();
    entry.comment = commentEdit->text();
    entry.date = calendar->selectedDate();
    return entry;
}

void KProfileArcSave::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    // With this focus reason QLineEdit does not select its text, so typing adds to the suggested
    // name instead of replacing it.
    nameEdit->setFocus(Qt::OtherFocusReason);
}
