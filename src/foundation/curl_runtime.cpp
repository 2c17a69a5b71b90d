/*
 * Loads libcurl on first use into a table of function pointers, held in a function-local static.
 * Each wrapper below checks the table's loaded flag before calling through it. When loading
 * failed, a wrapper returns a neutral result instead: null, CURLE_FAILED_INIT or a fixed message.
 * Whichever call comes first does the loading, once per process.
 */
#include "curl_runtime.h"

#include "runtime_library.h"

namespace varendo::curlrt {

namespace {

// When loaded is false, reason holds the text that unavailableReason() returns.
struct Api {
    bool loaded = false;
    QString reason;
    CURL *(*easyInit)() = nullptr;
    void (*easyCleanup)(CURL *) = nullptr;
    CURLcode (*easyPerform)(CURL *) = nullptr;
    const char *(*easyStrerror)(CURLcode) = nullptr;
    curl_slist *(*slistAppend)(curl_slist *, const char *) = nullptr;
    void (*slistFreeAll)(curl_slist *) = nullptr;
    SetoptFunction easySetopt = nullptr;
};

Api load()
{
    Api api;
    // The library the program was built against (same major version).
    RuntimeLibrary library("libcurl.so.4", QStringLiteral("libcurl"));
    CURLcode (*globalInit)(long) = nullptr;
    library.resolve(globalInit, "curl_global_init");
    library.resolve(api.easyInit, "curl_easy_init");
    library.resolve(api.easyCleanup, "curl_easy_cleanup");
    library.resolve(api.easyPerform, "curl_easy_perform");
    library.resolve(api.easyStrerror, "curl_easy_strerror");
    library.resolve(api.slistAppend, "curl_slist_append");
    library.resolve(api.slistFreeAll, "curl_slist_free_all");
    library.resolve(api.easySetopt, "curl_easy_setopt");
    // If any one symbol is missing, the whole table is unusable: Api{false, reason} leaves every
    // pointer at its null default.
    if (!library.ok())
        return Api{false, library.reason()};
    // Once per process, before any handle (libcurl's rule); the loading itself runs once (static below).
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return Api{false, QStringLiteral("libcurl başlatılamadı")};
    api.loaded = true;
    return api;
}

const Api &api()
{
    static const Api loaded = load(); // thread-safe, once
    return loaded;
}

} // namespace

bool available() { return api().loaded; }
QString unavailableReason() { return api().reason; }

// Callers must expect null here and check unavailableReason().
CURL *easy_init() { return api().loaded ? api().easyInit() : nullptr; }

void easy_cleanup(CURL *handle)
{
    // A null handle, or one given without a loaded library, is ignored.
    if (handle && api().loaded)
        api().easyCleanup(handle);
}

CURLcode easy_perform(CURL *handle) { return api().loaded ? api().easyPerform(handle) : CURLE_FAILED_INIT; }

const char *easy_strerror(CURLcode code)
{
    return api().loaded ? api().easyStrerror(code) : "libcurl is not available";
}

curl_slist *slist_append(curl_slist *list, const char *text)
{
    return api().loaded ? api().slistAppend(list, text) : nullptr;
}

void slist_free_all(curl_slist *list)
{
    if (list && api().loaded)
        api().slistFreeAll(list);
}

// easy_setopt calls through this; null makes it return CURLE_FAILED_INIT.
SetoptFunction setoptFunction() { return api().loaded ? api().easySetopt : nullptr; }

} // namespace varendo::curlrt
