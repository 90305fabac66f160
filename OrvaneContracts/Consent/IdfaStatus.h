#pragma once

namespace OrvaneContracts {

// Whether the advertising identifier may be used.
enum class IdfaStatus { unknown, approved, declined, restricted, notApplicable };

} // namespace OrvaneContracts
