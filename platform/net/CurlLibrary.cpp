// The web library is opened when the first web request needs it, not at
// start: it and the libraries it pulls in are a good part of the dynamic
// linker's work at start-up, and most starts send nothing. These are the
// library's entry points the engine calls; each forwards to the library's
// own, found once. Without the library a request fails as a transfer that
// could not be made.
// Plain declarations: the type-checking macros would stand in for the
// definitions below.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "platform/core/Debug.h"

namespace {

// The options' values are longs, pointers, function pointers or curl_off_t:
// one 64-bit word each, handed on as such.
static_assert(sizeof(long) == sizeof(void*) && sizeof(curl_off_t) == sizeof(void*));

struct Entries {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...) = nullptr;
    CURLSH* (*share_init)() = nullptr;
    CURLSHcode (*share_cleanup)(CURLSH*) = nullptr;
    CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    bool loaded = false;
};

template <typename F>
bool Find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const Entries& Library() {
    static Entries entries;
    static std::once_flag once;
    std::call_once(once, [] {
        // Bound lazily: binding all of it and its dependencies' functions
        // up front is most of what opening it costs.
        void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            engine::Debug::LogError(std::string("The web library cannot be opened: ") + (why ? why : "?"));
            return;
        }
        Entries e;
        const bool all =
            Find(library, "curl_global_init", e.global_init) && Find(library, "curl_easy_init", e.easy_init) &&
            Find(library, "curl_easy_cleanup", e.easy_cleanup) && Find(library, "curl_easy_setopt", e.easy_setopt) &&
            Find(library, "curl_easy_getinfo", e.easy_getinfo) &&
            Find(library, "curl_easy_strerror", e.easy_strerror) && Find(library, "curl_multi_init", e.multi_init) &&
            Find(library, "curl_multi_cleanup", e.multi_cleanup) &&
            Find(library, "curl_multi_add_handle", e.multi_add_handle) &&
            Find(library, "curl_multi_remove_handle", e.multi_remove_handle) &&
            Find(library, "curl_multi_perform", e.multi_perform) &&
            Find(library, "curl_multi_info_read", e.multi_info_read) &&
            Find(library, "curl_multi_setopt", e.multi_setopt) && Find(library, "curl_share_init", e.share_init) &&
            Find(library, "curl_share_cleanup", e.share_cleanup) &&
            Find(library, "curl_share_setopt", e.share_setopt) && Find(library, "curl_slist_append", e.slist_append) &&
            Find(library, "curl_slist_free_all", e.slist_free_all);
        if (!all) {
            engine::Debug::LogError("The web library lacks an entry point the engine uses");
            return;  // kept open: a library is not unloaded once its code may have run
        }
        e.loaded = true;
        entries = e;
    });
    return entries;
}

// The one word after `option`.
void* OptionValue(va_list args) { return va_arg(args, void*); }

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Entries& c = Library();
    return c.loaded ? c.global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    const Entries& c = Library();
    return c.loaded ? c.easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* easy) {
    if (easy) Library().easy_cleanup(easy);
}

CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    const Entries& c = Library();
    if (!c.loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    void* value = OptionValue(args);
    va_end(args);
    return c.easy_setopt(easy, option, value);
}

CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    const Entries& c = Library();
    if (!c.loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = OptionValue(args);
    va_end(args);
    return c.easy_getinfo(easy, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    const Entries& c = Library();
    return c.loaded ? c.easy_strerror(code) : "the web library cannot be opened";
}

CURLM* curl_multi_init() {
    const Entries& c = Library();
    return c.loaded ? c.multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    if (!multi) return CURLM_BAD_HANDLE;
    return Library().multi_cleanup(multi);
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    if (!multi) return CURLM_BAD_HANDLE;
    return Library().multi_add_handle(multi, easy);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    if (!multi) return CURLM_BAD_HANDLE;
    return Library().multi_remove_handle(multi, easy);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    if (!multi) return CURLM_BAD_HANDLE;
    return Library().multi_perform(multi, running);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    if (!multi) {
        if (left) *left = 0;
        return nullptr;
    }
    return Library().multi_info_read(multi, left);
}

CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    if (!multi) return CURLM_BAD_HANDLE;
    va_list args;
    va_start(args, option);
    void* value = OptionValue(args);
    va_end(args);
    return Library().multi_setopt(multi, option, value);
}

CURLSH* curl_share_init() {
    const Entries& c = Library();
    return c.loaded ? c.share_init() : nullptr;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    if (!share) return CURLSHE_INVALID;
    return Library().share_cleanup(share);
}

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    if (!share) return CURLSHE_INVALID;
    va_list args;
    va_start(args, option);
    void* value = OptionValue(args);
    va_end(args);
    return Library().share_setopt(share, option, value);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    const Entries& c = Library();
    return c.loaded ? c.slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (list) Library().slist_free_all(list);
}

}  // extern "C"
