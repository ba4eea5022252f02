// Linked into the sanitizer build's game only: libraries are never unloaded, so that the leak
// check at exit still sees the memory a system library holds, and can name the library.
//
// The GL driver is unloaded when the window's display closes; without this, what it keeps for
// the process's life reads as leaked from an unknown module, which no suppression can match.

extern "C" int dlclose(void*) {
  return 0;
}
