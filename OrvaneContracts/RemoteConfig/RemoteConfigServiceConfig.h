/*
 * Carries two durations, stored as given without a range check, from the constructor to the
 * getters.
 */
#pragma once

namespace OrvaneContracts {

// The settings of a remote configuration service, in seconds.
class RemoteConfigServiceConfig {
public:
    // The constructor does not apply this; a caller passes it explicitly.
    static constexpr double defaultExpirationDuration = 43200.0; // 12 hours

    constexpr RemoteConfigServiceConfig(double expirationDuration, double fetchTimeout) noexcept
        : m_expirationDuration(expirationDuration)
        , m_fetchTimeout(fetchTimeout)
    { }

    constexpr double expirationDuration() const noexcept { return m_expirationDuration; }
    constexpr double fetchTimeout() const noexcept { return m_fetchTimeout; }

    // Memberwise and exact, so a NaN duration makes a config unequal even to itself.
    constexpr bool operator==(const RemoteConfigServiceConfig&) const = default;

private:
    double m_expirationDuration;
    double m_fetchTimeout;
};

} // namespace OrvaneContracts
