#include "platform/url_opener.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/base/text_conversion.h"

namespace brio::platform {

namespace {

std::mutex g_Lock;
UrlHandler g_Handler;

}  // namespace

void OpenUrl(const std::wstring& url) {
    UrlHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        handler = g_Handler;
    }
    if (handler) {
        handler(url);
        return;
    }
    const std::string text = misc::WideToUtf8(url);
    if (SDL_OpenURL(text.c_str()) != 0) std::fprintf(stderr, "cannot open %s: %s\n", text.c_str(), SDL_GetError());
}

UrlHandler SetUrlHandler(UrlHandler handler) {
    std::lock_guard<std::mutex> lock(g_Lock);
    return std::exchange(g_Handler, std::move(handler));
}

}  // namespace brio::platform
