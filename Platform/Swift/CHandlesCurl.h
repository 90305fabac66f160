#pragma once

#include "Platform/Swift/CHandle.h"

#include <curl/curl.h>

namespace Swift {

// libcurl's handles (see CHandle.h). An easy handle is cleaned up after it has been taken out of
// any multi handle it was added to.
using CurlEasyHandle = CHandle<CURL, curl_easy_cleanup>;
using CurlMultiHandle = CHandle<CURLM, curl_multi_cleanup>;
using CurlListHandle = CHandle<curl_slist, curl_slist_free_all>;
using CurlURLHandle = CHandle<CURLU, curl_url_cleanup>;

} // namespace Swift
