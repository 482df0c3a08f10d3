// A shared library that loads but is no plug-in: it exports no entry.
extern "C" __attribute__((visibility("default"))) int notAPluginEntry() { return 0; }
