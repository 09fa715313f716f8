// Linked into the sanitizer builds' programs only. LeakSanitizer reads the globals of every loaded
// library as roots; SDL unloads its EGL, GL and udev libraries at shut-down, and what those still
// held would be reported as leaks without a name. Unloading nothing keeps them as they were.
extern "C" int dlclose(void*) {
  return 0;
}
