#include <app/profilechoosedialog.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/profilesfolder.h>
#include <machine/zelglobals.h>
#include <screen/hmistyle.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/kprofileslist.h>

#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

// The square skinned buttons of the dialog, in pixels.
static constexpr int ButtonSize = 80;

static KSvgButton *squareButton(QWidget *parent, const char *skin)
{
    auto *button = new KSvgButton(parent, QString::fromLatin1(skin), ButtonSize);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

ProfileChooseDialog::ProfileChooseDialog(QWidget *parent, QEventLoop *loop)
    : KWidget(parent, true), eventLoop(loop)
{
    // No profile and no core object yet: the colours and names the skins need are set here.
    SVGColors.append({QStringLiteral("#abcde0"), QStringLiteral("#0066bb")});
    SVGColors.append({QStringLiteral("#abcdef"), QStringLiteral("#0066bb")});
    kglobal.styleFile = QStringLiteral("x.style");
    HMITheme = QStringLiteral("xp");
    setStyleSheet(HMIStyle);
    ButtonSkinBase = QStringLiteral("rect");

    auto *row = new QHBoxLayout(this);
    row->setSpacing(3);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    row->addLayout(left);
    row->addLayout(right, 1);

    upButton = squareButton(this, "arrow-up");
    downButton = squareButton(this, "arrow-down");
    upButton->addAutoRepeat();
    downButton->addAutoRepeat();
    left->addWidget(upButton);
    left->addWidget(downButton);
    left->addStretch();

    auto *title = new QHBoxLayout;
    currentLabel = new SLabel(this);
    QFont titleFont(QStringLiteral("Arial"), 14, QFont::Bold, true);
    currentLabel->setFont(titleFont);
    currentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    currentLabel->setAutoFillBackground(true);
    title->addWidget(currentLabel, 1);
    m_saveButton = squareButton(this, "save-profile");
    title->addWidget(m_saveButton);
    right->addLayout(title);

    m_notice = new SLabel(this);
    m_notice->setWordWrap(true);
    m_notice->hide();
    right->addWidget(m_notice);
    right->addWidget(new SLabel(tr("Available profiles"), this));

    profileList = new KProfilesList(this);
    profileList->horizontalHeader()->hide();
    profileList->verticalHeader()->hide();
    profileList->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    profileList->setFocusPolicy(Qt::NoFocus);
    right->addWidget(profileList, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    okButton = squareButton(this, "_ok");
    bottom->addWidget(okButton);
    right->addLayout(bottom);

    connect(upButton, &QAbstractButton::pressed, profileList, &KProfilesList::selectPrev);
    connect(downButton, &QAbstractButton::pressed, profileList, &KProfilesList::selectNext);
    connect(m_saveButton, &QAbstractButton::released, this, &ProfileChooseDialog::eventSaveProfile);
    connect(okButton, &QAbstractButton::released, this, &ProfileChooseDialog::okPressed);

    setFixedSize(600, 400);
    loadCurrentProfile();
}

void ProfileChooseDialog::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

ProfileChooseDialog::~ProfileChooseDialog()
{
    if (questionBox)
        questionBox->reject();
    // No screen existed for the question's popup to sit on: it goes with the dialog, so that
    // the first Cancel/OK box of the screens builds its own over them.
    KMessageBoxContent &shared = KMessageBox::Content_CancelOk;
    if (KWidget *popup = shared.popup; popup && !popup->parentWidget()) {
        // Forgotten first: the shared widgets' key filter must not see the popup's end.
        shared.clear();
        delete popup;
    }
}

QString ProfileChooseDialog::getSelected()
{
    const QList<QTableWidgetItem *> selected = profileList->selectedItems();
    if (!selected.isEmpty())
        if (const QTableWidgetItem *name = profileList->item(selected.first()->row(), 0))
            chosenProfile = name->text();
    return chosenProfile;
}

void ProfileChooseDialog::eventSaveProfile()
{
    const QList<QTableWidgetItem *> selected = profileList->selectedItems();
    const QTableWidgetItem *name =
        selected.isEmpty() ? nullptr : profileList->item(selected.first()->row(), 0);
    if (!name) {
        qDebug() << "Item not found ????";
        return;
    }
    chosenProfile = name->text();
    const QString question = tr("Do you want to set profile") + QStringLiteral(" \"") +
                             chosenProfile + QStringLiteral("\" ") + tr("as default") +
                             QStringLiteral(" ?");
    questionBox = new KMessageBox(&question, 0, false);
    connect(questionBox, &KMessageBox::acceptedFirst, this, &ProfileChooseDialog::saveProfile);
    questionBox->show();
}

void ProfileChooseDialog::saveProfile()
{
    if (!writeCurrentProfileName(chosenProfile))
        qDebug() << "Error open for write file:profile";
    loadCurrentProfile();
    if (questionBox) {
        questionBox->reject();
        questionBox = nullptr;
    }
}

void ProfileChooseDialog::loadCurrentProfile()
{
    const QString name = readCurrentProfileName();
    if (!name.isEmpty())
        currentLabel->setText(tr("Current profile") + QStringLiteral(": ") + name);
}

void ProfileChooseDialog::okPressed()
{
    if (eventLoop)
        eventLoop->exit(0);
}

void ProfileChooseDialog::keyPressEvent(QKeyEvent *event)
{
    // The popup base would hide (Return) or delete (Escape) the only window while the loop
    // that waits for it runs on: here the keys end the loop instead.
    if (isHidden()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        okPressed();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
    event->accept();
}

void ProfileChooseDialog::closeEvent(QCloseEvent *event)
{
    KWidget::closeEvent(event);
    if (event->isAccepted() && eventLoop)
        eventLoop->exit(1);
}
