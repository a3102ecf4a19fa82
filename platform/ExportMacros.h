#pragma once

// Building blocks of the per-library export macros. On Windows a library
// exports with __declspec and its functions for hosts use the standard-call
// convention of 32-bit Windows; elsewhere symbols keep default visibility
// (the libraries are built with hidden visibility) and there is no marker.
#if defined(_WIN32)
#  define SHLIB_EXPORT __declspec(dllexport)
#  define SHLIB_IMPORT __declspec(dllimport)
#  if defined(_M_IX86) || defined(__i386__)
#    define SHLIB_STDCALL __stdcall
#  else
#    define SHLIB_STDCALL
#  endif
#else
#  define SHLIB_EXPORT __attribute__((visibility("default")))
#  define SHLIB_IMPORT __attribute__((visibility("default")))
#  define SHLIB_STDCALL
#endif
