#include "curl_runtime.h"

#include <dlfcn.h>

namespace varendo::curlrt {

namespace {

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

template <typename F>
bool resolve(void *library, const char *name, F &target, QString &reason)
{
    target = reinterpret_cast<F>(dlsym(library, name));
    if (!target && reason.isEmpty())
        reason = QStringLiteral("libcurl: %1 bulunamadı").arg(QString::fromLatin1(name));
    return target != nullptr;
}

Api load()
{
    Api api;
    // The library the program was built against (same major version, libcurl.so.4).
    void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        api.reason = QStringLiteral("libcurl yüklenemedi: %1").arg(QString::fromLocal8Bit(dlerror()));
        return api;
    }
    CURLcode (*globalInit)(long) = nullptr;
    bool ok = resolve(library, "curl_global_init", globalInit, api.reason);
    ok = resolve(library, "curl_easy_init", api.easyInit, api.reason) && ok;
    ok = resolve(library, "curl_easy_cleanup", api.easyCleanup, api.reason) && ok;
    ok = resolve(library, "curl_easy_perform", api.easyPerform, api.reason) && ok;
    ok = resolve(library, "curl_easy_strerror", api.easyStrerror, api.reason) && ok;
    ok = resolve(library, "curl_slist_append", api.slistAppend, api.reason) && ok;
    ok = resolve(library, "curl_slist_free_all", api.slistFreeAll, api.reason) && ok;
    ok = resolve(library, "curl_easy_setopt", api.easySetopt, api.reason) && ok;
    if (!ok)
        return Api{false, api.reason};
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

CURL *easy_init() { return api().loaded ? api().easyInit() : nullptr; }

void easy_cleanup(CURL *handle)
{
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

SetoptFunction setoptFunction() { return api().loaded ? api().easySetopt : nullptr; }

} // namespace varendo::curlrt
