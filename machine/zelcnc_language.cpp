// The interface language of the core object: one translator, owned by the core object, on the
// application at a time.
#include <machine/zelcnc.h>

#include <core/kmessage.h>

#include <QCoreApplication>
#include <QDebug>

// The codes with a built-in translation (case-sensitive).
static const char *const TranslatedLanguages[] = {"ru", "es", "vn", "pl", "kr",
                                                  "du", "fr", "nl", "cn"};

static bool knownLanguage(const QString &code)
{
    for (const char *known : TranslatedLanguages)
        if (code == QLatin1String(known))
            return true;
    return false;
}

void ZelCNC::installLanguage(const QString &name)
{
    language_name = name;
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (name == QLatin1String("en"))
        return;
    if (!knownLanguage(name)) {
        const QString text = name + QStringLiteral(" - language is not supported yet.");
        qDebug().noquote() << text;
        kmessage(text, 1);
        return;
    }
    if (m_translator && m_translator->load(QStringLiteral(":/translations/zelplasma_") + name)) {
        QCoreApplication::installTranslator(m_translator.get());
        qDebug().noquote() << QStringLiteral("Install Language :") + name;
    } else {
        kmessage(tr("Failed to load translator for language:") + name, 1);
    }
}
