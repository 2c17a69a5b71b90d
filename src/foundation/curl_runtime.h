#pragma once
// libcurl, loaded the first time it is used instead of with the program: it brings some twenty
// libraries (TLS, Kerberos, LDAP, SSH ...) that the start-up and most sessions never need. The calls
// are libcurl's own, under the names below; without the library easy_init() returns null and
// unavailableReason() says why.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QString>

namespace varendo::curlrt {

// Loads libcurl and runs its global initialisation once; false when it cannot be loaded.
bool available();
QString unavailableReason();

CURL *easy_init();
void easy_cleanup(CURL *handle);
CURLcode easy_perform(CURL *handle);
const char *easy_strerror(CURLcode code);
curl_slist *slist_append(curl_slist *list, const char *text);
void slist_free_all(curl_slist *list);

using SetoptFunction = CURLcode (*)(CURL *, CURLoption, ...);
SetoptFunction setoptFunction();

// curl_easy_setopt with one value (a long, a pointer, a function or a curl_off_t, as libcurl expects).
template <typename T>
CURLcode easy_setopt(CURL *handle, CURLoption option, T value)
{
    const SetoptFunction f = setoptFunction();
    return f ? f(handle, option, value) : CURLE_FAILED_INIT;
}

} // namespace varendo::curlrt
