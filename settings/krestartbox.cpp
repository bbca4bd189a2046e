/*
 * Asks for a profile name and leaves it in kglobal.pendingProfile when the dialog is accepted. The
 * constructor builds the prompt, the line and the buttons; closeHandler() tells acceptance from
 * rejection by result() and then closes the dialog.
 */
#include <settings/krestartbox.h>

#include <core/kglobal.h>
#include <screen/slabel.h>
#include <settings/profiledialogbuttons.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

KRestartBox::KRestartBox(QWidget *parent) : KWidget(parent, true)
{
    setCentring(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(600, 180);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    promptLabel = new SLabel(tr("Restart GUI with Profile:"), this);
    promptLabel->setWordWrap(true);
    promptLabel->setAlignment(Qt::AlignCenter);
    profileEdit = new QLineEdit(kglobal.currentProfile, this);
    row->addWidget(promptLabel, 1);
    row->addWidget(profileEdit, 1);
    layout->addLayout(row);
    layout->addStretch();

    layout->addLayout(profileDialogButtons(this, &cancelButton, &okButton));
    layout->addStretch();
}

// The text is set even when empty, so a hidden label does not keep an old message.
void KRestartBox::setMessage(const QString &text)
{
    promptLabel->setText(text);
    if (text.isEmpty()) {
        promptLabel->hide();
        return;
    }
    if (promptLabel->isMinimized())
        promptLabel->showNormal();
    promptLabel->show();
}

void KRestartBox::setFontSize(int size)
{
    // A changed copy of the label's present font is set back, so size and family can be set in
    // either order without losing each other.
    QFont font = promptLabel->font();
    font.setPointSize(size);
    promptLabel->setFont(font);
}

void KRestartBox::setFontFamily(const QString &family)
{
    QFont font = promptLabel->font();
    font.setFamily(family);
    promptLabel->setFont(font);
}

void KRestartBox::closeHandler()
{
    // A rejected dialog leaves pendingProfile untouched. The attribute has to be set before
    // close(), which is where Qt looks at it.
    if (result() > 0) {
        kglobal.pendingProfile = profileEdit->text().trimmed();
        setAttribute(Qt::WA_DeleteOnClose);
    }
    close();
}

void KRestartBox::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    profileEdit->setFocus(Qt::OtherFocusReason);
}
