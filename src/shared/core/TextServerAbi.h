#pragma once
// The binary interface between the program and a language text server.
//
// A text server is a plugin library named "YRN_" + language code +
// ".clsResources" + the platform's library suffix, in the program folder. It
// exports one plain C function, GetResourceString; no C++ type, allocation or
// exception crosses the boundary.
//
//   int GetResourceString(int number, char *buffer, int bufferSize);
//
// - number: the text number (any int, negative included).
// - Returns -1 when the server has no text for `number` (or fails);
//   otherwise the length in bytes of the text's UTF-8 form, which is 0 for an
//   empty text.
// - When the length is at most bufferSize, the text's bytes are copied to
//   buffer (no terminating NUL is added). When it is larger, nothing is
//   copied and the caller asks again with a buffer of the returned length.
//   buffer may be null when bufferSize is 0.
// - The caller owns buffer; the server keeps no pointer to it. The function
//   may be called any number of times, from the thread that loaded the server.

#if defined(_WIN32)
#define SONVARIK_TEXTSERVER_EXPORT __declspec(dllexport)
#else
#define SONVARIK_TEXTSERVER_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*GetResourceStringFunction)(int number, char *buffer, int bufferSize);

// Defined by each server; declared here so that its definition must match.
SONVARIK_TEXTSERVER_EXPORT int GetResourceString(int number, char *buffer, int bufferSize);

#define SONVARIK_TEXTSERVER_SYMBOL "GetResourceString"

#ifdef __cplusplus
}
#endif
