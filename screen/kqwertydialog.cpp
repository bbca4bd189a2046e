#include <screen/kqwertydialog.h>

#include <machine/zelcnc.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

static const int FullKeyboard = 0;
static const int NumericPad = 1;
static const int GcodeRows = 10;

KQwertyDialog::KQwertyDialog(QWidget *parent, const QString *text, int layout, bool keyPanel)
    : KWidget(parent), m_layout(layout), m_keyPanel(keyPanel), m_keyGroup(new QButtonGroup(this))
{
    setWindowFlags(Qt::Dialog);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->hide();
    column->addWidget(m_message);

    m_input = new QLineEdit(this);
    m_input->setFixedHeight(40);
    if (text) {
        m_input->setText(*text);
        m_input->selectAll();
    }
    column->addWidget(m_input);
    column->addSpacing(20);

    const QStringList rows = keyRows(layout);
    const int keySize = layout == NumericPad ? 70 : 60;
    for (const QString &row : rows) {
        auto *line = new QHBoxLayout;
        for (const QChar c : row) {
            auto *key = new QPushButton(QString(c), this);
            key->setFixedSize(keySize, keySize);
            key->setFocusPolicy(Qt::NoFocus);
            m_keyGroup->addButton(key, m_keys.size());
            m_keys += c;
            line->addWidget(key);
        }
        line->addStretch(1);
        column->addLayout(line);
    }
    if (!rows.isEmpty()) {
        auto *buttons = new QHBoxLayout;
        auto *close = new QPushButton(tr("Close"), this);
        auto *ok = new QPushButton(tr("OK"), this);
        for (QPushButton *b : {close, ok}) {
            b->setFixedSize(2 * keySize, keySize);
            b->setFocusPolicy(Qt::NoFocus);
        }
        buttons->addWidget(close);
        buttons->addStretch(1);
        buttons->addWidget(ok);
        column->addLayout(buttons);
        connect(close, &QPushButton::released, this, &KQwertyDialog::reject);
        connect(ok, &QPushButton::released, this, &KQwertyDialog::accept);
    }
    connect(m_keyGroup, &QButtonGroup::idClicked, this, &KQwertyDialog::buttonPressed);
    m_input->setFocus();
}

QStringList KQwertyDialog::keyRows(int layout)
{
    switch (layout) {
    case FullKeyboard:
        return {QStringLiteral("1234567890-+\\"), QStringLiteral("QWERTYUIOP[]"),
                QStringLiteral("ASDFGHJKL;#*"), QStringLiteral("ZXCVBNM,./")};
    case NumericPad:
        return {QStringLiteral("789C"), QStringLiteral("456+"), QStringLiteral("123-"),
                QStringLiteral("0.")};
    case GcodeRows:
        return {QStringLiteral("GXD789"), QStringLiteral("MYT456"), QStringLiteral("SZP123"),
                QStringLiteral("FAL.0-")};
    default:
        return {};
    }
}

QString KQwertyDialog::text() const
{
    return m_input->text();
}

void KQwertyDialog::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString KQwertyDialog::message() const
{
    return m_message->text();
}

void KQwertyDialog::accept()
{
    if (m_done)
        return;
    m_done = true;
    emit acceptedFirst();
    emit textChanged(m_input->text());
    hide();
    deleteLater();
}

void KQwertyDialog::reject()
{
    if (m_done)
        return;
    m_done = true;
    close();
}

void KQwertyDialog::enterPressed()
{
    const QString line = m_input->text();
    if (line.isEmpty())
        return;
    m_input->clear();
    if (ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc)) {
        QStringList lines{line};
        core->directRun(&lines);
    }
}

void KQwertyDialog::buttonPressed(int n)
{
    if (n < 0 || n >= m_keys.size())
        return;
    const QChar c = m_keys[n];
    if (m_layout == NumericPad && c == QLatin1Char('C'))
        m_input->backspace();
    else
        m_input->insert(QString(c));
    m_input->setFocus();
}

void KQwertyDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isVisible() && enterKey && !enterAccepts) {
        enterPressed();
        event->accept();
        return;
    }
    KWidget::keyPressEvent(event);
}
