#include <machine/qx5encodersconfig.h>

#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>

#include <QStringList>

namespace
{

using Qx5Entries = std::array<std::optional<int>, Qx5EncodersConfig::Channels>;

Qx5Entries qx5WholeNumbers(const QStringList &parts)
{
    Qx5Entries out;
    for (int i = 0; i < parts.size() && i < Qx5EncodersConfig::Channels; ++i) {
        int n = 0;
        if (ZelSettingsReader::decimal(parts.at(i), n))
            out[size_t(i)] = n;
    }
    return out;
}

} // namespace

Qx5EncodersConfig Qx5EncodersConfig::read(const KXmlItem &item)
{
    auto attribute = [&item](const char *name) { return item.attribute(QLatin1String(name)); };
    Qx5EncodersConfig config;
    config.resolution = qx5WholeNumbers(ZelSettingsReader::skipEmptyList(attribute("resolution")));
    config.muls = qx5WholeNumbers(ZelSettingsReader::keepEmptyList(attribute("muls")));
    config.divs = qx5WholeNumbers(ZelSettingsReader::keepEmptyList(attribute("divs")));

    const QStringList inversion = ZelSettingsReader::skipEmptyList(attribute("inversion"));
    for (int i = 0; i < inversion.size() && i < Channels; ++i) {
        int n = 0;
        config.inversion[size_t(i)] = ZelSettingsReader::decimal(inversion.at(i), n) && n != 0;
    }

    const QStringList ratios = ZelSettingsReader::keepEmptyList(attribute("linenar-enc-ratio"));
    for (int i = 0; i < LinearChannels && i < ratios.size(); ++i) {
        double x = 0;
        if (ZelSettingsReader::real(ratios.at(i), x)) {
            config.dimensionText[size_t(i)] = ratios.at(i);
            config.dimension[size_t(i)] = x;
        }
    }
    return config;
}
