/*
 * The states a fetch of remote values can be in.
 */
#pragma once

namespace OrvaneContracts {

enum class RemoteConfigServiceFetchStatus { notFetched, fetching, success, failure, unknown };

} // namespace OrvaneContracts
