#pragma once
// libcurl, opened when the game first fetches or checks a web address rather than at start:
// with the libraries it pulls in (TLS, LDAP, Kerberos, SSH, HTTP/2...) it is a quarter of the
// game's shared libraries, loaded and relocated before main() for screens that never use it.
#include <curl/curl.h>

#include <string>

namespace bb::net {

// The few libcurl functions the game calls, as the library gives them.
struct CurlApi {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLU* (*url)();
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int);
    CURLUcode (*urlGet)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*urlCleanup)(CURLU*);
    void (*free)(void*);
};

// The process's libcurl, opened and initialised by the first call from any thread. Null, with
// one log line for the whole run, when the library cannot be opened, lacks one of the
// functions or does not initialise: web requests then fail and addresses are checked without it.
const CurlApi* Curl();

// The library file the first Curl() opens ("libcurl.so.4" unless set); for tests, before it.
void SetCurlLibraryFile(std::string file);

}  // namespace bb::net
