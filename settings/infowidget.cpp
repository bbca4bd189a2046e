#include <settings/infowidget.h>

#include <core/version.h>
#include <machine/zelcnc.h>

#include <QLabel>
#include <QVBoxLayout>

InfoWidget::InfoWidget(QWidget *parent) : NWidget(parent)
{
    QStringList lines{getVersionBuild()};
    if (const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        lines << tr("Profile: %1").arg(cnc->profileDir());
    m_text = new QLabel(lines.join(QLatin1Char('\n')), this);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}
