#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class KXmlItem;

// Qx5EncodersConfig: the profile item "cnc-qx5-encoders-config" of the twelve encoder inputs
// of the encoder board, read one way for the profile loader (ZelCNC::tabqx5_init) and the
// encoders page, so what the page shows after a load is what the machine runs with. A channel
// without a readable entry has no value here and keeps what it had, except the linear
// dimensions, which always take the entry or 0. Stateless; GUI thread.
struct Qx5EncodersConfig {
    static constexpr int Channels = 12;
    // Only the first eight channels have a linear encoder dimension.
    static constexpr int LinearChannels = 8;

    // Lines indexes ("resolution"): the parts between ";" with empty ones dropped.
    std::array<std::optional<int>, Channels> resolution;
    // Multipliers ("muls") and divider exponents ("divs"): every part counts, empty ones too,
    // so an empty part leaves its channel as it was.
    std::array<std::optional<int>, Channels> muls;
    std::array<std::optional<int>, Channels> divs;
    // "inversion": parts dropped when empty; a part that is no whole number means not inverted,
    // any other number but 0 inverted.
    std::array<std::optional<bool>, Channels> inversion;
    // "linenar-enc-ratio" (so spelled), every part counting: the entry's text where it reads as
    // a number, with its value (machine units per count); else an empty text and 0.
    std::array<QString, LinearChannels> dimensionText;
    std::array<double, LinearChannels> dimension{};

    static Qx5EncodersConfig read(const KXmlItem &item);

    // The board's settings of one channel's scaling: the multiplier times 16 with the channel
    // in the low four bits, all 32 bits of it (a negative multiplier in two's complement), and
    // the divider exponent the same way (it fits the low word).
    static quint32 multiplierSetting(int multiplier, int channel)
    {
        return (quint32(multiplier) << 4) | quint32(channel);
    }
    static quint32 dividerSetting(int divider, int channel)
    {
        return (quint32(divider) << 4) | quint32(channel);
    }
    static constexpr int MultiplierCode = 105;
    static constexpr int DividerCode = 106;
};
