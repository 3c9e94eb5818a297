// Opening a web address in the desktop's default handler (the browser), as the branding's linked
// logos do. A test may route the addresses to a handler instead.
#pragma once

#include <functional>
#include <string>

namespace brio::platform {

using UrlHandler = std::function<void(const std::wstring& url)>;

/// Hands the address to the desktop; a failure is written to standard error.
void OpenUrl(const std::wstring& url);
/// Addresses go to the handler until it is replaced by an empty one. Returns the previous handler.
UrlHandler SetUrlHandler(UrlHandler handler);

}  // namespace brio::platform
